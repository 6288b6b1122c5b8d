#pragma once
// The cars' sounds, made once per run from the synthesiser and shared by every car.
#include <memory>

#include "platform/audio/audio.h"

namespace cars::clips {

std::shared_ptr<engine::AudioClip> EngineLoop();
std::shared_ptr<engine::AudioClip> LowAccel();
std::shared_ptr<engine::AudioClip> LowDecel();
std::shared_ptr<engine::AudioClip> HighAccel();
std::shared_ptr<engine::AudioClip> HighDecel();
std::shared_ptr<engine::AudioClip> MissileExplosion();
std::shared_ptr<engine::AudioClip> IceExplosion();
std::shared_ptr<engine::AudioClip> TrapHit();
std::shared_ptr<engine::AudioClip> NitroHiss();
std::shared_ptr<engine::AudioClip> CoinPickUp();
std::shared_ptr<engine::AudioClip> PowerUpPickUp();

}  // namespace cars::clips
