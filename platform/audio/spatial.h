#pragma once
// Where a source is heard from: the active listener (on the main camera in a race) hears each
// source with a distance roll-off, from one side or the other, and a pitch bent by how fast the
// two close on each other. The mixer plays what this says; headless, tests read it.
#include "platform/audio/audio.h"

namespace engine {

// Loudness of a source at a distance: full up to minDistance, falling as minDistance / distance
// and no further past maxDistance. Never rises with distance.
float DistanceGain(float distance, float minDistance, float maxDistance);

// The pitch factor of a source heard by a listener: toSource runs from the listener to the
// source; each speed along it is scaled by level. Closing in raises the pitch, parting lowers it.
// Speeds are held below the speed of sound, so the factor stays finite and positive.
float DopplerFactor(const Vector3& toSource, const Vector3& sourceVelocity, const Vector3& listenerVelocity,
                    float level);
inline constexpr float kSpeedOfSound = 343.0f;

struct HeardSound {
    float gain = 0.0f;      // volume × the listener's volume × roll-off; 0 when muted
    float pan = 0.0f;       // -1 all left .. 1 all right
    float pitch = 1.0f;     // the source's pitch × doppler, never negative
    float distance = 0.0f;  // from the listener; 0 without one
};

// The enabled listener that hears the scene (the first found), or null.
AudioListener* ActiveListener();

// How the source sounds at the listener now; a null listener hears it as a flat sound with
// its own volume and pitch. Call it once a frame per source: the motion behind the doppler is
// measured between calls.
HeardSound Hear(const AudioSource& source, const AudioListener* listener);

}  // namespace engine
