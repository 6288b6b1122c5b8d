#pragma once
// The engine tone of a car as one pitched loop on the car's own sound source: the pitch follows
// the car's speed, drops to nothing while the game is paused, and falls away for good once the
// player's racer has finished (every car carrying it listens to the player's finish).
#include "platform/audio/audio.h"
#include "platform/core/engine.h"

class vehicleHandling;
namespace Velomark {
class Racer_Register;
}

class CarSoundScript : public engine::Behaviour {
public:
    engine::Ref<vehicleHandling> carHandling;
    engine::Ref<engine::AudioSource> audioSource;
    // The pitch last worked out.
    float factor = 0.0f;
    // Pitch at rest and at maxSpeed.
    float p0 = 0.0f;
    float p1 = 1.0f;
    float maxSpeed = 50.0f;
    engine::Ref<Velomark::Racer_Register> racerReg;
    bool finishCheck = true;
    bool noSound = false;

    static constexpr float kStartPitch = 0.3f;
    static constexpr float kLowestPitch = 0.3f;
    // The fall of the pitch when the player finishes.
    static constexpr float kFinishFrom = 0.5f;
    static constexpr float kFinishTo = 0.0f;
    static constexpr float kFinishSeconds = 1.2f;

    // The pitch at a speed (m/s): the speed's share of maxSpeed carried from p0 towards p1, and
    // never below the lowest pitch. A maxSpeed that is not above 0 counts every speed as rest.
    static float PitchAt(float speed, float p0, float p1, float maxSpeed);

    void Start() override;
    void Update() override;
    // The per-update step of the pitch fall at the finish; never a negative pitch.
    void SetFinishPitch(float value);

private:
    void FindPlayersRegister();
};
