/*
 * Drives two overlays on the race screen. The coin popup restarts its climb at a pick-up, shows
 * the running count, and once above its hiding height switches itself off and clears that count.
 * The tutorial decides when enabled whether it runs, then Next moves it from page to page; leaving
 * the last one stores the done key and sets the time scale to 1.
 */
#include "race/hud/hud_popups.h"

#include "core/game_data.h"
#include "platform/prefs/prefs.h"

namespace Velomark {

using engine::GameObject;

// ---- coinhud ----

void coinhud::StartAnim() {
    ++i;
    transform().SetLocalPosition(engine::Vector3::zero());
    gameObject().SetActive(true);
    if (engine::Text* text = coinText.Get()) text->text = "+" + std::to_string(i);
}

void coinhud::Update() {
    // In the parent's units, so the rise and the hiding height do not depend on the canvas scale.
    engine::Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + t.localRotation() * engine::Vector3::up() * (kRiseSpeed * engine::Time::deltaTime()));
    // At 250 units per second an unrotated popup gets here about 1.4 seconds after the last
    // pick-up; the next one then reads +1 again.
    if (transform().localPosition().y > kHideAbove) {
        gameObject().SetActive(false);
        i = 0;
    }
}

// ---- HudTutorial ----

void HudTutorial::OnEnable() {
    i = 0;
    finished_ = false;
    // Both keys default to 1, so a record that holds neither counts as a first run.
    isTutorial = engine::Prefs::GetInt(GameData::TUTORIALKEY, 1) == 1 && engine::Prefs::GetInt(kDoneKey, 1) == 1;
    if (!isTutorial) return;
    for (const auto* overlay : {&blank, &nextBtn, &black}) {
        if (GameObject* o = overlay->Get()) o->SetActive(true);
    }
    // Over the rest of the HUD, the driving controls included, so only its own button is pressed.
    engine::Transform& t = transform();
    if (engine::Transform* parent = t.parent()) t.SetSiblingIndex(parent->childCount() - 1);
    ShowPage(0, true);
    if (GameObject* general = GameObject::Find("GeneralMessage")) {
        if (auto* text = general->GetComponent<engine::Text>()) text->text.clear();
    }
}

void HudTutorial::ShowPage(int page, bool show) {
    if (page < 0 || page >= static_cast<int>(msgs.size())) return;
    if (GameObject* o = msgs[static_cast<size_t>(page)].Get()) o->SetActive(show);
}

void HudTutorial::Next() {
    // Without this, a press after the last page would set the time scale again and could undo a
    // pause.
    if (finished_) return;
    ShowPage(i, false);
    ++i;
    if (i < static_cast<int>(msgs.size())) {
        ShowPage(i, true);
        return;
    }
    finished_ = true;
    for (const auto* overlay : {&blank, &nextBtn, &black}) {
        if (GameObject* o = overlay->Get()) o->SetActive(false);
    }
    engine::Prefs::SetInt(kDoneKey, 0);
    engine::Time::SetTimeScale(1.0f);
}

bool HudTutorial::WillRun() const {
    const GameObject* button = nextBtn.Get();
    return isTutorial && !finished_ && !msgs.empty() && isActiveAndEnabled() && button && button->activeInHierarchy();
}

}  // namespace Velomark
