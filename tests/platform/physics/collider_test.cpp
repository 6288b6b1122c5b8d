// Colliders: shapes from meshes (good and broken), switching on and off, moving static ones,
// and the geometry handed to navigation.
#include <functional>
#include <memory>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using ColliderTest = PhysicsTest;

// A flat square centred on the origin at y = 0, made of two triangles wound to face up. Quad(4)
// has its corners at plus and minus 2. It is open and has no thickness, so it works as a surface
// and not as a solid.
std::shared_ptr<Mesh> Quad(float size) {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    const float h = size * 0.5f;
    m->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

// The base lies flat at y = -0.5 and the tip is at y = 0.5, so a body with this shape rests with
// its origin 0.5 above the ground.
std::shared_ptr<Mesh> Tetrahedron() {
    auto m = std::make_shared<Mesh>();
    m->name = "tetra";
    m->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.0f}};
    m->triangles = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    return m;
}

struct BrokenMesh {
    // Also used as the test's name suffix, so it must be unique within the list and contain only
    // letters, digits and underscores, as GoogleTest requires.
    const char* label;
    // A function and not a finished mesh, so the mesh is built while the test runs and is not
    // shared with another case.
    std::function<std::shared_ptr<Mesh>()> make;
    bool convex;
};
// GoogleTest finds this by argument-dependent lookup and prints the label when a case fails;
// without it the struct would be shown as raw bytes.
void PrintTo(const BrokenMesh& m, std::ostream* os) { *os << m.label << (m.convex ? ", convex" : ""); }

class ColliderBrokenMeshTest : public PhysicsTest, public ::testing::WithParamInterface<BrokenMesh> {};

// Each case puts a damaged mesh under a falling ball. The collider must end up with no shape, say
// so once, and leave the rest of the simulation running.
TEST_P(ColliderBrokenMeshTest, GivesNoShapeAndAWarningAndTheWorldGoesOn) {
    LogCapture log;
    GameObject& o = GameObject::Create("floor");
    auto& mc = o.AddComponent<MeshCollider>();
    mc.sharedMesh = GetParam().make();
    mc.convex = GetParam().convex;
    Rigidbody& ball = FreeSphere("ball", Vector3(0, 2, 0), 1.0f);
    ball.SetUseGravity(true);
    Step(80);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "MeshCollider on 'floor'"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "it has no shape"));
    // Both texts above are in the same warning. A count of exactly 1 after 80 steps shows that the
    // failed build is not reported again on each step.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "said when built, not every step";
    // A usable floor would have held the ball near y = 0.
    EXPECT_LT(ball.transform().position().y, -5.0f) << "nothing there to land on";
    std::vector<Vector3> v;
    std::vector<int> t;
    mc.AppendWorldTriangles(v, t);
    // Navigation may ask a broken collider for triangles too. It may append none, but whatever it
    // appends must be whole triangles whose indices all point into v.
    EXPECT_EQ(t.size() % 3, 0u);
    for (int i : t) EXPECT_TRUE(i >= 0 && size_t(i) < v.size());
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, ColliderBrokenMeshTest,
    ::testing::Values(
        BrokenMesh{"NoMesh", [] { return std::shared_ptr<Mesh>(); }, false},
        BrokenMesh{"Empty", [] { return std::make_shared<Mesh>(); }, false},
        BrokenMesh{"IndexOutOfRange",
                   [] {
                       auto m = Quad(4);
                       // Quad has four vertices, so index 7 points at nothing. Only the second
                       // triangle is hit, yet the whole mesh must be refused and not half-built.
                       m->triangles[4] = 7;
                       return m;
                   },
                   false},
        BrokenMesh{"IndexCountNotTriples",
                   [] {
                       auto m = Quad(4);
                       // Leaves five indices, one complete triangle and two left over. This case
                       // is marked convex, so the hull path has to check the indices as well.
                       m->triangles.pop_back();
                       return m;
                   },
                   true},
        BrokenMesh{"NegativeIndex",
                   [] {
                       auto m = Quad(4);
                       // Negative indices need their own case: converted to an unsigned type, -1
                       // becomes a huge value instead of a small one.
                       m->triangles[0] = -1;
                       return m;
                   },
                   false},
        BrokenMesh{"AllCollinear",
                   [] {
                       auto m = std::make_shared<Mesh>();
                       // All three points lie on the x axis, so the indices are valid but both
                       // triangles have no area.
                       m->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
                       m->triangles = {0, 1, 2, 2, 1, 0};
                       return m;
                   },
                   false},
        BrokenMesh{"CollinearHull",
                   [] {
                       auto m = std::make_shared<Mesh>();
                       // Four points, but one is repeated and all lie on one line, so a hull
                       // around them has no volume.
                       m->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
                       m->triangles = {0, 1, 2, 1, 2, 3};
                       return m;
                   },
                   true},
        BrokenMesh{"VertexNotFinite",
                   [] {
                       auto m = Quad(4);
                       // Vertex 2 belongs to both triangles, so a single bad coordinate spoils the
                       // whole surface.
                       m->vertices[2].y = std::nanf("");
                       return m;
                   },
                   false}),
    [](const ::testing::TestParamInfo<BrokenMesh>& info) { return std::string(info.param.label); });

TEST_F(ColliderTest, BrokenTerrainDataGivesNoShapeAndAWarning) {
    LogCapture log;
    auto data = std::make_shared<TerrainData>();
    data->heightmapResolution = 5;
    data->heights.assign(24, 0.0f);  // one short of 5 x 5
    // Has data of the wrong length, while the terrain below has none at all. The two are reported
    // separately, each under its own object's name.
    GameObject::Create("terrain").AddComponent<TerrainCollider>().terrainData = data;
    GameObject::Create("bare").AddComponent<TerrainCollider>();
    Step(2);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "TerrainCollider on 'terrain'"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "TerrainCollider on 'bare': it has no terrain data"));
    // A ray straight down through where the terrain would stand finds nothing, so no partial field
    // was built from the 24 heights.
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 10, 1), Vector3::down()));
}

TEST_F(ColliderTest, TriangleMeshHoldsBodiesAndConcaveMeshOnABodyFallsBackToItsHull) {
    GameObject& floor = GameObject::Create("floor");
    floor.AddComponent<MeshCollider>().sharedMesh = Quad(20);
    // Started once the floor is set up, ahead of the rock, whose missing convex flag should cause
    // the warning.
    LogCapture log;
    GameObject& rock = GameObject::Create("rock");
    rock.transform().SetPosition(Vector3(0, 3, 0));
    rock.AddComponent<MeshCollider>().sharedMesh = Tetrahedron();  // not marked convex
    // Adding the Rigidbody is what rules out the plain triangle mesh. The floor uses one without
    // trouble because it has no body.
    rock.AddComponent<Rigidbody>();
    world.RunFor(3.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "using the convex hull of mesh 'tetra'"));
    // The hull of a tetrahedron is the tetrahedron itself, so the fallback changes nothing about
    // the shape: its base is 0.5 below the origin and comes to rest at y = 0.
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.05f) << "rests on its flat base";
}

// Apart from switching the object back on and destroying it, each change is followed directly by a
// ray with no step between, so queries must not wait for the simulation to pick it up.
TEST_F(ColliderTest, SwitchingCollidersAndObjectsAddsAndRemovesShapesAtOnce) {
    GameObject& wall = GameObject::Create("wall");
    auto& box = wall.AddComponent<BoxCollider>();
    const Vector3 from(0, 0, -5);
    EXPECT_TRUE(Physics::Raycast(from, Vector3::forward())) << "a new collider is there before any step";
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(from, Vector3::forward()));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(from, Vector3::forward()));
    wall.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(from, Vector3::forward()));
    wall.SetActive(true);
    // A step is taken after the object is switched back on, so this part only requires the shape
    // to be back by the next step.
    Step();
    EXPECT_TRUE(Physics::Raycast(from, Vector3::forward()));
    // A switched-off body takes its colliders with it rather than leaving them behind as static.
    Rigidbody& rb = wall.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    // The box itself is still enabled here. The ray must miss because the collider belongs to a
    // body that is switched off.
    rb.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(from, Vector3::forward()));
    rb.SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, Vector3::forward(), hit));
    // The hit names the body, which shows the box came back attached to it and not as a
    // free-standing static shape.
    EXPECT_EQ(hit.rigidbody.Get(), &rb);
    engine::Destroy(wall);
    Step();
    EXPECT_FALSE(Physics::Raycast(from, Vector3::forward()));
}

// Vertices changed inside the same Mesh object are not detected, unlike edits to a collider's own
// fields. Whoever edits a mesh in place has to call MarkDirty.
TEST_F(ColliderTest, MeshEditedInPlaceIsRebuiltOnMarkDirty) {
    auto mesh = Quad(4);
    GameObject& floor = GameObject::Create("floor");
    auto& mc = floor.AddComponent<MeshCollider>();
    mc.sharedMesh = mesh;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    for (Vector3& v : mesh->vertices) v.y = 2.0f;
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit));
    // A step has passed and the ray still hits the old surface at y = 0, although the vertices are
    // now at y = 2.
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << "the same mesh object, edited in place, is not noticed";
    mc.MarkDirty();
    // No step follows MarkDirty, so the rebuilt shape must already be there for the next query.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST_F(ColliderTest, StaticColliderMovedByItsTransformMovesInTheWorld) {
    GameObject& spike = GameObject::Create("spike");
    spike.AddComponent<BoxCollider>();
    Step();
    spike.transform().SetPosition(Vector3(10, 0, 0));
    // Brings the moved transform into the physics world without taking a step, so the rays below
    // already see the box at x = 10 and nothing at the origin.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
    EXPECT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3::down()));
    // And by the next step without being asked.
    spike.transform().SetPosition(Vector3(-10, 0, 0));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-10, 5, 0), Vector3::down(), hit));
    // A box of default size reaches 0.5 above its centre, which is at y = 0.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    // Growing it counts too: the size is read again.
    spike.GetComponent<BoxCollider>()->size = Vector3(1, 4, 1);
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(-10, 5, 0), Vector3::down(), hit));
    // With a height of 4 the top is half of that above the centre, at y = 2.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

// Settings are plain fields: an edit of any of them, with no call to say so, reshapes the collider
// by the next step. The ray runs along +z from the origin to a collider at z = 10.
struct FieldEdit {
    const char* name;
    std::function<Collider&(GameObject&)> make;
    std::function<void(Collider&)> edit;
    // The collider sits at z = 10, so this is 10 less its reach towards the origin. A box 5 deep
    // gives 10 - 2.5 = 7.5, a default box with its centre at -2 gives 8 - 0.5 = 7.5, a sphere of
    // radius 2 gives 8, and a default box scaled by 3 gives 10 - 1.5 = 8.5.
    float distance;  // where the ray meets it after the edit
};
void PrintTo(const FieldEdit& e, std::ostream* out) { *out << e.name; }

class ColliderFieldEditTest : public PhysicsTest, public ::testing::WithParamInterface<FieldEdit> {};

// The step before the first ray lets the collider be built with its old settings, so the edit has
// to change a shape that already exists and not one still waiting to be built.
TEST_P(ColliderFieldEditTest, IsSeenByTheNextStep) {
    GameObject& o = GameObject::Create("edited");
    o.transform().SetPosition(Vector3(0, 0, 10));
    Collider& c = GetParam().make(o);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 50.0f));
    const float before = hit.distance;
    GetParam().edit(c);
    Step();
    // The edit was made straight on a field or the transform, with no MarkDirty. Only the step in
    // between could have picked it up.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 50.0f));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f) << "was " << before;
}

// Shared by the three box cases. It returns the base type so that it fits FieldEdit::make, and an
// edit that needs BoxCollider casts back.
Collider& MakeBox(GameObject& o) { return o.AddComponent<BoxCollider>(); }

INSTANTIATE_TEST_SUITE_P(
    Fields, ColliderFieldEditTest,
    ::testing::Values(
        FieldEdit{"BoxSize", MakeBox, [](Collider& c) { static_cast<BoxCollider&>(c).size = Vector3(1, 1, 5); }, 7.5f},
        FieldEdit{"Centre", MakeBox, [](Collider& c) { c.center = Vector3(0, 0, -2); }, 7.5f},
        FieldEdit{"SphereRadius", [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
                  [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2.0f; }, 8.0f},
        FieldEdit{"CapsuleDirection",
                  [](GameObject& o) -> Collider& {
                      auto& capsule = o.AddComponent<CapsuleCollider>();
                      // Set before the first step so that only the direction changes later. Turned
                      // along z, a capsule 4 long reaches 2 towards the origin, giving a distance
                      // of 8.
                      capsule.height = 4.0f;
                      return capsule;
                  },
                  [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 2; }, 8.0f},
        FieldEdit{"ObjectScale", MakeBox, [](Collider& c) { c.transform().SetLocalScale(Vector3(3, 3, 3)); }, 8.5f}));

// Colliders without a body keep their bounds between steps until their own transform or an
// ancestor's moves; a body falling where a moved one now is must land on it.
TEST_F(ColliderTest, StaticColliderCarriedByItsParentCatchesABodyWhereItNowIs) {
    GameObject& holder = GameObject::Create("holder");
    GameObject& shelf = GameObject::Create("shelf");
    shelf.transform().SetParent(&holder.transform(), false);
    shelf.AddComponent<BoxCollider>().size = Vector3(4, 1, 4);
    // Lets the shelf settle at its first position, so that any bounds kept from there would be out
    // of date after the move.
    Step(5);
    // Only the parent moves; the shelf's own local position stays the same. Watching local values
    // alone would miss this.
    holder.transform().SetPosition(Vector3(20, 0, 0));
    Rigidbody& ball = FreeSphere("ball", Vector3(20, 3, 0), 1.0f);
    ball.SetUseGravity(true);
    Step(150);
    // The top is at 0.5 and the ball's centre comes to rest 0.5 above it.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f) << "resting on the shelf's top at y 0.5";
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down())) << "nothing left where it was";
}

TEST_F(ColliderTest, WorldTrianglesFaceOutwardAndSkipTriggersAndDisabledColliders) {
    GameObject& o = GameObject::Create("crate");
    o.transform().SetPosition(Vector3(3, 1, -2));
    o.transform().SetRotation(Quaternion::Euler(0, 30, 10));
    // Uneven scale together with rotation and an offset centre, so a mistake in how the transforms
    // are combined is likely to show in the checks below.
    o.transform().SetLocalScale(Vector3(2, 1, 1));
    auto& box = o.AddComponent<BoxCollider>();
    box.center = Vector3(0, 0.5f, 0);
    // One vertex is already in the list. The box adds eight for a total of nine, and its twelve
    // triangles give 36 indices.
    std::vector<Vector3> v{Vector3(9, 9, 9)};  // appended after what is there
    std::vector<int> t;
    box.AppendWorldTriangles(v, t);
    ASSERT_EQ(v.size(), 9u);
    ASSERT_EQ(t.size(), 36u);
    const Vector3 centre = o.transform().TransformPoint(box.center);
    for (size_t i = 0; i < t.size(); i += 3) {
        // Index 0 is the vertex that was there before, so the new indices must be shifted by the
        // size the list had.
        ASSERT_GE(t[i], 1);
        const Vector3 &a = v[size_t(t[i])], &b = v[size_t(t[i + 1])], &c = v[size_t(t[i + 2])];
        // The cross product gives the direction the triangle faces. A positive dot product with
        // the line from the box's centre to the triangle's middle means it faces outward.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
    }
    const Bounds bounds = box.bounds();
    // Starts at 1 to leave out the vertex at (9, 9, 9), which is not part of the box.
    for (size_t i = 1; i < v.size(); ++i) EXPECT_TRUE(bounds.Contains(v[i]));
    EXPECT_TRUE(box.ClosestPoint(centre) == centre) << "inside, a point is its own closest point";

    box.SetTrigger(true);
    std::vector<Vector3> none;
    std::vector<int> noTris;
    box.AppendWorldTriangles(none, noTris);
    // The trigger flag is cleared before disabling, so in the second call being disabled is the
    // only reason to append nothing.
    box.SetTrigger(false);
    box.SetEnabled(false);
    box.AppendWorldTriangles(none, noTris);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noTris.empty());
}

TEST_F(ColliderTest, TerrainTrianglesCoverTheFieldFacingUp) {
    GameObject& g = GameObject::Create("terrain");
    g.transform().SetPosition(Vector3(-4, 1, -4));
    auto data = std::make_shared<TerrainData>();
    // Three samples a side over a width of 8 stand 4 apart. With the object at -4, the middle
    // sample falls on x = 0 and z = 0.
    data->heightmapResolution = 3;
    data->size = Vector3(8, 2, 8);
    data->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    g.AddComponent<TerrainCollider>().terrainData = data;
    std::vector<Vector3> v;
    std::vector<int> t;
    g.GetComponent<TerrainCollider>()->AppendWorldTriangles(v, t);
    ASSERT_EQ(v.size(), 9u);
    // Three samples a side make 2 x 2 cells, each of two triangles with three indices.
    ASSERT_EQ(t.size(), 2u * 4u * 3u);
    // The height of 1 is a fraction of size.y, so the peak is 1 x 2 plus the object's own y of 1,
    // which is 3.
    EXPECT_TRUE(v[4] == Vector3(0, 3, 0)) << "the middle sample, lifted by size.y";
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 n = Vector3::Cross(v[size_t(t[i + 1])] - v[size_t(t[i])], v[size_t(t[i + 2])] - v[size_t(t[i])]);
        EXPECT_GT(n.y, 0.0f);
    }
    // The simulated field agrees with the triangles at the peak.
    RaycastHit hit;
    // A separate check, because the shape used by the simulation and the triangles handed to
    // navigation could disagree, for example on height scale.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
}

// A body moving further in one step than it is thick meets a thin unmoving surface where it
// reaches it and stays above it: a car-shaped slab, its box on a child as the cars have theirs,
// falling fast onto one-triangle-thick ground.
struct FastFall {
    const char* label;
    Vector3 start;
    Vector3 velocity;
};
void PrintTo(const FastFall& m, std::ostream* os) { *os << m.label; }

class FastFallTest : public PhysicsTest, public ::testing::WithParamInterface<FastFall> {};

// The slab is 0.6 thick and the ground has no thickness. At 80 m/s a step of 0.02 s would cover
// 1.6 m, so testing only the positions at the end of each step could find the slab above the
// ground and then wholly below it.
TEST_P(FastFallTest, StopsOnTheGroundInsteadOfPassingThrough) {
    const FastFall& c = GetParam();
    GameObject::Create("floor").AddComponent<MeshCollider>().sharedMesh = Quad(200);
    GameObject& car = GameObject::Create("car");
    car.transform().SetPosition(c.start);
    GameObject& shell = GameObject::Create("BodyCollider");
    shell.transform().SetParent(&car.transform(), false);
    // The box is on a child while the Rigidbody is on the parent, so the protection against
    // passing through must also cover shapes that belong to a child object.
    shell.AddComponent<BoxCollider>().size = Vector3(1.6f, 0.6f, 3.4f);
    auto& body = car.AddComponent<Rigidbody>();
    body.SetMass(1300.0f);
    // Takes a step before the speed is set, so the body is already part of the simulation when the
    // fast motion begins.
    Step();
    body.SetVelocity(c.velocity);
    world.RunFor(2.0f);
    EXPECT_GT(car.transform().position().y, 0.0f) << "above the ground";
    // Lying flat, the slab's centre is about 0.3 above the ground. The looser limit allows some
    // tilt but still fails if the car is thrown back up and stays there.
    EXPECT_LT(car.transform().position().y, 1.5f) << "resting on it";
}

INSTANTIATE_TEST_SUITE_P(Falls, FastFallTest,
                         ::testing::Values(FastFall{"at 30 m/s", Vector3(0, 3, 0), Vector3(0, -30, 0)},
                                           FastFall{"at 80 m/s", Vector3(0, 6, 0), Vector3(0, -80, 0)},
                                           FastFall{"tilted at 60 m/s", Vector3(0, 4, 0), Vector3(20, -60, 5)}),
                         [](const ::testing::TestParamInfo<FastFall>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace physicstest
