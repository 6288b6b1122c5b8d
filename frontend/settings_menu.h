#pragma once
// The settings screen: the driving control type, marked by an arrow, and two switches for sound
// effects and music, each a knob that slides between an on and an off position. Every change is
// stored at once. Music mutes the music source it sits on while music is off.
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {

class SettingsMenu : public engine::Behaviour {
public:
    // Knob positions, horizontal, local.
    static constexpr float kKnobOn = 35.0f;
    static constexpr float kKnobOff = -45.0f;

    // The arrow's vertical position for each control type.
    std::vector<int> pos;
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Transform> soundImage;
    engine::Ref<engine::Transform> musicImage;

    void OnEnable() override;

    void ChangeContol(int control);
    // Moves the knob only; the setting changes through the switch's own binding.
    void Toggle(engine::Ref<engine::Transform> t);
    void SoundToggle();
    void MusicToggle();
    void UpdatePos();

    static void Methods(engine::MethodTable<SettingsMenu>& m);

private:
    static void PlaceKnob(engine::Transform* knob, float x);
};

class Music : public engine::Behaviour {
public:
    void Start() override;
    void UpdateState();
    static void Methods(engine::MethodTable<Music>& m) { m.Add("UpdateState", &Music::UpdateState); }
};

}  // namespace Velomark
