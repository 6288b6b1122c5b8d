#include "platform/audio/spatial.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"

namespace engine {

namespace {
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Closing or parting faster than this share of the speed of sound counts as this fast.
constexpr float kMaxSpeedShare = 0.9f;
}  // namespace

float DistanceGain(float distance, float minDistance, float maxDistance) {
    const float lo = std::isfinite(minDistance) && minDistance > 1e-3f ? minDistance : 1e-3f;
    const float hi = std::isfinite(maxDistance) && maxDistance > lo ? maxDistance : lo;
    const float d = std::isfinite(distance) ? std::clamp(distance, lo, hi) : hi;
    return lo / d;
}

float DopplerFactor(const Vector3& toSource, const Vector3& sourceVelocity, const Vector3& listenerVelocity,
                    float level) {
    const float distance = toSource.magnitude();
    if (!(level > 0.0f) || !std::isfinite(level) || !(distance > 1e-4f)) return 1.0f;
    const Vector3 dir = toSource / distance;
    const float limit = kSpeedOfSound * kMaxSpeedShare;
    auto along = [&](const Vector3& v) {
        const float s = Vector3::Dot(v, dir) * level;
        return std::isfinite(s) ? std::clamp(s, -limit, limit) : 0.0f;
    };
    // The listener moving towards the source meets the waves sooner; the source moving away
    // from the listener stretches them.
    return (kSpeedOfSound + along(listenerVelocity)) / (kSpeedOfSound + along(sourceVelocity));
}

AudioListener* ActiveListener() {
    for (AudioListener* l : FindObjectsOfType<AudioListener>(false))
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

HeardSound Hear(const AudioSource& s, const AudioListener* listener) {
    HeardSound h;
    const float pitch = std::isfinite(s.pitch) ? std::fabs(s.pitch) : 0.0f;
    h.pitch = pitch;
    if (s.mute) return h;
    h.gain = Clamp01(s.volume) * Clamp01(AudioListener::volume);
    const float blend = Clamp01(s.spatialBlend);
    if (!listener || blend <= 0.0f) return h;

    const Transform& ear = listener->transform();
    const Vector3 offset = s.transform().position() - ear.position();
    h.distance = offset.magnitude();
    h.gain *= (1.0f - blend) + blend * DistanceGain(h.distance, s.minDistance, s.maxDistance);
    if (h.distance > 1e-4f) h.pan = blend * std::clamp(ear.InverseTransformDirection(offset).x / h.distance, -1.0f, 1.0f);
    const float doppler = DopplerFactor(offset, s.velocity(), listener->velocity(), s.dopplerLevel);
    h.pitch = pitch * ((1.0f - blend) + blend * doppler);
    return h;
}

}  // namespace engine
