// Sweeping the bodies that move far in one step. A body that goes further in a step than its
// thinnest part is thick can end that step mostly through a thin unmoving surface (a car falling
// onto the terrain, a car thrown sideways into a slope), and the solver then pushes it out on the
// far side: Bullet's own motion clamping leaves compound shapes out, and every body here is one.
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "platform/physics/world.h"

namespace engine::physics_detail {

namespace {

// A step is swept once it moves the body's middle further than this share of its thinnest half.
constexpr float kSweptShare = 0.5f;
// The sphere swept, as a share of that half: inside the body whichever way it has turned, so it
// meets a surface only once the body's own shape is into it.
constexpr float kSphereShare = 0.75f;

class FastMotionSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    FastMotionSweep(const btCollisionObject& self, uint32_t layers, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(&self), layers_(layers), motion_(to - from) {}

    // Only what does not give way: the colliders without a body and the kinematic bodies.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self_) return false;
        const Actor* actor = ActorOf(object);
        if (!actor || actor->trigger || actor->dynamic) return false;
        if (actor->kind == Actor::Kind::Single && (actor->layer < 0 || actor->layer > 31 || !((layers_ >> actor->layer) & 1u)))
            return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Moving away from the surface or along it: nothing to stop.
        if (normal.dot(motion_) >= 0.0f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* self_;
    uint32_t layers_;
    btVector3 motion_;
};

}  // namespace

void PhysicsWorld::ClampFastMotion() {
    for (auto& r : bodies_) {
        Rigidbody::Impl& b = *r.Get()->impl();
        if (!b.inWorld || !b.Dynamic() || b.members.empty()) continue;
        btRigidBody& body = *b.body;
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float thinnest = std::min({half.x(), half.y(), half.z()});
        if (!(thinnest > 0.0f)) continue;
        const btVector3 middle = (lo + hi) * 0.5f;
        const btTransform end = body.getWorldTransform();
        const btVector3 from = b.preStep * middle;
        const btVector3 to = end * middle;
        const float reach = thinnest * kSweptShare;
        if ((to - from).length2() <= reach * reach) continue;

        uint32_t layers = 0;
        for (const Rigidbody::Impl::Member& m : b.members) {
            if (const Collider* c = m.collider.Get()) layers |= CollidingLayers(c->gameObject().layer());
        }
        btSphereShape sphere(thinnest * kSphereShare);
        FastMotionSweep sweep(body, layers, from, to);
        dynamics_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), sweep);
        if (!sweep.hasHit()) continue;

        // The body keeps the turn of its step and stops where the sphere met the surface,
        // losing only its speed into it.
        const btVector3 stop = from + (to - from) * sweep.m_closestHitFraction;
        btTransform clamped = end;
        clamped.setOrigin(end.getOrigin() + (stop - to));
        body.setWorldTransform(clamped);
        body.setInterpolationWorldTransform(clamped);
        btVector3 normal = sweep.m_hitNormalWorld;
        if (normal.fuzzyZero()) continue;
        normal.normalize();
        const btVector3 v = body.getLinearVelocity();
        const btScalar into = v.dot(normal);
        if (into < 0.0f) body.setLinearVelocity(v - normal * into);
    }
}

}  // namespace engine::physics_detail
