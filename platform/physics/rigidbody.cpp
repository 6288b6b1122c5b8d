// Rigidbody: the component's API and its Bullet body (compound shape, mass properties, forces).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/world.h"

namespace engine {
using namespace physics_detail;

namespace {

// Bits of Impl::warned used here; the world uses the higher ones.
constexpr unsigned kWarnMember = 1u << 0;

// Inertia per kilogram for a body without shapes: a 1 m cube's.
constexpr float kDefaultUnitInertia = 1.0f / 6.0f;
// Floor for a principal moment, so that a flat or thin body still turns finitely.
constexpr float kMinUnitInertia = 1e-6f;

// Returns void so that a setter can log and leave in a single return statement, before it has
// changed anything.
void Refuse(const Rigidbody& rb, const char* method, const char* what, const std::string& value) {
    Log::Warning(std::string("Rigidbody.") + method + " on '" + rb.name() + "': ignoring " + what +
                 " that is not finite " + value);
}

std::string Text(float f) { return std::to_string(f); }

}  // namespace

// Finds a collider's pose in the body's frame by climbing from its transform to the body's.
// Rotation and position are relative to the body, but lengths are in world units, as a Bullet pose
// carries no scale.
void physics_detail::MemberPlacement(const Collider& c, const Transform& bodyTransform, Vector3& position,
                                     Quaternion& rotation) {
    position = c.center;
    rotation = Quaternion::identity();
    // For a collider on the body's own object the loop does not run, and its centre is merely
    // scaled. The null check ends the climb at the root if the body is not among the parents.
    for (const Transform* t = &c.transform(); t && t != &bodyTransform; t = t->parent()) {
        // Scale, then rotate, then shift, as one level of the hierarchy does. A centre of (0, 1,
        // 0) under a local scale of 2 and a local position of (1, 0, 0), unrotated, becomes (1, 2,
        // 0).
        position = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), position);
        rotation = t->localRotation() * rotation;
    }
    // The body's own position and rotation are left out, since the Bullet body carries them; its
    // scale has to be applied here. A body scaled by 2 turns an offset of (1, 0, 0) into (2, 0,
    // 0).
    position = Vector3::Scale(bodyTransform.lossyScale(), position);
}

// ---- Impl ----

Rigidbody::Impl::Impl(Rigidbody& o) : owner(o) {
    // Starts as an empty compound; RebuildShape swaps in one with the colliders.
    compound = std::make_unique<btCompoundShape>(true);
    // Inertia is held per kilogram and multiplied by the mass wherever Bullet needs it, so a
    // change of mass needs no new shape calculation.
    btRigidBody::btRigidBodyConstructionInfo info(o.mass(), nullptr, compound.get(), unitInertia * o.mass());
    info.m_linearDamping = 0.0f;  // drag is applied by the world in the engine's own form
    info.m_angularDamping = 0.0f;
    body = std::make_unique<btRigidBody>(info);
    // Leads from Bullet's object back to the actor. It points into this Impl, which therefore must
    // not move in memory.
    body->setUserPointer(&actor);
    // Keeps Bullet from putting a resting body to sleep, after which it would not be simulated
    // until something woke it.
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setSleepingThresholds(0.0f, 0.0f);
    // Without this flag Bullet gives the body the world's gravity when it is added.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Makes Bullet call the contact-added callback for contacts of this body.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    actor.kind = Actor::Kind::Body;
    actor.body = Ref<Rigidbody>(o);
    lastPosition = o.transform().position();
    lastRotation = o.transform().rotation();
    const btTransform pose = Pose(lastPosition, lastRotation);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    // The body was built with its full mass; for a kinematic owner this takes the mass away again
    // and sets the flags to match.
    ApplyKinematicState();
}

// Bullet's world keeps raw pointers to its bodies, so the body has to leave before it is freed.
Rigidbody::Impl::~Impl() { RemoveFromWorld(); }

// Clears inWorld even when there is no world, so a second call does nothing.
void Rigidbody::Impl::RemoveFromWorld() {
    if (inWorld && world) world->RemoveObject(*body);
    inWorld = false;
}

// Logs once per flag for this body and returns true if it did. The flag is shared by all members,
// so a second collider with the same trouble stays silent.
bool Rigidbody::Impl::WarnOnce(unsigned flag, const std::string& text) {
    if (warned & flag) return false;
    warned |= flag;
    Log::Warning(text);
    return true;
}

// Bullet's transform sits at the centre of mass, in the principal axes, and comInverse leads back
// to the object. With a centre of mass at (0, 1, 0) and no rotation, a Bullet origin of (5, 3, 0)
// means an object at (5, 2, 0). Outside the world the scene transform is the source.
void Rigidbody::Impl::ObjectPose(Vector3& position, Quaternion& rotation) const {
    if (!inWorld) {
        position = owner.transform().position();
        rotation = owner.transform().rotation();
        return;
    }
    const btTransform object = body->getWorldTransform() * comInverse;
    position = FromBt(object.getOrigin());
    rotation = FromBt(object.getRotation());
}

// The reverse of ObjectPose: takes the object's pose and stores that of its centre of mass.
void Rigidbody::Impl::PlaceObjectAt(const Vector3& position, const Quaternion& rotation, bool teleport) {
    const btTransform com = Pose(position, rotation) * comFrame;
    body->setCenterOfMassTransform(com);
    // A kinematic body's velocity comes from how far it moved since the last step; a teleport
    // must not read as speed.
    if (teleport) body->setInterpolationWorldTransform(com);
    // Refreshes the bounds in the broadphase at once, or queries before the next step would look
    // for the body at its old place.
    if (inWorld && world) world->dynamics().updateSingleAabb(body.get());
}

void Rigidbody::Impl::ApplyKinematicState() {
    int flags = body->getCollisionFlags();
    if (owner.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        // Bullet's setMassProps also marks a body of zero mass as static and clears that mark for
        // any other mass. The flags are therefore written before it; written afterwards, the older
        // copy would undo its change.
        body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setMassProps(owner.mass(), unitInertia * owner.mass());
    }
    // The inverse inertia in world axes is derived from the values just set, so it has to be
    // worked out again.
    body->updateInertiaTensor();
    actor.dynamic = !owner.isKinematic();
}

// Drops the velocities, the forces already handed to Bullet and the pushes still queued in
// pending.
void Rigidbody::Impl::ClearMotion() {
    body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->clearForces();
    pending = Pending();
}

// Works out the centre of mass, principal axes and unit inertia from the members, then shifts the
// child shapes to match. The compound, shapes and members must have the same order. The body's
// transform still refers to the old centre afterwards, so callers save the object's pose first and
// put it back.
void Rigidbody::Impl::ApplyMassProperties() {
    const int n = compound->getNumChildShapes();
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(kDefaultUnitInertia, kDefaultUnitInertia, kDefaultUnitInertia);
    if (n > 0) {
        float total = 0.0f;
        for (const auto& s : shapes) total += s->volume;
        // Equal shares are the fallback when the volumes add up to zero or to something not
        // finite.
        std::vector<btScalar> masses(size_t(n), 1.0f / float(n));
        if (total > 0.0f && std::isfinite(total)) {
            // The shares add up to 1, which makes the result an inertia per kilogram. Volumes of 3
            // and 1 give 0.75 and 0.25.
            for (size_t i = 0; i < masses.size(); ++i) masses[i] = shapes[i]->volume / total;
        }
        // An earlier call left the children relative to the old centre of mass. They go back to
        // the object's frame first, or that shift would enter the new result.
        for (int i = 0; i < n; ++i) compound->updateChildTransform(i, members[size_t(i)].local, false);
        compound->recalculateLocalAabb();
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(inertia[k]) || inertia[k] < kMinUnitInertia) inertia[k] = kMinUnitInertia;
        }
        if (!Finite(principal.getOrigin())) principal.setIdentity();
    }
    // An explicit centre replaces just the origin; the axes and moments remain those computed from
    // the shapes.
    if (explicitCom) principal.setOrigin(ToBt(explicitComValue));
    comFrame = principal;
    comInverse = principal.inverse();
    for (int i = 0; i < n; ++i) {
        // Bullet places the compound at the centre of mass, so each child is moved the opposite
        // way. The bounds are recalculated once, with the last child.
        compound->updateChildTransform(i, comInverse * members[size_t(i)].local, i == n - 1);
    }
    // Must be stored before ApplyKinematicState, which multiplies it by the mass. A kinematic body
    // keeps it for when it becomes dynamic again.
    unitInertia = inertia;
    ApplyKinematicState();
}

// Builds a new compound from nextMembers while the object stays where it is, even if its centre of
// mass moves.
void Rigidbody::Impl::RebuildShape() {
    // Taken before ApplyMassProperties replaces comInverse; with the new value the object would
    // jump by the shift of the centre.
    const btTransform objectPose = body->getWorldTransform() * comInverse;
    auto next = std::make_unique<btCompoundShape>(true, int(nextMembers.size()));
    std::vector<std::unique_ptr<ShapeHolder>> nextShapes;
    std::vector<Member> nextList;
    for (Collider* c : nextMembers) {
        const Vector3 scale = c->transform().lossyScale();
        Member m;
        m.collider = Ref<Collider>(c);
        m.signature = SignatureOf(*c, scale);
        MemberPlacement(*c, owner.transform(), m.relPosition, m.relRotation);
        if (!Finite(m.relPosition) || !Finite(m.relRotation)) {
            WarnOnce(kWarnMember, c->ClassName() + " on '" + c->name() + "' sits at a pose that is not finite under '" +
                                      owner.name() + "'; it is left out of the body");
            continue;
        }
        auto holder = BuildShape(*c, scale, true);
        // A collider that yields no shape is skipped before anything is added, so child i of the
        // compound, shapes[i] and members[i] go on describing the same collider.
        if (!holder) continue;
        // The holder's offset is the shape's own placement relative to the collider's pose.
        m.local = Pose(m.relPosition, m.relRotation) * holder->offset;
        next->addChildShape(m.local, holder->shape.get());
        nextShapes.push_back(std::move(holder));
        nextList.push_back(std::move(m));
    }
    // The world has taken the body out, so nothing in Bullet still reads the old shapes.
    body->setCollisionShape(next.get());
    // The old compound is freed after the body has let go of it, and before the shapes that its
    // children point to.
    compound = std::move(next);
    shapes = std::move(nextShapes);
    members = std::move(nextList);
    ApplyMassProperties();
    body->setCenterOfMassTransform(objectPose * comFrame);
    // Without this a kinematic body would read the shift of its centre of mass as movement during
    // the step.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    rebuild = false;
}

// The lighter path for members that moved under the body: the shapes stay, and just their
// placement and the mass properties are redone.
void Rigidbody::Impl::RefreshMemberPlacement() {
    bool moved = false;
    for (Member& m : members) {
        Collider* c = m.collider.Get();
        // A member whose collider is gone keeps its last placement, so the lists stay aligned.
        if (!c) continue;
        Vector3 p;
        Quaternion q;
        MemberPlacement(*c, owner.transform(), p, q);
        // Members that have not moved cost the climb through their parents but no new mass
        // calculation.
        if (SameBits(p, m.relPosition) && SameBits(q, m.relRotation)) continue;
        // A pose that is not finite is passed over, which leaves the member at its last good
        // placement.
        if (!Finite(p) || !Finite(q)) continue;
        m.relPosition = p;
        m.relRotation = q;
        // The member's place in the list also finds its shape, as both lists are filled together
        // in RebuildShape.
        const size_t index = size_t(&m - members.data());
        m.local = Pose(p, q) * shapes[index]->offset;
        moved = true;
    }
    if (!moved) return;
    const btTransform objectPose = body->getWorldTransform() * comInverse;
    ApplyMassProperties();
    body->setCenterOfMassTransform(objectPose * comFrame);
    body->setInterpolationWorldTransform(body->getWorldTransform());
    if (inWorld && world) world->dynamics().updateSingleAabb(body.get());
}

// ---- Rigidbody ----

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // An Impl made by a setter before Awake has no world and so nothing to leave.
    if (impl_ && impl_->world) impl_->world->Unregister(*impl_);
}

void Rigidbody::Awake() {
    // Setters create the Impl on demand, so it may exist already; keeping it preserves velocities
    // and pushes given before Awake.
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    if (!impl_->world) PhysicsWorld::Get().Register(*impl_);
}

void Rigidbody::OnEnable() {
    if (impl_ && impl_->world) impl_->world->StructureChanged();
}

void Rigidbody::OnDisable() {
    if (impl_ && impl_->world) impl_->world->StructureChanged();
}

void Rigidbody::OnDestroy() {
    if (impl_ && impl_->world) impl_->world->Unregister(*impl_);
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Warning("Rigidbody.SetMass on '" + name() + "': ignoring " + Text(mass) +
                     "; a mass must be finite and positive");
        return;
    }
    mass_ = mass;
    // A kinematic body must keep its zero mass in Bullet. The new value waits in mass_ until
    // ApplyKinematicState uses it, and without an Impl the constructor picks it up.
    if (impl_ && !kinematic_) {
        impl_->body->setMassProps(mass, impl_->unitInertia * mass);
        impl_->body->updateInertiaTensor();
    }
}

Vector3 Rigidbody::velocity() const { return impl_ ? FromBt(impl_->body->getLinearVelocity()) : Vector3::zero(); }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) return Refuse(*this, "SetVelocity", "a velocity", v.ToString());
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    // A kinematic body's velocity follows its moves.
    if (kinematic_) return;
    impl_->body->setLinearVelocity(ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
    return impl_ ? FromBt(impl_->body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) return Refuse(*this, "SetAngularVelocity", "an angular velocity", w.ToString());
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    if (kinematic_) return;
    impl_->body->setAngularVelocity(ToBt(w));
}

Vector3 Rigidbody::centerOfMass() const {
    if (!impl_) return Vector3::zero();
    // Given in the object's frame, without its rotation or position.
    return FromBt(impl_->comFrame.getOrigin());
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) return Refuse(*this, "SetCenterOfMass", "a centre of mass", local.ToString());
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    Vector3 p;
    Quaternion q;
    // The pose is read with the old centre of mass and written back with the new one, so the
    // object does not move. Passing teleport keeps the shift from counting as speed on a kinematic
    // body.
    impl_->ObjectPose(p, q);
    impl_->explicitCom = true;
    impl_->explicitComValue = local;
    impl_->ApplyMassProperties();
    impl_->PlaceObjectAt(p, q, true);
}

void Rigidbody::ResetCenterOfMass() {
    if (!impl_) return;
    Vector3 p;
    Quaternion q;
    impl_->ObjectPose(p, q);
    impl_->explicitCom = false;
    impl_->ApplyMassProperties();
    impl_->PlaceObjectAt(p, q, true);
}

// In the world, Bullet's origin already is the centre of mass; outside it, the point is worked out
// from the scene transform.
Vector3 Rigidbody::worldCenterOfMass() const {
    if (!impl_) return transform().position();
    if (impl_->inWorld) return FromBt(impl_->body->getWorldTransform().getOrigin());
    return FromBt((Pose(transform().position(), transform().rotation()) * impl_->comFrame).getOrigin());
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!impl_) return;
    // Either way the body starts from rest: switching back must not release a stored push.
    impl_->ClearMotion();
    const bool wasIn = impl_->inWorld;
    // Bullet sorts a body into its lists by its flags at the moment it is added, so the change is
    // made while the body is out.
    if (wasIn) impl_->RemoveFromWorld();
    impl_->ApplyKinematicState();
    impl_->body->setInterpolationWorldTransform(impl_->body->getWorldTransform());
    if (wasIn && impl_->world) {
        impl_->world->AddObject(*impl_->body);
        impl_->inWorld = true;
    }
}

void Rigidbody::SetUseGravity(bool use) { useGravity_ = use; }

// Queues the push in pending rather than touching the body. Each mode has its own sum, since they
// differ in how mass and time enter; two forces of (0, 10, 0) add up to (0, 20, 0).
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force)) return Refuse(*this, "AddForce", "a force", force.ToString());
    if (kinematic_) return;
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    Impl::Pending& p = impl_->pending;
    switch (mode) {
        case ForceMode::Force: p.force += force; break;
        case ForceMode::Acceleration: p.acceleration += force; break;
        case ForceMode::Impulse: p.impulse += force; break;
        case ForceMode::VelocityChange: p.velocityChange += force; break;
    }
    p.any = true;
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Checked before rotating, so that the log names this method and shows the caller's own value.
    if (!Finite(force)) return Refuse(*this, "AddRelativeForce", "a force", force.ToString());
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) return Refuse(*this, "AddTorque", "a torque", torque.ToString());
    if (kinematic_) return;
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    Impl::Pending& p = impl_->pending;
    switch (mode) {
        case ForceMode::Force: p.torque += torque; break;
        case ForceMode::Acceleration: p.angularAcceleration += torque; break;
        case ForceMode::Impulse: p.angularImpulse += torque; break;
        case ForceMode::VelocityChange: p.angularVelocityChange += torque; break;
    }
    p.any = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque)) return Refuse(*this, "AddRelativeTorque", "a torque", torque.ToString());
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Finite(force)) return Refuse(*this, "AddForceAtPosition", "a force", force.ToString());
    if (!Finite(position)) return Refuse(*this, "AddForceAtPosition", "a position", position.ToString());
    if (kinematic_) return;
    // The push acts in full on the centre of mass, and the lever arm adds a torque. An arm of (1,
    // 0, 0) with a force of (0, 10, 0) gives a torque of (0, 0, 10).
    AddForce(force, mode);
    const Vector3 arm = position - worldCenterOfMass();
    // The mass-free modes still turn the body as the equivalent push on its mass would.
    switch (mode) {
        case ForceMode::Force: AddTorque(Vector3::Cross(arm, force), ForceMode::Force); break;
        // Multiplying by the mass turns the acceleration into the equal force. With a mass of 2,
        // an acceleration of 3 at right angles to an arm of 1 gives a torque of 6.
        case ForceMode::Acceleration: AddTorque(Vector3::Cross(arm, force * mass_), ForceMode::Force); break;
        case ForceMode::Impulse: AddTorque(Vector3::Cross(arm, force), ForceMode::Impulse); break;
        case ForceMode::VelocityChange: AddTorque(Vector3::Cross(arm, force * mass_), ForceMode::Impulse); break;
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!impl_) return Vector3::zero();
    // Adds the speed due to turning about the centre of mass. With an angular velocity of (0, 2,
    // 0), a point at (1, 0, 0) from the centre gains (0, 0, -2).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// For a body in the world this is the simulated pose, which can differ from the scene transform.
Vector3 Rigidbody::position() const {
    if (!impl_) return transform().position();
    Vector3 p;
    Quaternion q;
    impl_->ObjectPose(p, q);
    return p;
}

Quaternion Rigidbody::rotation() const {
    if (!impl_) return transform().rotation();
    Vector3 p;
    Quaternion q;
    impl_->ObjectPose(p, q);
    return q;
}

// Records the target without moving the body; a later call replaces an earlier one instead of
// adding to it.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!Finite(p)) return Refuse(*this, "MovePosition", "a position", p.ToString());
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    impl_->hasMovePosition = true;
    impl_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!Finite(q)) return Refuse(*this, "MoveRotation", "a rotation", q.ToString());
    if (!impl_) impl_ = std::make_unique<Impl>(*this);
    impl_->hasMoveRotation = true;
    impl_->moveRotation = q;
}

}  // namespace engine
