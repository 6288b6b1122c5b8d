#pragma once
// The track's pick-ups as object templates: the power-up box (a glowing crate with a "?" on every
// face in a turning halo) and the gold coin (a disc standing on edge, spinning). Both are triggers
// on the "Ignore Raycast" layer, so the AI's sensors and the wheels never see them.
#include "platform/core/engine.h"

namespace cars {

inline constexpr const char* kPowerUpBoxTemplate = "PickUps/PowerUpBox";
inline constexpr const char* kCoinTemplate = "PickUps/GoldCoin";

void RegisterPickUpTemplates(engine::Runtime& runtime);

// Turns its object about one of its own axes (the vertical one unless told), in game time.
class PickUpSpinner : public engine::Behaviour {
public:
    float degreesPerSecond = 90.0f;
    engine::Vector3 axis = engine::Vector3::up();
    void Update() override;
};

}  // namespace cars
