/*
 * Builds the props' meshes in code from simple shapes, and supplies the few materials they are
 * drawn with. Each part is appended to one mesh with its own place and colour, so a whole prop
 * needs a single mesh and a single material. Apart from WaterSheet, which depends on its
 * arguments, each mesh and material is made on the first call and the same object is handed out
 * from then on, so changing one changes every prop that uses it. Draw joins a mesh and a material
 * on a game object. Sizes are in metres, and props that stand on the ground have their origin at
 * floor level.
 */
#include "content/scenery/scenery_models.h"

#include <cmath>

#include "platform/render/renderers.h"
#include "platform/render/shapes.h"

namespace content::scenery::models {

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;
namespace shapes = engine::shapes;

namespace {

// Shared between props, so a change here shows in several places: kStripeRed, for one, colours the
// boards, the barriers, the boat's flag and the buoy.
const Color kWood(0.62f, 0.42f, 0.22f);
const Color kDarkWood(0.38f, 0.24f, 0.12f);
const Color kBarrelRed(0.72f, 0.16f, 0.1f);
const Color kSteel(0.25f, 0.25f, 0.28f);
const Color kWhite(0.95f, 0.95f, 0.95f);
const Color kStripeRed(0.85f, 0.1f, 0.08f);
const Color kRubber(0.08f, 0.08f, 0.09f);

// A part is scaled first, then turned, then moved, so the position is where its centre ends up
// whatever its rotation.
Matrix4x4 At(const Vector3& p, const Quaternion& q = Quaternion::identity(), const Vector3& s = Vector3::one()) {
    return Matrix4x4::TRS(p, q, s);
}

// Builds and wraps a mesh each time it is called. What makes it happen once is the static variable
// in each caller, which the language initialises on the first call, even with several threads.
template <class F>
std::shared_ptr<Mesh> Once(F&& build) {
    auto mesh = std::make_shared<Mesh>(build());
    return mesh;
}

}  // namespace

// The origin is at the middle of the floor, so the box is raised by half its size and the crate
// can be put straight on the road.
std::shared_ptr<Mesh> Crate() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Crate";
        const float s = kCrateSize;
        shapes::Append(m, shapes::Box(Vector3(s, s, s)), At(Vector3(0.0f, s * 0.5f, 0.0f)), kWood);
        // Dark battens round every face's edge and across it, so it reads as a wooden crate.
        const float t = 0.1f, e = s * 0.5f + 0.01f;
        // The battens are centred 0.01 outside the face and are 0.04 thick, so they sink 0.01 into
        // the box and stand out 0.03, which keeps their faces off the crate's. At heights 0.05 and
        // s - 0.05, with a thickness of 0.1, they end level with the floor and the top.
        for (float y : {0.05f, s - 0.05f}) {
            for (float z : {-e, e}) shapes::Append(m, shapes::Box(Vector3(s + 0.02f, t, 0.04f)), At(Vector3(0.0f, y, z)), kDarkWood);
            for (float x : {-e, e}) shapes::Append(m, shapes::Box(Vector3(0.04f, t, s + 0.02f)), At(Vector3(x, y, 0.0f)), kDarkWood);
        }
        // The cross battens are 1.35 sides long, a little short of the face's diagonal of about
        // 1.41, so they end near the corners. The front and back pair turns about z; the side pair
        // below runs along z and so turns about x.
        for (float z : {-e, e}) {
            shapes::Append(m, shapes::Box(Vector3(s * 1.35f, t, 0.04f)),
                           At(Vector3(0.0f, s * 0.5f, z), Quaternion::Euler(0.0f, 0.0f, 45.0f)), kDarkWood);
        }
        for (float x : {-e, e}) {
            shapes::Append(m, shapes::Box(Vector3(0.04f, t, s * 1.35f)),
                           At(Vector3(x, s * 0.5f, 0.0f), Quaternion::Euler(45.0f, 0.0f, 0.0f)), kDarkWood);
        }
        return m;
    });
    return mesh;
}

// Centred on its own origin, unlike the whole crate, so a loose piece tumbles about its middle.
std::shared_ptr<Mesh> CratePlank() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "CratePlank";
        shapes::Append(m, shapes::Box(Vector3(kCrateSize, 0.08f, 0.3f)), Matrix4x4::Translate(Vector3::zero()), kWood);
        // The scrap of batten reaches from -0.03 to 0.07 in height and the plank from -0.04 to
        // 0.04, so it shows on the upper side only.
        shapes::Append(m, shapes::Box(Vector3(0.1f, 0.1f, 0.3f)), At(Vector3(kCrateSize * 0.45f, 0.02f, 0.0f)), kDarkWood);
        return m;
    });
    return mesh;
}

// Stands on its origin like the crate. The body, hoops and band all have 18 sides, so their flat
// facets line up and the thin rings stay outside the body all the way round.
std::shared_ptr<Mesh> Barrel() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Barrel";
        shapes::Append(m, shapes::Cylinder(kBarrelRadius, kBarrelHeight, 18), At(Vector3(0.0f, kBarrelHeight * 0.5f, 0.0f)),
                       kBarrelRed);
        // The hoops stand out by 0.02 and the white band by only 0.01, so a hoop stays on top
        // wherever the two meet.
        for (float y : {0.12f, kBarrelHeight * 0.5f, kBarrelHeight - 0.12f}) {
            shapes::Append(m, shapes::Cylinder(kBarrelRadius + 0.02f, 0.05f, 18), At(Vector3(0.0f, y, 0.0f)), kSteel);
        }
        // A white band with a black mark: a fuel drum.
        shapes::Append(m, shapes::Cylinder(kBarrelRadius + 0.01f, 0.16f, 18), At(Vector3(0.0f, kBarrelHeight * 0.72f, 0.0f)),
                       kWhite);
        return m;
    });
    return mesh;
}

// A flat piece centred on its origin, four fifths of the barrel's height. The strip of hoop is
// 0.02 wider and deeper than the stave, so it shows 0.01 on every side.
std::shared_ptr<Mesh> BarrelStave() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "BarrelStave";
        shapes::Append(m, shapes::Box(Vector3(0.36f, kBarrelHeight * 0.8f, 0.05f)), Matrix4x4::Translate(Vector3::zero()), kBarrelRed);
        shapes::Append(m, shapes::Box(Vector3(0.38f, 0.05f, 0.07f)), At(Vector3(0.0f, 0.2f, 0.0f)), kSteel);
        return m;
    });
    return mesh;
}

namespace {
// A board 2.2 m wide of red and white diagonal stripes, standing on a pair of legs.
void AppendBoardFace(Mesh& m, const Matrix4x4& place) {
    constexpr int kStripes = 6;
    constexpr float kWidth = 2.2f, kHeight = 0.55f;
    // The stripes meet edge to edge: each is about 0.37 wide, with centres from -0.92 to +0.92,
    // filling -1.1 to 1.1. They are laid out in the face's own frame and then moved by `place`, so
    // the standing and the fallen board share this code.
    for (int i = 0; i < kStripes; ++i) {
        const float x = -kWidth * 0.5f + kWidth * (float(i) + 0.5f) / kStripes;
        shapes::Append(m, shapes::Box(Vector3(kWidth / kStripes, kHeight, 0.05f)), place * At(Vector3(x, 0.0f, 0.0f)),
                       i % 2 ? kWhite : kStripeRed);
    }
}
}  // namespace

// The face covers heights 0.625 to 1.175 and the legs 0 to 1, so they overlap and nothing hangs
// free. The legs are 0.02 deeper than the face and show on both sides of it.
std::shared_ptr<Mesh> Board() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Board";
        AppendBoardFace(m, At(Vector3(0.0f, 0.9f, 0.0f)));
        for (float x : {-0.85f, 0.85f}) {
            shapes::Append(m, shapes::Box(Vector3(0.07f, 1.0f, 0.07f)), At(Vector3(x, 0.5f, 0.0f)), kWhite);
            shapes::Append(m, shapes::Box(Vector3(0.3f, 0.06f, 0.5f)), At(Vector3(x, 0.03f, 0.0f)), kRubber);
        }
        return m;
    });
    return mesh;
}

// The same face and legs as Board, about the same floor origin, so it can take the standing
// board's place without being moved.
std::shared_ptr<Mesh> BoardFallen() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "BoardFallen";
        // At 85 degrees the face lies almost flat. Its lower edge hangs about 0.05 below its
        // centre, so a centre height of 0.05 just brings it down to the ground.
        AppendBoardFace(m, At(Vector3(0.1f, 0.05f, 0.4f), Quaternion::Euler(85.0f, 12.0f, 0.0f)));
        // The legs are laid down by 90 degrees and then point different ways. They are 0.07 thick,
        // so their centre height of 0.05 keeps them just clear of the ground.
        shapes::Append(m, shapes::Box(Vector3(0.07f, 1.0f, 0.07f)), At(Vector3(-1.1f, 0.05f, -0.3f), Quaternion::Euler(90.0f, 30.0f, 0.0f)), kWhite);
        shapes::Append(m, shapes::Box(Vector3(0.07f, 1.0f, 0.07f)), At(Vector3(1.0f, 0.05f, 0.9f), Quaternion::Euler(90.0f, -50.0f, 0.0f)), kWhite);
        return m;
    });
    return mesh;
}

// Not raised off its origin, so whoever stacks tyres has to add the height of each one.
std::shared_ptr<Mesh> Tyre() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Tyre";
        shapes::Append(m, shapes::Torus(0.36f, 0.16f, 20, 10), Matrix4x4::Translate(Vector3::zero()), kRubber);
        return m;
    });
    return mesh;
}

// The post ends at 1.1 and the cap is centred there, covering 0.95 to 1.25 and reaching 0.05 past
// the post on each side.
std::shared_ptr<Mesh> BarrierPost() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "BarrierPost";
        shapes::Append(m, shapes::Box(Vector3(0.35f, 1.1f, 0.35f)), At(Vector3(0.0f, 0.55f, 0.0f)), kWhite);
        shapes::Append(m, shapes::Box(Vector3(0.45f, 0.3f, 0.45f)), At(Vector3(0.0f, 1.1f, 0.0f)), kStripeRed);
        return m;
    });
    return mesh;
}

// The arm runs from x 0 to 4 and not to both sides of the origin, so turning its object swings it
// about one end. The bands are 0.5 long, with centres from 0.25 to 3.75.
std::shared_ptr<Mesh> BarrierArm() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "BarrierArm";
        constexpr int kBands = 8;
        constexpr float kLength = 4.0f;
        for (int i = 0; i < kBands; ++i) {
            const float x = kLength * (float(i) + 0.5f) / kBands;
            shapes::Append(m, shapes::Box(Vector3(kLength / kBands, 0.14f, 0.14f)), At(Vector3(x, 0.0f, 0.0f)),
                           i % 2 ? kWhite : kStripeRed);
        }
        return m;
    });
    return mesh;
}

// A new mesh on each call, as length and width differ from one stretch of water to the next.
// Length runs along z and width along x.
std::shared_ptr<Mesh> WaterSheet(float length, float width) {
    Mesh m;
    m.name = "WaterSheet";
    const Color water(0.12f, 0.42f, 0.68f);
    shapes::Append(m, shapes::Plane(width, length, 8, 4), Matrix4x4::Translate(Vector3::zero()), water);
    // Foam where the water meets the road at both ends.
    for (float z : {-length * 0.5f, length * 0.5f}) {
        // The foam strips are centred on the edges, so half of each lies beyond the water: a
        // length of 20 puts them at 9.75 to 10.25 from the middle.
        shapes::Append(m, shapes::Box(Vector3(width, 0.04f, 0.5f)), At(Vector3(0.0f, 0.0f, z)), Color(0.9f, 0.95f, 1.0f));
    }
    return shapes::Share(std::move(m));
}

std::shared_ptr<Mesh> Splash() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Splash";
        // Puffs of spray at the four wheels and a crown of drops thrown up and out round the car.
        const Color white(0.9f, 0.95f, 1.0f);
        for (float x : {-0.9f, 0.9f}) {
            for (float z : {-1.3f, 1.3f}) {
                shapes::Append(m, shapes::Sphere(0.5f, 10, 6), At(Vector3(x * 1.2f, 0.0f, z), Quaternion::identity(), Vector3(1.2f, 0.7f, 1.6f)), white);
            }
        }
        // Remainders stand in for chance, so the crown looks uneven yet comes out the same each
        // time. Drops are about 12.9 degrees apart, the reach cycles through 1.4, 1.75 and 2.1,
        // and the height goes 0.3, 1.35, 1.0, 0.65. The factor 1.5 stretches the ring along the
        // car.
        for (int i = 0; i < 28; ++i) {
            const float a = float(i) * 360.0f / 28.0f * 3.14159265f / 180.0f;
            const float reach = 1.4f + 0.35f * float(i % 3);
            const Vector3 p(std::sin(a) * reach, 0.3f + 0.35f * float((i * 7) % 4), std::cos(a) * reach * 1.5f);
            shapes::Append(m, shapes::Sphere(0.09f + 0.03f * float(i % 2), 6, 4), At(p), white);
        }
        return m;
    });
    return mesh;
}

std::shared_ptr<Mesh> Boat() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Boat";
        const Color hull(0.92f, 0.92f, 0.95f), stripe(0.1f, 0.3f, 0.65f), deck(0.7f, 0.55f, 0.35f);
        // Hull: a box with a pointed bow (+z), a blue stripe at the waterline.
        shapes::Append(m, shapes::Box(Vector3(2.6f, 1.0f, 6.0f)), At(Vector3(0.0f, 0.3f, -0.5f)), hull);
        // The hull box ends at z 2.5; a bow 2.2 long centred at 3.6 starts exactly there, so
        // moving or resizing one means changing the other.
        shapes::Append(m, shapes::Wedge(Vector3(2.6f, 1.0f, 2.2f)), At(Vector3(0.0f, 0.3f, 3.6f), Quaternion::Euler(0.0f, 0.0f, 0.0f)), hull);
        shapes::Append(m, shapes::Box(Vector3(2.65f, 0.2f, 6.05f)), At(Vector3(0.0f, -0.05f, -0.5f)), stripe);
        shapes::Append(m, shapes::Box(Vector3(2.4f, 0.06f, 5.6f)), At(Vector3(0.0f, 0.82f, -0.5f)), deck);
        // Cabin with dark windows, and a mast with a flag.
        shapes::Append(m, shapes::Box(Vector3(1.8f, 1.1f, 2.0f)), At(Vector3(0.0f, 1.35f, -1.2f)), hull);
        // The window block is wider than the cabin by 0.05 but shorter, so the dark glass shows at
        // the sides and stays hidden inside at the front and back.
        shapes::Append(m, shapes::Box(Vector3(1.85f, 0.35f, 1.6f)), At(Vector3(0.0f, 1.55f, -1.2f)), Color(0.15f, 0.2f, 0.3f));
        // The mast starts at 1.7, inside the cabin, whose roof is at 1.9, so no gap shows at its
        // foot.
        shapes::Append(m, shapes::Cylinder(0.06f, 3.0f, 6), At(Vector3(0.0f, 3.2f, -1.6f)), Color(0.5f, 0.5f, 0.5f));
        shapes::Append(m, shapes::Box(Vector3(0.03f, 0.4f, 0.7f)), At(Vector3(0.0f, 4.4f, -1.9f)), kStripeRed);
        return m;
    });
    return mesh;
}

// Capsules and cones stand upright by default, so the 90 degree turns about x lay them along the
// body. The fin's -20 degrees lean it towards the tail.
std::shared_ptr<Mesh> Dolphin() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Dolphin";
        const Color back(0.42f, 0.48f, 0.55f), belly(0.78f, 0.8f, 0.82f);
        // Body along +z, snout at the front, dorsal fin and a tail fluke at the back.
        shapes::Append(m, shapes::Capsule(0.32f, 2.2f, 12), At(Vector3::zero(), Quaternion::Euler(90.0f, 0.0f, 0.0f)), back);
        shapes::Append(m, shapes::Capsule(0.22f, 1.4f, 10), At(Vector3(0.0f, -0.1f, 0.1f), Quaternion::Euler(90.0f, 0.0f, 0.0f)), belly);
        shapes::Append(m, shapes::Cone(0.1f, 0.02f, 0.45f, 8), At(Vector3(0.0f, 0.0f, 1.25f), Quaternion::Euler(90.0f, 0.0f, 0.0f)), back);
        shapes::Append(m, shapes::Cone(0.18f, 0.0f, 0.5f, 6), At(Vector3(0.0f, 0.28f, -0.1f), Quaternion::Euler(-20.0f, 0.0f, 0.0f)), back);
        shapes::Append(m, shapes::Box(Vector3(0.9f, 0.06f, 0.3f)), At(Vector3(0.0f, 0.0f, -1.15f)), back);
        return m;
    });
    return mesh;
}

// The float is centred on the origin and reaches from -0.3 to 0.3, so half of it is under water
// when the origin is at the surface. The cone starts at 0.3, right on top, and the ball covers its
// tip at 1.2.
std::shared_ptr<Mesh> Buoy() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "Buoy";
        shapes::Append(m, shapes::Cylinder(0.5f, 0.6f, 14), At(Vector3(0.0f, 0.0f, 0.0f)), kStripeRed);
        shapes::Append(m, shapes::Cylinder(0.52f, 0.18f, 14), At(Vector3(0.0f, 0.2f, 0.0f)), kWhite);
        shapes::Append(m, shapes::Cone(0.3f, 0.05f, 0.9f, 10), At(Vector3(0.0f, 0.75f, 0.0f)), kStripeRed);
        shapes::Append(m, shapes::Sphere(0.1f, 8, 6), At(Vector3(0.0f, 1.25f, 0.0f)), Color(1.0f, 0.85f, 0.2f));
        return m;
    });
    return mesh;
}

std::shared_ptr<Mesh> LensDrops() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "LensDrops";
        // Drops scattered over the view a little in front of the lens.
        const Vector3 spots[] = {{-0.28f, 0.14f, 0.0f}, {0.2f, 0.2f, 0.0f},  {0.31f, -0.12f, 0.0f}, {-0.12f, -0.18f, 0.0f},
                                 {0.05f, 0.05f, 0.0f},  {-0.35f, -0.05f, 0.0f}, {0.12f, -0.22f, 0.0f}, {0.36f, 0.1f, 0.0f}};
        float r = 0.018f;
        for (const Vector3& p : spots) {
            shapes::Append(m, shapes::Sphere(r, 8, 6), At(p, Quaternion::identity(), Vector3(1.0f, 1.2f, 0.3f)),
                           Color(0.85f, 0.92f, 1.0f));
            // The radius grows by 0.004 a drop and drops back to 0.016 once it has passed 0.03, so
            // neighbours in the list differ in size.
            r = r > 0.03f ? 0.016f : r + 0.004f;
        }
        return m;
    });
    return mesh;
}

std::shared_ptr<Mesh> LensTrails() {
    static const auto mesh = Once([] {
        Mesh m;
        m.name = "LensTrails";
        // Runs of water from the top of the lens, a drop at the foot of each.
        for (int i = 0; i < 5; ++i) {
            // The steps in place, length and start keep the runs from looking like a comb. For i =
            // 1, x is -0.12, the top is 0.21 and the length 0.075, so the drop hangs at 0.135.
            const float x = -0.3f + 0.15f * float(i) + (i % 2 ? 0.03f : 0.0f);
            const float len = 0.05f + 0.025f * float(i % 3);
            const float top = 0.24f - 0.03f * float(i % 2);
            shapes::Append(m, shapes::Box(Vector3(0.004f, len, 0.001f)), At(Vector3(x, top - len * 0.5f, 0.0f)), Color(0.35f, 0.4f, 0.45f));
            shapes::Append(m, shapes::Sphere(0.008f, 6, 4), At(Vector3(x, top - len, 0.0f), Quaternion::identity(), Vector3(1.0f, 1.3f, 0.3f)),
                           Color(0.8f, 0.9f, 1.0f));
        }
        return m;
    });
    return mesh;
}

// White leaves the colours stored in the mesh as they are. A tint set here would reach every prop
// drawn with this material.
std::shared_ptr<engine::Material> Painted() {
    static const auto m = engine::Material::Create("SceneryPainted", engine::ShaderKind::Lit, Color::white());
    return m;
}

// Fully opaque to begin with. Since it is shared, lowering its alpha directly would fade
// everything drawn with it at once.
std::shared_ptr<engine::Material> Fading() {
    static const auto m = engine::Material::Create("SceneryChunk", engine::ShaderKind::Transparent, Color::white());
    return m;
}

std::shared_ptr<engine::Material> Water() {
    static const auto m = engine::Material::Create("SceneryWater", engine::ShaderKind::Transparent, Color(1.0f, 1.0f, 1.0f, 0.8f));
    return m;
}

std::shared_ptr<engine::Material> Spray() {
    // Added to what is behind it: spray and wet glass brighten the picture like light through water.
    static const auto m = engine::Material::Create("ScenerySpray", engine::ShaderKind::Additive, Color(0.5f, 0.55f, 0.6f, 1.0f));
    return m;
}

// Adds new components on each call, so it is meant for an object that has none yet. The mesh and
// material are shared with other objects, not copied.
void Draw(engine::GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<engine::Material> material) {
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
}

}  // namespace content::scenery::models
