/*
 * Keeps the settings screen's arrow and knobs in step with GameData and writes the player's
 * choices back to it. Opening the screen draws from the held values. A later choice changes the
 * GameData field first, then refreshes what depends on it, then saves.
 */
#include "frontend/settings_menu.h"

#include <string>

#include "core/game_data.h"
#include "core/sound.h"
#include "platform/audio/audio.h"

namespace Velomark {

using engine::Log;
using engine::Transform;
using engine::Vector3;

// Keeps the knob's own height and sets its depth to 0; a null knob is skipped.
void SettingsMenu::PlaceKnob(Transform* knob, float x) {
    if (!knob) return;
    knob->SetLocalPosition(Vector3(x, knob->localPosition().y, 0.0f));
}

void SettingsMenu::OnEnable() {
    UpdatePos();
    PlaceKnob(soundImage.Get(), GameData::isSound ? kKnobOn : kKnobOff);
    PlaceKnob(musicImage.Get(), GameData::isMusic ? kKnobOn : kKnobOff);
}

void SettingsMenu::UpdatePos() {
    Transform* a = arrow.Get();
    if (!a) return;
    const int control = GameData::controlsType;
    // The bound here is this screen's own list: with three entries in pos, control type 3 leaves
    // the arrow where it was.
    if (control < 0 || control >= static_cast<int>(pos.size())) {
        Log::Warning("SettingsMenu: no arrow position for control type " + std::to_string(control) + " (the screen has " +
                     std::to_string(pos.size()) + "); the arrow stays");
        return;
    }
    a->SetLocalPosition(Vector3(a->localPosition().x, static_cast<float>(pos[size_t(control)]), 0.0f));
}

void SettingsMenu::ChangeContol(int control) {
    if (control < 0 || control >= GameData::kControlTypes) {
        Log::Warning("SettingsMenu: control type " + std::to_string(control) + " is not one of 0 to " +
                     std::to_string(GameData::kControlTypes - 1) + "; the choice stays");
        return;
    }
    // Must come before UpdatePos, which takes the control type from GameData and not from a
    // parameter.
    GameData::controlsType = control;
    UpdatePos();
    GameData::SaveSettings();
}

void SettingsMenu::Toggle(engine::Ref<Transform> t) {
    Transform* knob = t.Get();
    if (!knob) return;
    // Any position other than exactly kKnobOff counts as on, so a knob at 35 goes to -45 and one
    // at -45 goes to 35.
    PlaceKnob(knob, knob->localPosition().x != kKnobOff ? kKnobOff : kKnobOn);
}

void SettingsMenu::SoundToggle() {
    GameData::isSound = !GameData::isSound;
    for (SFX* sfx : engine::FindObjectsOfType<SFX>()) sfx->UpdateState();
    GameData::SaveSettings();
}

void SettingsMenu::MusicToggle() {
    GameData::isMusic = !GameData::isMusic;
    // The flag is already flipped, because UpdateState reads it: isMusic going to false sets mute
    // to true.
    for (Music* music : engine::FindObjectsOfType<Music>()) music->UpdateState();
    GameData::SaveSettings();
}

void SettingsMenu::Methods(engine::MethodTable<SettingsMenu>& m) {
    m.Add("ChangeContol", &SettingsMenu::ChangeContol);
    m.Add("Toggle", &SettingsMenu::Toggle);
    m.Add("SoundToggle", &SettingsMenu::SoundToggle);
    m.Add("MusicToggle", &SettingsMenu::MusicToggle);
    m.Add("UpdatePos", &SettingsMenu::UpdatePos);
}

void Music::Start() {
    UpdateState();
    // The repeats pick up a change of isMusic made during the first second without a call to
    // UpdateState.
    Invoke("UpdateState", 0.2f);
    Invoke("UpdateState", 0.4f);
    Invoke("UpdateState", 1.0f);
}

void Music::UpdateState() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->mute = !GameData::isMusic;
}

}  // namespace Velomark
