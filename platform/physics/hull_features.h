#pragma once
// The faces and edges Bullet works out for a convex shape (boxes and hulls), remembered by the
// exact corners they were worked out from. The work is a full hull computation per shape, and a
// race makes the same few shapes over and over (every trap, rocket and box of a kind is alike),
// so a shape with corners identical bit for bit to one seen before gets a copy of its features.
#include <BulletCollision/CollisionShapes/btPolyhedralConvexShape.h>

namespace engine::physics_detail {

// shape.initializePolyhedralFeatures(), or a copy of what it gave for the same corners.
void InitializeFeatures(btPolyhedralConvexShape& shape);

}  // namespace engine::physics_detail
