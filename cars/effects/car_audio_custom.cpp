/*
 * Plays a car's engine as looping sources whose pitch and volume follow its speed and accelerator.
 * Update drives it all: the camera's distance decides when StartSound creates the sources and
 * StopSound destroys them, and while they exist each frame sets them anew. The style picks a
 * single loop or a mix of four, for low and high revs with and without throttle. made_ records the
 * sources created here, so that cleaning up touches no other audio on the car.
 */
#include "cars/effects/car_audio_custom.h"

#include <algorithm>
#include <cmath>

#include "cars/vehicle_handling.h"
#include "core/game_data.h"
#include "platform/render/camera.h"

using engine::AudioSource;
using engine::Ref;

namespace {
// Clamped to 0..1 outside the range; a and b must differ, as their difference is the divisor.
float InverseLerp(float a, float b, float v) { return std::clamp((v - a) / (b - a), 0.0f, 1.0f); }
}  // namespace

float CarAudio_Custom::Revs() const {
    const vehicleHandling* car = m_CarController.Get();
    // Written as a negated comparison so that a NaN top speed is turned away along with zero and
    // negative ones.
    if (!car || !(car->MAXvehicleSpeed > 0.0f)) return 0.0f;
    // Not clamped: the ratio passes 1 above the nominal top speed, and the callers limit it
    // themselves.
    const float revs = car->_VehicleSpeed() / car->MAXvehicleSpeed;
    return std::isfinite(revs) ? revs : 0.0f;
}

float CarAudio_Custom::PitchAt(float revs) const {
    // A straight line between the two pitches: for a range of 1 to 6, revs of 0.5 give 3.5, and
    // revs of 1.2 give 7, cut to 6. The inner max keeps the upper bound from dropping below zero,
    // since std::clamp needs ordered bounds.
    const float pitch = lowPitchMin + (lowPitchMax - lowPitchMin) * revs;
    return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, std::max(lowPitchMax, 0.0f)) : 0.0f;
}

int CarAudio_Custom::liveSources() const {
    return int(std::count_if(made_.begin(), made_.end(), [](const Ref<AudioSource>& s) {
        return s && !s->isDestroyQueued();
    }));
}

// Where a loop starts within itself: spread over the clip so that cars do not drone in step,
// drawn from the car's own sequence so that the race's numbers are not disturbed by sound.
float CarAudio_Custom::StartPoint(float length) {
    // Unsigned overflow wraps, which the mixing relies on. Raising draws_ on each call gives the
    // loops of one car different points.
    uint64_t z = uint64_t(GetInstanceID()) * 0x9e3779b97f4a7c15ull + (++draws_) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 31)) * 0x94d049bb133111ebull;
    z ^= z >> 29;
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor scales them to
    // 0..1. A result of 0.5 starts a 4 s clip at 2 s.
    return length * float(double(z >> 11) * (1.0 / 9007199254740992.0));
}

Ref<AudioSource> CarAudio_Custom::SetUpEngineAudioSource(const std::shared_ptr<engine::AudioClip>& clip) {
    AudioSource& source = gameObject().AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    // Silent at first; Update sets the volume once it has worked out the mix.
    source.volume = 0.0f;
    source.loop = true;
    source.spatialBlend = 1.0f;
    source.minDistance = kNearDistance;
    source.maxDistance = maxRolloffDistance;
    source.dopplerLevel = 0.0f;
    // Sound switched off in the settings keeps the engines quiet too.
    source.mute = !GameData::isSound;
    source.Play();
    // Needs the clip's length, so a source without a clip is still created but not moved to a
    // start point.
    if (clip) source.SetTime(StartPoint(clip->length));
    made_.emplace_back(source);
    return Ref<AudioSource>(source);
}

void CarAudio_Custom::StartSound() {
    m_CarController = GetComponent<vehicleHandling>();
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    // sourceRef is the source Update checks before fading; with four channels it is moved to the
    // last one made.
    sourceRef = m_HighAccel;
    if (engineSoundStyle == FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
        sourceRef = m_HighDecel;
    }
    fadeInVolume = 0.0f;
    m_StartedSound = true;
    fadeIn = true;
    fadeOut = false;
}

void CarAudio_Custom::DestroyOwnSources() {
    for (const Ref<AudioSource>& s : made_)
        if (AudioSource* source = s.Get()) engine::Destroy(source);
    made_.clear();
}

void CarAudio_Custom::StopSound() {
    fadeIn = false;
    DestroyOwnSources();
    m_StartedSound = false;
    fadeOut = true;
}

void CarAudio_Custom::Update() {
    const float dt = engine::Time::deltaTime();
    AudioSource* last = sourceRef.Get();
    // A source queued for destruction can still be reached through its Ref, so it is treated as
    // gone.
    if (last && last->isDestroyQueued()) last = nullptr;

    if (last && last->volume != 1.0f && fadeIn) {
        fadeInVolume = std::min(fadeInVolume + kFadePerSecond * dt, 1.0f);
        if (AudioSource* high = m_HighAccel.Get()) high->volume = fadeInVolume;
    }
    if (last && fadeOut) {
        fadeOutVolume -= kFadePerSecond * dt;
        last->volume = fadeOutVolume;
        if (fadeOutVolume <= 0.0f) {
            DestroyOwnSources();
            fadeOut = false;
            sourceRef.Reset();
        }
    }

    if (const engine::Camera* camera = engine::Camera::main()) {
        // Squared distances save the square root. At exactly the limit, or without a main camera,
        // the sound stays as it is. A start here carries on to the mix below in the same frame.
        const float d2 = (camera->transform().position() - transform().position()).sqrMagnitude();
        const float far2 = maxRolloffDistance * maxRolloffDistance;
        if (m_StartedSound && d2 > far2) {
            StopSound();
        } else if (!m_StartedSound && d2 < far2) {
            StartSound();
        }
    }
    if (!m_StartedSound) return;

    const float revs = Revs();
    const float pitch = PitchAt(revs);
    const float doppler = useDoppler ? dopplerLevel : 0.0f;
    auto set = [doppler](const Ref<AudioSource>& s, float p, float volume) {
        if (AudioSource* source = s.Get()) {
            source->pitch = p;
            source->volume = volume;
            source->dopplerLevel = doppler;
        }
    };
    if (engineSoundStyle == FourChannel) {
        // The absolute value makes reverse input count as throttle too.
        const float u = std::fabs(m_CarController ? m_CarController->_AccelerationInput() : 0.0f);
        const float t = InverseLerp(kBlendFrom, kBlendTo, revs);
        // Both pairs cross over on curves that stay high in the middle. Half throttle gives accel
        // and decel 0.75 each; with t also 0.5, every loop plays at 0.75 * 0.75 = 0.5625 times the
        // fade. At full throttle decel is 0 and the two decel loops fall silent.
        const float accel = 1.0f - (1.0f - u) * (1.0f - u);
        const float decel = 1.0f - u * u;
        const float low = 1.0f - t * t;
        const float high = 1.0f - (1.0f - t) * (1.0f - t);
        const float lowPitch = pitch * pitchMultiplier;
        const float highPitch = pitch * highPitchMultiplier * pitchMultiplier;
        set(m_LowAccel, lowPitch, accel * low * fadeInVolume);
        set(m_LowDecel, lowPitch, decel * low * fadeInVolume);
        set(m_HighAccel, highPitch, accel * high * fadeInVolume);
        set(m_HighDecel, highPitch, decel * high * fadeInVolume);
    } else {
        set(m_HighAccel, pitch * pitchMultiplier * highPitchMultiplier, 1.0f);
    }
}
