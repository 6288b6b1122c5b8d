/*
 * Builds navigation meshes from small hand-made floors and checks the paths, samples, errors and
 * saved blobs they give. A test makes a Soup, turns it into a mesh through BuildOrFail, then calls
 * CalculatePath or SamplePosition and compares the result with positions worked out from the
 * floor's edges and the 1 m agent radius. SamplePosition also serves as the reference for path
 * ends, through Snapped, so the two searches are held against each other. The query box is state
 * of the mesh and changes what later path calls can reach, so tests that set it do so on a mesh of
 * their own. The saving tests damage a good blob byte by byte and, where the damage has to get
 * past the checksum, reseal it before loading.
 */
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "nav_geometry.h"
#include "platform/core/log.h"
#include "platform/math/print.h"

using namespace engine;
using navtest::Soup;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Has two roles: a coordinate that must be refused, and a legal "no limit" search radius for
// SamplePosition.
constexpr float kInf = std::numeric_limits<float>::infinity();

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
    const float gap = Vector3::Distance(actual, expected);
    // A NaN in either point makes the gap NaN, the comparison false and the result a failure, so a
    // broken position can't pass as near.
    if (gap <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << gap << " from " << expected;
}

// Can return null: the EXPECT marks the test as failed but doesn't end it, because gtest's ASSERT
// macros need a function returning void. Callers that go on to use the mesh therefore need their
// own ASSERT_TRUE on it.
std::unique_ptr<NavMesh> BuildOrFail(const Soup& soup, const NavMeshBuildSettings& settings = {}) {
    std::string error;
    auto mesh = NavMesh::Build(soup.vertices, soup.triangles, settings, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

// The expected position of a path end, found by a radius search instead of the query box that
// CalculatePath uses. The 5 m reach is ample for points 1.5 m above the ground. When nothing is
// found the test is marked failed, yet a position is still returned.
Vector3 Snapped(NavMesh& mesh, const Vector3& p) {
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition(p, hit, 5.0f)) << "nothing on the mesh near " << p;
    return hit.position;
}

// A path whose corners or legs leave the mesh has cut a corner it should have driven round.
void ExpectOnMesh(NavMesh& mesh, const NavMeshPath& path) {
    // Leaves out t = 1 because the next leg starts there. The last corner has no next leg and is
    // paired with itself, so it is still checked, and a path with one corner is covered too.
    for (size_t i = 0; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i];
        const Vector3 b = i + 1 < path.corners.size() ? path.corners[i + 1] : a;
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
            const Vector3 p = Vector3::Lerp(a, b, t);
            NavMeshHit hit;
            // An ASSERT in this helper returns from the helper alone; the calling test carries on,
            // already marked as failed.
            ASSERT_TRUE(mesh.SamplePosition(p, hit, 0.5f)) << "leg " << i << " leaves the mesh at " << p;
            // Compares x and z only, since a straight line between two corners need not follow the
            // height of the ground below it. The 0.5 m search above allows for that difference,
            // while 5 cm across is all a leg may stray.
            EXPECT_LT(Vector2::Distance({hit.position.x, hit.position.z}, {p.x, p.z}), 0.05f)
                << "leg " << i << " passes outside the mesh at " << p;
        }
    }
}

// ---- paths ----

TEST(NavMeshPath, LCorridorTurnsTheCornerAndStartsAndEndsAtTheSnappedPoints) {
    auto mesh = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(mesh);
    const Vector3 from(4, 1.5f, 4), to(36, 1.5f, 36);  // car origins above the ground
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, at least one turn, end. The straight line from (4, 4) to (36, 36) passes (20, 20),
    // which lies in the void inside the L, so two corners would mean that the path had cut across.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_TRUE(Near(path.corners.front(), Snapped(*mesh, from), 1e-4f));
    EXPECT_TRUE(Near(path.corners.back(), Snapped(*mesh, to), 1e-4f));
    EXPECT_NEAR(path.corners.front().y, 0.0f, 0.25f);
    EXPECT_NEAR(path.corners.back().y, 0.0f, 0.25f);
    ExpectOnMesh(*mesh, path);
}

TEST(NavMeshPath, EndsOutsideTheErodedEdgeSnapOntoIt) {
    // The floor ends at x = 0; the 1 m agent radius keeps the mesh 1 m inside it.
    auto mesh = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // The start is on the floor at x = 0.2 but in the strip that the agent radius takes away. It
    // has to move straight to x = 1 and keep its z of 4.
    ASSERT_TRUE(mesh->CalculatePath({0.2f, 1.0f, 4}, {20, 0, 4}, kAllAreas, path));
    EXPECT_NEAR(path.corners.front().x, 1.0f, 0.05f);
    EXPECT_NEAR(path.corners.front().z, 4.0f, 0.01f);
    EXPECT_NEAR(path.corners.front().y, 0.0f, 0.25f);
}

// Race meshes search a wide box so that a car far off the road still finds it; the ends must
// snap where a search of the whole box puts them, near the point or not.
TEST(NavMeshPath, AWideQueryBoxSnapsToTheNearestPolygonInAllOfIt) {
    // A floor at y = 0 over x in [0, 16] and a deck at y = 8 from x = 20, each eroded by 1 m.
    Soup soup;
    // The last argument of Quad is the height. The 4 m gap in x and 8 m step in y keep the two
    // pieces unconnected, so a wrong snap shows up as a path that can't be completed.
    soup.Quad(0, 0, 16, 16).Quad(20, 0, 40, 16, 8.0f);
    auto mesh = BuildOrFail(soup);
    ASSERT_TRUE(mesh);
    // Half sizes, so the box reaches 10 m up and down. That is more than the 8 m between the floor
    // and the deck, which makes both of them candidates for the queries below.
    mesh->SetQueryHalfExtents({40.0f, 10.0f, 40.0f});
    NavMeshPath path;

    // Over the floor and near it: the floor under the point.
    ASSERT_TRUE(mesh->CalculatePath({8, 1.5f, 8}, {12, 1.5f, 12}, kAllAreas, path));
    EXPECT_TRUE(Near(path.corners.front(), Snapped(*mesh, {8, 1.5f, 8}), 1e-4f));

    // 10 m beside the floor, on nothing: its edge.
    ASSERT_TRUE(mesh->CalculatePath({8, 0, -9}, {8, 0, 8}, kAllAreas, path));
    // From z = -9 to the eroded edge at z = 1 is 10 m. Since the edge runs along x, the nearest
    // point keeps x = 8.
    EXPECT_NEAR(path.corners.front().z, 1.0f, 0.05f);
    EXPECT_NEAR(path.corners.front().x, 8.0f, 0.01f);

    // 8 m over the floor's far edge, but 6.5 m across from the deck's edge at its own height:
    // Detour ranks the deck nearer, though only the floor is close by across.
    ASSERT_TRUE(mesh->CalculatePath({14.5f, 8, 8}, {30, 8, 8}, kAllAreas, path))
        << "the start snapped to the floor, which the deck cannot be reached from";
    // The deck begins at x = 20 and loses 1 m to the agent radius, hence 21, which is 6.5 m from
    // the start at 14.5.
    EXPECT_NEAR(path.corners.front().x, 21.0f, 0.05f);
    EXPECT_NEAR(path.corners.front().y, 8.0f, 0.25f);
    // 5 m over the same edge the floor ranks first again.
    ASSERT_FALSE(mesh->CalculatePath({14.5f, 5, 8}, {30, 8, 8}, kAllAreas, path));
    // From y = 5 the floor is 5 m straight down, while the deck's edge is 6.5 m across and 3 m up,
    // about 7.2 m. Both ends are on the mesh, but on separate pieces, so the status is partial and
    // not invalid.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

TEST(NavMeshPath, AskingAgainGivesTheSameAnswerUntilTheQueryBoxChanges) {
    Soup soup;
    soup.Quad(0, 0, 16, 16);
    auto mesh = BuildOrFail(soup);
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // 8 m beside the floor: out of reach of the default query box.
    for (int i = 0; i < 2; ++i) {
        // Asked twice, since a repeated failure must give the same answer as the first. The mesh
        // starts at z = 1, 8 m from this point.
        EXPECT_FALSE(mesh->CalculatePath({8, 0, -7}, {8, 0, 8}, kAllAreas, path)) << i;
        EXPECT_TRUE(path.corners.empty()) << i;
    }
    ASSERT_TRUE(mesh->CalculatePath({8, 0, 2}, {8, 0, 8}, kAllAreas, path));
    const std::vector<Vector3> first = path.corners;
    // Emptied so that the corners counted below must have been written by the second call and
    // can't be left over from the first.
    path.corners.clear();
    ASSERT_TRUE(mesh->CalculatePath({8, 0, 2}, {8, 0, 8}, kAllAreas, path));
    EXPECT_EQ(path.corners.size(), first.size());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The 10 m half size covers the 8 m gap. The same question failed twice above, so an answer
    // that outlived the change of box would show up here.
    mesh->SetQueryHalfExtents({10.0f, 5.0f, 10.0f});
    EXPECT_TRUE(mesh->CalculatePath({8, 0, -7}, {8, 0, 8}, kAllAreas, path)) << "the wider box reaches the floor";
}

TEST(NavMeshPath, SamePointGivesOneCorner) {
    auto mesh = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({10, 0, 4}, {10, 0, 4}, kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // One corner, not two equal ones: code that walks the legs of a complete path can't count on
    // there being a second corner.
    ASSERT_EQ(path.corners.size(), 1u);
    EXPECT_TRUE(Near(path.corners[0], Snapped(*mesh, {10, 0, 4}), 1e-4f));
}

TEST(NavMeshPath, FailuresLeaveNoCorners) {
    // The L plus a separate 12 m square island.
    Soup soup = navtest::LCorridor();
    // At least 20 m from the L in both x and z, so nothing joins the two.
    soup.Quad(60, 60, 72, 72);
    auto mesh = BuildOrFail(soup);
    ASSERT_TRUE(mesh);
    const Vector3 island(66, 0, 66);
    {
        // The island is on the mesh and usable in itself, so reaching it fails for reachability alone.
        NavMeshHit hit;
        ASSERT_TRUE(mesh->SamplePosition(island, hit, 1.0f));
        NavMeshPath onIsland;
        ASSERT_TRUE(mesh->CalculatePath({62, 0, 62}, {70, 0, 70}, kAllAreas, onIsland));
    }
    struct Case {
        const char* name;
        Vector3 from, to;
        int mask;
        NavMeshPathStatus status;
    };
    // The status tells two kinds of failure apart. Partial means both ends were found on the mesh
    // but no route joins them; invalid means an end was not found, was not a usable position, or
    // was ruled out by the mask. The target at y = 8 has good x and z, so height alone rules it
    // out, and 4e8 is finite, so it tests the world limit and not the check for non-finite
    // numbers.
    const Case cases[] = {
        {"target on an unreachable island", {4, 0, 4}, island, kAllAreas, NavMeshPathStatus::PathPartial},
        {"start on the island", island, {4, 0, 4}, kAllAreas, NavMeshPathStatus::PathPartial},
        {"target far off the mesh", {4, 0, 4}, {100, 0, 100}, kAllAreas, NavMeshPathStatus::PathInvalid},
        {"start far off the mesh", {-20, 0, 4}, {36, 0, 36}, kAllAreas, NavMeshPathStatus::PathInvalid},
        {"target beyond the vertical reach", {4, 0, 4}, {36, 8, 36}, kAllAreas, NavMeshPathStatus::PathInvalid},
        {"non-finite target", {4, 0, 4}, {kNaN, 0, 36}, kAllAreas, NavMeshPathStatus::PathInvalid},
        {"infinite start", {kInf, 0, 4}, {36, 0, 36}, kAllAreas, NavMeshPathStatus::PathInvalid},
        {"target beyond the world limit", {4, 0, 4}, {4e8f, 0, 4}, kAllAreas, NavMeshPathStatus::PathInvalid},
        {"no areas in the mask", {4, 0, 4}, {36, 0, 36}, 0, NavMeshPathStatus::PathInvalid},
        {"only an area nothing is in", {4, 0, 4}, {36, 0, 36}, 1 << 3, NavMeshPathStatus::PathInvalid},
    };
    // Has to exist before the loop, since the warning checked at the end is logged while the cases
    // run.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        path.corners = {{1, 2, 3}, {4, 5, 6}};  // a stale path must not survive
        // Set to the opposite of what is expected, so that a call returning early without writing
        // the status is noticed.
        path.status = NavMeshPathStatus::PathComplete;
        // False for partial results as well: the caller gets no corners leading part of the way.
        EXPECT_FALSE(mesh->CalculatePath(c.from, c.to, c.mask, path));
        EXPECT_TRUE(path.corners.empty());
        EXPECT_EQ(path.status, c.status);
    }
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "non-finite"));
}

TEST(NavMeshPath, AreaMaskWithTheWalkableAreaFindsThePath) {
    auto mesh = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(mesh);
    NavMeshPath all, walkable;
    ASSERT_TRUE(mesh->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, all));
    // The mask has one bit per area number, so the area must be shifted; passing kWalkableArea
    // itself would select other areas.
    ASSERT_TRUE(mesh->CalculatePath({4, 0, 4}, {36, 0, 36}, 1 << kWalkableArea, walkable));
    EXPECT_EQ(all.corners.size(), walkable.corners.size());
}

TEST(NavMeshPath, MovingTargetIsFollowedByTheRecomputedPath) {
    auto mesh = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    const Vector3 from(4, 0, 4);
    ASSERT_TRUE(mesh->CalculatePath(from, {36, 0, 36}, kAllAreas, path));
    Vector3 previousEnd = path.corners.back();

    // The target moves back down the north leg, then round into the east leg.
    for (const Vector3 target : {Vector3(36, 0, 20), Vector3(20, 0, 4)}) {
        SCOPED_TRACE(target.ToString());
        // Reuses one path object over all the calls, as a follower would, so corners of an earlier
        // and longer path must not remain behind the new ones.
        ASSERT_TRUE(mesh->CalculatePath(from, target, kAllAreas, path));
        EXPECT_TRUE(Near(path.corners.back(), Snapped(*mesh, target), 1e-4f));
        // The end moves 16 m to the first target and about 22.6 m to the second, so 10 m tells a
        // recomputed path from a stale one without depending on exact corners.
        EXPECT_GT(Vector3::Distance(path.corners.back(), previousEnd), 10.0f);
        previousEnd = path.corners.back();
    }
    // Straight along the east leg: no corner in between.
    EXPECT_EQ(path.corners.size(), 2u);

    // A target that moves off the mesh leaves nothing of the old path.
    EXPECT_FALSE(mesh->CalculatePath(from, {100, 0, 100}, kAllAreas, path));
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMeshPath, SameInputGivesTheSameMeshAndPaths) {
    const Soup soup = navtest::LCorridor();
    auto a = BuildOrFail(soup);
    auto b = BuildOrFail(soup);
    ASSERT_TRUE(a && b);
    // Comparing the saved bytes covers all the data a blob holds, where a few queries would touch
    // only some polygons.
    EXPECT_EQ(a->Save(), b->Save());
    NavMeshPath pa, pb;
    ASSERT_TRUE(a->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, pa));
    ASSERT_TRUE(b->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, pb));
    ASSERT_EQ(pa.corners.size(), pb.corners.size());
    // Equals is given no tolerance here, unlike Near: two builds of one input have to agree on the
    // result itself.
    for (size_t i = 0; i < pa.corners.size(); ++i) EXPECT_TRUE(pa.corners[i].Equals(pb.corners[i]));
}

TEST(NavMeshPath, TilesJoinWithoutSeams) {
    // 8 m tiles cut the L into 25 tiles; the route round the corner must cross them as if they
    // were one piece.
    const Soup soup = navtest::LCorridor();
    NavMeshBuildSettings small;
    small.tileSize = 8;
    auto tiled = BuildOrFail(soup, small);
    auto whole = BuildOrFail(soup);
    ASSERT_TRUE(tiled && whole);
    // Gives 0 for a path with no corners or one, because the sum starts at the second corner.
    const auto length = [](const NavMeshPath& p) {
        float sum = 0;
        for (size_t i = 1; i < p.corners.size(); ++i) sum += Vector3::Distance(p.corners[i - 1], p.corners[i]);
        return sum;
    };
    NavMeshPath a, b;
    ASSERT_TRUE(tiled->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, a));
    ASSERT_TRUE(whole->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, b));
    ExpectOnMesh(*tiled, a);
    // Lengths are compared, not corners, as tile borders may change the polygons and with them the
    // corners. A seam would force a detour or break the path, and 1% is the room left for small
    // differences.
    EXPECT_NEAR(length(a), length(b), 0.01f * length(b));
}

TEST(NavMeshPath, ThreadCountDoesNotChangeTheMesh) {
    Soup soup;
    // An 80 m square of gentle hills: the steepest slope is 3/7, about 23 degrees, well within the
    // 40 degree limit. With 16 m tiles that makes 5 x 5 tiles, enough for four threads to share.
    soup.Grid(0, 0, 40, 40, 2.0f, [](float x, float z) { return 3.0f * std::sin(x / 9.0f) * std::cos(z / 7.0f); });
    NavMeshBuildSettings settings;
    settings.tileSize = 16;
    settings.buildThreads = 1;
    auto one = BuildOrFail(soup, settings);
    settings.buildThreads = 4;
    auto four = BuildOrFail(soup, settings);
    ASSERT_TRUE(one && four);
    // Threads may finish their tiles in a different order on each run, so equal bytes require that
    // the order of completion leaves no trace in the mesh.
    EXPECT_EQ(one->Save(), four->Save());
}

// ---- what counts as ground ----

TEST(NavMeshGround, TerrainSlopesBeyondTheMaximumAreExcluded) {
    // A height field: flat for z < 20, a ramp up to z = 30, then a plateau, at the default
    // settings: ramps up to the 40 degree limit join the two, steeper ones do not.
    struct Case {
        float degrees;
        bool walkable;
    };
    for (const Case c : {Case{30, true}, Case{38, true}, Case{45, false}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        const float rise = std::tan(c.degrees * 3.14159265f / 180.0f);
        // Turns the angle into a height: 45 degrees gives a rise of 1, so the ramp's middle at z =
        // 25 is 5 m up and the plateau 10 m. The same function builds the grid and places the
        // query points, which keeps them on the ground at every angle.
        const auto height = [rise](float, float z) { return std::clamp(z - 20.0f, 0.0f, 10.0f) * rise; };
        Soup soup;
        // The 1 m spacing puts rows of vertices exactly at z = 20 and z = 30, so no triangle
        // straddles the foot or the top of the ramp and blurs its slope.
        soup.Grid(0, 0, 30, 60, 1.0f, height);
        auto mesh = BuildOrFail(soup);
        ASSERT_TRUE(mesh);

        NavMeshHit hit;
        // The middle is 5 m from both flat parts in z, so a 1 m search can succeed only if the
        // ramp itself is in the mesh.
        EXPECT_EQ(mesh->SamplePosition({15, height(15, 25), 25}, hit, 1.0f), c.walkable) << "ramp middle";
        NavMeshPath path;
        const Vector3 top(15, height(15, 50), 50);
        ASSERT_TRUE(mesh->SamplePosition(top, hit, 1.0f)) << "the plateau is ground either way";
        // The ramp spans the full width of the terrain and is the one way up, so the plateau can
        // be reached exactly when the ramp is walkable.
        EXPECT_EQ(mesh->CalculatePath({15, 0, 5}, top, kAllAreas, path), c.walkable);
        EXPECT_EQ(path.corners.empty(), !c.walkable);
    }
}

TEST(NavMeshGround, OnlyTrianglesWoundClockwiseFromAboveAreGround) {
    // Must be a copy: Quad returns a reference to the temporary Soup, which is gone after this
    // statement.
    const Soup floor = Soup().Quad(0, 0, 20, 20);
    EXPECT_NE(BuildOrFail(floor), nullptr);
    std::string error;
    // Flipped swaps two indices in each triangle and leaves the vertices alone, so the winding is
    // the sole difference from the floor that built above.
    EXPECT_EQ(NavMesh::Build(floor.Flipped().vertices, floor.Flipped().triangles, {}, &error), nullptr);
    EXPECT_NE(error.find("walkable"), std::string::npos) << error;
}

TEST(NavMeshGround, DegenerateTrianglesAmongGoodOnesAreSkipped) {
    Soup soup = Soup().Quad(0, 0, 20, 20);
    soup.vertices.push_back({5, 0, 5});
    const int v = static_cast<int>(soup.vertices.size()) - 1;
    // The new vertex has index 4. The first triangle is a single point and the second a line along
    // one edge of the floor. The path checked below runs from (3, 3) to (17, 17), right over the
    // point at (5, 5).
    soup.triangles.insert(soup.triangles.end(), {v, v, v, 0, 1, 1});
    auto mesh = BuildOrFail(soup);
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    EXPECT_TRUE(mesh->CalculatePath({3, 0, 3}, {17, 0, 17}, kAllAreas, path));
}

// ---- bad input ----

TEST(NavMeshBuild, BadInputIsAnErrorWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(Soup&, NavMeshBuildSettings&)> spoil;
        const char* reason;
    };
    // Each case spoils one thing in an input that is otherwise good. The reason is part of the
    // message, so a case fails if some other check refuses the input first. In the case of the
    // small floor, taking the 1 m radius off each side of 1.5 m leaves nothing to stand on.
    const Case cases[] = {
        {"no geometry", [](Soup& s, NavMeshBuildSettings&) { s = Soup(); }, "no triangles"},
        {"vertices without triangles", [](Soup& s, NavMeshBuildSettings&) { s.triangles.clear(); }, "no triangles"},
        {"index count not a multiple of three", [](Soup& s, NavMeshBuildSettings&) { s.triangles.pop_back(); },
         "multiple of three"},
        {"index past the vertices", [](Soup& s, NavMeshBuildSettings&) { s.triangles[4] = 99; }, "refers to vertex 99"},
        {"negative index", [](Soup& s, NavMeshBuildSettings&) { s.triangles[0] = -1; }, "refers to vertex -1"},
        {"NaN vertex", [](Soup& s, NavMeshBuildSettings&) { s.vertices[2].y = kNaN; }, "vertex 2 is not finite"},
        {"infinite vertex", [](Soup& s, NavMeshBuildSettings&) { s.vertices[1].x = -kInf; }, "not finite"},
        {"vertex beyond the world limit", [](Soup& s, NavMeshBuildSettings&) { s.vertices[1].x = 1e9f; },
         "world limit"},
        {"every triangle a point",
         [](Soup& s, NavMeshBuildSettings&) { s.triangles = {0, 0, 0, 1, 1, 1}; }, "degenerate"},
        {"every triangle a line",
         [](Soup& s, NavMeshBuildSettings&) {
             // Not quite a line: the last z becomes the next float above 20, about 0.000002 more.
             // Triangles with almost no area have to count as degenerate too, not just those with
             // exactly none.
             s.vertices = {{0, 0, 0}, {10, 0, 10}, {20, 0, 20.000001f}};
             s.triangles = {0, 1, 2};
         },
         "degenerate"},
        {"a wall with no ground extent",
         [](Soup& s, NavMeshBuildSettings&) {
             // This triangle has an area of 50 square metres, so it isn't degenerate. It stands
             // upright with every z at 0, which leaves the ground rectangle with no depth.
             s.vertices = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}};
             s.triangles = {0, 1, 2};
         },
         "no extent on the ground plane"},
        {"floor too small for the agent", [](Soup& s, NavMeshBuildSettings&) { s = Soup().Quad(0, 0, 1.5f, 1.5f); },
         "nothing walkable"},
        {"grid too large for the cell size",
         [](Soup& s, NavMeshBuildSettings&) { s = Soup().Quad(0, 0, 100000, 100000); }, "too large"},
        {"zero cell size", [](Soup&, NavMeshBuildSettings& b) { b.cellSize = 0; }, "cellSize"},
        {"NaN agent radius", [](Soup&, NavMeshBuildSettings& b) { b.agentRadius = kNaN; }, "not finite"},
        {"agent shorter than three cells", [](Soup&, NavMeshBuildSettings& b) { b.agentHeight = 0.3f; },
         "agentHeight"},
        {"vertical slope limit", [](Soup&, NavMeshBuildSettings& b) { b.agentMaxSlope = 90; }, "agentMaxSlope"},
        {"seven vertices per polygon", [](Soup&, NavMeshBuildSettings& b) { b.maxVertsPerPoly = 7; },
         "maxVertsPerPoly"},
        {"flat query box", [](Soup&, NavMeshBuildSettings& b) { b.queryHalfExtents.y = 0; }, "queryHalfExtents"},
        {"height samples finer than a cell", [](Soup&, NavMeshBuildSettings& b) { b.detailSampleDistance = 0; },
         "detailSampleDistance"},
        {"tile of a few cells", [](Soup&, NavMeshBuildSettings& b) { b.tileSize = 2; }, "tileSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made afresh for every case, so what one case spoils can't reach the next.
        Soup soup = Soup().Quad(0, 0, 20, 20);
        NavMeshBuildSettings settings;
        c.spoil(soup, settings);
        std::string error;
        EXPECT_EQ(NavMesh::Build(soup.vertices, soup.triangles, settings, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(NavMeshBuild, WithoutAnErrorStringTheReasonIsLogged) {
    // Comes before the call, as Build logs its reason while it runs. No error string is passed
    // below, which is what sends the reason to the log.
    LogCapture log;
    EXPECT_EQ(NavMesh::Build({}, {}, {}), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "NavMesh::Build: no triangles"));
}

// ---- sampling ----

TEST(NavMeshSample, FindsTheNearestPointWithinReach) {
    auto mesh = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({10, 1, 4}, hit, 2.0f));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(hit.position.z, 4.0f, 1e-4f);
    // The distance is measured in space from the query point, so it includes the height of about 1
    // m even though x and z match.
    EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, {10, 1, 4}), 1e-5f);
    EXPECT_EQ(hit.mask, 1 << kWalkableArea);

    // In the void inside the L, 5 m from the nearest edge.
    const Vector3 gap(20, 0, 13);
    // The mesh ends at z = 7, 1 m inside the floor's edge, so it is 6 m away from this point and
    // beyond the 3 m radius.
    EXPECT_FALSE(mesh->SamplePosition(gap, hit, 3.0f));
    // The same hit was filled by the successful search above, so a failed search must clear the
    // flag and not just return false.
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(mesh->SamplePosition(gap, hit, kInf));
    EXPECT_NEAR(hit.position.z, 7.0f, 0.05f);

    // The point lies over the mesh, so the refusals come from the arguments: an empty mask, a zero
    // radius, a NaN radius and, last, a NaN position.
    EXPECT_FALSE(mesh->SamplePosition({10, 0, 4}, hit, 2.0f, 0));
    EXPECT_FALSE(mesh->SamplePosition({10, 0, 4}, hit, 0.0f));
    EXPECT_FALSE(mesh->SamplePosition({10, 0, 4}, hit, kNaN));
    EXPECT_FALSE(mesh->SamplePosition({kNaN, 0, 4}, hit, 2.0f));
}

// ---- saving ----

TEST(NavMeshSave, RoundTripKeepsMeshQueryBoxAndPaths) {
    auto built = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(built);
    // Changed after the build, so Save has to write the mesh's current box and not the one from
    // the build settings.
    built->SetQueryHalfExtents({3, 6, 3});
    const std::vector<uint8_t> blob = built->Save();

    std::string error;
    auto loaded = NavMesh::Load(blob, &error);
    ASSERT_NE(loaded, nullptr) << error;
    // Saving again must give the same bytes, so whatever Load sets up in memory may not leak into
    // the saved form.
    EXPECT_EQ(loaded->Save(), blob);
    EXPECT_TRUE(loaded->queryHalfExtents().Equals({3, 6, 3}));
    EXPECT_EQ(loaded->polygonCount(), built->polygonCount());

    NavMeshPath a, b;
    ASSERT_TRUE(built->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, a));
    ASSERT_TRUE(loaded->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, b));
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (size_t i = 0; i < a.corners.size(); ++i) EXPECT_TRUE(a.corners[i].Equals(b.corners[i]));
}

// The checksum is FNV-1a 64 over everything after the 20-byte header; a test that wants to get
// damage past the checksum has to reseal the blob.
void Reseal(std::vector<uint8_t>& blob) {
    // Call this after all other edits, since a later change to the body makes the sum wrong again.
    // The blob must have at least the 20 header bytes, because the sum is written to bytes 12 to
    // 19. The header isn't covered by the sum, so an edit there needs no resealing.
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 20; i < blob.size(); ++i) {
        h ^= blob[i];
        h *= 0x100000001b3ull;
    }
    // Stored lowest byte first by shifting, which gives the same bytes on any machine: byte 12
    // takes the low 8 bits and byte 19 the high ones.
    for (int i = 0; i < 8; ++i) blob[size_t(12 + i)] = static_cast<uint8_t>(h >> (8 * i));
}

TEST(NavMeshSave, CorruptBlobsAreRejected) {
    auto built = BuildOrFail(navtest::LCorridor());
    ASSERT_TRUE(built);
    const std::vector<uint8_t> good = built->Save();
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* reason;
    };
    // The expected reasons also fix the order of the checks. A blob cut in half has a wrong
    // checksum too, yet must be refused for its byte count, so the length is compared before the
    // checksum.
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "shorter than its header"},
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(10); }, "shorter than its header"},
        {"cut inside the mesh", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "bytes follow"},
        {"one byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }, "bytes follow"},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not a navigation mesh"},
        {"newer format", [](std::vector<uint8_t>& b) { b[4] = 2; }, "format version 2"},
        {"a flipped mesh byte", [](std::vector<uint8_t>& b) { b[b.size() - 7] ^= 0x40; }, "checksum"},
        {"a flipped checksum byte", [](std::vector<uint8_t>& b) { b[13] ^= 1; }, "checksum"},
        {"a zero query box, resealed",
         [](std::vector<uint8_t>& b) {
             // The query box comes first after the header, and four zero bytes make its first
             // float 0.
             std::fill(b.begin() + 20, b.begin() + 24, 0);
             Reseal(b);
         },
         "query box"},
        {"cut inside a tile, resealed",
         [](std::vector<uint8_t>& b) {
             b.resize(b.size() - 100);
             // Bytes 8 to 11 hold the number of bytes after the header. Without this update the
             // blob would be refused for its length, and without the reseal for its checksum, so
             // the tile reader would not be reached.
             const uint32_t length = static_cast<uint32_t>(b.size() - 20);
             for (int i = 0; i < 4; ++i) b[size_t(8 + i)] = static_cast<uint8_t>(length >> (8 * i));
             Reseal(b);
         },
         "ends inside a tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> blob = good;
        c.spoil(blob);
        std::string error;
        EXPECT_EQ(NavMesh::Load(blob, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(NavMeshSave, DamageBehindAValidChecksumNeverReachesDetourUnchecked) {
    // Every byte after the header in turn takes a few hostile values; whatever Load accepts must
    // then answer queries without a bad read or a hang (the sanitizers watch). Four tiles, so
    // the links between tiles are in play too.
    Soup soup = navtest::LCorridor();
    soup.Quad(60, 60, 72, 72);
    NavMeshBuildSettings settings;
    // The L and the island together span 72 m each way, which 40 m tiles split into 2 x 2. The L
    // fits in one tile of that grid's floor area and the island lies in the tile diagonally
    // opposite.
    settings.tileSize = 40;
    auto built = BuildOrFail(soup, settings);
    ASSERT_TRUE(built);
    const std::vector<uint8_t> good = built->Save();
    int rejected = 0, accepted = 0;
    // Starts behind the header, as the checksum doesn't cover it. Every byte costs up to four
    // loads plus queries, so the running time grows with the size of the blob.
    for (size_t i = 20; i < good.size(); ++i) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F), uint8_t(good[i] ^ 0x01)}) {
            // Writing the value that is already there would leave the blob whole and count an
            // undamaged mesh as accepted.
            if (value == good[i]) continue;
            std::vector<uint8_t> blob = good;
            blob[i] = value;
            Reseal(blob);
            std::string error;
            auto mesh = NavMesh::Load(blob, &error);
            if (!mesh) {
                ++rejected;
                EXPECT_FALSE(error.empty());
                continue;
            }
            ++accepted;
            NavMeshPath path;
            // The results are ignored on purpose: a damaged mesh may answer anything, as long as
            // it answers. The second path aims at the island, which has no link to the L in the
            // undamaged mesh, and the sample searches from the void without a limit.
            mesh->CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path);
            mesh->CalculatePath({4, 0, 4}, {66, 0, 66}, kAllAreas, path);
            NavMeshHit hit;
            mesh->SamplePosition({20, 0, 13}, hit, kInf);
        }
    }
    // Both counts must be above zero, or the loop has proved little: with no rejections the checks
    // never fired, and with no acceptances the queries never ran on a changed mesh.
    EXPECT_GT(rejected, 0);
    EXPECT_GT(accepted, 0);  // harmless changes (flags, heights, link space) still load
}

}  // namespace
