/*
 * Keeps one process-wide generator state that every draw in this file advances. Each result is
 * built on NextUInt, so the same seed followed by the same calls replays the same values, while
 * one extra draw shifts everything after it. The state is a plain global without locking, so
 * callers share one stream.
 */
#include "platform/core/random.h"

#include <cmath>

namespace engine {
namespace {

// xoshiro128** seeded through splitmix64: small, fast and identical on every platform,
// unlike the standard distributions whose output differs between library versions.
struct State {
    uint64_t seed = 1;
    uint32_t s[4] = {1, 2, 3, 4};
};
State g_state;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Seeds during static initialisation, so draws made before an explicit InitState match the seed of
// 1 that seed() reports.
struct Init {
    Init() { Random::InitState(1); }
} g_init;

}  // namespace

void Random::InitState(uint64_t seed) {
    g_state.seed = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    g_state.s[0] = uint32_t(a);
    g_state.s[1] = uint32_t(a >> 32);
    g_state.s[2] = uint32_t(b);
    g_state.s[3] = uint32_t(b >> 32);
    // An all-zero state would stay zero through the shifts and xors and return 0 forever, so one
    // word is forced to 1.
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
}

uint64_t Random::seed() { return g_state.seed; }

uint32_t Random::NextUInt() {
    uint32_t* s = g_state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns early without drawing, so it does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Scales by multiply and shift: with Range(0, 6) and a draw of 0x80000000 the product shifts
    // down to 3. A draw is below 2^32, so the offset stays below span.
    return int(int64_t(minInclusive) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.0; double keeps all 32 bits until the
// final rounding.
float Random::value() { return float(double(NextUInt()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
    // Points in the square but outside the circle are thrown away, which keeps the density even;
    // the number of draws used therefore varies.
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = v.magnitude();
        // Very short vectors are redrawn, since dividing by a length near zero would lose the
        // direction.
        if (m > 1e-4f) return v / m;
    }
}

Quaternion Random::rotation() { return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f)); }

}  // namespace engine
