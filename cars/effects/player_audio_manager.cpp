#include "cars/effects/player_audio_manager.h"

#include "core/game_data.h"

namespace {
void PlayUnlessPlaying(engine::AudioSource* source) {
    if (source && !source->isPlaying()) source->Play();
}
}  // namespace

void PlayerAudioManager::Awake() {
    if (!instance) instance = *this;
    // As the car's own source is muted when sound is off in the settings, so are its effects.
    if (!GameData::isSound) {
        for (const auto& s : {MissileSource, IceSource, TrapSource, NitroSource})
            if (engine::AudioSource* source = s.Get()) source->mute = true;
    }
}

void PlayerAudioManager::PlayMissileExplosionSound() { PlayUnlessPlaying(MissileSource.Get()); }
void PlayerAudioManager::PlayIceExplosionSound() { PlayUnlessPlaying(IceSource.Get()); }
void PlayerAudioManager::PlayTrapSound() { PlayUnlessPlaying(TrapSource.Get()); }
// The nitro sound is the scene's one: whichever car asks, the manager everyone reaches plays
// and stops it, so a turbo ended early always silences the sound its start played.
void PlayerAudioManager::PlayNitroSound() {
    PlayerAudioManager* shared = instance ? instance.Get() : this;
    PlayUnlessPlaying(shared->NitroSource.Get());
}

void PlayerAudioManager::StopNitroSound() {
    PlayerAudioManager* shared = instance ? instance.Get() : this;
    if (engine::AudioSource* source = shared->NitroSource.Get()) source->Stop();
}

void PlayerAudioManager::PlayCoinPickUp() {
    if (engine::AudioSource* source = MissileSource.Get()) source->PlayOneShot(coinPickUp);
}

void PlayerAudioManager::PlayPowerUpPickUp() {
    if (engine::AudioSource* source = MissileSource.Get()) source->PlayOneShot(powerUpPickup);
}
