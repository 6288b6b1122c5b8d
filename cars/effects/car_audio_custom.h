#pragma once
// A car's engine as a blend of up to four loops (low and high revs, on and off the throttle),
// heard from where the car is. The loops exist only while the car is within the roll-off
// distance of the main camera: they are made (fading in) when it comes within it and taken
// away when it leaves.
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

class vehicleHandling;

class CarAudio_Custom : public engine::Behaviour {
public:
    enum EngineAudioOptions { Simple = 0, FourChannel = 1 };

    int engineSoundStyle = FourChannel;
    std::shared_ptr<engine::AudioClip> lowAccelClip, lowDecelClip, highAccelClip, highDecelClip;
    float pitchMultiplier = 1.0f;
    float lowPitchMin = 1.0f;
    float lowPitchMax = 6.0f;
    float highPitchMultiplier = 0.25f;
    // Beyond this distance from the camera the sound stops; also the sources' far distance.
    float maxRolloffDistance = 500.0f;
    float dopplerLevel = 1.0f;
    bool useDoppler = true;
    float fadeInVolume = 0.0f;
    float fadeOutVolume = 1.0f;

    engine::Ref<engine::AudioSource> m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel;
    bool m_StartedSound = false;
    bool fadeIn = false;
    bool fadeOut = false;
    engine::Ref<engine::AudioSource> sourceRef;
    engine::Ref<vehicleHandling> m_CarController;

    static constexpr float kFadePerSecond = 0.4f;
    static constexpr float kNearDistance = 5.0f;
    // The band of revs over which the low loops hand over to the high ones.
    static constexpr float kBlendFrom = 0.2f;
    static constexpr float kBlendTo = 0.8f;

    void StartSound();
    void StopSound();
    void Update() override;

    // The car's speed as a share of its top speed: what the pitch and the blend run on.
    float Revs() const;
    // The low loops' pitch at those revs (before pitchMultiplier): never below 0, never above lowPitchMax.
    float PitchAt(float revs) const;
    // The sources this component made and has not taken away yet.
    int liveSources() const;

private:
    engine::Ref<engine::AudioSource> SetUpEngineAudioSource(const std::shared_ptr<engine::AudioClip>& clip);
    void DestroyOwnSources();
    float StartPoint(float length);

    std::vector<engine::Ref<engine::AudioSource>> made_;
    uint64_t draws_ = 0;
};
