#pragma once
// The tracks' lights and signs: lamps switched by message, running arrow lights, scrolling
// arrow panels, zones that switch the cars' head lamps, and groups switched on or off when the
// scene is made.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/renderers.h"

namespace Velomark {

class LightOnOff : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Lights;

    void Start() override { TurnLightOff(); }
    void TurnLightOn() { Switch(true); }
    void TurnLightOff() { Switch(false); }

    static void Methods(engine::MethodTable<LightOnOff>& m);

private:
    void Switch(bool on);
};

// Each group is a running light: one arrow lit at a time, the next one every half second.
class ArrowsOnOff : public engine::Behaviour {
public:
    struct ArrowGroup {
        std::vector<engine::Ref<engine::GameObject>> Arrows;
    };
    std::vector<ArrowGroup> arrowGroups;

    static constexpr float kStepSeconds = 0.5f;

    void Start() override;

private:
    engine::Routine Run(std::vector<engine::Ref<engine::GameObject>> arrows);
};

// A panel whose arrows scroll sideways, by moving its texture.
class ArrowPanelAnimation : public engine::Behaviour {
public:
    bool StartAnimation = false;
    float AnimationSpeed = 1.0f;
    bool ToLeft = false;
    float offset = 0.0f;

    void FixedUpdate() override;

private:
    engine::Ref<engine::Renderer> renderer_;
    bool warned_ = false;
};

// A trigger zone: cars that carry head lamps switch them on inside it and off when they leave.
class ToggleHeadlights : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Sun;  // kept for the scenes that set it

    void OnTriggerEnter(engine::Collider& other) override { Toggle(other, true); }
    void OnTriggerExit(engine::Collider& other) override { Toggle(other, false); }

private:
    void Toggle(engine::Collider& other, bool on);
};

class SwitchOnOff : public engine::Behaviour {
public:
    bool SwitchOn = false;
    std::vector<engine::Ref<engine::GameObject>> objects;

    void Awake() override;
};

}  // namespace Velomark
