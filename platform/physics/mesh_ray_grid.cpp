// The grid over a mesh's tree leaves, and the ray test that reads it. Every step that decides a
// hit is written as Bullet writes it (the ray into the object's frame, the walk's ray set-up and
// its leaf test, the triangle fetch) and the triangle test itself is Bullet's.
#include "platform/physics/mesh_ray_grid.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

namespace engine::physics_detail {
namespace {

// Cells about this many metres across on the ground plane.
constexpr float kCellMetres = 4.0f;
// Rays whose bounds cover more cells than this go Bullet's way.
constexpr int kMostCells = 4;

// Picks the largest shift whose cell, 1 << shift quantized units wide, fits in kCellMetres. At
// 655.35 units per metre the limit is 2621.4 units: 2048 fits and 4096 does not, so the shift is
// 11 and a cell is about 3.1 m wide. The cap of 15 leaves two cells across the 16-bit range.
int ShiftFor(float unitsPerMetre) {
    const float units = unitsPerMetre * kCellMetres;
    int shift = 0;
    while (shift < 15 && static_cast<float>(2 << shift) <= units) ++shift;
    return shift;
}

// Hands Bullet's triangle hits to the result callback as its ray test does for a mesh object.
class Bridge final : public btTriangleRaycastCallback {
public:
    Bridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
           const btCollisionObject& object, const btTransform& objectTransform)
        : btTriangleRaycastCallback(from, to, result.m_flags),
          result_(result),
          object_(object),
          objectTransform_(objectTransform) {}

    // The returned fraction becomes the base class's m_hitFraction, so after a hit the triangles
    // that follow must be nearer to be reported.
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        // A normal is a direction, so only the rotation applies, not the translation. The true
        // passed below tells the callback it is already in world space.
        const btVector3 hitNormalWorld = objectTransform_.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(&object_, &shapeInfo, hitNormalWorld, hitFraction);
        return result_.addSingleResult(rayResult, true);
    }

private:
    // Borrowed for the length of one Cast; a Bridge must not outlive the call that made it.
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
    const btTransform& objectTransform_;
};

}  // namespace

// The grid keeps plain pointers to the shape and its tree and copies the leaf boxes, so the shape
// must outlive it, and a tree refitted or rebuilt later needs a new grid.
std::unique_ptr<MeshRayGrid> MeshRayGrid::Build(const btBvhTriangleMeshShape& shape) {
    auto& mesh = const_cast<btBvhTriangleMeshShape&>(shape);
    btOptimizedBvh* bvh = mesh.getOptimizedBvh();
    // Cells are cut by shifting the tree's 16-bit box coordinates, which only a quantized tree
    // has.
    if (!bvh || !bvh->isQuantized()) return nullptr;
    const btStridingMeshInterface* triangles = shape.getMeshInterface();
    if (!triangles || triangles->getNumSubParts() != 1) return nullptr;
    {
        // Locked only to learn the data types: Cast reads vertices as float and indices as int or
        // unsigned short, so a mesh stored otherwise is turned down here.
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int numVerts = 0, vertexStride = 0, indexStride = 0, numFaces = 0;
        PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
        triangles->getLockedReadOnlyVertexIndexBase(&vertices, numVerts, vertexType, vertexStride, &indices,
                                                    indexStride, numFaces, indexType, 0);
        triangles->unLockReadOnlyVertexBase(0);
        if (vertexType != PHY_FLOAT || (indexType != PHY_INTEGER && indexType != PHY_SHORT)) return nullptr;
    }

    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    if (nodes.size() == 0) return nullptr;
    // The walk covers the root's subtree, which is the whole tree; the array may hold a spare.
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    // An inner node's escape index is the size of its subtree, so at the root it is the number of
    // nodes to scan.
    if (count <= 0 || count > nodes.size()) return nullptr;

    std::unique_ptr<MeshRayGrid> grid(new MeshRayGrid());
    grid->shape_ = &shape;
    grid->bvh_ = bvh;
    // Nodes lie in depth-first order, so a plain scan meets the leaves as the walk would. A leaf's
    // position in leaves_ is therefore its rank in that order, which Gather sorts by.
    for (int i = 0; i < count; ++i) {
        const btQuantizedBvhNode& n = nodes[i];
        if (!n.isLeafNode()) continue;
        Leaf leaf{};
        for (int a = 0; a < 3; ++a) {
            leaf.lo[a] = n.m_quantizedAabbMin[a];
            leaf.hi[a] = n.m_quantizedAabbMax[a];
        }
        leaf.part = n.getPartId();
        leaf.triangle = n.getTriangleIndex();
        leaf.bounds[0] = bvh->unQuantize(leaf.lo);
        leaf.bounds[1] = bvh->unQuantize(leaf.hi);
        grid->leaves_.push_back(leaf);
    }

    // The quantization step per metre is the same on every axis's 16 bits.
    const btVector3 extent = bvh->unQuantize(nodes[0].m_quantizedAabbMax) - bvh->unQuantize(nodes[0].m_quantizedAabbMin);
    // An axis with no extent takes the full 65535 instead of dividing by zero; ShiftFor then
    // reaches its cap and the axis gets two cells.
    const auto perMetre = [](float metres) { return metres > 0.0f ? 65535.0f / metres : 65535.0f; };
    grid->shiftX_ = ShiftFor(perMetre(extent.x()));
    grid->shiftZ_ = ShiftFor(perMetre(extent.z()));
    // The last cell index plus one: with a shift of 11, 65535 >> 11 is 31, giving 32 cells.
    grid->cellsX_ = (0xFFFF >> grid->shiftX_) + 1;
    grid->cellsZ_ = (0xFFFF >> grid->shiftZ_) + 1;

    const size_t cells = static_cast<size_t>(grid->cellsX_) * static_cast<size_t>(grid->cellsZ_);
    std::vector<uint32_t> counts(cells + 1, 0);
    // Visits every cell the leaf's box touches, both ends included. The counting and filling
    // passes share it, so they agree on how many entries each cell takes.
    const auto each = [&grid](const Leaf& l, auto&& visit) {
        for (int z = l.lo[2] >> grid->shiftZ_; z <= (l.hi[2] >> grid->shiftZ_); ++z) {
            for (int x = l.lo[0] >> grid->shiftX_; x <= (l.hi[0] >> grid->shiftX_); ++x) {
                visit(static_cast<size_t>(z) * static_cast<size_t>(grid->cellsX_) + static_cast<size_t>(x));
            }
        }
    };
    // Counts go one slot up so that the running sum turns them into start offsets. Three cells
    // with 2, 0 and 3 entries give 0, 2, 0, 3 and then 0, 2, 2, 5: cell c owns the entries from
    // slot c up to slot c + 1.
    for (const Leaf& l : grid->leaves_) each(l, [&counts](size_t cell) { ++counts[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) counts[c + 1] += counts[c];
    // Copied before the fill, which advances counts as write positions and so destroys the
    // offsets.
    grid->cellStart_ = counts;
    grid->cellLeaves_.resize(counts[cells]);
    for (uint32_t i = 0; i < grid->leaves_.size(); ++i) {
        const Leaf& l = grid->leaves_[i];
        Entry e{};
        for (int a = 0; a < 3; ++a) {
            e.lo[a] = l.lo[a];
            e.hi[a] = l.hi[a];
        }
        e.cellX = static_cast<uint16_t>(l.lo[0] >> grid->shiftX_);
        e.cellZ = static_cast<uint16_t>(l.lo[2] >> grid->shiftZ_);
        e.leaf = i;
        each(l, [&counts, &grid, &e](size_t cell) { grid->cellLeaves_[counts[cell]++] = e; });
    }
    return grid;
}

// Leaves in found_ the indices of the leaves whose boxes overlap the query, each once and in walk
// order. Both corners are inclusive, and their cells must lie inside the grid.
void MeshRayGrid::Gather(const unsigned short* qlo, const unsigned short* qhi) const {
    found_.clear();
    const int x0 = qlo[0] >> shiftX_, x1 = qhi[0] >> shiftX_;
    const int z0 = qlo[2] >> shiftZ_, z1 = qhi[2] >> shiftZ_;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(z) * static_cast<size_t>(cellsX_) + static_cast<size_t>(x);
            for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                const Entry& e = cellLeaves_[k];
                // A leaf over several cells counts in the first of them the query covers.
                if (x != std::max(x0, static_cast<int>(e.cellX)) || z != std::max(z0, static_cast<int>(e.cellZ))) continue;
                // Bullet's quantized box test, axis by axis.
                if (qlo[0] > e.hi[0] || qhi[0] < e.lo[0] || qlo[2] > e.hi[2] || qhi[2] < e.lo[2] || qlo[1] > e.hi[1] ||
                    qhi[1] < e.lo[1]) {
                    continue;
                }
                found_.push_back(e.leaf);
            }
        }
    }
    // Cells were read row by row, which mixes the leaves; ascending index restores walk order, on
    // which ties between equal hits depend.
    std::sort(found_.begin(), found_.end());
}

// True means the object is dealt with, hit or not. False is returned only before any triangle is
// tested, so the caller can run Bullet's own test without reporting a hit twice.
bool MeshRayGrid::Cast(const btCollisionObject& object, const btVector3& fromWorld, const btVector3& toWorld,
                       btCollisionWorld::RayResultCallback& result) const {
    // As the ray test does once the broadphase offers the object.
    if (result.m_closestHitFraction == btScalar(0.f)) return true;
    if (!result.needsCollision(const_cast<btCollisionObject&>(object).getBroadphaseHandle())) return true;
    const btTransform& colObjWorldTransform = object.getWorldTransform();
    // Moving both ends into the object's frame leaves the hit fraction unchanged, so it needs no
    // conversion back.
    const btTransform worldTocollisionObject = colObjWorldTransform.inverse();
    const btVector3 raySource = worldTocollisionObject * fromWorld;
    const btVector3 rayTarget = worldTocollisionObject * toWorld;

    // The walk's ray set-up. A ray too short to have a direction goes Bullet's way.
    btVector3 rayDirection = rayTarget - raySource;
    if (rayDirection.length2() < SIMD_EPSILON * SIMD_EPSILON) return false;
    Bridge rcb(raySource, rayTarget, result, object, colObjWorldTransform);
    // Starts from the nearest hit so far, perhaps on another object, so farther triangles are
    // dropped.
    rcb.m_hitFraction = result.m_closestHitFraction;

    rayDirection.normalize();
    // The ray's length, taken while rayDirection is still a unit vector; the next lines overwrite
    // it with reciprocals for the box test.
    const btScalar lambda_max = rayDirection.dot(rayTarget - raySource);
    rayDirection[0] = rayDirection[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDirection[0];
    rayDirection[1] = rayDirection[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDirection[1];
    rayDirection[2] = rayDirection[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDirection[2];
    // Selects for each axis which of a leaf's two bounds the ray meets first.
    const unsigned int sign[3] = {rayDirection[0] < 0.0, rayDirection[1] < 0.0, rayDirection[2] < 0.0};
    btVector3 rayAabbMin = raySource;
    btVector3 rayAabbMax = raySource;
    rayAabbMin.setMin(rayTarget);
    rayAabbMax.setMax(rayTarget);
    unsigned short quantizedQueryAabbMin[3];
    unsigned short quantizedQueryAabbMax[3];
    // The last argument rounds the lower corner down and the upper one up, so the box never
    // shrinks. Clamping keeps a ray beyond the mesh within valid cells.
    bvh_->quantizeWithClamp(quantizedQueryAabbMin, rayAabbMin, 0);
    bvh_->quantizeWithClamp(quantizedQueryAabbMax, rayAabbMax, 1);
    // A long ray over many cells meets fewer nodes in the tree than entries in the cells.
    const int cellsCovered = ((quantizedQueryAabbMax[0] >> shiftX_) - (quantizedQueryAabbMin[0] >> shiftX_) + 1) *
                             ((quantizedQueryAabbMax[2] >> shiftZ_) - (quantizedQueryAabbMin[2] >> shiftZ_) + 1);
    if (cellsCovered > kMostCells) return false;
    Gather(quantizedQueryAabbMin, quantizedQueryAabbMax);
    if (found_.empty()) return true;

    const btStridingMeshInterface* meshInterface = shape_->getMeshInterface();
    const unsigned char* vertexbase = nullptr;
    const unsigned char* indexbase = nullptr;
    int numverts = 0, stride = 0, indexstride = 0, numfaces = 0;
    PHY_ScalarType type = PHY_FLOAT, indicestype = PHY_INTEGER;
    // From here to the unlock at the end the loop only skips or breaks, never returns, so the lock
    // is always released.
    meshInterface->getLockedReadOnlyVertexIndexBase(&vertexbase, numverts, type, stride, &indexbase, indexstride,
                                                    numfaces, indicestype, 0);
    const btVector3& meshScaling = meshInterface->getScaling();
    btVector3 triangle[3];
    for (const uint32_t i : found_) {
        const Leaf& leaf = leaves_[i];
        // The walk's test of a leaf; a leaf that passes it has ancestors that pass it too.
        btScalar param = 1.0;
        // lambda_max stays the full ray length even after a hit; narrowing to nearer hits is left
        // to the triangle test.
        if (!btRayAabb2(raySource, rayDirection, sign, leaf.bounds, param, 0.0f, lambda_max)) continue;
        if (leaf.part != 0 || leaf.triangle < 0 || leaf.triangle >= numfaces) continue;
        const unsigned char* gfxbase = indexbase + static_cast<size_t>(leaf.triangle) * static_cast<size_t>(indexstride);
        bool inRange = true;
        for (int j = 2; j >= 0; j--) {
            const int graphicsindex = indicestype == PHY_SHORT ? reinterpret_cast<const unsigned short*>(gfxbase)[j]
                                                               : reinterpret_cast<const int*>(gfxbase)[j];
            if (graphicsindex < 0 || graphicsindex >= numverts) {
                inRange = false;
                break;
            }
            const float* graphicsbase =
                reinterpret_cast<const float*>(vertexbase + static_cast<size_t>(graphicsindex) * static_cast<size_t>(stride));
            // Stored vertices are unscaled, while the ray is in the object's frame, where the mesh
            // scaling already counts.
            triangle[j] = btVector3(graphicsbase[0] * meshScaling.getX(), graphicsbase[1] * meshScaling.getY(),
                                    graphicsbase[2] * meshScaling.getZ());
        }
        // Calls reportHit when the triangle is hit nearer than m_hitFraction; a triangle with an
        // index out of range is passed over whole.
        if (inRange) rcb.processTriangle(triangle, leaf.part, leaf.triangle);
    }
    meshInterface->unLockReadOnlyVertexBase(0);
    return true;
}

}  // namespace engine::physics_detail
