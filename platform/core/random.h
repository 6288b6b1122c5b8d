#pragma once
// The one seeded random source of a run; the same seed replays the same numbers.
#include <cstdint>

#include "platform/math/math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t seed();
    // Integers: min inclusive, max exclusive (max <= min gives min).
    static int Range(int minInclusive, int maxExclusive);
    // Floats: both ends included.
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static uint32_t NextUInt();
};

}  // namespace engine
