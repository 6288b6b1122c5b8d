/*
 * Checks generated meshes and textures, then the state kept by mesh, line and trail renderers,
 * without drawing a picture. The shape tests measure faces through two small helpers and a shared
 * outward check, which works because a caller supplies a point known to lie inside the surface
 * near a given face. The renderer tests first create a test world, add components to game objects,
 * and step the world where the result depends on frames passing. Expected values are worked out by
 * hand from the sizes, angles and times passed in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/testing/world.h"
#include "platform/render/render.h"

using namespace engine;

namespace {

// Takes the position of a triangle's first corner in the index list, so callers advance t by 3.
// The cross product of two edges is not normalised: its length is twice the face's area, and a
// face with no area gives zero. The tests rely on its sign along a direction, which follows the
// order of the corners.
Vector3 FaceNormal(const Mesh& m, size_t t) {
    const Vector3& a = m.vertices[size_t(m.triangles[t])];
    return Vector3::Cross(m.vertices[size_t(m.triangles[t + 1])] - a, m.vertices[size_t(m.triangles[t + 2])] - a);
}
// Averages the three corners, using the same t as FaceNormal: the index of the first corner, not
// the triangle's number.
Vector3 Centroid(const Mesh& m, size_t t) {
    return (m.vertices[size_t(m.triangles[t])] + m.vertices[size_t(m.triangles[t + 1])] +
            m.vertices[size_t(m.triangles[t + 2])]) / 3.0f;
}

// Every face must point away from `inside(centroid)` (faces seen from inside are culled, so an
// inverted face is a hole in the picture) and the stored normals must agree with the faces.
void ExpectOutward(const Mesh& m, const std::function<Vector3(const Vector3&)>& inside, const std::string& what) {
    // These checks come first because the loop below reads normals through vertex indices. A
    // failed ASSERT returns from this helper alone, so the calling test carries on with its next
    // shape.
    ASSERT_TRUE(m.IsValid()) << what;
    ASSERT_GT(m.triangleCount(), 0) << what;
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.uv.size(), m.vertices.size()) << what;
    // Bad faces are counted and reported once per mesh, so a fully inverted shape gives one
    // failure with a number instead of one for each triangle.
    int inward = 0, disagreeing = 0;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3 face = FaceNormal(m, t);
        const Vector3 c = Centroid(m, t);
        // Zero counts as a failure too, so a collapsed triangle is caught here along with an
        // inverted one.
        if (Vector3::Dot(face, c - inside(c)) <= 0.0f) ++inward;
        for (int k = 0; k < 3; ++k) {
            // A smooth shape's vertex normal differs from the face normal, so agreement means less
            // than 90 degrees apart, not equality.
            if (Vector3::Dot(m.normals[size_t(m.triangles[t + size_t(k)])], face) <= 0.0f) ++disagreeing;
        }
    }
    EXPECT_EQ(inward, 0) << what;
    EXPECT_EQ(disagreeing, 0) << what;
}

TEST(RenderShapes, PrimitivesFaceOutwardAndHaveTheirSize) {
    // The origin will do as the inside point for shapes whose faces can all be seen from their
    // middle. Shapes where that fails pass their own function.
    auto centre = [](const Vector3&) { return Vector3::zero(); };
    struct Case {
        std::string name;
        Mesh mesh;
        Vector3 size;
        std::function<Vector3(const Vector3&)> inside;
    };
    // Half the height minus the radius: 2.0 / 2 - 0.4 = 0.6. The capsule's straight part runs from
    // y -0.6 to 0.6, with a round cap beyond each end.
    const float capsuleStraight = 1.0f - 0.4f;
    std::vector<Case> cases;
    cases.push_back({"box", shapes::Box(Vector3(2, 1, 4)), Vector3(2, 1, 4), centre});
    cases.push_back({"sphere", shapes::Sphere(1.5f), Vector3(3, 3, 3), centre});
    cases.push_back({"cylinder", shapes::Cylinder(0.5f, 3), Vector3(1, 3, 1), centre});
    cases.push_back({"cone", shapes::Cone(1, 0, 2), Vector3(2, 2, 2), centre});
    // Eight sides still have to measure the full 2 across within 2 %. That needs corners on the x
    // and z axes; turned by half a side, the width would be 2 * cos(22.5°), about 1.85.
    cases.push_back({"frustum", shapes::Cone(1, 0.25f, 2, 8), Vector3(2, 2, 2), centre});
    // The centre of a wedge lies on its slope; a point under the slope is inside.
    cases.push_back({"wedge", shapes::Wedge(Vector3(2, 1, 3)), Vector3(2, 1, 3),
                     [](const Vector3&) { return Vector3(0, -0.25f, -0.75f); }});
    // The inside point is the nearest one on the capsule's inner segment. A face at y 0.9 is
    // measured from y 0.6, the centre of its cap, and a face at y 0.3 from the axis at its own
    // height.
    cases.push_back({"capsule", shapes::Capsule(0.4f, 2.0f), Vector3(0.8f, 2, 0.8f), [&](const Vector3& c) {
                         return Vector3(0, Mathf::Clamp(c.y, -capsuleStraight, capsuleStraight), 0);
                     }});
    // The origin lies in the hole, so faces on the inner side would look inverted from there.
    // Flattening the centroid to y 0 and scaling it to length 1 gives the nearest point on the
    // ring inside the tube. The outer width is 2 * (1 + 0.25) = 2.5 and the height 2 * 0.25 = 0.5.
    cases.push_back({"torus", shapes::Torus(1.0f, 0.25f), Vector3(2.5f, 0.5f, 2.5f), [](const Vector3& c) {
                         return Vector3(c.x, 0, c.z).normalized() * 1.0f;
                     }});
    for (const Case& c : cases) {
        ExpectOutward(c.mesh, c.inside, c.name);
        const Vector3 size = c.mesh.bounds().size();
        // Round shapes are polygons inside their circle, so they may fall a little short.
        EXPECT_NEAR(size.x, c.size.x, c.size.x * 0.02f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, c.size.y * 0.02f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, c.size.z * 0.02f) << c.name;
    }
}

TEST(RenderShapes, PlanesAndQuadsFaceTheirViewer) {
    // The last two arguments are the split: 4 by 3 cells of two triangles make 24.
    const Mesh plane = shapes::Plane(10, 20, 4, 3);
    EXPECT_EQ(plane.triangleCount(), 4 * 3 * 2);
    // A flat mesh has no inside to measure from, so the sign of one axis decides: a plane faces up
    // along +y, a quad faces a viewer on its -z side.
    for (size_t t = 0; t < plane.triangles.size(); t += 3) EXPECT_GT(FaceNormal(plane, t).y, 0.0f);
    const Mesh quad = shapes::Quad(2, 1);
    for (size_t t = 0; t < quad.triangles.size(); t += 3) EXPECT_LT(FaceNormal(quad, t).z, 0.0f);
    // Both a zero and a negative split count as 1, which leaves one cell of two triangles.
    EXPECT_EQ(shapes::Plane(1, 1, 0, -3).triangleCount(), 2) << "a bad split falls back to one cell";
}

TEST(RenderShapes, RocksAreSeededAndClosed) {
    // The second argument is the seed. Two rocks share seed 3 and must match vertex for vertex;
    // seed 4 must change the shape.
    const Mesh a = shapes::Rock(1.0f, 3), b = shapes::Rock(1.0f, 3), c = shapes::Rock(1.0f, 4);
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_NE(a.vertices, c.vertices);
    ExpectOutward(a, [](const Vector3&) { return Vector3::zero(); }, "rock");
    EXPECT_LT(a.bounds().size().y, a.bounds().size().x);
}

TEST(RenderShapes, AppendMovesPartsAndKeepsMirroredFacesOutward) {
    Mesh buggy;
    // No tint is given here, while the wheels below have one. Colours must then cover the box's
    // vertices as well, since a mesh needs one colour per vertex.
    shapes::Append(buggy, shapes::Box(Vector3(2, 0.5f, 3)), Matrix4x4::Translate(Vector3(0, 1, 0)));
    const Mesh wheel = shapes::Cylinder(0.4f, 0.3f, 12);
    // A cylinder stands along y, so a quarter turn about z lays its axis along x, like an axle.
    const Quaternion side = Quaternion::Euler(0, 0, 90);
    shapes::Append(buggy, wheel, Matrix4x4::TRS(Vector3(1.2f, 0.4f, 1), side, Vector3::one()), Color::black());
    // The left wheel is the right one mirrored.
    shapes::Append(buggy, wheel, Matrix4x4::Scale(Vector3(-1, 1, 1)) * Matrix4x4::TRS(Vector3(1.2f, 0.4f, 1), side, Vector3::one()),
                   Color::black());
    ASSERT_TRUE(buggy.IsValid());
    ASSERT_EQ(buggy.colors.size(), buggy.vertices.size()) << "untinted parts are filled in white";
    EXPECT_EQ(buggy.colors.front(), Color::white());
    EXPECT_EQ(buggy.colors.back(), Color::black());

    // Append adds triangles in call order: box, right wheel, left wheel. Face i of wheel w
    // therefore starts at index (boxTriangles + w * wheelTriangles + i) * 3. The count comes from
    // a default box, so this relies on its having as many triangles as the sized one.
    const int boxTriangles = shapes::Box().triangleCount();
    const int wheelTriangles = wheel.triangleCount();
    for (int w = 0; w < 2; ++w) {
        // Mirroring in x reverses the turning direction of a triangle's corners. Unless Append
        // swaps them back, the faces of the wheel at x -1.2 would point towards its hub and fail
        // the first check below.
        const Vector3 hub(w == 0 ? 1.2f : -1.2f, 0.4f, 1.0f);
        for (int i = 0; i < wheelTriangles; ++i) {
            const size_t t = size_t(boxTriangles + w * wheelTriangles + i) * 3;
            EXPECT_GT(Vector3::Dot(FaceNormal(buggy, t), Centroid(buggy, t) - hub), 0.0f) << "wheel " << w << " face " << i;
            EXPECT_GT(Vector3::Dot(buggy.normals[size_t(buggy.triangles[t])], FaceNormal(buggy, t)), 0.0f);
        }
    }

    // A squashed sphere's normals still point out of its surface, at unit length.
    Mesh squashed;
    // Uneven scaling is the hard case for normals, which scale by the inverse. With scale (4, 0.5,
    // 1), a normal of (0.71, 0.71, 0) becomes about (0.18, 1.41, 0) and must then be brought back
    // to length 1. Scaling it like a position would tip it towards x.
    shapes::Append(squashed, shapes::Sphere(1.0f, 12, 8), Matrix4x4::Scale(Vector3(4, 0.5f, 1)));
    for (const Vector3& n : squashed.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    ExpectOutward(squashed, [](const Vector3&) { return Vector3::zero(); }, "squashed sphere");
}

TEST(RenderShapes, TexturesAreFilledAndSeeded) {
    const auto checker = shapes::CheckerTexture(8, 2, Color::white(), Color::black());
    ASSERT_EQ(checker->pixels.size(), 8u * 8u * 4u);
    EXPECT_EQ(checker->pixels[0], 255);
    // Two cells across 8 pixels are 4 pixels each, so pixel 4 of the first row begins the second
    // cell. At 4 bytes a pixel, that is byte 16.
    EXPECT_EQ(checker->pixels[(0 * 8 + 4) * 4], 0) << "the next cell across";
    const auto a = shapes::NoiseTexture(16, Color::black(), Color::white(), 1);
    EXPECT_EQ(a->pixels, shapes::NoiseTexture(16, Color::black(), Color::white(), 1)->pixels);
    EXPECT_NE(a->pixels, shapes::NoiseTexture(16, Color::black(), Color::white(), 2)->pixels);
}

TEST(RendererModel, OwnMaterialCopiesLeaveSharedMaterialsAlone) {
    engine::testing::World world;
    auto paint = Material::Create("paint", ShaderKind::Lit, Color::blue());
    MeshRenderer& a = GameObject::Create("a").AddComponent<MeshRenderer>();
    MeshRenderer& b = GameObject::Create("b").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(paint);
    b.SetSharedMaterial(paint);
    // A renderer with nothing assigned returns null, as there is no material to copy.
    EXPECT_EQ(MeshRenderer().material(), nullptr);

    // The first call to material() gives this renderer its own copy of the shared material, and
    // later calls return that same copy. Colouring it leaves paint, and b which still uses paint,
    // unchanged.
    auto own = a.material();
    own->color = Color::red();
    EXPECT_EQ(a.material(), own) << "one copy, made once";
    EXPECT_EQ(paint->color, Color::blue());
    EXPECT_EQ(b.sharedMaterial(), paint);

    auto other = Material::Create("other");
    // Assigning a shared material must drop the earlier copy. If the red one were kept, the new
    // material would never show.
    a.SetSharedMaterial(other);
    a.material()->color = Color::green();
    EXPECT_EQ(other->color, Color::white()) << "a newly assigned material is copied too";

    b.sharedMaterial()->emissionColor = Color::red();
    EXPECT_EQ(paint->emissionColor, Color::red()) << "shared means shared";
}

TEST(RendererModel, WorldBoundsFollowTheTransform) {
    engine::testing::World world;
    GameObject& o = GameObject::Create("crate");
    o.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(2, 1, 4)));
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    o.transform().SetPosition(Vector3(10, 0, 0));
    o.transform().SetEulerAngles(Vector3(0, 90, 0));
    o.transform().SetLocalScale(Vector3(1, 3, 1));
    const Bounds b = r.bounds();
    EXPECT_EQ(b.center, Vector3(10, 0, 0));
    // Scaling gives 2 x 3 x 4, and the quarter turn about y swaps x and z, making 4 x 3 x 2.
    EXPECT_EQ(b.size(), Vector3(4, 3, 2));
    EXPECT_FALSE(r.isVisible());
    // Visibility is a record of having been drawn lately, not a test against a camera. With no
    // further MarkDrawn, two steps are enough for it to lapse.
    r.MarkDrawn();
    EXPECT_TRUE(r.isVisible());
    world.Step(2);
    EXPECT_FALSE(r.isVisible()) << "not drawn for a frame";
}

TEST(RendererModel, TheRegistryHoldsOnlyEnabledLiveComponents) {
    engine::testing::World world;
    MeshRenderer& a = GameObject::Create("a").AddComponent<MeshRenderer>();
    MeshRenderer& b = GameObject::Create("b").AddComponent<MeshRenderer>();
    auto* registry = RenderRegistry::Current();
    ASSERT_NE(registry, nullptr);
    // Live lists the renderers in the order they were added, and this comparison depends on that
    // order.
    EXPECT_EQ(registry->renderers.Live(), (std::vector<Renderer*>{&a, &b}));
    a.SetEnabled(false);
    EXPECT_EQ(registry->renderers.Live(), std::vector<Renderer*>{&b});
    a.SetEnabled(true);
    Destroy(b.gameObject());
    // The list is read after a step, once the destroyed object has been dealt with.
    world.Step();
    EXPECT_EQ(registry->renderers.Live(), std::vector<Renderer*>{&a});
}

TEST(LineRendererModel, PositionsWidthsAndColours) {
    engine::testing::World world;
    LineRenderer& line = GameObject::Create("path").AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    EXPECT_EQ(line.GetPosition(2), Vector3::zero());
    line.SetPosition(1, Vector3(1, 2, 3));
    {
        // The capture is confined to this block so that it counts just these three calls: indices
        // 3, -1 and 7 are all outside a line of three points. Bad writes are dropped, a bad read
        // gives zero, and each logs one warning.
        LogCapture log;
        line.SetPosition(3, Vector3::one());
        line.SetPosition(-1, Vector3::one());
        EXPECT_EQ(line.GetPosition(7), Vector3::zero());
        EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    }
    EXPECT_EQ(line.positions(), (std::vector<Vector3>{Vector3::zero(), Vector3(1, 2, 3), Vector3::zero()}));
    // A negative count empties the line.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);

    line.SetPositions({Vector3(0, 0, 0), Vector3(0, 0, 10)});
    line.useWorldSpace = false;
    line.transform().SetPosition(Vector3(5, 0, 0));
    line.transform().SetEulerAngles(Vector3(0, 90, 0));
    const auto world_points = line.WorldPositions();
    // The local point (0, 0, 10) turns a quarter about y to (10, 0, 0), then moves by the object's
    // 5 to x 15. In world space the same point is returned untouched.
    EXPECT_EQ(world_points[1], Vector3(15, 0, 0));
    line.useWorldSpace = true;
    EXPECT_EQ(line.WorldPositions()[1], Vector3(0, 0, 10));

    line.startWidth = 2;
    line.endWidth = 0;
    line.widthMultiplier = 0.5f;
    line.startColor = Color::red();
    line.endColor = Color::blue();
    EXPECT_FLOAT_EQ(line.WidthAt(0), 1.0f);
    // Width runs evenly from start to end and is then multiplied: halfway between 2 and 0 is 1,
    // times 0.5 is 0.5.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.5f);
    EXPECT_EQ(line.ColorAt(1), Color::blue());
}

TEST(TrailRendererModel, LaysPointsAsItMovesAndRetiresThemAfterItsTime) {
    // A frame lasts 0.1 s here, so the 1 s lifetime of a trail point is ten frames.
    engine::testing::World world(0.1f);
    GameObject& car = GameObject::Create("car");
    TrailRenderer& trail = car.AddComponent<TrailRenderer>();
    trail.time = 1.0f;
    trail.minVertexDistance = 0.5f;
    world.Step(3);
    EXPECT_EQ(trail.positionCount(), 1) << "standing still lays one point";

    for (int i = 1; i <= 5; ++i) {
        car.transform().SetPosition(Vector3(0, 0, 0.3f * float(i)));
        world.Step();
    }
    // Moving 0.3 a frame, a point goes down every second frame.
    EXPECT_EQ(trail.positionCount(), 3);
    // The distance is measured from the last point laid, not from the last frame. Points go down
    // at z 0, 0.6 and 1.2; the stops at 0.3, 0.9 and 1.5 are just 0.3 past a point.
    EXPECT_EQ(trail.GetPosition(1), Vector3(0, 0, 0.6f));

    trail.emitting = false;
    car.transform().SetPosition(Vector3(0, 0, 50));
    world.Step();
    EXPECT_EQ(trail.positionCount(), 3) << "not emitting lays nothing";
    // Points keep ageing while emission is off, and 1.2 s exceeds the trail's time of 1 s.
    world.RunFor(1.2f);
    EXPECT_EQ(trail.positionCount(), 0) << "every point has aged out";

    trail.emitting = true;
    world.Step();
    car.transform().SetPosition(Vector3(0, 0, 60));
    world.Step();
    // One point at z 50, where the car stood when emission resumed, and one at 60.
    EXPECT_EQ(trail.positionCount(), 2);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    // Width and colour come from the trail's settings, so they can be read with no points left. By
    // default the trail is 1 wide and fades to clear at its far end.
    EXPECT_FLOAT_EQ(trail.WidthAt(0), 1.0f);
    EXPECT_FLOAT_EQ(trail.ColorAt(1).a, 0.0f);
}

}  // namespace
