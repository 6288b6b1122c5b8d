#pragma once
// Seeded randomness for track generation. The engine's random source is shared with the running
// game, so generation keeps its own: a track must come out the same whatever ran before it.
#include <cmath>
#include <cstdint>

namespace content::tracks::detail {

inline std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// One stream per purpose (terrain, rocks, props), so retuning one never reshuffles the others.
class Rng {
public:
    Rng(std::uint64_t seed, std::uint64_t stream) : state_(Mix64(seed ^ Mix64(stream + 0x9e3779b97f4a7c15ull))) {}

    std::uint64_t Next() {
        state_ += 0x9e3779b97f4a7c15ull;
        return Mix64(state_);
    }
    // [0, 1)
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state_;
};

// Smooth value noise in [-1, 1] on a unit lattice.
class ValueNoise {
public:
    explicit ValueNoise(std::uint64_t seed) : seed_(Mix64(seed)) {}

    float operator()(float x, float z) const {
        const float fx = std::floor(x), fz = std::floor(z);
        const auto ix = static_cast<std::int64_t>(fx), iz = static_cast<std::int64_t>(fz);
        const float tx = Fade(x - fx), tz = Fade(z - fz);
        const float a = Lattice(ix, iz), b = Lattice(ix + 1, iz);
        const float c = Lattice(ix, iz + 1), d = Lattice(ix + 1, iz + 1);
        const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        return top + (bottom - top) * tz;
    }

    // Octaves of halving amplitude and doubling frequency, scaled back into [-1, 1].
    float Fractal(float x, float z, int octaves) const {
        float sum = 0.0f, amp = 1.0f, norm = 0.0f, f = 1.0f;
        for (int o = 0; o < octaves; ++o) {
            // Each octave is shifted so the lattice points of different octaves never line up.
            sum += amp * (*this)(x * f + 17.31f * float(o), z * f - 11.17f * float(o));
            norm += amp;
            amp *= 0.5f;
            f *= 2.0f;
        }
        return norm > 0.0f ? sum / norm : 0.0f;
    }

private:
    static float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
    float Lattice(std::int64_t x, std::int64_t z) const {
        const std::uint64_t h = Mix64(seed_ ^ (static_cast<std::uint64_t>(x) * 0x8da6b343ull) ^
                                      (static_cast<std::uint64_t>(z) * 0xd8163841ull));
        return static_cast<float>(h >> 40) * (2.0f / 16777216.0f) - 1.0f;
    }

    std::uint64_t seed_;
};

}  // namespace content::tracks::detail
