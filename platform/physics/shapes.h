#pragma once
// Bullet shapes built from collider components, with the data Bullet borrows kept alongside.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <bit>
#include <memory>
#include <vector>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics.h"

namespace engine::physics_detail {

// Read by Bullet's callbacks through a shape's user pointer; every shape this library makes
// carries one, and shapes Bullet makes on the fly (mesh triangles) carry none.
struct ShapeInfo {
    int layer = 0;
    float friction = 0.6f;
    float restitution = 0.0f;
};

struct ShapeHolder {
    ShapeInfo info;
    // Backing data that the shape reads in place; declared before the shape so it outlives it.
    std::unique_ptr<btTriangleMesh> triangles;
    std::vector<float> heights;
    std::unique_ptr<btCollisionShape> shape;
    // Placement of the shape in the collider's frame (after the centre offset): Bullet centres a
    // height field on its bounds, while the terrain's corner sits at its object.
    btTransform offset = btTransform::getIdentity();
    // Share of the body's mass, before normalising.
    float volume = 0.0f;
};

// The collider's shape at the given world scale, or null (after a warning) when its data cannot
// make one. onBody: the shape moves with a rigid body, so concave data is replaced or refused.
// Wheels have no shape and no warning.
std::unique_ptr<ShapeHolder> BuildShape(const Collider& collider, const Vector3& scale, bool onBody);

// What kind of collider a component is; it never changes, so callers find it once.
enum ShapeKind { kNone = 0, kBox, kSphere, kCapsule, kMesh, kTerrain, kWheel };
int ShapeKindOf(const Collider& collider);

// A bit-exact summary of everything a collider's shape is built from, to notice edits.
struct ShapeSignature {
    int kind = -1;
    bool trigger = false;
    bool convex = false;
    int direction = 0;
    int layer = 0;
    const void* data = nullptr;
    unsigned bits[15] = {};
    bool operator==(const ShapeSignature&) const = default;
};
ShapeSignature SignatureOf(const Collider& collider, const Vector3& scale);
// SignatureOf(collider, scale) == signature for a collider of that ShapeKind, without building one:
// asked of every collider in every step, so it is inlined into that pass.
inline bool MatchesSignature(const Collider& c, int kind, const Vector3& scale, const ShapeSignature& s) {
    if (s.kind != kind || s.trigger != c.isTrigger() || s.layer != c.gameObject().layer()) return false;
    const unsigned* b = s.bits;
    // Differing bits gathered without a branch per field: asked of hundreds of colliders a step.
    unsigned differ = 0;
    const auto check = [&b, &differ](const Vector3& v) {
        differ |= (b[0] ^ std::bit_cast<unsigned>(v.x)) | (b[1] ^ std::bit_cast<unsigned>(v.y)) |
                  (b[2] ^ std::bit_cast<unsigned>(v.z));
        b += 3;
    };
    check(scale);
    check(c.center);
    check(Vector3(c.material.dynamicFriction, c.material.staticFriction, c.material.bounciness));
    bool convex = false;
    int direction = 0;
    const void* data = nullptr;
    switch (kind) {
        case kBox:
            check(static_cast<const BoxCollider&>(c).size);
            break;
        case kSphere:
            check(Vector3(static_cast<const SphereCollider&>(c).radius, 0.0f, 0.0f));
            break;
        case kCapsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            direction = capsule.direction;
            check(Vector3(capsule.radius, capsule.height, 0.0f));
            break;
        }
        case kMesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            convex = mesh.convex;
            data = mesh.sharedMesh.get();
            break;
        }
        case kTerrain:
            data = static_cast<const TerrainCollider&>(c).terrainData.get();
            break;
        default:
            break;
    }
    // The bits past those of this kind are zero in every signature of the kind.
    return differ == 0 && s.convex == convex && s.direction == direction && s.data == data;
}

}  // namespace engine::physics_detail
