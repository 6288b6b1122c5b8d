/*
 * Shows the trap stock of the save record on the HUD buttons and spends it when one is pressed.
 * TrapPress refuses while a cooldown runs; otherwise it takes one from the stock, starts the
 * rings, refreshes the buttons, asks the scene's deployer for the trap and saves the record. The
 * rings count themselves down in physics steps and switch themselves off, which is what ends the
 * cooldown.
 */
#include "race/hud/power_up_hud.h"

#include <string>

#include "core/game_data.h"
#include "platform/math/saturating.h"
#include "race/race_seams.h"

namespace Velomark {

using engine::GameObject;

// ---- Poweruptimer ----

void Poweruptimer::OnEnable() {
    stepsLeft_ = kSteps;
    ShowFill();
}

// After 50 steps 150 are left and the fill is 0.75. The 200th step brings it to 0 and switches the
// object off, so the next SetActive(true) runs OnEnable and starts a full ring.
void Poweruptimer::FixedUpdate() {
    if (stepsLeft_ > 0) {
        --stepsLeft_;
        ShowFill();
    }
    if (stepsLeft_ == 0) gameObject().SetActive(false);
}

void Poweruptimer::ShowFill() {
    if (engine::Image* image = img.Get()) image->SetFillAmount(fill());
}

// ---- PowerUpHud ----

void PowerUpHud::Methods(engine::MethodTable<PowerUpHud>& m) {
    m.Add("TrapPress", &PowerUpHud::TrapPress);
    m.Add("CheckTrapStatus", &PowerUpHud::CheckTrapStatus);
}

// The stock pointers lead into the save record itself, so writing through a slot changes what Save
// stores. The order here must match the indices SlotOf returns.
std::array<PowerUpHud::Slot, 4> PowerUpHud::Slots() const {
    GameData::Data& record = GameData::data();
    return {Slot{&record.trapBomb, trapBombTimer, trapBombText}, Slot{&record.trapIce, trapIceTimer, trapIceText},
            Slot{&record.trapButton, trapBtnTimer, trapButtonText}, Slot{&record.trapOil, trapOilTimer, trapOilText}};
}

// Kinds and slots part after 1, since kind 2 holds no stock: kind 3 is slot 2 and kind 4 is slot
// 3.
int PowerUpHud::SlotOf(int kind) {
    switch (kind) {
        case 0: return 0;
        case 1: return 1;
        case 3: return 2;
        case 4: return 3;
        default: return -1;
    }
}

void PowerUpHud::OnEnable() { CheckTrapStatus(); }

void PowerUpHud::CheckTrapStatus() {
    for (const Slot& slot : Slots()) {
        engine::Text* text = slot.text.Get();
        if (!text) continue;
        text->text = std::to_string(*slot.stock);
        if (engine::Transform* button = text->transform().parent()) button->gameObject().SetActive(*slot.stock > 0);
    }
}

// A ring whose kind has run out does not count, so it cannot hold back the other buttons.
bool PowerUpHud::isTimerActive() const {
    for (const Slot& slot : Slots()) {
        const GameObject* ring = slot.ring.Get();
        if (ring && ring->activeSelf() && *slot.stock > 0) return true;
    }
    return false;
}

void PowerUpHud::TrapPress(int i) {
    if (i < 0 || i > 5) {
        engine::Log::Warning("PowerUpHud: trap button index " + std::to_string(i) + " is not a power-up kind; ignored");
        return;
    }
    if (isTimerActive()) return;
    const std::array<Slot, 4> slots = Slots();
    if (const int s = SlotOf(i); s >= 0) {
        const Slot& slot = slots[static_cast<size_t>(s)];
        // Catches the case isTimerActive passes over: the pressed kind's own ring is on but its
        // stock is 0.
        if (const GameObject* ring = slot.ring.Get(); ring && ring->activeSelf()) return;
        *slot.stock = engine::AddToCount(*slot.stock, -1);
    }
    for (const Slot& slot : slots) {
        if (GameObject* ring = slot.ring.Get()) ring->SetActive(true);
    }
    CheckTrapStatus();
    if (ITrapDeployer* hub = engine::FindInterface<ITrapDeployer>().Get()) {
        hub->DeployTrapFromHud(i);
    } else {
        log_.Warning("no-hub", "no player hub in the scene; the trap is not deployed");
    }
    GameData::data().Save();
}

}  // namespace Velomark
