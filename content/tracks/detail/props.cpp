#include "content/tracks/detail/props.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "content/tracks/detail/noise.h"

using engine::Quaternion;
using engine::Vector3;

namespace content::tracks::detail {
namespace {

// Given to the random generator beside the layout seed. A new value would scatter the props of
// existing layouts differently.
enum Stream : std::uint64_t { kScatter = 11 };

constexpr double kFenceLength = 4.0;
// Fences of one run stand at least this far apart: short enough of a fence's length that they
// still overlap where the fence line on the outside of a bend outruns the centre line's samples.
constexpr double kFenceStep = kFenceLength - 1.5;
// How far a run of fences reaches beyond the tight part of its bend, both ways (m).
constexpr double kFenceRunOut = 12.0;

// Placed props by coarse cell, so overlap checks look at neighbours only.
class Occupancy {
public:
    // The cell must be at least half the largest sum of two radii, because Free looks just two
    // cells out. PlaceProps passes 4 or more, which covers 8 units, while two of the largest trees
    // need 2 * 2.0 * 1.3 = 5.2.
    explicit Occupancy(double cell) : cell_(cell) {}

    // Circles that exactly touch count as free, since the test is a strict less-than.
    bool Free(double x, double z, double radius) const {
        const std::int64_t cx = Cell(x), cz = Cell(z);
        for (std::int64_t dz = -2; dz <= 2; ++dz) {
            for (std::int64_t dx = -2; dx <= 2; ++dx) {
                const auto it = cells_.find(Key(cx + dx, cz + dz));
                if (it == cells_.end()) continue;
                for (const Entry& e : it->second) {
                    if (std::hypot(e.x - x, e.z - z) < e.r + radius) return false;
                }
            }
        }
        return true;
    }
    void Add(double x, double z, double radius) { cells_[Key(Cell(x), Cell(z))].push_back({x, z, radius}); }

private:
    struct Entry {
        double x, z, r;
    };
    // Floor, not a plain cast: with cells of 4, x = -1 belongs to cell -1, while truncation would
    // put it in cell 0 and make that cell twice as wide.
    std::int64_t Cell(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }
    // Two cells share a key when their z indices differ by a multiple of 1000003 and x makes up
    // for it. That costs a few extra distance tests but cannot change an answer, as Free compares
    // real positions.
    static std::int64_t Key(std::int64_t x, std::int64_t z) { return x * 1000003 + z; }
    double cell_;
    std::unordered_map<std::int64_t, std::vector<Entry>> cells_;
};

}  // namespace

float PropFootprint(PropKind kind) {
    switch (kind) {
        case PropKind::Tree: return 2.0f;
        case PropKind::Palm: return 1.6f;
        case PropKind::Rock: return 1.4f;
        case PropKind::Cactus: return 0.7f;
        case PropKind::Fence: return 0.4f;
    }
    return 1.0f;
}

std::vector<Prop> PlaceProps(const TrackLayout& layout, const CentreLine& line, const SegmentIndex& index,
                             const Ground& ground) {
    std::vector<Prop> props;
    const PropParams& params = layout.props;
    const double half = layout.road.width * 0.5;
    const double clear = half + params.margin;  // nothing of a prop comes nearer the centre line
    const engine::TerrainData& terrain = *ground.data;
    const std::optional<float> water = layout.waterLevel;
    auto groundAt = [&](double x, double z) {
        return double(terrain.GetInterpolatedHeight(float(x - ground.cornerX), float(z - ground.cornerZ)));
    };
    // Wet sand and the sea grow nothing.
    auto dry = [&](double h) { return !water || h > double(*water) + 0.4; };
    Occupancy taken(std::max(4.0, double(params.spacing)));

    // Fences run along the outside of tight bends, where a buggy that runs wide meets them. The
    // posts of one run overlap, so no gap lets a car through to be caught behind the barrier, and
    // a run starts before its bend and goes on past it, where cars leave the road on the way out.
    if (params.fenceCornerRadius > 0.0f) {
        const double lateral = clear + 1.0;
        const int n = line.count();
        const int runOut = static_cast<int>(std::ceil(kFenceRunOut / std::max(0.1, line.step)));
        // For each sample in a run: the side of the road it fences (-1 right, +1 left), 0 for none,
        // taken from the nearest sample of the bend.
        std::vector<int> side(static_cast<size_t>(n), 0);
        std::vector<int> nearest(static_cast<size_t>(n), runOut + 1);
        for (int k = 0; k < n; ++k) {
            const LineSample& c = line.at(k);
            if (c.radius >= params.fenceCornerRadius) continue;
            const LineSample& a = line.at(k - 2);
            const LineSample& b = line.at(k + 2);
            const int turn = a.fx * b.fz - a.fz * b.fx < 0.0 ? -1 : 1;  // below 0 turning right
            for (int j = -runOut; j <= runOut; ++j) {
                const size_t at = static_cast<size_t>(((k + j) % n + n) % n);
                if (std::abs(j) < nearest[at]) {
                    nearest[at] = std::abs(j);
                    side[at] = turn;
                }
            }
        }
        // Start the walk outside a run, so no run is split where the lap closes.
        int first = 0;
        while (first < n && side[static_cast<size_t>(first)] != 0) ++first;
        if (first == n) first = 0;
        bool inRun = false;
        double lastX = 0.0, lastZ = 0.0;
        int runSide = 0;
        for (int i = 0; i < n; ++i) {
            const int k = (first + i) % n;
            const int fenceSide = side[static_cast<size_t>(k)];
            if (fenceSide == 0 || (inRun && fenceSide != runSide)) {
                inRun = false;
                if (fenceSide == 0) continue;
            }
            const LineSample& c = line.at(k);
            const double rx = c.fz, rz = -c.fx;
            const double x = c.x + rx * fenceSide * lateral, z = c.z + rz * fenceSide * lateral;
            if (inRun && std::hypot(x - lastX, z - lastZ) < kFenceStep) continue;
            const float r = PropFootprint(PropKind::Fence);
            if (index.Find(x, z, clear + r).segment >= 0) continue;
            const double h = groundAt(x, z);
            if (!dry(h) || !taken.Free(x, z, r)) continue;
            Prop p;
            p.kind = PropKind::Fence;
            p.pose.position = Vector3(float(x), float(h), float(z));
            p.pose.rotation = Quaternion::LookRotation(Vector3(float(c.fx), 0.0f, float(c.fz)));
            p.scale = 1.0f;
            p.radius = r;
            props.push_back(p);
            taken.Add(x, z, r);
            inRun = true;
            runSide = fenceSide;
            lastX = x;
            lastZ = z;
        }
    }

    float totalWeight = 0.0f;
    for (const PropWeight& w : params.kinds) totalWeight += w.weight;
    if (totalWeight <= 0.0f || params.fill <= 0.0f) return props;

    // One candidate per cell of a jittered grid, visited in a fixed order; every cell draws the
    // same count of numbers whether or not it gets a prop, so one rejection never shifts the rest.
    Rng rng(layout.seed, kScatter);
    const double edge = layout.terrain.size * 0.5 - 12.0;
    const double step = params.spacing;
    const int cells = static_cast<int>(std::floor(2.0 * edge / step));
    const double far = clear + params.band;
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            const double x = -edge + (ix + rng.Unit()) * step;
            const double z = -edge + (iz + rng.Unit()) * step;
            const float keep = rng.Unit();
            const float pick = rng.Unit();
            const float scale = rng.Range(0.8f, 1.3f);
            const float yaw = rng.Range(0.0f, 360.0f);
            if (keep >= params.fill) continue;
            const Nearest near = index.Find(x, z, far + 3.0);
            if (near.segment < 0) continue;
            const double h = groundAt(x, z);
            if (!dry(h)) continue;
            // Palms line the beach, broad trees stand inland.
            const bool beach = water && h < double(*water) + 4.5;
            float sum = 0.0f;
            std::vector<float> weights;
            for (const PropWeight& w : params.kinds) {
                float v = w.weight;
                if (beach && w.kind == PropKind::Palm) v *= 4.0f;
                if (beach && w.kind == PropKind::Tree) v *= 0.2f;
                weights.push_back(v);
                sum += v;
            }
            if (sum <= 0.0f) continue;
            float target = pick * sum;
            size_t chosen = weights.size() - 1;
            for (size_t i = 0; i < weights.size(); ++i) {
                if (target < weights[i]) {
                    chosen = i;
                    break;
                }
                target -= weights[i];
            }
            const PropKind kind = params.kinds[chosen].kind;
            const float r = PropFootprint(kind) * scale;
            if (near.distance - r < clear || near.distance > far) continue;
            if (!taken.Free(x, z, r)) continue;
            Prop p;
            p.kind = kind;
            // Rocks settle into the ground rather than balancing on it, but only a little: one
            // that stands lower than a buggy's wheels are tall is something it gets stranded on.
            const double sink = kind == PropKind::Rock ? 0.1 * scale : 0.0;
            p.pose.position = Vector3(float(x), float(h - sink), float(z));
            p.pose.rotation = Quaternion::Euler(0.0f, yaw, 0.0f);
            p.scale = scale;
            p.radius = r;
            props.push_back(p);
            taken.Add(x, z, r);
        }
    }
    return props;
}

}  // namespace content::tracks::detail
