#pragma once
// The per-runtime physics world: one Bullet dynamics world, the registered bodies and colliders,
// and the fixed-step pipeline (sync from transforms, wheels, forces, simulate, write back,
// contacts).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/contacts.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/query_broadphase.h"

namespace engine::physics_detail {

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current runtime's world, made on first use.
    static PhysicsWorld& Get();
    // The current runtime's world if it has one; never makes one.
    static PhysicsWorld* Find();

    void Simulate(float dt) override;
    void AfterSimulate() override;

    void Register(Rigidbody::Impl& body);
    void Unregister(Rigidbody::Impl& body);
    void Register(Collider::Impl& collider);
    void Unregister(Collider::Impl& collider);
    // Something that decides which objects are in the world changed.
    void StructureChanged() {
        structureDirty_ = true;
        ++queryRevision_;
    }
    // A body appeared or went: every collider looks up its body again.
    void BodiesChanged() {
        ++bodyEpoch_;
        structureDirty_ = true;
        ++queryRevision_;
    }
    uint64_t bodyEpoch() const { return bodyEpoch_; }

    // Queries see enabled, disabled and new colliders at once; moves by transform are picked up
    // at the next step or by SyncTransforms.
    void PrepareForQuery();
    void SyncTransforms();

    void AddObject(btCollisionObject& object);
    void RemoveObject(btCollisionObject& object);
    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    const btDiscreteDynamicsWorld& dynamics() const { return *dynamics_; }
    // Bullet's ray test, with the hits on large meshes found by the broadphase's own search.
    void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);
    bool stepping() const { return stepping_; }

    // A ray cast and what it met. Cars look again in frames without a step, where nothing has
    // moved, so a ray repeated bit for bit before anything a query sees has changed (a step, a
    // sync, an object added, moved or removed, a layer) gets its earlier answer.
    struct RememberedRay {
        const Rigidbody* ignore = nullptr;
        Vector3 origin, direction;
        float maxDistance = 0.0f;
        int mask = 0;
        bool triggers = false;
        bool found = false;
        RaycastHit hit;
    };
    const RememberedRay* FindRay(const RememberedRay& key);
    void RememberRay(const RememberedRay& ray);
    // The bounds of everything in the world, as the broadphase gives them; taken again only
    // after something in it changed.
    void WorldBounds(btVector3& lo, btVector3& hi);

private:
    void SyncStructure();
    void SyncPoses();
    void StepWheels(float dt);
    void ApplyForces(float dt);
    // Stops a body that moved further in the step than it is thick at the first unmoving
    // surface it swept through (fast_motion.cpp).
    void ClampFastMotion();
    void WriteBack();
    void ReinsertAll();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<QueryBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    // In registration order, which is the order of everything the world does.
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    // Filled by each structure pass: the colliders of their own to place, and the wheels.
    std::vector<Collider::Impl*> toPlace_;
    std::vector<Ref<Collider>> wheels_;
    uint64_t nextId_ = 1;
    uint64_t bodyEpoch_ = 1;
    uint64_t matrixRevision_ = 0;
    bool structureDirty_ = true;
    bool stepping_ = false;
    uint64_t queryRevision_ = 0;
    std::vector<RememberedRay> rays_;
    uint64_t raysRevision_ = ~0ull;
    uint64_t raysLayerChanges_ = 0;
    btVector3 boundsLo_, boundsHi_;
    uint64_t boundsRevision_ = ~0ull;
    ContactTracker contacts_;
};

}  // namespace engine::physics_detail
