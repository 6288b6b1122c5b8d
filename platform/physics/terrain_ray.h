#pragma once
// The track terrain's height field, with a ray test of its own. Bullet's walks the same cells in
// the same order but fetches every corner twice through a virtual height lookup; this one reads
// each cell's four corners once from the height array. Every step that decides a hit is the
// height field's own arithmetic (the ray into cell units, the cell walk, the corners, the two
// triangles of a cell and their order), and the triangle test itself is Bullet's, so a ray meets
// the same triangles in the same order and gets the same hit.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace engine::physics_detail {

class TerrainShape final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    // True when this shape's settings are ones the ray test below stands in for.
    bool OwnRayTest() const;

    // performRaycast(callback, from, to), for a shape where OwnRayTest() holds.
    void WalkRay(btTriangleCallback& callback, const btVector3& raySource, const btVector3& rayTarget) const;

    // What Bullet's world ray test does with an object of this shape once the broadphase offers
    // it: the ray in world space, the hits to the result callback. False when this ray has to go
    // Bullet's way.
    bool Cast(const btCollisionObject& object, const btVector3& fromWorld, const btVector3& toWorld,
              btCollisionWorld::RayResultCallback& result) const;
};

}  // namespace engine::physics_detail
