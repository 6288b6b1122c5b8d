/*
 * Keeps one shared stream of 64-bit numbers, a counter stepped by a constant and scrambled by Mix,
 * from which both Range overloads draw. Next restarts the stream when the engine's seed differs
 * from the one it last saw.
 */
#include "scenery/life/scenery_random.h"

#include "platform/core/random.h"

namespace Velomark {

namespace {

struct Stream {
    uint64_t state = 0;
    uint64_t runSeed = 0;
    bool started = false;
};

Stream& TheStream() {
    static Stream s;
    return s;
}

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Next() {
    Stream& s = TheStream();
    const uint64_t run = engine::Random::seed();
    if (!s.started || s.runSeed != run) {
        s.state = Mix(run ^ 0x5ce7e5ce7e5ce7e5ull);
        s.runSeed = run;
        s.started = true;
    }
    return Mix(s.state += 0x9e3779b97f4a7c15ull);
}

}  // namespace

int SceneryRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because a span such as -2000000000 to 2000000000 does not fit an int.
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(Next() % span));
}

float SceneryRandom::Range(float minInclusive, float maxInclusive) {
    // The shift leaves 53 bits, which a double holds exactly; dividing by 2^53 - 1 lets u reach 1.
    const double u = double(Next() >> 11) * (1.0 / 9007199254740991.0);
    return float(minInclusive + (maxInclusive - minInclusive) * u);
}

void SceneryRandom::InitState(uint64_t seed) {
    Stream& s = TheStream();
    s.state = Mix(seed ^ 0x5ce7e5ce7e5ce7e5ull);
    // Without the current run seed recorded here, the next draw would reseed and discard this
    // state.
    s.runSeed = engine::Random::seed();
    s.started = true;
}

void SceneryRandom::ResetForTests() { TheStream() = Stream{}; }

}  // namespace Velomark
