// Building Bullet shapes from collider settings, refusing data that would make a broken one.
#include "platform/physics/shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/hull_features.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/terrain_ray.h"
#include "platform/physics/wheel_collider.h"

namespace engine::physics_detail {
namespace {

// A box thinner than this in some axis (a ground plane of zero height) is given this much, so
// that Bullet's collision margin stays inside it.
constexpr float kMinHalfExtent = 0.0005f;
// Bullet adds a hull's margin outside its points; a small one keeps the surface where the mesh is.
constexpr float kHullMargin = 0.01f;
// Twice the area below which a triangle counts as degenerate (a sliver or repeated point).
constexpr float kMinDoubleArea = 1e-10f;

std::string Who(const Collider& c) { return c.ClassName() + " on '" + c.name() + "'"; }

// For the cases where building is given up, as the ending of the message says; the caller then
// returns null. Where a substitute is used instead, the builders log directly.
void Warn(const Collider& c, const std::string& what) { Log::Warning(Who(c) + ": " + what + "; it has no shape"); }

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Takes the largest signed value, so a scale has to go through Abs first: (-3, 1, 1) would
// otherwise give 1 instead of 3.
float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// As bit patterns, identical NaNs compare equal, which they do not as floats, so a setting that
// stays NaN does not look like a new value. In return, 0 and -0 count as different.
unsigned Bits(float f) { return std::bit_cast<unsigned>(f); }

// Bad material values are replaced without a warning and do not cost the collider its shape:
// friction that is not finite becomes 0.6 and a negative one 0, while bounciness is held between 0
// and 1.
ShapeInfo InfoOf(const Collider& c) {
    ShapeInfo info;
    info.layer = c.gameObject().layer();
    const float friction = c.material.dynamicFriction;
    info.friction = std::isfinite(friction) ? std::max(0.0f, friction) : 0.6f;
    const float bounce = c.material.bounciness;
    info.restitution = std::isfinite(bounce) ? std::clamp(bounce, 0.0f, 1.0f) : 0.0f;
    return info;
}

// The last step of every builder; the shape must already be set. The user pointer leads into the
// holder itself, which works because moving the unique_ptr leaves the holder at its address. The
// shape must not outlive the holder.
std::unique_ptr<ShapeHolder> Finish(std::unique_ptr<ShapeHolder> h, const Collider& c) {
    h->info = InfoOf(c);
    h->shape->setUserPointer(&h->info);
    return h;
}

// The scale is baked into the half extents, and Abs lets a mirrored object keep a proper box. A
// ground plane of size (10, 0, 10) at scale 1 gets half extents of (5, 0.0005, 5).
std::unique_ptr<ShapeHolder> BuildBox(const BoxCollider& box, const Vector3& scale) {
    Vector3 half = Abs(Vector3::Scale(box.size, scale)) * 0.5f;
    if (!Finite(half)) {
        Warn(box, "its size " + box.size.ToString() + " is not finite");
        return nullptr;
    }
    // Clamped after the finite check, since comparisons with NaN are false and the clamp could
    // hide one.
    half = Vector3::Max(half, Vector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
    auto h = std::make_unique<ShapeHolder>();
    // Bullet lowers the margin itself for thin boxes, keeping the outer size.
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // With its faces known a box meets a mesh or terrain triangle on a whole patch at once,
    // instead of on one corner per step, which would tip a box landing flat.
    InitializeFeatures(*shape);
    h->shape = std::move(shape);
    // Eight times the product of the half extents is the full volume: (1, 0.5, 2) gives 8, the
    // same as 2 * 1 * 4.
    h->volume = 8.0f * half.x * half.y * half.z;
    return Finish(std::move(h), box);
}

std::unique_ptr<ShapeHolder> BuildSphere(const SphereCollider& sphere, const Vector3& scale) {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    const float r = sphere.radius * MaxComponent(Abs(scale));
    if (!std::isfinite(r) || r <= 0.0f) {
        Warn(sphere, "its radius " + std::to_string(sphere.radius) + " is not a finite positive number");
        return nullptr;
    }
    auto h = std::make_unique<ShapeHolder>();
    h->shape = std::make_unique<btSphereShape>(r);
    // The factor is four thirds of pi.
    h->volume = 4.18879f * r * r * r;
    return Finish(std::move(h), sphere);
}

std::unique_ptr<ShapeHolder> BuildCapsule(const CapsuleCollider& capsule, const Vector3& scale) {
    int axis = capsule.direction;
    if (axis < 0 || axis > 2) {
        Log::Warning(Who(capsule) + ": direction " + std::to_string(axis) + " is not 0, 1 or 2; using 1 (y)");
        axis = 1;
    }
    const Vector3 s = Abs(scale);
    // The radius follows the larger scale of the two axes across the capsule. Along y with radius
    // 0.5 and scale (2, 1, 3) it becomes 1.5, while the height follows y alone.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = capsule.radius * across;
    const float length = capsule.height * s[axis];
    // A height of zero or less is let through, because the clamp below turns it into a sphere.
    if (!std::isfinite(r) || r <= 0.0f || !std::isfinite(length)) {
        Warn(capsule, "its radius and height must be finite with a positive radius");
        return nullptr;
    }
    // Shorter than its two caps it is a sphere, as the component describes.
    const float cylinder = std::max(0.0f, length - 2.0f * r);
    // Bullet's capsules take the length of the cylinder without the caps: a height of 2 with
    // radius 0.5 leaves a cylinder of 1.
    auto h = std::make_unique<ShapeHolder>();
    if (axis == 0) {
        h->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    } else if (axis == 1) {
        h->shape = std::make_unique<btCapsuleShape>(r, cylinder);
    } else {
        h->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }
    // The cylinder plus the two caps, which together make one sphere.
    h->volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
    return Finish(std::move(h), capsule);
}

// The length of the cross product is twice the triangle's area, which is why the threshold is
// stated for the double area.
float DoubleArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Vector3::Cross(b - a, c - a).magnitude();
}

// Makes a convex hull for a convex collider or one on a body, and otherwise a triangle mesh with
// its own bounding tree. The scale is multiplied into the points, so the finished shape needs no
// scaling of its own.
std::unique_ptr<ShapeHolder> BuildMesh(const MeshCollider& mc, const Vector3& scale, bool onBody) {
    const Mesh* mesh = mc.sharedMesh.get();
    if (!mesh) {
        Warn(mc, "it has no mesh");
        return nullptr;
    }
    const std::string label = "mesh '" + mesh->name + "'";
    if (mesh->vertices.empty() || mesh->triangles.empty()) {
        Warn(mc, label + " is empty");
        return nullptr;
    }
    // Must come before anything uses the indices, since the code below looks up points without
    // checking them again.
    if (!mesh->IsValid()) {
        Warn(mc, label + " has indices outside its vertices or a count that is not a multiple of three");
        return nullptr;
    }
    std::vector<Vector3> points;
    points.reserve(mesh->vertices.size());
    for (const Vector3& v : mesh->vertices) {
        const Vector3 p = Vector3::Scale(v, scale);
        if (!Finite(p)) {
            Warn(mc, label + " has a vertex that is not finite");
            return nullptr;
        }
        points.push_back(p);
    }
    // IsValid checked every index, so the triangle corners below are in range.
    const auto corner = [&](size_t t, int k) -> const Vector3& { return points[size_t(mesh->triangles[t + size_t(k)])]; };
    size_t solid = 0;
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
        if (DoubleArea(corner(t, 0), corner(t, 1), corner(t, 2)) > kMinDoubleArea) ++solid;
    }
    // One triangle with real area is enough to go on, and it guarantees that the triangle mesh
    // built below is not empty.
    if (solid == 0) {
        Warn(mc, label + " has only degenerate triangles");
        return nullptr;
    }

    auto h = std::make_unique<ShapeHolder>();
    // Bullet's triangle mesh shape is meant for objects that do not move, so a concave mesh on a
    // body falls back to its hull, with a warning.
    if (mc.convex || onBody) {
        if (!mc.convex) {
            Log::Warning(Who(mc) + ": a moving body cannot use a concave mesh; using the convex hull of " + label);
        }
        auto hull = std::make_unique<btConvexHullShape>();
        Vector3 lo = points.front(), hi = points.front();
        // Walks the indices, not the vertex list, so that a stray vertex no triangle uses cannot
        // widen the hull. Shared vertices are added repeatedly; optimizeConvexHull reduces the
        // points to those of the hull.
        for (size_t t = 0; t < mesh->triangles.size(); ++t) {
            const Vector3& p = points[size_t(mesh->triangles[t])];
            // False puts off the bounds update, which would otherwise run for each point;
            // recalcLocalAabb does it once after the points are final.
            hull->addPoint(ToBt(p), false);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        hull->optimizeConvexHull();
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        InitializeFeatures(*hull);
        const Vector3 extent = hi - lo;
        // This is the volume of the box around the points, not of the hull. The floor keeps a flat
        // mesh above zero: extents of 2, 0 and 3 give 2 * 0.0005 * 3 = 0.003.
        h->volume = std::max(extent.x, kMinHalfExtent) * std::max(extent.y, kMinHalfExtent) *
                    std::max(extent.z, kMinHalfExtent);
        h->shape = std::move(hull);
    } else {
        // Bullet's mesh shape refers to this triangle data without copying it, so the holder keeps
        // both together. The flags ask for 32-bit indices and vertices of three components.
        h->triangles = std::make_unique<btTriangleMesh>(true, false);
        for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
            const Vector3 &a = corner(t, 0), &b = corner(t, 1), &c = corner(t, 2);
            // Slivers are left out, so a triangle number reported by Bullet can differ from the
            // triangle's place in the Mesh.
            if (DoubleArea(a, b, c) > kMinDoubleArea) h->triangles->addTriangle(ToBt(a), ToBt(b), ToBt(c));
        }
        h->shape = std::make_unique<btBvhTriangleMeshShape>(h->triangles.get(), true);
    }
    return Finish(std::move(h), mc);
}

// Takes no scale: the terrain's size comes from its data alone, whatever the scale of its object.
std::unique_ptr<ShapeHolder> BuildTerrain(const TerrainCollider& tc, bool onBody) {
    const TerrainData* data = tc.terrainData.get();
    if (onBody) {
        Warn(tc, "a terrain cannot move with a rigid body");
        return nullptr;
    }
    if (!data) {
        Warn(tc, "it has no terrain data");
        return nullptr;
    }
    if (!data->IsValid()) {
        Warn(tc, "its terrain data needs a resolution of at least 2, resolution squared heights and a positive size");
        return nullptr;
    }
    if (!Finite(data->size)) {
        Warn(tc, "its terrain size is not finite");
        return nullptr;
    }
    auto h = std::make_unique<ShapeHolder>();
    h->heights.reserve(data->heights.size());
    float lo = 0.0f, hi = 0.0f;
    for (size_t i = 0; i < data->heights.size(); ++i) {
        const float metres = data->heights[i] * data->size.y;
        if (!std::isfinite(metres)) {
            Warn(tc, "its terrain has a height that is not finite");
            return nullptr;
        }
        // The first sample sets both limits, so that a terrain between 5 and 8 metres gets 5 as
        // its lowest height and not the starting 0.
        lo = i == 0 ? metres : std::min(lo, metres);
        hi = i == 0 ? metres : std::max(hi, metres);
        h->heights.push_back(metres);
    }
    const int res = data->heightmapResolution;
    // The shape is handed a bare pointer into h->heights, so the list is complete by now and must
    // not grow afterwards.
    auto field = std::make_unique<TerrainShape>(res, res, h->heights.data(), lo, hi, 1, false);
    // A row of samples has one cell fewer than samples: 101 samples over a size of 100 lie 1
    // apart. The validity check asks for a resolution of at least 2, so this is not zero.
    const float cells = float(res - 1);
    // The heights are already in metres, so y is not scaled again.
    field->setLocalScaling(btVector3(data->size.x / cells, 1.0f, data->size.z / cells));
    // Bullet centres a heightfield on the middle of its bounds, heights included. The offset puts
    // the corner back at the origin and height 0 at y = 0: with a size of 100 by 100 and heights
    // from 5 to 8 it is (50, 6.5, 50).
    h->offset.setOrigin(btVector3(data->size.x * 0.5f, (lo + hi) * 0.5f, data->size.z * 0.5f));
    h->shape = std::move(field);
    return Finish(std::move(h), tc);
}

}  // namespace

// Null means the collider gets no shape. A wheel or an unknown type returns it silently; refused
// settings are logged first.
std::unique_ptr<ShapeHolder> BuildShape(const Collider& collider, const Vector3& scale, bool onBody) {
    if (dynamic_cast<const WheelCollider*>(&collider)) return nullptr;
    if (!Finite(scale)) {
        Warn(collider, "its object's scale " + scale.ToString() + " is not finite");
        return nullptr;
    }
    // The builders do not apply the centre themselves, but a bad one is refused here along with
    // the shape.
    if (!Finite(collider.center)) {
        Warn(collider, "its centre " + collider.center.ToString() + " is not finite");
        return nullptr;
    }
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) return BuildBox(*box, scale);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) return BuildSphere(*sphere, scale);
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) return BuildCapsule(*capsule, scale);
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) return BuildMesh(*mesh, scale, onBody);
    if (auto* terrain = dynamic_cast<const TerrainCollider*>(&collider)) return BuildTerrain(*terrain, onBody);
    return nullptr;
}

// Tries the types one after another, which is slower than reading a stored kind; SignatureOf falls
// back on it when none is registered.
int ShapeKindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return kBox;
    if (dynamic_cast<const SphereCollider*>(&c)) return kSphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return kCapsule;
    if (dynamic_cast<const MeshCollider*>(&c)) return kMesh;
    if (dynamic_cast<const TerrainCollider*>(&c)) return kTerrain;
    if (dynamic_cast<const WheelCollider*>(&c)) return kWheel;
    return kNone;
}

// Runs for every collider in every step, so the kind comes from the registration when there is one.
ShapeSignature SignatureOf(const Collider& c, const Vector3& scale) {
    // Gathers the settings a shape depends on into plain values, so that a change can be noticed
    // without building anything.
    ShapeSignature s;
    s.trigger = c.isTrigger();
    s.layer = c.gameObject().layer();
    // Each put writes three words and moves b on. Three calls are shared and some kinds add a
    // fourth, so bits needs room for twelve.
    unsigned* b = s.bits;
    const auto put = [&b](const Vector3& v) {
        *b++ = Bits(v.x);
        *b++ = Bits(v.y);
        *b++ = Bits(v.z);
    };
    put(scale);
    put(c.center);
    put(Vector3(c.material.dynamicFriction, c.material.staticFriction, c.material.bounciness));
    // A negative kind means none has been registered yet.
    const int known = c.impl()->kind;
    s.kind = known >= 0 ? known : ShapeKindOf(c);
    // The static casts below trust the kind, so it must match the collider's real type.
    switch (s.kind) {
        case kBox:
            put(static_cast<const BoxCollider&>(c).size);
            break;
        case kSphere:
            put(Vector3(static_cast<const SphereCollider&>(c).radius, 0.0f, 0.0f));
            break;
        case kCapsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            s.direction = capsule.direction;
            put(Vector3(capsule.radius, capsule.height, 0.0f));
            break;
        }
        case kMesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            s.convex = mesh.convex;
            // Holds the address of the mesh: assigning another mesh changes the signature, while
            // edits inside the same one do not. The terrain data below is handled the same way.
            s.data = mesh.sharedMesh.get();
            break;
        }
        case kTerrain:
            s.data = static_cast<const TerrainCollider&>(c).terrainData.get();
            break;
        default:
            break;
    }
    return s;
}

}  // namespace engine::physics_detail
