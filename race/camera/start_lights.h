#pragma once
// The start gantry's four lamps, switched from the race manager's countdown: the red lamps come
// on one by one at 3, 2 and 1 and stay on; at 0 the go lamp replaces them.
#include "platform/core/engine.h"
#include "platform/render/light.h"

namespace Velomark {
class Race_Manager;
}

class StartLights : public engine::Behaviour {
public:
    engine::Ref<Velomark::Race_Manager> RaceManager;
    // Light0 is the go lamp.
    engine::Ref<engine::Light> Light0, Light1, Light2, Light3;

    void Start() override;
    void Update() override;
};
