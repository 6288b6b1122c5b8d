#pragma once
// The race HUD's trap buttons: one per trap kind the store sells (spike trap, oil spill, bomb,
// ice shot), each showing the stock the save record holds and dropping one from it when pressed.
// A press starts one cooldown shared by every button, drawn as emptying rings.
#include <array>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

// A cooldown ring: full when switched on, it empties over 200 physics steps and then switches its
// own object off.
class Poweruptimer : public engine::Behaviour {
public:
    static constexpr int kSteps = 200;
    static constexpr float kDropPerStep = 1.0f / kSteps;

    engine::Ref<engine::Image> img;

    void OnEnable() override;
    void FixedUpdate() override;
    float fill() const { return static_cast<float>(stepsLeft_) * kDropPerStep; }

private:
    void ShowFill();
    // Counted in whole steps, so the ring runs exactly 200 steps whatever the float sums say.
    int stepsLeft_ = 0;
};

class PowerUpHud : public engine::Behaviour {
public:
    // The stock texts; each text's parent is its button.
    engine::Ref<engine::Text> trapButtonText, trapOilText, trapBombText, trapIceText;
    // The rings of the four buttons.
    engine::Ref<engine::GameObject> trapBtnTimer, trapOilTimer, trapBombTimer, trapIceTimer;

    void OnEnable() override;

    // Bound to the buttons with the power-up kind index (0 bomb, 1 ice shot, 3 spike trap,
    // 4 oil spill; 2 nitro and 5 rocket hold no stock).
    void TrapPress(int i);
    void CheckTrapStatus();
    bool isTimerActive() const;

    static void Methods(engine::MethodTable<PowerUpHud>& m);

private:
    struct Slot {
        int* stock;
        engine::Ref<engine::GameObject> ring;
        engine::Ref<engine::Text> text;
    };
    // The four stocked kinds, in the order bomb, ice shot, spike trap, oil spill.
    std::array<Slot, 4> Slots() const;
    // The slot of a kind index, or null for nitro and rocket.
    static int SlotOf(int kind);
    engine::LogOnce log_{"PowerUpHud"};
};

}  // namespace Velomark
