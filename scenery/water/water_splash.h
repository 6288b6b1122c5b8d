#pragma once
// Water the cars drive into: splash triggers that set off the splash an entering object carries,
// and the volume that puts the player's car in water (its spray, the camera's effects and the
// shared in-water flag the wheels read).
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"

namespace Velomark {

// Carried by whatever makes a splash on entering water (a car's body, a dolphin).
class ActivateWaterSplash : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 2.0f;
    engine::Ref<engine::GameObject> Splash;

    // Shows the splash; each call hides it again 2 s later.
    void ActivateSplash();

private:
    engine::Routine HideLater();
    engine::LogOnce log_{"ActivateWaterSplash"};
};

class TriggerWaterSplash : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

class WaterCameraEffects : public engine::Behaviour {
public:
    std::string tagToDetect = "Player";
    std::vector<engine::Ref<engine::ParticleSystem>> effectsToEmit;
    engine::Ref<engine::AudioSource> sfx;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void ShowCarEffects(engine::Collider& other, bool show);
    engine::LogOnce log_{"WaterCameraEffects"};
};

}  // namespace Velomark
