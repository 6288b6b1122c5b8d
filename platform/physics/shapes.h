#pragma once
// Bullet shapes built from collider components, with the data Bullet borrows kept alongside.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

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
// SignatureOf(collider, scale) == signature, without building one: asked of every collider in
// every step.
bool MatchesSignature(const Collider& collider, const Vector3& scale, const ShapeSignature& signature);

}  // namespace engine::physics_detail
