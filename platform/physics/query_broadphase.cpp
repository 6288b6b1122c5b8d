// The ray walk over large objects one by one and a tree of the small ones.
#include "platform/physics/query_broadphase.h"

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/dbvt_balance.h"
#include "platform/physics/terrain_ray.h"

namespace engine::physics_detail {
namespace {

bool IsLarge(const btBroadphaseProxy& p) {
    const btVector3 extent = p.m_aabbMax - p.m_aabbMin;
    return extent.x() > QueryBroadphase::kLargeExtent || extent.y() > QueryBroadphase::kLargeExtent ||
           extent.z() > QueryBroadphase::kLargeExtent;
}

// Bullet's own leaf of the object: the bounds its tree walk would have tested the ray on.
const btDbvtVolume& BulletLeaf(const btBroadphaseProxy* proxy) {
    return static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
}

// Passes on exactly the objects Bullet's walk would have reached: every object is judged on
// Bullet's leaf, so that a ray grazing a box's corner meets the same boxes as it always did.
struct Visit final : btDbvt::ICollide {
    Visit(btBroadphaseRayCallback& cb, const btVector3& from, const btVector3& lo, const btVector3& hi)
        : callback(cb), rayFrom(from), aabbMin(lo), aabbMax(hi) {}
    void Process(const btDbvtNode* leaf) override { Offer(static_cast<btBroadphaseProxy*>(leaf->data)); }
    void Offer(btBroadphaseProxy* proxy) {
        if (Reaches(proxy)) callback.process(proxy);
    }
    bool Reaches(const btBroadphaseProxy* proxy) const {
        const btDbvtVolume& v = BulletLeaf(proxy);
        const btVector3 bounds[2] = {v.Mins() - aabbMax, v.Maxs() - aabbMin};
        btScalar tmin = 1.0f;
        return btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0.0f,
                          callback.m_lambda_max);
    }
    btBroadphaseRayCallback& callback;
    const btVector3& rayFrom;
    const btVector3& aabbMin;
    const btVector3& aabbMax;
};

}  // namespace

QueryBroadphase::~QueryBroadphase() { small_.clear(); }

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                             collisionFilterGroup, collisionFilterMask, dispatcher);
    ++revision_;
    Track(proxy);
    return proxy;
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++revision_;
    Untrack(proxy);
    grids_.erase(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void QueryBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    ++revision_;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    const btDbvtVolume& bullet = BulletLeaf(proxy);
    const auto it = leaves_.find(proxy);
    if (it != leaves_.end() && !IsLarge(*proxy)) {
        // Bullet's leaf only ever shrinks to the object's bounds without a call here (when the
        // object settles into its tree of unmoving ones), so ours stays around Bullet's.
        if (!it->second->volume.Contain(bullet)) {
            btDbvtVolume volume = bullet;
            small_.update(it->second, volume);
        }
        return;
    }
    // Grown into a large one or shrunk out of it.
    Untrack(proxy);
    Track(proxy);
}

void QueryBroadphase::Track(btBroadphaseProxy* proxy) {
    if (!proxy) return;
    if (IsLarge(*proxy)) {
        large_.push_back(proxy);
        return;
    }
    // A shrunk object's leaf in Bullet can stay as it was until the object settles; ours holds it.
    leaves_[proxy] = small_.insert(BulletLeaf(proxy), proxy);
    rebuild_ = true;
}

void QueryBroadphase::Untrack(btBroadphaseProxy* proxy) {
    if (const auto it = leaves_.find(proxy); it != leaves_.end()) {
        small_.remove(it->second);
        leaves_.erase(it);
        rebuild_ = true;
        return;
    }
    std::erase(large_, proxy);
}

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    if (rebuild_) {
        // Objects come one by one in the order the track made them, which grows a deep tree.
        BalanceTopDown(small_);
        rebuild_ = false;
    }
    Visit visit(rayCallback, rayFrom, aabbMin, aabbMax);
    small_.rayTestInternal(small_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                           rayCallback.m_lambda_max, aabbMin, aabbMax, stack_, visit);
    for (btBroadphaseProxy* proxy : large_) {
        if (!visit.Reaches(proxy)) continue;
        if (rayResult_) {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
            if (shape && shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
                const auto* terrain = dynamic_cast<const TerrainShape*>(shape);
                if (terrain && terrain->Cast(*object, rayFrom, rayTo, *rayResult_)) continue;
            }
            const MeshRayGrid* grid = GridFor(proxy);
            if (grid && grid->Cast(*object, rayFrom, rayTo, *rayResult_)) continue;
        }
        rayCallback.process(proxy);
    }
}

const MeshRayGrid* QueryBroadphase::GridFor(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
    if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
    MeshGrid& entry = grids_[proxy];
    if (entry.shape != shape) {
        entry.shape = shape;
        entry.grid = MeshRayGrid::Build(*static_cast<const btBvhTriangleMeshShape*>(shape));
    }
    return entry.grid.get();
}

size_t QueryBroadphase::gridCount() const {
    size_t n = 0;
    for (const auto& [proxy, entry] : grids_) n += entry.grid ? 1 : 0;
    return n;
}

}  // namespace engine::physics_detail
