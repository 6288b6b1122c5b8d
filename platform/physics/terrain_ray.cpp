// The height field's ray test, read straight from its height array.
#include "platform/physics/terrain_ray.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <math.h>

namespace engine::physics_detail {
namespace {

// Hands Bullet's triangle hits to the result callback as its world ray test does for a
// height field object.
class Bridge final : public btTriangleRaycastCallback {
public:
    // The result, object and transform are held by reference, so they must outlive the bridge;
    // Cast keeps it on its own stack. The result's flags go to the base so that its ray options
    // apply to the triangle test.
    Bridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
           const btCollisionObject& object, const btTransform& objectTransform)
        : btTriangleRaycastCallback(from, to, result.m_flags),
          result_(result),
          object_(object),
          objectTransform_(objectTransform) {}

    // Bullet's triangle test calls this for a hit nearer than m_hitFraction and stores the
    // returned value there, so each accepted hit can shorten the ray for the triangles after it.
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = objectTransform_.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(&object_, &shapeInfo, hitNormalWorld, hitFraction);
        // The true says that the normal is already in world space, so the callback does not rotate
        // it again.
        return result_.addSingleResult(rayResult, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
    const btTransform& objectTransform_;
};

}  // namespace

// WalkRay reads the float array directly, with y as height and one fixed diagonal per cell, and
// needs two samples each way to have a cell at all.
bool TerrainShape::OwnRayTest() const {
    return m_heightDataType == PHY_FLOAT && m_upAxis == 1 && !m_flipQuadEdges && !m_useDiamondSubdivision &&
           m_vboundsGrid.size() == 0 && m_heightStickWidth >= 2 && m_heightStickLength >= 2;
}

void TerrainShape::WalkRay(btTriangleCallback& callback, const btVector3& raySource, const btVector3& rayTarget) const {
    const float* heights = m_heightfieldDataFloat;
    const int stride = m_heightStickWidth;
    const int width = m_heightStickWidth - 1;
    const int length = m_heightStickLength - 1;
    // Centres the grid: 5 samples across make 4 cells, so corners run from -2 to 2 before scaling.
    const btScalar left = -m_width / btScalar(2.0);
    const btScalar back = -m_length / btScalar(2.0);
    const btScalar originY = m_localOrigin.getY();
    const btVector3 scaling = m_localScaling;
    // One cell's two triangles: (x,z) (x,z+1) (x+1,z), then (x+1,z) (x,z+1) (x+1,z+1), each
    // corner as the height field places it.
    const auto cell = [&](int x, int z) {
        // The walk may begin, end or pass outside the field. Skipping those cells here also keeps
        // the x + 1 and z + 1 lookups inside the array.
        if (x < 0 || z < 0 || x >= width || z >= length) return;
        const auto corner = [&](int cx, int cz) {
            btVector3 v;
            v.setValue(left + cx, heights[(cz * stride) + cx] - originY, back + cz);
            v *= scaling;
            return v;
        };
        const btVector3 c00 = corner(x, z), c01 = corner(x, z + 1), c10 = corner(x + 1, z), c11 = corner(x + 1, z + 1);
        btVector3 triangle[3] = {c00, c01, c10};
        // Both triangles pass the cell's x as the part and z as the index, so a hit names its cell
        // but not which half was met.
        callback.processTriangle(triangle, x, z);
        triangle[0] = c10;
        triangle[1] = c01;
        triangle[2] = c11;
        callback.processTriangle(triangle, x, z);
    };

    // Into cell units.
    btVector3 beginPos = raySource / m_localScaling;
    btVector3 endPos = rayTarget / m_localScaling;
    // Undoes the centring: with 5 samples and an x scale of 2, local x -3 becomes -1.5, then 0.5,
    // which is in cell 0.
    beginPos += m_localOrigin;
    endPos += m_localOrigin;
    // A plain cast would turn -0.5 into cell 0; floor gives -1, which is rejected as outside.
    const int iBeginX = static_cast<int>(floor(beginPos[0]));
    const int iBeginZ = static_cast<int>(floor(beginPos[2]));
    const int iEndX = static_cast<int>(floor(endPos[0]));
    const int iEndZ = static_cast<int>(floor(endPos[2]));
    if (iBeginX == iEndX && iBeginZ == iEndZ) {
        // Within one cell (a straight-down ray mostly): that cell alone.
        cell(iBeginX, iEndZ);
        return;
    }

    // The cells the ray's ground shadow crosses, from its start to its end.
    const btScalar maxDistance3d = beginPos.distance(endPos);
    if (maxDistance3d < 0.0001) return;
    btScalar dirX = endPos[0] - beginPos[0];
    btScalar dirZ = endPos[2] - beginPos[2];
    const btScalar maxDistanceFlat = btSqrt(dirX * dirX + dirZ * dirZ);
    if (maxDistanceFlat < 0.0001) {
        dirX = 0;
        dirZ = 0;
    } else {
        dirX /= maxDistanceFlat;
        dirZ /= maxDistanceFlat;
    }
    const int stepX = dirX > 0 ? 1 : dirX < 0 ? -1 : 0;
    const int stepZ = dirZ > 0 ? 1 : dirZ < 0 ? -1 : 0;
    const float never = 9999999;
    // Shadow length between neighbouring x lines: a direction of 0.6 gives about 1.67. An axis
    // without movement gets a length too large to be reached.
    const btScalar deltaX = stepX != 0 ? 1.f / btFabs(dirX) : never;
    const btScalar deltaZ = stepZ != 0 ? 1.f / btFabs(dirZ) : never;
    btScalar crossX, crossZ;
    if (stepX != 0) {
        // Shadow length to the first x line: from 2.25 going forwards at 0.6, 0.75 of a cell
        // remains, so about 1.25.
        crossX = stepX == 1 ? (ceil(beginPos[0]) - beginPos[0]) * deltaX : (beginPos[0] - floor(beginPos[0])) * deltaX;
    } else {
        crossX = never;
    }
    if (stepZ != 0) {
        crossZ = stepZ == 1 ? (ceil(beginPos[2]) - beginPos[2]) * deltaZ : (beginPos[2] - floor(beginPos[2])) * deltaZ;
    } else {
        crossZ = never;
    }
    int x = static_cast<int>(floor(beginPos[0]));
    int z = static_cast<int>(floor(beginPos[2]));
    // A start on a cell line going backwards belongs to the cell behind the line.
    if (crossX == 0.0) {
        // A start exactly on a line has its next crossing a whole cell away.
        crossX += deltaX;
        if (stepX == -1) x -= 1;
    }
    if (crossZ == 0.0) {
        crossZ += deltaZ;
        if (stepZ == -1) z -= 1;
    }
    while (true) {
        // The cell is kept before stepping, since the crossing found below is where the ray leaves
        // it. On equal crossings z steps first.
        const int cellX = x, cellZ = z;
        btScalar param;
        if (crossX < crossZ) {
            x += stepX;
            param = crossX;
            crossX += deltaX;
        } else {
            z += stepZ;
            param = crossZ;
            crossZ += deltaZ;
        }
        cell(cellX, cellZ);
        // Checked after the cell is tested, so the one holding the ray's end is included. From x
        // 0.5 to 2.5 the crossings are 0.5, 1.5 and 2.5 against a length of 2: cells 0, 1 and 2.
        if (param > maxDistanceFlat) break;
    }
}

bool TerrainShape::Cast(const btCollisionObject& object, const btVector3& fromWorld, const btVector3& toWorld,
                        btCollisionWorld::RayResultCallback& result) const {
    // False leaves the result untouched. True means only that the ray was dealt with, hit or not.
    if (!OwnRayTest()) return false;
    // As the world's ray test does once the broadphase offers the object.
    if (result.m_closestHitFraction == btScalar(0.f)) return true;
    if (!result.needsCollision(const_cast<btCollisionObject&>(object).getBroadphaseHandle())) return true;
    const btTransform& colObjWorldTransform = object.getWorldTransform();
    const btTransform worldTocollisionObject = colObjWorldTransform.inverse();
    const btVector3 rayFromLocal = worldTocollisionObject * fromWorld;
    const btVector3 rayToLocal = worldTocollisionObject * toWorld;
    Bridge rcb(rayFromLocal, rayToLocal, result, object, colObjWorldTransform);
    // Starts from the nearest hit found so far, so with 0.4 already recorded, terrain at 0.7 is
    // not reported.
    rcb.m_hitFraction = result.m_closestHitFraction;
    WalkRay(rcb, rayFromLocal, rayToLocal);
    return true;
}

}  // namespace engine::physics_detail
