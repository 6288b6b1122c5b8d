// The drawn meshes of the tracks, checked as data: the ground follows the height field, stays
// under the road and meets itself without cracks between levels of detail; props stand where
// the layout put them; water, far ground and the finish line are where they belong; the whole
// stays within the frame's triangle budget; and bad geometry is logged, never fatal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/tracks/detail/terrain_mesh.h"
#include "content/tracks/track_builder.h"
#include "content/tracks/track_visuals.h"
#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using namespace content::tracks;
using namespace engine;

namespace {

// Builds the drawn meshes from track geometry and compares them with that geometry's heights,
// props, water and finish pose. Geometry is loaded once per name and shared between tests, so it
// must not be changed in place; a failed load is reported and returns null. DrawnGround turns the
// ground tiles into a height lookup for the tests on road clearance, cracks and the far ground.
// The last tests damage copies of the geometry and then build a track in a scene. BuildTrackMeshes
// builds anew, while TrackMeshesFor goes through a cache that the fixture clears.
std::shared_ptr<const TrackGeometry> Generated(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const TrackGeometry>> cache;
    auto& slot = cache[name];
    if (!slot) {
        TrackError error;
        slot = LoadTrack(name, &error);
        EXPECT_TRUE(slot) << error.ToString();
    }
    return slot;
}

// The drawn ground as a height lookup: triangles bucketed on a horizontal grid.
class DrawnGround {
public:
    // Files every triangle under each bucket its horizontal bounding box touches, so a lookup
    // needs to search just the bucket holding its point. With 8 m buckets, a triangle from x 6 to
    // x 10 goes into columns 0 and 1.
    explicit DrawnGround(const std::vector<MeshPiece>& tiles, float bucket = 8.0f) : bucket_(bucket) {
        for (const MeshPiece& t : tiles) {
            const Mesh& m = *t.mesh;
            for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
                // The corners are copied out of the mesh, so the lookup does not depend on the
                // tiles staying alive.
                Tri tri{m.vertices[size_t(m.triangles[i])], m.vertices[size_t(m.triangles[i + 1])],
                        m.vertices[size_t(m.triangles[i + 2])]};
                const float x0 = std::min({tri.a.x, tri.b.x, tri.c.x}), x1 = std::max({tri.a.x, tri.b.x, tri.c.x});
                const float z0 = std::min({tri.a.z, tri.b.z, tri.c.z}), z1 = std::max({tri.a.z, tri.b.z, tri.c.z});
                const size_t index = tris_.size();
                tris_.push_back(tri);
                for (int bz = Key(z0); bz <= Key(z1); ++bz)
                    for (int bx = Key(x0); bx <= Key(x1); ++bx) buckets_[{bx, bz}].push_back(index);
            }
        }
    }

    // Returns the height of the first triangle that covers the point in plan view, or nothing
    // where no ground is drawn. Callers use the empty result to detect holes.
    std::optional<float> HeightAt(float x, float z) const {
        auto it = buckets_.find({Key(x), Key(z)});
        if (it == buckets_.end()) return std::nullopt;
        for (size_t index : it->second) {
            const Tri& t = tris_[index];
            // d is twice the signed area of the triangle seen from above. Near zero the triangle
            // is vertical or has collapsed, so it covers no ground and would spoil the divisions
            // below.
            const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
            if (std::abs(d) < 1e-9f) continue;
            // u, v and w are the weights of corners a, b and c and add up to 1. For corners at (x,
            // z) = (0, 0), (4, 0) and (0, 4) and the point (1, 1), d is 16, u is 0.5 and v and w
            // are 0.25.
            const float u = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
            const float v = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
            const float w = 1.0f - u - v;
            // The small negative limit lets a point on an edge shared by two triangles count as
            // inside despite rounding. With a limit of exactly 0 it could miss both and look like
            // a hole.
            constexpr float kEdge = -1e-4f;
            if (u >= kEdge && v >= kEdge && w >= kEdge) return u * t.a.y + v * t.b.y + w * t.c.y;
        }
        return std::nullopt;
    }

private:
    struct Tri {
        Vector3 a, b, c;
    };
    // Floor keeps the buckets the same size across zero: with 8 m buckets -3 falls in -1 and 3 in
    // 0, where a plain cast to int would put both in 0.
    int Key(float v) const { return int(std::floor(v / bucket_)); }
    float bucket_;
    std::vector<Tri> tris_;
    // Holds positions in tris_ rather than triangles, since one triangle can be listed in several
    // buckets.
    std::map<std::pair<int, int>, std::vector<size_t>> buckets_;
};

// Generated keeps its geometry objects for the whole run, so meshes cached for one of them would
// still be found by a later test. Clearing before and after makes each test start with an empty
// mesh cache.
class TrackVisuals : public ::testing::Test {
protected:
    void SetUp() override { ClearTrackMeshCache(); }
    void TearDown() override { ClearTrackMeshCache(); }
};

TEST_F(TrackVisuals, EveryTrackStaysWithinTheFrameBudgetWithValidMeshes) {
    for (const char* name : kTrackNames) {
        SCOPED_TRACE(name);
        const auto g = Generated(name);
        ASSERT_TRUE(g);
        const auto meshes = BuildTrackMeshes(*g);
        // The lower limit catches ground that came out nearly empty, which the upper limits alone
        // would accept.
        EXPECT_GT(meshes->groundTriangles(), 5000);
        EXPECT_LT(meshes->groundTriangles(), 70000);
        EXPECT_LT(meshes->propTriangles(), 40000);
        EXPECT_LT(meshes->totalTriangles(), 110000);
        ASSERT_TRUE(meshes->road && meshes->road->IsValid());
        // Plain pointers suffice because meshes owns the pieces until the end of the loop body.
        // The start line goes in unchecked; the ASSERT below catches a null before it is used.
        std::vector<const Mesh*> all = {meshes->startLine.get()};
        for (const MeshPiece& p : meshes->ground) all.push_back(p.mesh.get());
        for (const MeshPiece& p : meshes->props) all.push_back(p.mesh.get());
        for (const Mesh* m : all) {
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(m->IsValid()) << m->name;
            EXPECT_GT(m->triangleCount(), 0) << m->name;
            // Normals and colours are held per vertex, so a list of another length would pair
            // vertices with the wrong values or run out.
            EXPECT_EQ(m->normals.size(), m->vertices.size()) << m->name;
            EXPECT_EQ(m->colors.size(), m->vertices.size()) << m->name;
        }
        // Ground faces up everywhere: a flipped tile would be culled and show the sky through it.
        for (const MeshPiece& p : meshes->ground) {
            const Mesh& m = *p.mesh;
            for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
                const Vector3& a = m.vertices[size_t(m.triangles[i])];
                // The winding decides the sign: corners (0, 0, 0), (0, 0, 1), (1, 0, 0) give a
                // normal with y = 1, and swapping the last two gives -1. A vertical or zero-area
                // triangle gives 0 and fails as well.
                const Vector3 n = Vector3::Cross(m.vertices[size_t(m.triangles[i + 1])] - a, m.vertices[size_t(m.triangles[i + 2])] - a);
                ASSERT_GT(n.y, 0.0f) << p.name << " triangle " << i / 3;
            }
        }
    }
}

// Under the road the drawn ground stays below the road surface (no ground poking through), and
// it matches the height field there; further out the coarser levels stay close to it.
TEST_F(TrackVisuals, GroundFollowsTheHeightFieldAndStaysUnderTheRoad) {
    for (const char* name : kTrackNames) {
        SCOPED_TRACE(name);
        const auto g = Generated(name);
        const auto meshes = BuildTrackMeshes(*g);
        const DrawnGround ground(meshes->ground);
        for (size_t i = 0; i < g->centreLine.size(); i += 3) {
            const CentreSample& c = g->centreLine[i];
            // Fractions of the full road width, whose edges are at 0.5 either side. On a 10 m road
            // this samples 4.5 m left, the centre and 4.5 m right.
            for (float across : {-0.45f, 0.0f, 0.45f}) {
                const Vector3 p = c.position + c.right * (across * g->roadWidth);
                const std::optional<float> h = ground.HeightAt(p.x, p.z);
                ASSERT_TRUE(h) << "no ground under the road at " << c.distance << " m";
                // Two separate demands: the ground must lie at least 5 cm below the road, and
                // within 15 cm of the true height field. Sinking the ground further to pass the
                // first would fail the second.
                EXPECT_LT(*h, p.y - 0.05f) << "ground above the road at " << c.distance << " m";
                EXPECT_NEAR(*h, g->TerrainHeight(p.x, p.z), 0.15f) << c.distance << " m";
            }
        }
        const float size = g->terrain->size.x;
        // The uneven starts and steps keep the samples from falling at the same place in each
        // cell. They give 25 rows of 23 points, 575 per track, as fractions of size.x on both
        // axes.
        for (float fz = 0.013f; fz < 1.0f; fz += 0.041f) {
            for (float fx = 0.017f; fx < 1.0f; fx += 0.043f) {
                const float x = g->terrainPosition.x + fx * size, z = g->terrainPosition.z + fz * size;
                const float truth = g->TerrainHeight(x, z);
                const std::optional<float> h = ground.HeightAt(x, z);
                if (!h) {
                    // A gap is accepted where the true ground lies below the water level. A track
                    // without a water level may have no gap at all.
                    ASSERT_TRUE(g->waterLevel && truth < *g->waterLevel) << "a hole in dry ground at " << x << ", " << z;
                    continue;
                }
                // The tolerance is ten times that under the road, because these points also land
                // on the coarser levels of detail.
                EXPECT_NEAR(*h, truth, 1.5f) << x << ", " << z;
            }
        }
    }
}

// Where blocks of different detail meet, both sides give the same height: no crack for the sky
// to show through.
TEST_F(TrackVisuals, LevelsOfDetailMeetWithoutCracks) {
    for (const char* name : {"forest_1", "desert_3", "desert_2"}) {
        SCOPED_TRACE(name);
        const auto g = Generated(name);
        const auto meshes = BuildTrackMeshes(*g);
        const DrawnGround ground(meshes->ground);
        // The block size comes from the default settings, so the lines tested below move with that
        // default.
        const content::tracks::detail::TerrainMeshSettings settings;
        // The resolution counts height samples along a side, and there is one cell fewer than
        // samples: 5 samples bound 4 cells.
        const int cells = g->terrain->heightmapResolution - 1;
        const float cell = g->terrain->size.x / float(cells);
        const float span = g->terrain->size.x;
        int checked = 0;
        // Visits the inner block borders. With 128 cells in blocks of 32 these are at 32, 64 and
        // 96; the outer edges are left out because they have ground on one side only.
        for (int b = settings.blockCells; b < cells; b += settings.blockCells) {
            const float line = float(b) * cell;
            for (float t = 0.37f; t < span; t += 0.9f) {
                for (bool alongZ : {true, false}) {
                    const float x = g->terrainPosition.x + (alongZ ? line : t);
                    const float z = g->terrainPosition.z + (alongZ ? t : line);
                    // The two probes sit 0.5 mm either side of the border, 1 mm apart. Even a
                    // slope of 45 degrees changes the height by just 1 mm between them, so a
                    // difference above 1 cm is a crack and not the lie of the land.
                    const float ex = alongZ ? 0.0005f : 0.0f, ez = alongZ ? 0.0f : 0.0005f;
                    const std::optional<float> before = ground.HeightAt(x - ex, z - ez);
                    const std::optional<float> after = ground.HeightAt(x + ex, z + ez);
                    // A border with ground missing on one side has nothing to compare. The count
                    // at the end stops the test from passing because nearly everything was
                    // skipped.
                    if (!before || !after) continue;
                    ++checked;
                    ASSERT_NEAR(*before, *after, 0.01f) << "crack at " << x << ", " << z;
                }
            }
        }
        EXPECT_GT(checked, 1000);
    }
}

// Each prop's model stands at its position and reaches about the height of its collider.
TEST_F(TrackVisuals, PropsStandWhereTheLayoutPutsThem) {
    for (const char* name : {"forest_2", "desert_1"}) {
        SCOPED_TRACE(name);
        const auto g = Generated(name);
        const auto meshes = BuildTrackMeshes(*g);
        // Prop vertices from the whole track, grouped in 4 m squares so that each prop searches
        // its surroundings and not the entire list.
        std::map<std::pair<int, int>, std::vector<Vector3>> near;
        for (const MeshPiece& p : meshes->props)
            for (const Vector3& v : p.mesh->vertices) near[{int(std::floor(v.x / 4.0f)), int(std::floor(v.z / 4.0f))}].push_back(v);
        for (const Prop& prop : g->props) {
            const Vector3 at = prop.pose.position;
            // Starts far below any real height, so a prop with no vertices near it fails the
            // height check instead of passing by default.
            float top = -1e9f;
            // The nine squares reach at least 4 m from the prop in each direction. The search
            // circle is 3 m times the scale, but no less than 3 m, so up to a scale of 1.33 it
            // fits completely; beyond that, missed vertices can only lower top.
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    auto it = near.find({int(std::floor(at.x / 4.0f)) + dx, int(std::floor(at.z / 4.0f)) + dz});
                    if (it == near.end()) continue;
                    for (const Vector3& v : it->second) {
                        // Both heights are set to 0 so that the distance is horizontal; otherwise
                        // the top of a tall tree would be out of range.
                        if (Vector3::Distance(Vector3(v.x, 0, v.z), Vector3(at.x, 0, at.z)) < 3.0f * std::max(prop.scale, 1.0f)) {
                            top = std::max(top, v.y);
                        }
                    }
                }
            float expected = 1.0f;
            // These are lower limits, not exact heights: a tree at scale 1.2 must rise more than
            // 7.8 m above its position. A fence has the same limit at any scale.
            switch (prop.kind) {
                case PropKind::Tree: expected = 6.5f * prop.scale; break;
                case PropKind::Palm: expected = 6.0f * prop.scale; break;
                case PropKind::Cactus: expected = 2.6f * prop.scale; break;
                case PropKind::Rock: expected = 1.0f * prop.scale; break;
                case PropKind::Fence: expected = 1.0f; break;
            }
            EXPECT_GT(top - at.y, expected) << PropKindName(prop.kind) << " at " << at.x << ", " << at.z;
        }
    }
}

// Islands get a sea at the water level and no far ground; deserts the other way round, with the
// far ground meeting the drawn edge exactly.
TEST_F(TrackVisuals, SeaAroundIslandsAndFarGroundBeyondDeserts) {
    for (const char* name : kTrackNames) {
        SCOPED_TRACE(name);
        const auto g = Generated(name);
        const auto meshes = BuildTrackMeshes(*g);
        if (g->environment == Environment::Island) {
            ASSERT_TRUE(meshes->sea);
            EXPECT_FALSE(meshes->farGround);
            for (const Vector3& v : meshes->sea->vertices) ASSERT_FLOAT_EQ(v.y, *g->waterLevel);
            // The open sea reaches well past the terrain, to where fog has hidden everything.
            const Bounds b = meshes->sea->bounds();
            // Extents are half sizes, hence the half terrain: for a terrain 600 m wide the sea's
            // must exceed 1300 m.
            EXPECT_GT(b.extents.x, g->terrain->size.x * 0.5f + 1000.0f);
        } else {
            EXPECT_FALSE(meshes->sea);
            ASSERT_TRUE(meshes->farGround);
            const DrawnGround ground(meshes->ground);
            const float x0 = g->terrainPosition.x, z0 = g->terrainPosition.z;
            const float x1 = x0 + g->terrain->size.x, z1 = z0 + g->terrain->size.z;
            int onEdge = 0;
            for (const Vector3& v : meshes->farGround->vertices) {
                // Both tests are needed. A vertex level with x0 but 100 m beyond z1 is on the line
                // of an edge yet outside the terrain, where there is no drawn ground to compare
                // with.
                const bool inside = v.x > x0 - 1e-3f && v.x < x1 + 1e-3f && v.z > z0 - 1e-3f && v.z < z1 + 1e-3f;
                const bool edge = (std::abs(v.x - x0) < 1e-3f || std::abs(v.x - x1) < 1e-3f || std::abs(v.z - z0) < 1e-3f ||
                                   std::abs(v.z - z1) < 1e-3f);
                if (!inside || !edge) continue;
                // Moves the probe 1 mm inside the terrain, so that rounding at the rim cannot make
                // the lookup miss the outermost triangles.
                const float ix = std::clamp(v.x, x0 + 1e-3f, x1 - 1e-3f), iz = std::clamp(v.z, z0 + 1e-3f, z1 - 1e-3f);
                const std::optional<float> h = ground.HeightAt(ix, iz);
                ASSERT_TRUE(h);
                EXPECT_NEAR(v.y, *h, 0.02f) << v.x << ", " << v.z;
                ++onEdge;
            }
            // Without this, far ground that does not touch the terrain at all would pass, since
            // the loop would have compared nothing.
            EXPECT_GT(onEdge, 100);
        }
    }
}

TEST_F(TrackVisuals, FinishLineLiesAcrossTheRoadJustAboveIt) {
    const auto g = Generated("forest_3");
    const auto meshes = BuildTrackMeshes(*g);
    ASSERT_TRUE(meshes->startLine);
    const Pose& line = g->finish.pose;
    for (const Vector3& v : meshes->startLine->vertices) {
        // The offset is projected on the finish pose's own axes, so the limits hold whichever way
        // the road runs there: half the road width to each side, 1 m forward and back, and above
        // the line's position by less than 20 cm.
        const Vector3 d = v - line.position;
        EXPECT_LE(std::abs(Vector3::Dot(d, line.right())), g->roadWidth * 0.5f + 1e-3f);
        EXPECT_LE(std::abs(Vector3::Dot(d, line.forward())), 1.0f);
        EXPECT_GT(v.y, line.position.y);
        EXPECT_LT(v.y, line.position.y + 0.2f);
    }
}

// Generation is a function of the geometry: the same track twice gives the same meshes, and the
// cache hands out one copy per geometry object.
TEST_F(TrackVisuals, MeshesAreDeterministicAndBuiltOncePerGeometry) {
    const auto g = Generated("desert_2");
    const auto a = BuildTrackMeshes(*g), b = BuildTrackMeshes(*g);
    // The sizes must match before the loop indexes both lists with the same i.
    ASSERT_EQ(a->ground.size(), b->ground.size());
    ASSERT_EQ(a->props.size(), b->props.size());
    for (size_t i = 0; i < a->props.size(); ++i) {
        EXPECT_EQ(a->props[i].mesh->vertices, b->props[i].mesh->vertices);
        EXPECT_EQ(a->props[i].mesh->colors, b->props[i].mesh->colors);
    }
    EXPECT_EQ(a->ground.front().mesh->colors, b->ground.front().mesh->colors);

    // From here identity is compared, not content: a second request for the same geometry object
    // must return the same meshes.
    const auto cached = TrackMeshesFor(g);
    EXPECT_EQ(TrackMeshesFor(g), cached);
    TrackError error;
    // Loads directly because Generated would return the object it already holds. This gives a
    // second geometry of the same track, which must get its own cache entry.
    const std::shared_ptr<const TrackGeometry> again = LoadTrack("desert_2", &error);
    ASSERT_TRUE(again);
    EXPECT_NE(TrackMeshesFor(again), cached);
    ClearTrackMeshCache();
    EXPECT_NE(TrackMeshesFor(g), cached);
}

// Geometry that does not hold together leaves out what it cannot give, with a line saying so.
TEST_F(TrackVisuals, BrokenGeometryIsLoggedAndTheRestIsStillBuilt) {
    // breakIt is a plain function pointer, which works because none of the lambdas captures
    // anything. logged is a part of the warning expected.
    struct Case {
        const char* what;
        void (*breakIt)(TrackGeometry&);
        const char* logged;
    };
    const Case cases[] = {
        {"no height field", [](TrackGeometry& g) { g.terrain = nullptr; }, "no valid height field"},
        {"short heights",
         [](TrackGeometry& g) {
             // The copied geometry still points at the same terrain as the one Generated keeps, so
             // the terrain is copied too before it is changed. Altering it in place would break
             // the track for later cases and tests.
             auto t = std::make_shared<TerrainData>(*g.terrain);
             t->heights.resize(t->heights.size() / 2);
             g.terrain = t;
         },
         "no valid height field"},
        {"alphamaps of the wrong size",
         [](TrackGeometry& g) {
             auto t = std::make_shared<TerrainData>(*g.terrain);
             t->alphamaps.resize(7);
             g.terrain = t;
         },
         "alphamaps do not match"},
        {"an unknown layer", [](TrackGeometry& g) { g.terrainLayers.back() = "lava"; }, "no colour for the terrain layer 'lava'"},
        {"no road", [](TrackGeometry& g) { g.road = nullptr; }, "no valid road mesh"},
        {"a road naming missing vertices",
         [](TrackGeometry& g) {
             auto road = std::make_shared<Mesh>(*g.road);
             // The index lies past the last vertex. Adding a single index also leaves a list of
             // whole triangles with an incomplete one at the end.
             road->triangles.push_back(int(road->vertices.size()) + 5);
             g.road = road;
         },
         "no valid road mesh"},
    };
    for (const char* name : {"forest_1", "desert_1"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            TrackGeometry g = *Generated(name);
            c.breakIt(g);
            // Must exist before BuildTrackMeshes runs, or the warning would be logged with nothing
            // capturing it.
            LogCapture log;
            const auto meshes = BuildTrackMeshes(g);
            ASSERT_TRUE(meshes);
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, c.logged));
            // Props and the start line must survive each kind of damage, including a missing
            // height field or road.
            EXPECT_FALSE(meshes->props.empty());
            EXPECT_TRUE(meshes->startLine);
        }
    }
}

// In a scene the meshes hang under "Visuals", each with a filter and a renderer; the sea is drawn
// after the ground but still as an opaque surface.
TEST_F(TrackVisuals, BuiltTrackCarriesItsRenderersUnderVisuals) {
    // Physics keeps state outside the world object, so it is reset before and after to keep this
    // test apart from others.
    Physics::ResetForTests();
    engine::testing::World world;
    const auto g = Generated("forest_1");
    TrackObjects o;
    // o is filled inside the scene callback, so it is read after Load and not before.
    world.AddScene("Track", [&](Scene& s) { o = BuildTrack(s, g); });
    ASSERT_TRUE(world.Load("Track"));
    world.Step();
    ASSERT_TRUE(o.visuals);
    EXPECT_EQ(&o.visuals->transform().parent()->gameObject(), o.root.Get());
    const auto meshes = TrackMeshesFor(g);
    // The fixed 3 holds for an island track. It relies on there being no far ground, and a desert
    // would have far ground in place of the sea.
    const size_t expected = meshes->ground.size() + meshes->props.size() + 3;  // road, sea, line
    ASSERT_EQ(size_t(o.visuals->transform().childCount()), expected);
    for (int i = 0; i < o.visuals->transform().childCount(); ++i) {
        const GameObject& child = o.visuals->transform().GetChild(i).gameObject();
        const MeshFilter* filter = child.GetComponent<MeshFilter>();
        const MeshRenderer* renderer = child.GetComponent<MeshRenderer>();
        ASSERT_TRUE(filter && filter->mesh) << child.name();
        ASSERT_TRUE(renderer && renderer->sharedMaterial()) << child.name();
        // The visuals are for drawing alone; a collider here would add a second surface for things
        // to hit.
        EXPECT_EQ(child.GetComponent<Collider>(), nullptr) << child.name();
    }
    const Transform* road = o.visuals->transform().Find("RoadSurface");
    ASSERT_TRUE(road);
    EXPECT_TRUE(road->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture);
    const Transform* sea = o.visuals->transform().Find("Sea");
    // The tile is found by its mesh piece's name, so the built objects must carry the names of the
    // pieces they draw.
    const Transform* tile = o.visuals->transform().Find(meshes->ground.front().name);
    ASSERT_TRUE(sea && tile);
    const Material& water = *sea->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    const Material& land = *tile->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_GT(water.effectiveRenderQueue(), land.effectiveRenderQueue());
    EXPECT_FALSE(water.isTransparent());
    Physics::ResetForTests();
}

}  // namespace
