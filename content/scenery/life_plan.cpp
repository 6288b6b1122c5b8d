/*
 * Chooses world positions for a track's life and lights from its centre line, with no randomness,
 * so equal input gives an equal plan. PlanLife takes a centre-line sample or the start pose, steps
 * sideways by half the road plus an offset, and keeps the candidate only if it is on land and
 * clear of the whole road. Survivors are then dropped to terrain height; the rest are left out, so
 * lists can be shorter than the placements ask for. Birds and head-lamp zones skip these ground
 * tests.
 */
#include "content/scenery/life_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content::scenery {

using engine::Quaternion;
using engine::Vector3;
using tracks::CentreSample;
using tracks::TrackGeometry;

namespace {

constexpr float kPi = 3.14159265f;
// The lap distance before a bend's tightest point from which its turn is judged.
constexpr float kBendLookBehind = 20.0f;
// Night arrows stand this far before the tightest point, where the driver must turn in.
constexpr float kNightArrowLead = 14.0f;
// No head-lamp zone over the start grid or within this distance of a jump.
constexpr float kZoneClearance = 30.0f;
constexpr float kCanopyStep = 5.0f;

// fmod keeps the sign of its input, so a negative result needs one lap added: -10 on a 1000 m lap
// becomes 990. The guard avoids dividing by a zero length.
float Wrap(float d, float length) {
    if (length <= 0.0f) return 0.0f;
    d = std::fmod(d, length);
    return d < 0.0f ? d + length : d;
}

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

// Treats the terrain as a square centred on the origin and keeps 2 m inside its edge. Ground must
// also rise more than 0.3 m above any water. Without terrain nothing counts as land, so no
// ground-standing item is planned.
bool OnLand(const TrackGeometry& g, const Vector3& p) {
    if (!g.terrain) return false;
    const float half = g.terrain->size.x * 0.5f;
    if (std::abs(p.x) > half - 2.0f || std::abs(p.z) > half - 2.0f) return false;
    return !g.waterLevel || g.TerrainHeight(p.x, p.z) > *g.waterLevel + 0.3f;
}

Vector3 OnGround(const TrackGeometry& g, Vector3 p) {
    p.y = g.TerrainHeight(p.x, p.z);
    return p;
}

// The arguments are x then z, so zero looks along +z and the angle grows towards +x.
float Yaw(const Vector3& f) { return std::atan2(f.x, f.z); }

// Right turns increase the heading (x right, z forward, seen from above).
bool TurnsLeft(const CentreSample& before, const CentreSample& at) {
    // Headings jump at half a turn, so the raw difference is folded back: from 170 to -170 degrees
    // gives -340, which becomes +20, a right turn.
    float delta = Yaw(at.forward) - Yaw(before.forward);
    while (delta > kPi) delta -= 2.0f * kPi;
    while (delta < -kPi) delta += 2.0f * kPi;
    return delta < 0.0f;
}

// Takes the shorter way round: 990 and 10 on a 1000 m lap are 20 apart, not 980. Both distances
// must already lie within one lap.
float LapGap(float a, float b, float length) {
    const float d = std::abs(a - b);
    return std::min(d, length - d);
}

std::vector<BendSign> PlanBendSigns(const TrackGeometry& g, const BendSigns& p, float lead) {
    std::vector<BendSign> out;
    const auto& line = g.centreLine;
    if (line.size() < 8) return out;
    const float halfRoad = g.roadWidth * 0.5f;
    // Tightest point of each run of samples tighter than the limit.
    std::vector<size_t> apexes;
    const size_t n = line.size();
    // Beginning outside a bend keeps one that straddles the start of the sample list as a single
    // run with a single tightest point. If every sample is tight there is no such place, and no
    // signs are planned.
    size_t first = 0;
    while (first < n && line[first].radius < p.maxRadius) ++first;  // start outside a bend
    if (first == n) return out;
    bool inBend = false;
    size_t best = 0;
    // The extra step at k == n comes back to the first sample, which closes a bend that runs up to
    // the end of the walk.
    for (size_t k = 0; k <= n; ++k) {
        const size_t i = (first + k) % n;
        if (k < n && line[i].radius < p.maxRadius) {
            if (!inBend || line[i].radius < line[best].radius) best = i;
            inBend = true;
        } else if (inBend) {
            apexes.push_back(best);
            inBend = false;
        }
    }
    for (size_t apex : apexes) {
        const CentreSample& at = line[apex];
        const CentreSample& before = SampleAt(g, at.distance - kBendLookBehind);
        const bool left = TurnsLeft(before, at);
        const CentreSample& site = SampleAt(g, at.distance - lead);
        const Vector3 outside = left ? site.right : -site.right;
        Vector3 position = site.position + outside * (halfRoad + p.offRoad);
        // The distance is taken to the whole centre line, since another stretch of road may pass
        // close by. With a 10 m road and offRoad 3, the sign stands 8 m from its sample and must
        // be at least 6.5 m from all the others. A bend that fails gets no sign; the inside isn't
        // tried.
        if (!OnLand(g, position) || DistanceFromRoad(g, position) < halfRoad + p.offRoad * 0.5f) continue;
        const bool crowded = std::any_of(out.begin(), out.end(), [&](const BendSign& s) {
            // Gaps are measured between tightest points, not between the signs themselves, so the
            // lead doesn't affect them. The earlier bend in the walk wins.
            return LapGap(s.distance, at.distance, g.length) < p.spacing;
        });
        if (crowded) continue;
        position = OnGround(g, position);
        const CentreSample& driver = SampleAt(g, site.distance - kBendLookBehind);
        const Vector3 facing = Flat(position - driver.position);
        BendSign sign;
        sign.spot.position = position;
        // Forward runs along the driver's line of sight, from 20 m back towards the sign; the
        // road's direction stands in if the two points coincide.
        sign.spot.rotation = Quaternion::LookRotation(facing.sqrMagnitude() > 1e-6f ? facing.normalized() : site.forward);
        sign.turnsLeft = left;
        sign.distance = at.distance;
        out.push_back(sign);
    }
    return out;
}

}  // namespace

// Needs a non-empty centre line sorted by distance, as it uses a binary search. The result refers
// into the geometry, so it lives only as long as that does.
const CentreSample& SampleAt(const TrackGeometry& g, float distance) {
    const auto& line = g.centreLine;
    const float d = Wrap(distance, g.length);
    auto it = std::lower_bound(line.begin(), line.end(), d,
                               [](const CentreSample& s, float value) { return s.distance < value; });
    if (it == line.end()) return line.back();
    // The search lands on the first sample at or after d, so the one before may be nearer: for
    // 10.5 between samples at 10 and 12 it steps back to 10.
    if (it != line.begin() && d - std::prev(it)->distance < it->distance - d) --it;
    return *it;
}

// Compares squared lengths and takes one root at the end. It measures to the samples, not to the
// lines between them, and walks all of them on each call.
float DistanceFromRoad(const TrackGeometry& g, const Vector3& point) {
    float best = std::numeric_limits<float>::infinity();
    for (const CentreSample& s : g.centreLine) {
        const float dx = s.position.x - point.x, dz = s.position.z - point.z;
        best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
}

LifePlan PlanLife(const TrackGeometry& g, const LifePlacements& p) {
    LifePlan plan;
    if (g.centreLine.size() < 8 || g.length <= 0.0f) return plan;
    const float halfRoad = g.roadWidth * 0.5f;
    const Vector3 start = g.start.pose.position;
    const Vector3 ahead = Flat(g.start.pose.forward()).normalized();
    const Vector3 right = Flat(g.start.pose.right()).normalized();

    // Birds cross the sky ahead of the grid, each flock on its own heading and height.
    const Vector3 skyCentre = start + ahead * 150.0f;
    for (int k = 0; k < p.birds.flocks; ++k) {
        // Spreads the flocks evenly from lowest to highest; a lone flock takes the middle, which
        // also avoids dividing by zero.
        const float share = p.birds.flocks > 1 ? float(k) / float(p.birds.flocks - 1) : 0.5f;
        const float heading = 0.7f + float(k) * 2.4f;
        const Vector3 dir(std::sin(heading), 0.0f, std::cos(heading));
        const Vector3 lift(0.0f, p.birds.minHeight + (p.birds.maxHeight - p.birds.minHeight) * share, 0.0f);
        // The start is set back so that the path passes over the sky centre partway: with a 400 m
        // flight, the lowest of several flocks starts 80 m before it and the highest 220 m.
        const Vector3 from = skyCentre + lift - dir * (p.birds.flight * (0.2f + 0.35f * share));
        plan.birds.push_back({from, from + dir * p.birds.flight});
    }

    // The crowd lines both sides of the start, in two staggered rows, facing the road.
    for (int side : {-1, 1}) {
        for (int k = 0; k < p.crowd.perSide; ++k) {
            // Centres the row on the start: four figures at 1.5 m stand at -2.25, -0.75, 0.75 and
            // 2.25.
            const float along = (float(k) - float(p.crowd.perSide - 1) * 0.5f) * p.crowd.spacing;
            const float lateral = halfRoad + p.crowd.setBack + float(k % 2) * 0.9f;
            const Vector3 at = start + right * (float(side) * lateral) + ahead * along;
            if (!OnLand(g, at) || DistanceFromRoad(g, at) < halfRoad + 1.0f) continue;
            plan.crowd.push_back({OnGround(g, at), Quaternion::LookRotation(right * float(-side))});
        }
    }

    for (int k = 0; k < p.creatures.count; ++k) {
        // Four creatures from 0.05 stand at 0.05, 0.30, 0.55 and 0.80 of the lap; values past 1
        // wrap in SampleAt.
        const float d = (p.creatures.firstAt + float(k) / float(p.creatures.count)) * g.length;
        const CentreSample& s = SampleAt(g, d);
        // Even ones try the right side first and odd ones the left, with the other side as
        // fallback. The break below keeps it to one animal each.
        for (int side : {k % 2 ? -1 : 1, k % 2 ? 1 : -1}) {
            const Vector3 out = s.right * float(side);
            const Vector3 at = s.position + out * (halfRoad + p.creatures.offRoad);
            if (!OnLand(g, at) || DistanceFromRoad(g, at) < halfRoad + p.creatures.offRoad * 0.6f) continue;
            Vector3 retreat = s.position + out * (halfRoad + p.creatures.offRoad * 2.5f);
            // When the further point is off land, the creature's retreat is its own spot.
            retreat = OnLand(g, retreat) ? OnGround(g, retreat) : OnGround(g, at);
            plan.creatures.push_back({OnGround(g, at), retreat});
            break;
        }
    }

    plan.arrowPanels = PlanBendSigns(g, p.arrowPanels, 0.0f);
    plan.nightArrows = PlanBendSigns(g, p.nightArrows, kNightArrowLead);

    {
        const LightStringPlacement& l = p.lightStrings;
        for (int side : {-1, 1}) {
            bool havePrevious = false;
            Vector3 previous;
            // The start may be negative, which SampleAt wraps. The small tolerance keeps a pole
            // that falls exactly on the end despite rounding: -50 to 100 by 16 gives ten poles
            // and, unbroken, nine spans.
            for (float d = l.from; d <= l.to + 1e-3f; d += l.poleSpacing) {
                const CentreSample& s = SampleAt(g, d);
                const Vector3 base = s.position + s.right * (float(side) * (halfRoad + 1.5f));
                if (!OnLand(g, base) || DistanceFromRoad(g, base) < halfRoad + 0.5f) {
                    // Forgetting the last pole stops bulbs from being strung across the gap left
                    // by a skipped one.
                    havePrevious = false;
                    continue;
                }
                const Vector3 ground = OnGround(g, base);
                plan.lightPoles.push_back({ground, Quaternion::LookRotation(s.forward)});
                const Vector3 top = ground + Vector3(0.0f, l.height, 0.0f);
                if (havePrevious) plan.lightSpans.push_back({previous, top});
                previous = top;
                havePrevious = true;
            }
        }
    }

    {
        for (const HeadlightZone& z : p.headlightZones) {
            const float from = z.at * g.length, to = from + z.length;
            // The end isn't wrapped, so a zone running past the lap's end is dropped here too: on
            // a 1000 m lap, 50 m from 0.95 ends at 1000, beyond the limit of 970. The jump test
            // can then compare plain intervals.
            const bool nearStart = from < kZoneClearance || to > g.length - kZoneClearance;
            const bool nearJump = std::any_of(g.jumps.begin(), g.jumps.end(), [&](const tracks::JumpInfo& j) {
                return to > j.start - kZoneClearance && from < j.end + kZoneClearance;
            });
            if (nearStart || nearJump) continue;
            HeadlightZoneSpot spot;
            const CentreSample& mid = SampleAt(g, from + z.length * 0.5f);
            spot.centre = {mid.position, Quaternion::LookRotation(mid.forward)};
            // Width across the road, height, then length along the middle sample's heading. It is
            // one straight box, while the canopy sections follow the road's curve.
            spot.size = Vector3(g.roadWidth + 2.0f * g.shoulder + 4.0f, 8.0f, z.length);
            for (float d = from; d <= to + 1e-3f; d += kCanopyStep) {
                const CentreSample& s = SampleAt(g, d);
                spot.canopy.push_back({s.position, Quaternion::LookRotation(s.forward)});
            }
            plan.headlightZones.push_back(std::move(spot));
        }
    }

    if (p.windmill) {
        const CentreSample& s = SampleAt(g, p.windmill->at * g.length);
        // The left side is tried first and the first side that passes wins; if neither does, the
        // plan has no windmill.
        for (int side : {-1, 1}) {
            const Vector3 at = s.position + s.right * (float(side) * (halfRoad + p.windmill->offRoad));
            if (!OnLand(g, at) || DistanceFromRoad(g, at) < halfRoad + p.windmill->offRoad * 0.5f) continue;
            plan.windmill = Spot{OnGround(g, at), Quaternion::LookRotation(s.right * float(-side))};
            break;
        }
    }
    return plan;
}

}  // namespace content::scenery
