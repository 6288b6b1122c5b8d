#pragma once
// The effect sounds that ride on a car: missile, ice, trap and nitro on sources of their own,
// and the coin and power-up pick-ups as one-shots over the missile source. The first manager
// made while none exists is the one the traps, boxes and coins reach through `instance`.
#include <memory>

#include "cars/car_seams.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"

class PlayerAudioManager : public engine::Behaviour,
                           public cars::ICarSounds,
                           public cars::ITrapSounds,
                           public cars::IPickUpSounds {
public:
    static inline engine::Ref<PlayerAudioManager> instance;

    engine::Ref<engine::AudioSource> MissileSource, IceSource, TrapSource, NitroSource;
    std::shared_ptr<engine::AudioClip> coinPickUp, powerUpPickup;

    void Awake() override;

    // Each plays its source unless it is already playing.
    void PlayMissileExplosionSound() override;
    void PlayIceExplosionSound() override;
    void PlayTrapSound() override;
    // On the shared manager's nitro source (instance), from whichever car it is asked.
    void PlayNitroSound() override;
    void StopNitroSound() override;
    // Once over the missile source; pick-ups in a row overlap.
    void PlayCoinPickUp() override;
    void PlayPowerUpPickUp() override;

    static void ResetForTests() { instance.Reset(); }
};
