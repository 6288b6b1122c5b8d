#pragma once
// What the physics library shares between its files: the Bullet side of bodies and colliders
// and the process-wide settings. Nothing outside platform/physics includes this.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics.h"
#include "platform/physics/shapes.h"

namespace engine::physics_detail {

class PhysicsWorld;

// What a Bullet collision object stands for; the object's user pointer points here. A body's
// solid colliders share its compound (Kind::Body); every trigger and every collider without a
// body has an object of its own (Kind::Single), which rides along when it belongs to a body.
struct Actor {
    enum class Kind : unsigned char { Body, Single };
    Kind kind = Kind::Single;
    uint64_t bodyId = 0;  // 0: no body
    bool dynamic = false;  // belongs to a body that is not kinematic
    bool trigger = false;
    int layer = 0;  // Single only; a compound's children carry theirs in ShapeInfo
    Ref<Rigidbody> body;
    Ref<Collider> collider;  // Single only
};

const Actor* ActorOf(const btCollisionObject* object);
// The collider behind a contact or hit on that object; child is the compound child index.
Collider* ColliderOf(const btCollisionObject* object, int child);

// ---- process-wide settings (layers.cpp) ----
struct Settings {
    Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f);
    std::array<uint32_t, 32> ignored{};  // bit j of row i: layers i and j pass through each other
    uint64_t matrixRevision = 0;
    std::array<std::string, 32> names;
};
Settings& GlobalSettings();
bool LayersCollide(int a, int b);
// Every layer that collides with `layer`, as a mask; all of them for a layer out of range.
uint32_t CollidingLayers(int layer);
bool LayerInMask(int layer, int mask);
// Whether a query sees a trigger under that policy.
bool QueryHitsTrigger(QueryTriggerInteraction policy);

// Where a collider's shape sits in its body object's unscaled frame (its centre included),
// following the hierarchy's own arithmetic so that it does not drift as the body moves.
void MemberPlacement(const Collider& c, const Transform& bodyTransform, Vector3& position, Quaternion& rotation);

// Liveness as the simulation sees it: enabled, in an active hierarchy, not queued for destruction.
bool DestroyQueued(const Component& c);
bool Live(const Behaviour& b);

}  // namespace engine::physics_detail

namespace engine {

struct Rigidbody::Impl {
    explicit Impl(Rigidbody& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    struct Member {
        Ref<Collider> collider;
        btTransform local;  // the shape in the body object's (unscaled) frame
        Vector3 relPosition;  // the collider's placement under the body, for noticing moves
        Quaternion relRotation;
        physics_detail::ShapeSignature signature;
    };
    struct Pending {
        Vector3 force, acceleration, impulse, velocityChange;
        Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
        bool any = false;
    };

    Rigidbody& owner;
    physics_detail::PhysicsWorld* world = nullptr;
    uint64_t id = 0;
    physics_detail::Actor actor;
    std::vector<std::unique_ptr<physics_detail::ShapeHolder>> shapes;  // one per compound child
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Member> members;
    std::vector<Collider*> nextMembers;  // gathered by the world's structure pass
    std::vector<Ref<Collider>> candidates;  // the nextMembers of the last rebuild
    bool inWorld = false;
    bool rebuild = true;
    bool moved = false;  // moved through MovePosition/MoveRotation since the last write-back

    btTransform comFrame = btTransform::getIdentity();  // object frame -> centre-of-mass frame
    btTransform comInverse = btTransform::getIdentity();
    bool explicitCom = false;
    Vector3 explicitComValue;
    btVector3 unitInertia = btVector3(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);  // per kilogram

    Pending pending;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 lastPosition;  // the object pose as last written or read, for noticing teleports
    Quaternion lastRotation;
    // Velocities just before the solver ran, for the collision records of that step.
    Vector3 preVelocity, preAngularVelocity, preCenter;
    // The body's pose as the step began, for sweeping a fast move.
    btTransform preStep = btTransform::getIdentity();
    unsigned warned = 0;

    bool Dynamic() const { return !owner.isKinematic(); }
    // The object pose the body stands for: the simulated one once it is in the world.
    void ObjectPose(Vector3& position, Quaternion& rotation) const;
    void PlaceObjectAt(const Vector3& position, const Quaternion& rotation, bool teleport);
    // Rebuilds the compound from nextMembers (the world has taken the body out for this).
    void RebuildShape();
    void ApplyMassProperties();
    void ApplyKinematicState();
    void ClearMotion();
    void RemoveFromWorld();
    // Moves the compound's children after their objects moved under the body.
    void RefreshMemberPlacement();
    bool WarnOnce(unsigned flag, const std::string& text);
};

struct Collider::Impl {
    enum class Role : unsigned char { None, Member, Single };

    explicit Impl(Collider& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Collider& owner;
    physics_detail::PhysicsWorld* world = nullptr;
    uint64_t id = 0;
    bool wheel = false;  // known once registered (the full type is not there during construction)
    int kind = -1;  // physics_detail::ShapeKind, likewise; -1 until registered
    Role role = Role::None;
    Ref<Rigidbody> body;  // the body it belongs to in the current role
    physics_detail::ShapeSignature signature;
    bool dirty = true;
    std::shared_ptr<const void> pinned;  // the mesh or terrain data its shape was built from

    // The ancestors seen when the body was last looked up, so the lookup runs only on change.
    std::vector<const Transform*> chain;
    uint64_t chainEpoch = 0;
    Ref<Rigidbody> chainBody;
    // The newest change stamp up the chain when the chain and the scale were last taken: while
    // it holds, neither the ancestors nor the world scale can have changed.
    uint64_t chainStamp = 0;
    Vector3 chainScale = Vector3::one();

    // Kind::Single actors only.
    physics_detail::Actor actor;
    std::unique_ptr<physics_detail::ShapeHolder> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Vector3 lastPosition;
    Quaternion lastRotation;
    // For colliders without a body: the transform chain's change stamp and the centre last placed,
    // so an unmoved static collider costs no pose arithmetic in a step.
    uint64_t placedStamp = 0;
    Vector3 placedCenter;
    bool kinematicFlag = false;

    // The Single object: (re)built for the current role and signature.
    void BuildSingle(const Vector3& scale);
    void PlaceSingle(bool force);
    void RemoveSingle();
};

}  // namespace engine
