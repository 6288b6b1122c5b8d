#pragma once
// The scenery's own random numbers. They follow the run's seed (the same seed gives the same
// weather and the same wandering), but they come from a stream of their own, so dressing a
// track leaves the race's numbers, and so its outcome, exactly as they were.
#include <cstdint>

namespace Velomark {

class SceneryRandom {
public:
    // Integers: min inclusive, max exclusive (max <= min gives min), as the engine draws them.
    static int Range(int minInclusive, int maxExclusive);
    // Floats: both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Restarts the stream from a seed of its own (tests); it follows the run's seed again once
    // that changes.
    static void InitState(uint64_t seed);
    static void ResetForTests();
};

}  // namespace Velomark
