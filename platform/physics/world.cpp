// The per-runtime physics world and its fixed-step pipeline.
#include "platform/physics/world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/wheel_collider.h"

namespace engine::physics_detail {
namespace {

// Bullet's filter groups are unused: the pair filter below decides everything.
constexpr int kGroup = 1;
constexpr int kMask = -1;

enum BodyWarning : unsigned {
    kWarnPose = 1u << 8,
    kWarnDrag = 1u << 9,
    kWarnAngularDrag = 1u << 10,
    kWarnMaxAngular = 1u << 11,
};

const ShapeInfo* InfoOf(const btCollisionObjectWrapper* w) {
    if (const void* p = w->getCollisionShape()->getUserPointer()) return static_cast<const ShapeInfo*>(p);
    // Triangles of a mesh or height field are made on the fly; the object's collider knows.
    const Actor* a = ActorOf(w->getCollisionObject());
    if (!a || a->kind != Actor::Kind::Single) return nullptr;
    const Collider* c = a->collider.Get();
    return (c && c->impl()->shape) ? &c->impl()->shape->info : nullptr;
}

// Per-collider materials for compound children, which Bullet only knows per object.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const ShapeInfo* a = InfoOf(w0);
    const ShapeInfo* b = InfoOf(w1);
    if (a && b) {
        cp.m_combinedFriction = 0.5f * (a->friction + b->friction);
        cp.m_combinedRestitution = 0.5f * (a->restitution + b->restitution);
    }
    return true;
}

// The layer matrix for a compound's children, each of which has its own object and layer.
bool ChildLayersCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ia = static_cast<const ShapeInfo*>(a->getUserPointer());
    const auto* ib = static_cast<const ShapeInfo*>(b->getUserPointer());
    return !ia || !ib || LayersCollide(ia->layer, ib->layer);
}

bool ShouldPair(const Actor& a, const Actor& b) {
    if (a.bodyId != 0 && a.bodyId == b.bodyId) return false;
    // Nothing happens between colliders that are both without a body.
    if (a.bodyId == 0 && b.bodyId == 0) return false;
    // Solid pairs matter only when something in them can be pushed.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    if (a.kind == Actor::Kind::Single && b.kind == Actor::Kind::Single && !LayersCollide(a.layer, b.layer)) return false;
    return true;
}

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Actor* a = ActorOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Actor* b = ActorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && ShouldPair(*a, *b);
    }
};

float SafeDrag(Rigidbody::Impl& b, float value, unsigned flag, const char* name) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    b.WarnOnce(flag, "Rigidbody on '" + b.owner.name() + "': " + name + " " + std::to_string(value) +
                         " is not a finite non-negative number; using 0");
    return 0.0f;
}

bool SameCandidates(const std::vector<Ref<Collider>>& built, const std::vector<Collider*>& next) {
    if (built.size() != next.size()) return false;
    for (size_t i = 0; i < next.size(); ++i) {
        if (built[i].Get() != next[i]) return false;
    }
    return true;
}

std::shared_ptr<const void> DataOf(const Collider& c) {
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return mesh->sharedMesh;
    if (auto* terrain = dynamic_cast<const TerrainCollider*>(&c)) return terrain->terrainData;
    return nullptr;
}

}  // namespace

const Actor* ActorOf(const btCollisionObject* object) {
    return object ? static_cast<const Actor*>(object->getUserPointer()) : nullptr;
}

Collider* ColliderOf(const btCollisionObject* object, int child) {
    const Actor* a = ActorOf(object);
    if (!a) return nullptr;
    if (a->kind == Actor::Kind::Single) return a->collider.Get();
    const Rigidbody* rb = a->body.Get();
    if (!rb || !rb->impl()) return nullptr;
    const auto& members = rb->impl()->members;
    if (child < 0 || size_t(child) >= members.size()) return nullptr;
    return members[size_t(child)].collider.Get();
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<QueryBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get())) {
    // Rounded shapes landing on a flat one still get a patch of contacts in their first step.
    config_->setConvexConvexMultipointIterations();
    config_->setPlaneConvexMultipointIterations();
    // Each body gets its own gravity every step (it may switch gravity off).
    dynamics_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Colliders without a body are asleep to Bullet and get new bounds only when they move
    // (Collider::Impl::PlaceSingle), rather than hundreds of unmoved ones in every step.
    dynamics_->setForceUpdateAllAabbs(false);
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildLayersCollide;
    gCompoundCompoundChildShapePairCallback = &ChildLayersCollide;
    matrixRevision_ = GlobalSettings().matrixRevision;
}

PhysicsWorld::~PhysicsWorld() {
    contacts_.Clear();
    // Components normally go before their runtime's systems; any left are cut loose here.
    for (auto& r : colliders_) {
        if (Collider* c = r.Get(); c && c->impl()->world == this) {
            c->impl()->RemoveSingle();
            c->impl()->world = nullptr;
        }
    }
    for (auto& r : bodies_) {
        if (Rigidbody* b = r.Get(); b && b->impl() && b->impl()->world == this) {
            b->impl()->RemoveFromWorld();
            b->impl()->world = nullptr;
        }
    }
}

PhysicsWorld& PhysicsWorld::Get() { return Runtime::Current().GetOrAddSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Register(Rigidbody::Impl& body) {
    body.world = this;
    body.id = nextId_++;
    body.actor.bodyId = body.id;
    bodies_.push_back(Ref<Rigidbody>(body.owner));
    BodiesChanged();
}

void PhysicsWorld::Unregister(Rigidbody::Impl& body) {
    body.RemoveFromWorld();
    body.world = nullptr;
    BodiesChanged();
}

void PhysicsWorld::Register(Collider::Impl& collider) {
    collider.world = this;
    collider.id = nextId_++;
    collider.kind = ShapeKindOf(collider.owner);
    collider.wheel = collider.kind == kWheel;
    colliders_.push_back(Ref<Collider>(collider.owner));
    StructureChanged();
}

void PhysicsWorld::Unregister(Collider::Impl& collider) {
    collider.RemoveSingle();
    if (collider.role == Collider::Impl::Role::Member) {
        if (Rigidbody* rb = collider.body.Get(); rb && rb->impl()) rb->impl()->rebuild = true;
    }
    collider.role = Collider::Impl::Role::None;
    collider.world = nullptr;
    StructureChanged();
}

namespace {

uint32_t BitsOf(float v) { return std::bit_cast<uint32_t>(v); }
bool SameBits3(const Vector3& a, const Vector3& b) {
    return BitsOf(a.x) == BitsOf(b.x) && BitsOf(a.y) == BitsOf(b.y) && BitsOf(a.z) == BitsOf(b.z);
}
bool SameRay(const PhysicsWorld::RememberedRay& a, const PhysicsWorld::RememberedRay& b) {
    return SameBits3(a.origin, b.origin) && SameBits3(a.direction, b.direction) &&
           BitsOf(a.maxDistance) == BitsOf(b.maxDistance) && a.mask == b.mask && a.triggers == b.triggers &&
           a.ignore == b.ignore;
}
// A frame's casts of a few cars; past this the rest are simply cast.
constexpr size_t kMaxRememberedRays = 512;

}  // namespace

const PhysicsWorld::RememberedRay* PhysicsWorld::FindRay(const RememberedRay& key) {
    const uint64_t revision = queryRevision_ + broadphase_->revision();
    if (revision != raysRevision_ || GameObject::layerChanges() != raysLayerChanges_) {
        rays_.clear();
        raysRevision_ = revision;
        raysLayerChanges_ = GameObject::layerChanges();
        return nullptr;
    }
    for (const RememberedRay& r : rays_) {
        if (SameRay(r, key)) return &r;
    }
    return nullptr;
}

void PhysicsWorld::RememberRay(const RememberedRay& ray) {
    // Only an answer from the state FindRay looked at.
    if (queryRevision_ + broadphase_->revision() != raysRevision_ || GameObject::layerChanges() != raysLayerChanges_) return;
    if (rays_.size() < kMaxRememberedRays) rays_.push_back(ray);
}

void PhysicsWorld::WorldBounds(btVector3& lo, btVector3& hi) {
    const uint64_t revision = queryRevision_ + broadphase_->revision();
    if (revision != boundsRevision_) {
        broadphase_->getBroadphaseAabb(boundsLo_, boundsHi_);
        boundsRevision_ = revision;
    }
    lo = boundsLo_;
    hi = boundsHi_;
}

void PhysicsWorld::AddObject(btCollisionObject& object) {
    ++queryRevision_;
    if (auto* rb = btRigidBody::upcast(&object)) {
        dynamics_->addRigidBody(rb, kGroup, kMask);
    } else {
        dynamics_->addCollisionObject(&object, kGroup, kMask);
        // With the contact margin a step's update would have given it: a sleeping collider gets
        // no update until it moves.
        dynamics_->updateSingleAabb(&object);
    }
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) {
    ++queryRevision_;
    if (auto* rb = btRigidBody::upcast(&object)) {
        dynamics_->removeRigidBody(rb);
    } else {
        dynamics_->removeCollisionObject(&object);
    }
}

void PhysicsWorld::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) {
    broadphase_->SetRayResult(&result);
    dynamics_->rayTest(from, to, result);
    broadphase_->SetRayResult(nullptr);
}

void PhysicsWorld::PrepareForQuery() {
    if (!structureDirty_ || stepping_) return;
    SyncStructure();
    SyncPoses();
}

void PhysicsWorld::SyncTransforms() {
    if (stepping_) return;
    SyncStructure();
    SyncPoses();
}

// ---- the step ----

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    ++queryRevision_;
    SyncStructure();
    SyncPoses();
    stepping_ = true;
    StepWheels(dt);
    ApplyForces(dt);
    // One fixed step of exactly dt: no internal accumulator, no interpolation.
    dynamics_->stepSimulation(dt, 0, dt);
    ClampFastMotion();
    WriteBack();
    // Queries until the next step see the bodies where they now are.
    dynamics_->updateAabbs();
    contacts_.Collect(*dispatcher_);
    stepping_ = false;
    ++queryRevision_;
}

void PhysicsWorld::AfterSimulate() { contacts_.Dispatch(); }

void PhysicsWorld::SyncStructure() {
    ++queryRevision_;
    const bool reinsert = matrixRevision_ != GlobalSettings().matrixRevision;
    matrixRevision_ = GlobalSettings().matrixRevision;

    std::erase_if(bodies_, [this](const Ref<Rigidbody>& r) {
        const Rigidbody* b = r.Get();
        return !b || !b->impl() || b->impl()->world != this;
    });
    for (auto& r : bodies_) r->impl()->nextMembers.clear();
    toPlace_.clear();
    wheels_.clear();

    // Every collider is looked at in every step (its settings are plain fields that may change
    // at any time), so this pass does one walk up each collider's parents and no type lookups.
    using Role = Collider::Impl::Role;
    const Transform* memoParent = nullptr;
    uint64_t memoStamp = 0;
    bool memoQueued = false;
    size_t kept = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* alive = colliders_[i].Get();
        if (!alive || alive->impl()->world != this) continue;
        if (kept != i) colliders_[kept] = colliders_[i];
        ++kept;
        Collider& c = *alive;
        Collider::Impl& ci = *c.impl();
        if (ci.wheel) wheels_.push_back(colliders_[kept - 1]);
        Role role = Role::None;
        Rigidbody* rb = nullptr;
        uint64_t stamp = 0;
        // The object's own accessors, read directly: this runs for every collider in every step.
        const GameObject& go = c.gameObject();
        bool live = !ci.wheel && c.enabled() && go.activeInHierarchy() && !c.isDestroyQueued();
        if (live) {
            // Destroy on an ancestor takes the whole subtree at the end of the frame.
            const Transform& own = go.transform();
            stamp = own.changeStamp();
            if (own.gameObject().isDestroyQueued()) live = false;
            if (const Transform* parent = own.parent()) {
                // Colliders come in registration order, so neighbours mostly share a parent; its
                // chain is walked once for them (nothing in this pass moves or destroys objects).
                if (parent != memoParent) {
                    memoParent = parent;
                    memoStamp = 0;
                    memoQueued = false;
                    for (const Transform* t = parent; t; t = t->parent()) {
                        memoStamp = std::max(memoStamp, t->changeStamp());
                        memoQueued = memoQueued || t->gameObject().isDestroyQueued();
                    }
                }
                stamp = std::max(stamp, memoStamp);
                if (memoQueued) live = false;
            }
        }
        if (live) {
            // An unchanged newest stamp up the chain means the same ancestors and the same scale.
            if (ci.chainStamp != stamp || ci.chainEpoch != bodyEpoch_) {
                // The body is looked up again only when the ancestors or the set of bodies changed.
                bool same = ci.chainEpoch == bodyEpoch_;
                size_t depth = 0;
                for (const Transform* t = &c.transform(); t; t = t->parent(), ++depth) {
                    if (depth >= ci.chain.size() || ci.chain[depth] != t) same = false;
                }
                if (depth != ci.chain.size()) same = false;
                if (!same) {
                    ci.chain.clear();
                    for (const Transform* t = &c.transform(); t; t = t->parent()) ci.chain.push_back(t);
                    ci.chainEpoch = bodyEpoch_;
                    ci.chainBody = Ref<Rigidbody>(c.attachedRigidbody());
                }
                ci.chainStamp = stamp;
                ci.chainScale = c.transform().lossyScale();
            }
            rb = ci.chainBody.Get();
            const bool bodyIn = rb && rb->impl() && rb->impl()->world == this && Live(*rb);
            // The colliders of a switched-off body leave with it rather than turning static.
            if (rb && !bodyIn) {
                role = Role::None;
                rb = nullptr;
            } else {
                role = (c.isTrigger() || !rb) ? Role::Single : Role::Member;
            }
        }
        bool changed = ci.dirty || role != ci.role || rb != ci.body.Get();
        Vector3 scale = Vector3::one();
        if (role != Role::None) {
            scale = ci.chainScale;
            if (!MatchesSignature(c, ci.kind >= 0 ? ci.kind : ShapeKindOf(c), scale, ci.signature)) {
                changed = true;
                ci.signature = SignatureOf(c, scale);
                ci.pinned = DataOf(c);
            }
            if (role == Role::Single && ci.kinematicFlag != (rb && rb->isKinematic())) changed = true;
        }
        if (changed) {
            if (ci.role == Role::Member) {
                if (Rigidbody* old = ci.body.Get(); old && old->impl()) old->impl()->rebuild = true;
            }
            if (role == Role::Member) rb->impl()->rebuild = true;
            if (role != Role::Single) {
                ci.RemoveSingle();
                ci.object.reset();
                ci.shape.reset();
            }
            ci.role = role;
            ci.body = Ref<Rigidbody>(rb);
            ci.dirty = false;
            if (role == Role::Single) ci.BuildSingle(scale);
        } else if (reinsert && ci.inWorld) {
            RemoveObject(*ci.object);
            AddObject(*ci.object);
        }
        if (role == Role::Member) rb->impl()->nextMembers.push_back(&c);
        // Riding triggers follow their body in every step; a collider without one only when its
        // transforms or its centre changed.
        if (ci.inWorld && (rb || stamp != ci.placedStamp || !SameBits(c.center, ci.placedCenter))) toPlace_.push_back(&ci);
    }
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(kept), colliders_.end());

    for (auto& r : bodies_) {
        Rigidbody& rb = *r.Get();
        Rigidbody::Impl& b = *rb.impl();
        if (!Live(rb)) {
            b.RemoveFromWorld();
            continue;
        }
        if (b.rebuild || !SameCandidates(b.candidates, b.nextMembers)) {
            b.RemoveFromWorld();
            b.RebuildShape();
            b.candidates.assign(b.nextMembers.begin(), b.nextMembers.end());
        }
        if (!b.inWorld) {
            AddObject(*b.body);
            b.inWorld = true;
        } else if (reinsert) {
            RemoveObject(*b.body);
            AddObject(*b.body);
        }
    }
    structureDirty_ = false;
}

void PhysicsWorld::SyncPoses() {
    ++queryRevision_;
    for (auto& r : bodies_) {
        Rigidbody& rb = *r.Get();
        Rigidbody::Impl& b = *rb.impl();
        if (!b.inWorld) continue;
        const Transform& t = rb.transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (!SameBits(p, b.lastPosition) || !SameBits(q, b.lastRotation)) {
            if (Finite(p) && Finite(q)) {
                b.PlaceObjectAt(p, q, true);
                b.lastPosition = p;
                b.lastRotation = q;
            } else {
                b.WarnOnce(kWarnPose, "Rigidbody on '" + rb.name() + "': ignoring a transform pose that is not finite " +
                                          p.ToString() + " " + q.ToString() + "; the body stays where it was");
                Vector3 keep;
                Quaternion keepRot;
                b.ObjectPose(keep, keepRot);
                rb.transform().SetPositionAndRotation(keep, keepRot);
                b.lastPosition = rb.transform().position();
                b.lastRotation = rb.transform().rotation();
            }
        }
        if (b.hasMovePosition || b.hasMoveRotation) {
            Vector3 mp;
            Quaternion mq;
            b.ObjectPose(mp, mq);
            if (b.hasMovePosition) mp = b.movePosition;
            if (b.hasMoveRotation) mq = b.moveRotation;
            // A kinematic body carries what it pushes at the speed of its move.
            b.PlaceObjectAt(mp, mq, b.Dynamic());
            b.hasMovePosition = b.hasMoveRotation = false;
            b.moved = true;
        }
        b.RefreshMemberPlacement();
    }
    // Gathered by the structure pass just before, with nothing run in between.
    for (Collider::Impl* ci : toPlace_) ci->PlaceSingle(false);
    toPlace_.clear();
}

void PhysicsWorld::StepWheels(float dt) {
    // Gathered by the structure pass of this step; wheels may add colliders, which join the
    // list in the next step.
    for (const Ref<Collider>& r : wheels_) {
        Collider* c = r.Get();
        if (!c || c->impl()->world != this || !Live(*c)) continue;
        auto* wheel = static_cast<WheelCollider*>(c);
        Runtime::Guarded(*wheel, "StepWheel", [&] { wheel->StepWheel(dt); });
    }
}

void PhysicsWorld::ApplyForces(float dt) {
    const btVector3 g = ToBt(GlobalSettings().gravity);
    for (auto& r : bodies_) {
        Rigidbody& rb = *r.Get();
        Rigidbody::Impl& b = *rb.impl();
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        if (!b.Dynamic()) {
            b.pending = Rigidbody::Impl::Pending();
            continue;
        }
        body.setGravity(rb.useGravity() ? g : btVector3(0.0f, 0.0f, 0.0f));
        btVector3 v = body.getLinearVelocity();
        btVector3 w = body.getAngularVelocity();
        if (b.pending.any) {
            const Rigidbody::Impl::Pending& p = b.pending;
            const float inverseMass = 1.0f / rb.mass();
            v += ToBt((p.force * dt + p.impulse) * inverseMass + p.acceleration * dt + p.velocityChange);
            w += body.getInvInertiaTensorWorld() * ToBt(p.torque * dt + p.angularImpulse) +
                 ToBt(p.angularAcceleration * dt + p.angularVelocityChange);
            b.pending = Rigidbody::Impl::Pending();
        }
        const float drag = SafeDrag(b, rb.drag, kWarnDrag, "drag");
        const float angularDrag = SafeDrag(b, rb.angularDrag, kWarnAngularDrag, "angularDrag");
        const float maxAngular = SafeDrag(b, rb.maxAngularVelocity, kWarnMaxAngular, "maxAngularVelocity");
        if (drag > 0.0f) v *= 1.0f / (1.0f + drag * dt);
        if (angularDrag > 0.0f) w *= 1.0f / (1.0f + angularDrag * dt);
        const float spin = w.length();
        if (spin > maxAngular && spin > 0.0f) w *= maxAngular / spin;
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        b.preVelocity = FromBt(v);
        b.preAngularVelocity = FromBt(w);
        b.preCenter = FromBt(body.getWorldTransform().getOrigin());
        b.preStep = body.getWorldTransform();
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& r : bodies_) {
        Rigidbody& rb = *r.Get();
        Rigidbody::Impl& b = *rb.impl();
        if (!b.inWorld) continue;
        if (!b.Dynamic()) {
            // Bullet gave the kinematic body the speed of its move during the step.
            b.preVelocity = FromBt(b.body->getLinearVelocity());
            b.preAngularVelocity = FromBt(b.body->getAngularVelocity());
            b.preCenter = FromBt(b.body->getWorldTransform().getOrigin());
            // Its transform already says where it is unless it was moved through the body.
            if (!b.moved) continue;
        }
        b.moved = false;
        Vector3 p;
        Quaternion q;
        b.ObjectPose(p, q);
        rb.transform().SetPositionAndRotation(p, q);
        b.lastPosition = rb.transform().position();
        b.lastRotation = rb.transform().rotation();
    }
}

}  // namespace engine::physics_detail
