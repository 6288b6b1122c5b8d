#include "content/tracks/detail/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/tracks/detail/noise.h"

namespace content::tracks::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Rises from 0 at e0 to 1 at e1 with level ends. The edges may be given in falling order:
// Smooth(10, 7, x) is 0 at 10, 0.5 at 8.5 and 1 at 7. Equal edges give a hard step instead of a
// division by zero.
double Smooth(double e0, double e1, double x) {
    if (e0 == e1) return x < e0 ? 0.0 : 1.0;
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double Mix(double a, double b, double t) { return a + (b - a) * t; }


// Random stream numbers: fixed forever, so a layout keeps its look as the generator grows.
enum Stream : std::uint64_t { kGroundNoise = 1, kCoastNoise = 2, kDuneWarp = 3, kRockPlacement = 4 };

// Natural height at a world position, before any road. It keeps a reference to the layout, which
// must outlive it, but has its own copy of the rocks.
class Relief {
public:
    // Multiplying by 131 keeps the small stream numbers of neighbouring seeds apart: seed 1 uses
    // 132 to 134, seed 2 uses 263 to 265.
    Relief(const TrackLayout& layout, std::vector<RockOutcrop> rocks)
        : L_(layout),
          ground_(layout.seed * 131 + kGroundNoise),
          coast_(layout.seed * 131 + kCoastNoise),
          warp_(layout.seed * 131 + kDuneWarp),
          rocks_(std::move(rocks)) {}

    // An island layout must have its island and waterLevel values set, and any other environment
    // its dunes; they are read without a check.
    double operator()(double x, double z) const {
        const NoiseParams& n = L_.terrain.noise;
        const double rolling =
            n.amplitude * ground_.Fractal(float(x / n.wavelength), float(z / n.wavelength), n.octaves);
        return L_.environment == Environment::Island ? Island(x, z, rolling) : Desert(x, z, rolling);
    }

private:
    // Inland hills, a beach sloping gently to the waterline, then the sea floor out to the edge.
    double Island(double x, double z, double rolling) const {
        const IslandParams& is = *L_.island;
        const double water = *L_.waterLevel;
        const double inland = L_.terrain.baseHeight + rolling;
        // Noise varies the radius from place to place, which gives the coast its bays and
        // headlands.
        const double coastR = is.radius * (1.0 + is.coastNoise * coast_.Fractal(float(x / 140.0), float(z / 140.0), 2));
        const double inside = coastR - std::hypot(x, z);
        // The three pieces meet at shore and beachTop, so the profile has no step. The beach
        // climbs evenly from 0.6 below the water to 1.2 above, which puts the waterline a third of
        // the way up: 10 units in on a beach 30 wide.
        const double shore = water - 0.6, beachTop = water + 1.2, seaFloor = water - is.seaDepth;
        if (inside <= 0.0) return Mix(shore, seaFloor, Smooth(0.0, 40.0, -inside));
        if (inside < is.beachWidth) return Mix(shore, beachTop, inside / std::max(1e-6, double(is.beachWidth)));
        return Mix(beachTop, inland, Smooth(0.0, 40.0, inside - is.beachWidth));
    }

    // Dune crests across the wind, bent by noise so they never run dead straight, then rock
    // outcrops and a rim of high dunes that closes the ground in at the edge.
    double Desert(double x, double z, double rolling) const {
        const DuneParams& d = *L_.dunes;
        const double a = d.direction * kPi / 180.0;
        // Distance measured across the crests. At direction 0 it is simply x, so the crests run
        // along z.
        const double across = x * std::cos(a) + z * std::sin(a);
        const double bend = warp_.Fractal(float(x / 160.0), float(z / 160.0), 2) * d.wavelength * 0.8;
        const double crest = 0.5 + 0.5 * std::sin(2.0 * kPi * (across + bend) / d.wavelength);
        // Squaring the 0 to 1 wave narrows the crests and widens the hollows: the midpoint 0.5
        // drops to 0.25.
        double h = L_.terrain.baseHeight + rolling + d.amplitude * crest * crest;
        for (const RockOutcrop& r : rocks_) {
            const double dist = std::hypot(x - r.x, z - r.z);
            if (dist < r.radius) {
                // Taking the larger height means a rock never digs a pit into a dune. It reaches
                // full height at 70% of its radius and falls to the base height at its rim.
                h = std::max(h, L_.terrain.baseHeight + r.height * Smooth(r.radius, r.radius * 0.7, dist));
            }
        }
        const double half = L_.terrain.size * 0.5;
        // The larger of the two offsets makes the rim follow the square border. With half at 200
        // it starts rising at 155 and has its full 12 at 192.
        const double edge = std::max(std::fabs(x), std::fabs(z));
        h += 12.0 * Smooth(half - 45.0, half - 8.0, edge);
        return h;
    }

    const TrackLayout& L_;
    ValueNoise ground_, coast_, warp_;
    std::vector<RockOutcrop> rocks_;
};

// May return fewer rocks than asked for when the road or other rocks leave too little room.
std::vector<RockOutcrop> PlaceRocks(const TrackLayout& layout, const SegmentIndex& index) {
    std::vector<RockOutcrop> rocks;
    if (!layout.rocks || layout.rocks->count <= 0) return rocks;
    const RockParams& params = *layout.rocks;
    Rng rng(layout.seed, kRockPlacement);
    // The added 4 leaves a gap between a rock and the end of the bank. Width 8, shoulder 2 and
    // bank 6 give 4 + 2 + 6 + 4 = 16, to which each rock's radius is added.
    const double keepOff = layout.road.width * 0.5 + layout.road.shoulder + layout.road.bank + 4.0;
    const double reach = layout.terrain.size * 0.5 - 50.0;
    // Forty tries per wanted rock bound the loop on crowded layouts. All four values are drawn
    // before any test, so a rejected try uses as many draws as an accepted one.
    for (int attempt = 0; attempt < params.count * 40 && int(rocks.size()) < params.count; ++attempt) {
        RockOutcrop r;
        r.x = rng.Range(float(-reach), float(reach));
        r.z = rng.Range(float(-reach), float(reach));
        r.radius = rng.Range(params.minRadius, params.maxRadius);
        r.height = rng.Range(params.minHeight, params.maxHeight);
        if (index.Find(r.x, r.z, keepOff + r.radius).segment >= 0) continue;
        bool apart = true;
        for (const RockOutcrop& o : rocks) {
            apart = apart && std::hypot(o.x - r.x, o.z - r.z) > o.radius + r.radius + 6.0;
        }
        if (apart) rocks.push_back(r);
    }
    return rocks;
}

}  // namespace

Ground BuildGround(const TrackLayout& layout, const CentreLine& line, const SegmentIndex& index) {
    Ground g;
    g.rocks = PlaceRocks(layout, index);
    const Relief relief(layout, g.rocks);

    const int res = layout.terrain.resolution;
    const double size = layout.terrain.size;
    const double cell = size / (res - 1);
    g.cornerX = -size * 0.5;
    g.cornerZ = -size * 0.5;
    const size_t count = size_t(res) * size_t(res);

    std::vector<double> height(count);
    for (int iz = 0; iz < res; ++iz) {
        for (int ix = 0; ix < res; ++ix) {
            height[size_t(iz) * size_t(res) + size_t(ix)] = relief(g.cornerX + ix * cell, g.cornerZ + iz * cell);
        }
    }

    // A vertex under the road takes the lowest road height within a cell or so along the lap, so
    // the ground between vertices never pokes through the road in a dip or past a jump's lip.
    const int n = line.count();
    const int window = std::max(1, static_cast<int>(std::ceil(1.5 * cell / line.step)));
    std::vector<double> lowRoad(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double low = line.at(k).y;
        for (int j = -window; j <= window; ++j) low = std::min(low, line.at(k + j).y);
        lowRoad[static_cast<size_t>(k)] = low;
    }

    const double flat = layout.road.width * 0.5 + layout.road.shoulder;
    const double bank = std::max(1e-3, double(layout.road.bank));
    // The bank widens where the road stands high above the ground or low below it, so no bank is
    // steeper than a buggy that left the road can climb back up; up to kMaxBankWidening times
    // its width, beyond which the ground stays as steep as that allows.
    const double reach = flat + bank * kMaxBankWidening;
    // Under the road itself a vertex takes the lowest road height nearby, so the ground never
    // pokes through; from about a cell beyond the road's edge it takes the road's own height,
    // so the shoulders beside a jump's ramp rise with it instead of leaving a wall of road.
    const double underRoad = layout.road.width * 0.5 + 1.5 * cell;
    std::vector<double> roadDist(count, std::numeric_limits<double>::infinity());
    std::vector<double> roadHeight(count, 0.0);
    for (int k = 0; k < n; ++k) {
        const LineSample& a = line.at(k);
        const LineSample& b = line.at(k + 1);
        const double ex = b.x - a.x, ez = b.z - a.z;
        const double len2 = ex * ex + ez * ez;
        const int ix0 = std::max(0, static_cast<int>(std::floor((std::min(a.x, b.x) - reach - g.cornerX) / cell)));
        const int ix1 = std::min(res - 1, static_cast<int>(std::ceil((std::max(a.x, b.x) + reach - g.cornerX) / cell)));
        const int iz0 = std::max(0, static_cast<int>(std::floor((std::min(a.z, b.z) - reach - g.cornerZ) / cell)));
        const int iz1 = std::min(res - 1, static_cast<int>(std::ceil((std::max(a.z, b.z) + reach - g.cornerZ) / cell)));
        const double la = lowRoad[static_cast<size_t>(k)], lb = lowRoad[static_cast<size_t>((k + 1) % n)];
        for (int iz = iz0; iz <= iz1; ++iz) {
            for (int ix = ix0; ix <= ix1; ++ix) {
                const double px = g.cornerX + ix * cell, pz = g.cornerZ + iz * cell;
                const double t = len2 > 0.0 ? std::clamp(((px - a.x) * ex + (pz - a.z) * ez) / len2, 0.0, 1.0) : 0.0;
                const double d = std::hypot(px - (a.x + ex * t), pz - (a.z + ez * t));
                const size_t v = size_t(iz) * size_t(res) + size_t(ix);
                if (d < roadDist[v]) {
                    roadDist[v] = d;
                    roadHeight[v] = d < underRoad ? la + (lb - la) * t : a.y + (b.y - a.y) * t;
                }
            }
        }
    }
    for (size_t v = 0; v < count; ++v) {
        const double d = roadDist[v];
        if (!(d < reach)) continue;
        const double carved = roadHeight[v] - kGroundBelowRoad;
        if (d <= flat) {
            height[v] = carved;
            continue;
        }
        // A smooth step over width w rises at most 1.5 h / w.
        const double width = std::clamp(1.5 * std::fabs(height[v] - carved) / kMaxBankSlope, bank, bank * kMaxBankWidening);
        height[v] = Mix(carved, height[v], Smooth(flat, flat + width, d));
    }

    auto data = std::make_shared<engine::TerrainData>();
    data->heightmapResolution = res;
    data->size = engine::Vector3(float(size), layout.terrain.maxHeight, float(size));
    data->heights.resize(count);
    for (size_t v = 0; v < count; ++v) {
        data->heights[v] = static_cast<float>(std::clamp(height[v] / layout.terrain.maxHeight, 0.0, 1.0));
    }

    // Surface layers per cell: the road's dirt, then sand, grass and rock from height and slope.
    const bool island = layout.environment == Environment::Island;
    g.layers = island ? std::vector<std::string>{"grass", "sand", "dirt", "rock"}
                      : std::vector<std::string>{"sand", "rock", "dirt"};
    const int layers = static_cast<int>(g.layers.size());
    const int ares = res - 1;
    data->alphamapResolution = ares;
    data->alphamapLayers = layers;
    data->alphamaps.assign(size_t(ares) * size_t(ares) * size_t(layers), 0.0f);
    const double roadEdge = layout.road.width * 0.5;
    for (int az = 0; az < ares; ++az) {
        for (int ax = 0; ax < ares; ++ax) {
            const size_t v00 = size_t(az) * size_t(res) + size_t(ax);
            const size_t v10 = v00 + 1, v01 = v00 + size_t(res), v11 = v01 + 1;
            const double h00 = height[v00], h10 = height[v10], h01 = height[v01], h11 = height[v11];
            const double h = 0.25 * (h00 + h10 + h01 + h11);
            const double gx = ((h10 + h11) - (h00 + h01)) / (2.0 * cell);
            const double gz = ((h01 + h11) - (h00 + h10)) / (2.0 * cell);
            const double slope = std::hypot(gx, gz);
            const double d = std::min({roadDist[v00], roadDist[v10], roadDist[v01], roadDist[v11]});
            const double dirt = 1.0 - Smooth(roadEdge, roadEdge + layout.road.shoulder + 1.5, d);
            const double rock = Smooth(0.55, 0.9, slope);
            float* w = &data->alphamaps[(size_t(az) * size_t(ares) + size_t(ax)) * size_t(layers)];
            if (island) {
                const double sand = 1.0 - Smooth(*layout.waterLevel + 1.0, *layout.waterLevel + 2.2, h);
                w[0] = float((1.0 - dirt) * (1.0 - rock) * (1.0 - sand));
                w[1] = float((1.0 - dirt) * (1.0 - rock) * sand);
                w[2] = float(dirt);
                w[3] = float((1.0 - dirt) * rock);
            } else {
                w[0] = float((1.0 - dirt) * (1.0 - rock));
                w[1] = float((1.0 - dirt) * rock);
                w[2] = float(dirt);
            }
        }
    }
    g.data = std::move(data);
    return g;
}

}  // namespace content::tracks::detail
