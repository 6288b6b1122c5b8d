#pragma once
// Bullet's dynamic-tree broadphase with a ray walk of its own. A track's terrain, road and edge
// walls are as large as the world; in Bullet's trees they swell every node above them, so each
// ray opened a dozen world-sized nodes before it reached the few small colliders near it. Here
// the large objects are tested one by one and the rest sit in a tree of their own, which the
// ray walks instead. Pairs, overlaps and everything else stay Bullet's.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/mesh_ray_grid.h"

namespace engine::physics_detail {

class QueryBroadphase final : public btDbvtBroadphase {
public:
    // An object with bounds longer than this along any axis is tested on its own.
    static constexpr float kLargeExtent = 64.0f;

    QueryBroadphase() = default;
    ~QueryBroadphase() override;
    QueryBroadphase(const QueryBroadphase&) = delete;
    QueryBroadphase& operator=(const QueryBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;

    // Changes with every object added, moved or removed: rays cast again with no change between
    // them meet the same objects.
    uint64_t revision() const { return revision_; }

    // The result of the world ray test under way, which large meshes then answer through their
    // grids; without one (any other caller) every object goes Bullet's way.
    void SetRayResult(btCollisionWorld::RayResultCallback* result) { rayResult_ = result; }

    // For tests: how the objects are split, and how many large meshes have a grid.
    size_t gridCount() const;
    size_t largeCount() const { return large_.size(); }
    size_t smallCount() const { return leaves_.size(); }

private:
    void Track(btBroadphaseProxy* proxy);
    void Untrack(btBroadphaseProxy* proxy);

    // Small objects; a leaf's data is its proxy. Leaves are kept a little larger than their
    // object's bounds so that a moving car is reinserted only now and then.
    btDbvt small_;
    std::unordered_map<const btBroadphaseProxy*, btDbvtNode*> leaves_;
    // Large objects in the order they came.
    std::vector<btBroadphaseProxy*> large_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
    // Grids of the large meshes, made at their first ray; each remembers the shape it was made for.
    struct MeshGrid {
        const btCollisionShape* shape = nullptr;
        std::unique_ptr<MeshRayGrid> grid;  // null: this mesh goes Bullet's way
    };
    const MeshRayGrid* GridFor(const btBroadphaseProxy* proxy);
    std::unordered_map<const btBroadphaseProxy*, MeshGrid> grids_;
    btCollisionWorld::RayResultCallback* rayResult_ = nullptr;
    bool rebuild_ = false;  // objects came or went since the tree was last balanced
    uint64_t revision_ = 0;
};

}  // namespace engine::physics_detail
