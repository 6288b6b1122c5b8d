// The six shipped tracks, generated from their layout files: each must be a drivable closed loop
// whose markers, scenery and ground agree with the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "content/tracks/track_geometry.h"
#include "small_loop.h"

using namespace content::tracks;
using engine::Vector3;

namespace {

// Generation takes a moment under the sanitizers, so each track is made once for the whole suite.
std::shared_ptr<const TrackGeometry> Track(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const TrackGeometry>> cache;
    auto& slot = cache[name];
    if (!slot) {
        TrackError error;
        slot = LoadTrack(name, &error);
        EXPECT_TRUE(slot) << error.ToString();
    }
    return slot;
}

TrackLayout Layout(const std::string& name) {
    TrackError error;
    std::optional<TrackLayout> layout = LoadLayout(name, &error);
    EXPECT_TRUE(layout) << error.ToString();
    return layout.value_or(TrackLayout{});
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Horizontal distance from a point to the centre line, by brute force over every segment, so the
// check does not share the generator's spatial index.
float DistanceToCentre(const TrackGeometry& g, const Vector3& p) {
    float best = 1e30f;
    const size_t n = g.centreLine.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = g.centreLine[i].position, b = g.centreLine[(i + 1) % n].position;
        const float ex = b.x - a.x, ez = b.z - a.z;
        const float len2 = ex * ex + ez * ez;
        float t = len2 > 0.0f ? ((p.x - a.x) * ex + (p.z - a.z) * ez) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        best = std::min(best, std::hypot(p.x - (a.x + ex * t), p.z - (a.z + ez * t)));
    }
    return best;
}

const CentreSample& NearestSample(const TrackGeometry& g, const Vector3& p) {
    const CentreSample* best = &g.centreLine.front();
    for (const CentreSample& c : g.centreLine) {
        if (Flat(c.position, p) < Flat(best->position, p)) best = &c;
    }
    return *best;
}

// Road surface height at a lap distance, read from the centre line.
float RoadHeightAt(const TrackGeometry& g, float s) {
    const size_t n = g.centreLine.size();
    const float step = g.length / float(n);
    s = std::fmod(std::fmod(s, g.length) + g.length, g.length);
    const size_t k = std::min(n - 1, size_t(s / step));
    const float f = s / step - float(k);
    return g.centreLine[k].position.y + (g.centreLine[(k + 1) % n].position.y - g.centreLine[k].position.y) * f;
}

bool OnJump(const TrackGeometry& g, float s) {
    for (const JumpInfo& j : g.jumps) {
        const float into = std::fmod(s - j.start + g.length, g.length);
        const float span = std::fmod(j.end - j.start + g.length, g.length);
        if (into <= span) return true;
    }
    return false;
}

// How far the ground rises above the road at worst, probed every quarter metre along the lap
// and at five points across the road.
float WorstGroundAboveRoad(const TrackGeometry& g) {
    const float half = g.roadWidth * 0.5f;
    float worst = -1e9f;
    const size_t n = g.centreLine.size();
    for (size_t i = 0; i < n; ++i) {
        const CentreSample& a = g.centreLine[i];
        const CentreSample& b = g.centreLine[(i + 1) % n];
        for (float f = 0.0f; f < 1.0f; f += 0.25f) {
            const Vector3 c = Vector3::Lerp(a.position, b.position, f);
            for (float lateral : {-half, -half * 0.5f, 0.0f, half * 0.5f, half}) {
                const Vector3 p = c + a.right * lateral;
                worst = std::max(worst, g.TerrainHeight(p.x, p.z) - c.y);
            }
        }
    }
    return worst;
}

class ShippedTrack : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        track_ = Track(GetParam());
        ASSERT_TRUE(track_);
    }
    const TrackGeometry& g() const { return *track_; }
    std::shared_ptr<const TrackGeometry> track_;
};

TEST_P(ShippedTrack, IsAClosedLoopOfRaceLength) {
    EXPECT_EQ(g().name, GetParam());
    EXPECT_GE(g().length, 700.0f);
    EXPECT_LE(g().length, 1500.0f);
    const size_t n = g().centreLine.size();
    ASSERT_GT(n, 100u);
    float longest = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        longest = std::max(longest, Flat(g().centreLine[i].position, g().centreLine[(i + 1) % n].position));
    }
    // Closed: the step from the last sample back to the first is no longer than any other.
    EXPECT_LT(longest, 1.5f);
    EXPECT_LT(Flat(g().centreLine.back().position, g().centreLine.front().position), 1.5f);
    // Corners of more than one kind: some tight, some sweeping.
    float tightest = 1e9f;
    int sweeping = 0;
    for (const CentreSample& c : g().centreLine) {
        tightest = std::min(tightest, c.radius);
        if (c.radius > 40.0f && c.radius < 150.0f) ++sweeping;
    }
    EXPECT_LT(tightest, 30.0f);
    EXPECT_GE(tightest, g().roadWidth);
    EXPECT_GT(sweeping, 100);
}

TEST_P(ShippedTrack, HasAJumpWithADropAfterItsLip) {
    ASSERT_FALSE(g().jumps.empty());
    for (const JumpInfo& j : g().jumps) {
        // Measured against the road the jump sits on, which may itself climb or fall.
        const float foot = RoadHeightAt(g(), j.start), beyond = RoadHeightAt(g(), j.end);
        const float span = std::fmod(j.end - j.start + g().length, g().length);
        const float lip = RoadHeightAt(g(), j.lip);
        const float under = foot + (beyond - foot) * std::fmod(j.lip - j.start + g().length, g().length) / span;
        EXPECT_GT(lip - under, 0.8f * j.rampHeight);
        float lowest = lip;
        for (float d = 0.5f; d < 15.0f; d += 0.5f) lowest = std::min(lowest, RoadHeightAt(g(), j.lip + d));
        EXPECT_GT(lip - lowest, j.rampHeight) << "no drop after the lip at " << j.lip;
        EXPECT_LT(Flat(j.lipPosition, NearestSample(g(), j.lipPosition).position), 1.0f);
    }
    // The road also climbs and dips apart from its jumps.
    float low = 1e9f, high = -1e9f;
    for (const CentreSample& c : g().centreLine) {
        low = std::min(low, c.position.y);
        high = std::max(high, c.position.y);
    }
    EXPECT_GT(high - low, 4.0f);
}

TEST_P(ShippedTrack, PropsStandBesideTheRoadNeverOnIt) {
    const TrackLayout layout = Layout(GetParam());
    const float clear = g().roadWidth * 0.5f + layout.props.margin;
    ASSERT_GT(g().props.size(), 100u);
    int fences = 0;
    for (const Prop& p : g().props) {
        const float d = DistanceToCentre(g(), p.pose.position);
        EXPECT_GT(d, clear) << PropKindName(p.kind) << " at " << p.pose.position.ToString();
        EXPECT_GE(d - p.radius, clear - 1e-3f) << PropKindName(p.kind) << " reaches the road";
        EXPECT_NEAR(p.pose.position.y, g().TerrainHeight(p.pose.position.x, p.pose.position.z), 0.5f);
        if (g().waterLevel) {
            EXPECT_GT(p.pose.position.y, *g().waterLevel) << "prop in the sea";
        }
        if (g().environment == Environment::Island) {
            EXPECT_NE(p.kind, PropKind::Cactus);
        }
        if (g().environment == Environment::Desert) {
            EXPECT_NE(p.kind, PropKind::Palm);
            EXPECT_NE(p.kind, PropKind::Tree);
        }
        fences += p.kind == PropKind::Fence;
    }
    EXPECT_GT(fences, 0);
}

TEST_P(ShippedTrack, GridStandsBehindTheStartFacingTheDrivingDirection) {
    ASSERT_EQ(g().spawnPoints.size(), 8u);
    const Vector3 line = g().start.pose.position;
    const Vector3 ahead = g().start.pose.forward();
    float previousBack = 0.0f;
    for (size_t i = 0; i < 8; ++i) {
        const Pose& p = g().spawnPoints[i];
        const float back = -Vector3::Dot(p.position - line, ahead);
        EXPECT_GT(back, 3.0f) << "slot " << i + 1 << " is not behind the start line";
        EXPECT_GE(back, previousBack) << "slot " << i + 1 << " is ahead of the slot before it";
        previousBack = back;
        const CentreSample& c = NearestSample(g(), p.position);
        EXPECT_GT(Vector3::Dot(p.forward(), c.forward), 0.97f) << "slot " << i + 1 << " faces off the road";
        EXPECT_LT(DistanceToCentre(g(), p.position), g().roadWidth * 0.5f - 1.5f);
        EXPECT_GT(p.position.y, c.position.y);
        for (size_t j = 0; j < i; ++j) EXPECT_GT(Flat(p.position, g().spawnPoints[j].position), 3.5f);
    }
    // The finish line lies on the start line, so the lap closes there.
    EXPECT_EQ(g().finish.pose.position, line);
}

TEST_P(ShippedTrack, WaypointsFollowTheRoadInDrivingOrder) {
    const std::vector<Waypoint>& w = g().waypoints;
    ASSERT_GT(w.size(), 40u);
    for (size_t i = 0; i < w.size(); ++i) {
        const Waypoint& a = w[i];
        const Waypoint& b = w[(i + 1) % w.size()];
        const float gap = Vector3::Distance(a.pose.position, b.pose.position);
        EXPECT_GE(gap, 9.0f) << "waypoints " << i + 1 << " and " << (i + 1) % w.size() + 1;
        EXPECT_LE(gap, 15.5f) << "waypoints " << i + 1 << " and " << (i + 1) % w.size() + 1;
        if (i + 1 < w.size()) {
            EXPECT_LT(a.distance, b.distance);
        }
        const CentreSample& c = NearestSample(g(), a.pose.position);
        EXPECT_LT(Flat(a.pose.position, c.position), 0.6f);
        EXPECT_NEAR(a.pose.position.y, c.position.y, 0.5f);
        // Facing the next waypoint, not the previous one.
        EXPECT_GT(Vector3::Dot(a.pose.forward(), (b.pose.position - a.pose.position).normalized()), 0.8f);
        EXPECT_FLOAT_EQ(a.leftWidth, g().roadWidth * 0.5f);
    }
    // The first waypoint lies just past the start line and the last well before the finish, so a
    // lap's last stretch is measured before the car meets the finish trigger.
    EXPECT_GT(w.front().distance, 2.0f);
    EXPECT_LT(w.front().distance, 10.0f);
    EXPECT_GT(g().length - w.back().distance, 4.0f);
    // Tight bends ask for braking, long straights do not.
    const auto braking = std::count_if(w.begin(), w.end(), [](const Waypoint& x) { return x.softBrakeSpeed > 0; });
    EXPECT_GT(braking, 0);
    EXPECT_LT(braking, long(w.size()));
}

TEST_P(ShippedTrack, GatesSpanTheRoadAtEvenSpacing) {
    const TrackLayout layout = Layout(GetParam());
    ASSERT_EQ(int(g().checkpoints.size()), layout.checkpoints);
    const float spacing = g().length / float(g().checkpoints.size());
    for (size_t i = 0; i < g().checkpoints.size(); ++i) {
        const GateSpot& c = g().checkpoints[i];
        if (i > 0) {
            EXPECT_NEAR(c.distance - g().checkpoints[i - 1].distance, spacing, 0.5f);
        }
        EXPECT_GT(c.size.x, g().roadWidth + 2.0f * g().shoulder);
        EXPECT_LT(DistanceToCentre(g(), c.pose.position), 0.5f);
        EXPECT_GT(std::fabs(Vector3::Dot(c.pose.forward(), NearestSample(g(), c.pose.position).forward)), 0.97f);
    }
    EXPECT_GT(g().start.size.x, g().roadWidth + 2.0f * g().shoulder);
}

TEST_P(ShippedTrack, PowerUpRowsLieAcrossTheRoad) {
    const TrackLayout layout = Layout(GetParam());
    ASSERT_EQ(g().powerUps.size(), layout.powerUps.rows.size() * size_t(layout.powerUps.perRow));
    for (const PowerUpSpot& p : g().powerUps) {
        EXPECT_LT(DistanceToCentre(g(), p.pose.position), g().roadWidth * 0.5f - 1.0f);
        const float road = RoadHeightAt(g(), p.distance);
        EXPECT_NEAR(p.pose.position.y - road, layout.powerUps.lift, 0.3f);
    }
}

// The ground must never poke through the road, and the road must not float far above it.
TEST_P(ShippedTrack, RoadLiesJustAboveTheGround) {
    EXPECT_LT(WorstGroundAboveRoad(g()), 0.02f);
    const float half = g().roadWidth * 0.5f;
    for (const CentreSample& c : g().centreLine) {
        const bool onJump = OnJump(g(), c.distance);
        for (float lateral : {-half, 0.0f, half}) {
            const Vector3 p = c.position + c.right * lateral;
            const float ground = g().TerrainHeight(p.x, p.z);
            EXPECT_LT(c.position.y - ground, onJump ? 3.5f : 1.0f) << "road floating at lap distance " << c.distance;
        }
    }
    ASSERT_TRUE(g().road);
    EXPECT_TRUE(g().road->IsValid());
    EXPECT_GT(g().road->triangleCount(), 3 * int(g().centreLine.size()) - 1);
    // The road's faces point up, so it is drawn and collided from above.
    for (const Vector3& n : g().road->normals) EXPECT_GT(n.y, 0.5f);
}

// The road's edges come down to the ground, beside a jump's ramp too: an edge standing over a
// gap beaches a buggy that drives under it on its belly.
TEST_P(ShippedTrack, TheRoadsEdgesReachTheGround) {
    ASSERT_TRUE(g().road);
    const std::vector<Vector3>& v = g().road->vertices;
    ASSERT_EQ(v.size() % 4, 0u);
    float worst = 0.0f;
    std::string where;
    for (size_t k = 0; k < v.size(); k += 4) {
        for (size_t edge : {k, k + 3}) {
            const float gap = v[edge].y - g().TerrainHeight(v[edge].x, v[edge].z);
            if (gap > worst) {
                worst = gap;
                where = v[edge].ToString();
            }
        }
    }
    EXPECT_LT(worst, 0.3f) << "the road's edge stands above the ground at " << where;
}

// Fences stand in runs of overlapping 4 m lengths, so no buggy slips between two of them and is
// caught behind the barrier.
TEST_P(ShippedTrack, FencesStandInRunsWithoutGaps) {
    std::vector<Vector3> fences;
    for (const Prop& p : g().props)
        if (p.kind == PropKind::Fence) fences.push_back(p.pose.position);
    ASSERT_FALSE(fences.empty());
    for (const Vector3& f : fences) {
        float nearest = 1e9f;
        for (const Vector3& o : fences)
            if (&o != &f) nearest = std::min(nearest, Flat(f, o));
        EXPECT_LT(nearest, 4.0f) << "a fence on its own at " << f.ToString();
    }
}

// A buggy that leaves the road can drive back on: going out from the shoulder's edge, the ground
// never lies farther above or below the road than a climbable bank allows, bar the noise of the
// height cells. Measured at right angles to the road, to the stretch of road nearest the spot.
TEST_P(ShippedTrack, NoBankBesideTheRoadIsTooSteepToClimbBack) {
    const TrackLayout layout = Layout(GetParam());
    const float flat = g().roadWidth * 0.5f + layout.road.shoulder;
    const std::vector<CentreSample>& line = g().centreLine;
    float worst = 0.0f;
    std::string where;
    for (size_t k = 0; k < line.size(); k += 3) {
        const CentreSample& c = line[k];
        if (OnJump(g(), c.distance)) continue;
        for (float side : {-1.0f, 1.0f}) {
            for (float out = 2.0f; out <= 24.0f; out += 2.0f) {
                const Vector3 p = c.position + c.right * (side * (flat + out));
                if (g().waterLevel && g().TerrainHeight(p.x, p.z) < *g().waterLevel) break;
                // Nearer another stretch of road, the spot is that stretch's bank.
                if (DistanceToCentre(g(), p) < flat + out - 0.5f) break;
                const float rise = std::fabs(g().TerrainHeight(p.x, p.z) - c.position.y);
                const float excess = rise - (0.3f * out + 1.0f);
                if (excess > worst) {
                    worst = excess;
                    where = "lap distance " + std::to_string(c.distance) + ", " + std::to_string(out) + " m out";
                }
            }
        }
    }
    EXPECT_LE(worst, 0.0f) << "steepest bank at " << where;
}

TEST_P(ShippedTrack, GroundSuitsItsEnvironment) {
    const engine::TerrainData& t = *g().terrain;
    ASSERT_TRUE(t.IsValid());
    const int res = t.heightmapResolution;
    const size_t texels = size_t(t.alphamapResolution) * size_t(t.alphamapResolution);
    ASSERT_EQ(t.alphamaps.size(), texels * size_t(t.alphamapLayers));
    EXPECT_EQ(size_t(t.alphamapLayers), g().terrainLayers.size());
    // Each alphamap texel's weights sum to one.
    for (size_t i = 0; i < t.alphamaps.size(); i += size_t(t.alphamapLayers)) {
        float sum = 0.0f;
        for (int l = 0; l < t.alphamapLayers; ++l) sum += t.alphamaps[i + size_t(l)];
        ASSERT_NEAR(sum, 1.0f, 1e-4f);
    }
    if (g().environment == Environment::Island) {
        ASSERT_TRUE(g().waterLevel);
        const float water = *g().waterLevel;
        // The sea all round: every edge sample of the ground lies under water.
        for (int i = 0; i < res; ++i) {
            for (auto [x, z] : {std::pair{i, 0}, std::pair{i, res - 1}, std::pair{0, i}, std::pair{res - 1, i}}) {
                ASSERT_LT(t.GetHeight(x, z), water) << "dry edge at sample " << x << ", " << z;
            }
        }
        // A beach: a band of ground a little above the waterline.
        int beach = 0;
        for (float h : t.heights) beach += h * t.size.y > water && h * t.size.y < water + 1.5f;
        EXPECT_GT(beach, res * 4);
        // The road, and the ground it is carved into, stay above the water everywhere.
        for (const CentreSample& c : g().centreLine) {
            ASSERT_GT(c.position.y, water);
            ASSERT_GT(g().TerrainHeight(c.position.x, c.position.z), water);
        }
        // The road passes near the beach somewhere on the lap.
        float nearest = 1e9f;
        for (const CentreSample& c : g().centreLine) nearest = std::min(nearest, c.position.y - water);
        EXPECT_LT(nearest, 3.0f);
    } else {
        EXPECT_FALSE(g().waterLevel);
        // Dunes and rock: the ground away from the road is far from flat.
        float low = 1e9f, high = -1e9f;
        for (float h : t.heights) {
            low = std::min(low, h * t.size.y);
            high = std::max(high, h * t.size.y);
        }
        EXPECT_GT(high - low, 8.0f);
        const auto rock = std::find(g().terrainLayers.begin(), g().terrainLayers.end(), "rock");
        ASSERT_NE(rock, g().terrainLayers.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrack,
                         ::testing::Values("forest_1", "forest_2", "forest_3", "desert_1", "desert_2", "desert_3"),
                         [](const auto& info) { return info.param; });

// A short, steep kicker on coarse ground: the ground between grid samples must still stay under
// the road through the sharp bottom of the drop.
TEST(TrackGenerator, GroundStaysUnderTheRoadOverASteepJump) {
    TrackError error;
    std::optional<TrackLayout> layout = ParseLayout(kSmallLoop, "small.json", &error);
    ASSERT_TRUE(layout) << error.ToString();
    layout->jumps = {JumpParams{0.4f, 6.0f, 3.0f, 1.5f, 2.0f, 6.0f}};
    const std::optional<TrackGeometry> g = GenerateTrack(*layout, &error);
    ASSERT_TRUE(g) << error.ToString();
    EXPECT_LT(WorstGroundAboveRoad(*g), 0.02f);
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

TEST(TrackGenerator, SameLayoutGivesTheSameTrackByteForByte) {
    for (const char* name : kTrackNames) {
        const TrackLayout layout = Layout(name);
        TrackError error;
        const std::optional<TrackGeometry> a = GenerateTrack(layout, &error);
        const std::optional<TrackGeometry> b = GenerateTrack(layout, &error);
        ASSERT_TRUE(a && b) << error.ToString();
        EXPECT_TRUE(SameBytes(a->terrain->heights, b->terrain->heights)) << name;
        EXPECT_TRUE(SameBytes(a->terrain->alphamaps, b->terrain->alphamaps)) << name;
        EXPECT_TRUE(SameBytes(a->road->vertices, b->road->vertices)) << name;
        EXPECT_TRUE(SameBytes(a->road->triangles, b->road->triangles)) << name;
        ASSERT_EQ(a->props.size(), b->props.size()) << name;
        for (size_t i = 0; i < a->props.size(); ++i) {
            EXPECT_EQ(a->props[i].kind, b->props[i].kind);
            EXPECT_TRUE(a->props[i].pose.position.Equals(b->props[i].pose.position));
            EXPECT_TRUE(a->props[i].pose.rotation.Equals(b->props[i].pose.rotation));
        }
        ASSERT_EQ(a->waypoints.size(), b->waypoints.size());
        for (size_t i = 0; i < a->waypoints.size(); ++i) {
            EXPECT_TRUE(a->waypoints[i].pose.position.Equals(b->waypoints[i].pose.position));
        }
    }
}

TEST(TrackGenerator, SeedChangesTheGroundButNotTheRoad) {
    TrackLayout layout = Layout("desert_1");
    TrackError error;
    const std::optional<TrackGeometry> a = GenerateTrack(layout, &error);
    layout.seed += 1;
    const std::optional<TrackGeometry> b = GenerateTrack(layout, &error);
    ASSERT_TRUE(a && b) << error.ToString();
    EXPECT_FALSE(SameBytes(a->terrain->heights, b->terrain->heights));
    EXPECT_TRUE(SameBytes(a->road->vertices, b->road->vertices));
    ASSERT_FALSE(a->props.empty() || b->props.empty());
    EXPECT_FALSE(a->props.front().pose.position.Equals(b->props.front().pose.position));
}

}  // namespace
