#include "cars/effects/car_sound_clips.h"

#include "platform/audio/synth.h"

namespace cars::clips {

namespace synth = engine::synth;

// The low loops sit two octaves under the high ones, which play at a quarter of the pitch:
// across the rev band both meet on the same notes, so the hand-over does not jump.
std::shared_ptr<engine::AudioClip> EngineLoop() {
    static const auto clip = synth::EngineHum(160.0f, 1.0f, 8);
    return clip;
}
std::shared_ptr<engine::AudioClip> LowAccel() {
    static const auto clip = synth::EngineHum(60.0f, 1.0f, 10);
    return clip;
}
std::shared_ptr<engine::AudioClip> LowDecel() {
    static const auto clip = synth::EngineHum(60.0f, 1.0f, 4);
    return clip;
}
std::shared_ptr<engine::AudioClip> HighAccel() {
    static const auto clip = synth::EngineHum(240.0f, 1.0f, 10);
    return clip;
}
std::shared_ptr<engine::AudioClip> HighDecel() {
    static const auto clip = synth::EngineHum(240.0f, 1.0f, 5);
    return clip;
}
std::shared_ptr<engine::AudioClip> MissileExplosion() {
    static const auto clip = synth::NoiseBurst(0.9f, 0.3f, 7);
    return clip;
}
std::shared_ptr<engine::AudioClip> IceExplosion() {
    static const auto clip = synth::NoiseBurst(0.6f, 0.9f, 11);
    return clip;
}
std::shared_ptr<engine::AudioClip> TrapHit() {
    static const auto clip = synth::NoiseBurst(0.3f, 0.6f, 5);
    return clip;
}
std::shared_ptr<engine::AudioClip> NitroHiss() {
    static const auto clip = synth::NoiseBurst(2.5f, 1.0f, 3);
    return clip;
}
std::shared_ptr<engine::AudioClip> CoinPickUp() {
    static const auto clip = synth::Jingle({{1320.0f, 0.08f}, {1760.0f, 0.14f}}, "CoinPickUp");
    return clip;
}
std::shared_ptr<engine::AudioClip> PowerUpPickUp() {
    static const auto clip = synth::Jingle({{660.0f, 0.08f}, {880.0f, 0.08f}, {1320.0f, 0.16f}}, "PowerUpPickUp");
    return clip;
}

}  // namespace cars::clips
