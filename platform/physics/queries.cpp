// Ray casts, sphere casts and overlaps against the current runtime's world.
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/physics/world.h"

namespace engine {
using namespace physics_detail;

namespace {

// Which colliders a query sees.
struct QueryFilter {
    int mask = Physics::kDefaultRaycastLayers;
    bool triggers = true;
    // Null skips nobody. Otherwise objects whose actor belongs to this body are refused in Object,
    // before any of their shapes are tested.
    const Rigidbody* ignore = nullptr;

    // Broad test on the Bullet object; a compound's children are judged one by one in Accept.
    bool Object(const btCollisionObject* o) const {
        // Refusing here drops the whole object, so this may say no only when none of its shapes
        // could pass Accept. An object without an actor is refused, because there is no collider
        // to report for it.
        const Actor* a = ActorOf(o);
        if (!a) return false;
        // An actor with a bodyId of 0 skips the comparison, so its body reference is not looked up
        // at all.
        if (ignore && a->bodyId != 0 && a->body.Get() == ignore) return false;
        // Children of one body may differ in layer and trigger flag, so the mask cannot be applied
        // to the object as a whole; Accept applies it to the child that was hit.
        if (a->kind == Actor::Kind::Body) return true;
        // Layers and trigger flags are read as they are now, not as of the last step.
        const Collider* c = a->collider.Get();
        return c && (triggers || !c->isTrigger()) && LayerInMask(c->gameObject().layer(), mask);
    }
    // Turns a hit into the collider that owns the hit shape, or null when the hit must not count.
    // The callbacks call it for each result Bullet delivers, since a body passes Object whatever
    // its layers are.
    Collider* Accept(const btCollisionObject* o, int child) const {
        Collider* c = ColliderOf(o, child);
        if (!c) return nullptr;
        if (!triggers && c->isTrigger()) return nullptr;
        if (!LayerInMask(c->gameObject().layer(), mask)) return nullptr;
        return c;
    }
};

// Resolves the trigger setting to a plain bool once, so that one query uses one answer for its
// whole walk.
QueryFilter MakeFilter(int mask, QueryTriggerInteraction triggers, const Rigidbody* ignore = nullptr) {
    QueryFilter f;
    f.mask = mask;
    f.triggers = QueryHitsTrigger(triggers);
    f.ignore = ignore;
    return f;
}

// Bullet sends no shape info for a hit on a plain convex object, which gives -1. For a compound it
// puts the child's index in m_triangleIndex, and for a bare triangle mesh the index of the
// triangle.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// A query along origin + t * dir for t in [0, maxDistance], cut to where the world has anything
// (so that an infinite ray has an end). False when it cannot hit at all.
bool Span(PhysicsWorld& world, const Vector3& origin, const Vector3& dir, float maxDistance, float pad, float& length) {
    // Clips the line against the three pairs of planes that bound the world. With bounds of -10 to
    // 10, no pad, an origin at 0 and a direction of +x, the ray leaves at t = 11, so an infinite
    // distance becomes 11 while a distance of 5 stays 5. On an early false, length is left as it
    // was.
    btVector3 lo, hi;
    world.WorldBounds(lo, hi);
    // The pad is the radius of a swept sphere: its centre can pass outside the bounds while its
    // surface still touches something inside. The extra unit keeps hits on the very edge within
    // the span.
    const btVector3 margin(pad + 1.0f, pad + 1.0f, pad + 1.0f);
    lo -= margin;
    hi += margin;
    // Starting at 0 rejects a world that lies wholly behind the origin. The entry distance serves
    // that test alone; the cast still begins at the origin, so fractions are measured from there.
    float enter = 0.0f, leave = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = dir[axis];
        // A ray parallel to these two planes never crosses them: it lies between them for its
        // whole length or misses, and dividing by such a small component could give infinities or
        // NaN.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        // A negative direction meets the high plane first. From 0 with planes at -11 and 11 and d
        // = -1, the pair comes out as 11 and -11 and is swapped.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // No t lies between the planes of all the axes seen so far, so the remaining axes cannot
        // bring a hit back.
        if (enter > leave) return false;
    }
    length = leave;
    return length > 0.0f && std::isfinite(length);
}

// The checks every cast shares; false (with a log for garbage) when there is nothing to cast.
bool ValidCast(const char* what, const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& dir) {
    // Infinity is a valid distance, since Span cuts it down to the world, so the distance is
    // tested for NaN alone.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Warning(std::string("Physics.") + what + ": ignoring a cast with an origin, direction or distance that is not finite");
        return false;
    }
    // A direction shorter than about 1e-6 or a distance of zero or less is an ordinary miss and is
    // not logged.
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.0f)) return false;
    // A unit direction makes t along the ray a true distance, which Span and Fill both rely on.
    dir = direction / direction.magnitude();
    return true;
}

// The best hit so far in Bullet's terms. A null collider means no hit; Fill converts a finished
// record into a RaycastHit.
struct RayHitRecord {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    float fraction = 1.0f;
    btVector3 normal;
    btVector3 point;
};

// The fraction counts along the cut segment, not the caller's maxDistance, so length must be the
// value Span gave for this cast: 0.25 of a length of 40 is a distance of 10.
void Fill(RaycastHit& hit, const RayHitRecord& r, float length) {
    hit.collider = Ref<Collider>(r.collider);
    const Actor* a = ActorOf(r.object);
    hit.rigidbody = a ? a->body : Ref<Rigidbody>();
    hit.distance = r.fraction * length;
    hit.point = FromBt(r.point);
    hit.normal = FromBt(r.normal).normalized();
}

// Keeps the nearest accepted hit. Lowering m_closestHitFraction lets Bullet skip whatever lies
// beyond it, while a refused hit must leave it alone, or a filtered collider would hide the ones
// behind it.
class ClosestRay final : public btCollisionWorld::RayResultCallback {
public:
    explicit ClosestRay(const QueryFilter& f, const btVector3& from, const btVector3& to) : f_(f), from_(from), to_(to) {}
    // Replaces Bullet's own test of collision groups and masks with the query's filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = f_.Accept(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
        // The test for an existing best lets a first hit at exactly 1.0, the starting fraction,
        // count. Of two hits at the same fraction, the first reported stays.
        if (!c || (best.collider && r.m_hitFraction >= best.fraction)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // Bullet's hasHit reads this member, so it is set along with the record.
        m_collisionObject = r.m_collisionObject;
        best.collider = c;
        best.object = r.m_collisionObject;
        best.fraction = r.m_hitFraction;
        // Bullet reports some normals in the object's own space; the basis turns those into world
        // space without moving them.
        best.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A ray result carries no point, so it is worked out from the ends of the ray.
        best.point = from_.lerp(to_, r.m_hitFraction);
        return r.m_hitFraction;
    }
    RayHitRecord best;

private:
    QueryFilter f_;
    btVector3 from_, to_;
};

// Gathers hits along the whole ray. It leaves m_closestHitFraction at its starting value, because
// lowering it would make Bullet drop the colliders further on.
class AllRay final : public btCollisionWorld::RayResultCallback {
public:
    explicit AllRay(const QueryFilter& f, const btVector3& from, const btVector3& to) : f_(f), from_(from), to_(to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = f_.Accept(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        // A mesh can be crossed more than once; each collider counts once, at its nearest hit.
        RayHitRecord& slot = hits[c->impl()->id];
        // A new slot has a null collider and a fraction of 1.0, so without the collider test a hit
        // at the very end of the ray would be lost.
        if (slot.collider && slot.fraction <= r.m_hitFraction) return m_closestHitFraction;
        slot.collider = c;
        slot.object = r.m_collisionObject;
        slot.fraction = r.m_hitFraction;
        slot.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        slot.point = from_.lerp(to_, r.m_hitFraction);
        return m_closestHitFraction;
    }
    std::map<uint64_t, RayHitRecord> hits;

private:
    QueryFilter f_;
    btVector3 from_, to_;
};

// The sphere's counterpart of ClosestRay, with the same rules for ties and refused hits. It needs
// no end points, since Bullet supplies the contact point.
class ClosestSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit ClosestSweep(const QueryFilter& f) : f_(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = f_.Accept(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
        if (!c || (best.collider && r.m_hitFraction >= best.fraction)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best.collider = c;
        best.object = r.m_hitCollisionObject;
        best.fraction = r.m_hitFraction;
        best.normal = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.point = r.m_hitPointLocal;  // Bullet reports this one in world space
        return r.m_hitFraction;
    }
    RayHitRecord best;

private:
    QueryFilter f_;
};

// Collects the colliders that touch a probe object. Many contact points can come from one
// collider; keying by id reports it once and gives a fixed order.
class Overlaps final : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(const QueryFilter& f, const btCollisionObject& probe) : f_(f), probe_(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f_.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the surfaces, so a pair that is near but apart does
        // not count.
        if (cp.getDistance() > 0.0f) return 0.0f;
        // Bullet may pass the probe on either side. The child index has to be taken from the same
        // side as the other object, or Accept would look up the wrong shape.
        const bool probeFirst = w0->getCollisionObject() == &probe_;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Collider* c = f_.Accept(other, probeFirst ? index1 : index0)) found[c->impl()->id] = c;
        return 0.0f;
    }
    std::map<uint64_t, Collider*> found;

private:
    QueryFilter f_;
    const btCollisionObject& probe_;
};

// The common path of Raycast and RaycastIgnoring. A ray found among the world's remembered ones is
// answered without a cast; otherwise the result, hit or miss, is remembered. A null hit asks for
// yes or no, and a miss leaves the caller's hit untouched.
bool CastRay(const Rigidbody* ignore, const Vector3& origin, const Vector3& direction, RaycastHit* hit,
             float maxDistance, int layerMask, QueryTriggerInteraction triggers, const char* what) {
    Vector3 dir;
    if (!ValidCast(what, origin, direction, maxDistance, dir)) return false;
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return false;
    // Comes before the lookup, the bounds and the ray test, which all read the world.
    world->PrepareForQuery();
    PhysicsWorld::RememberedRay ray;
    ray.ignore = ignore;
    ray.origin = origin;
    // The normalized direction goes into the key, so (0, 0, 2) and (0, 0, 1) describe the same
    // ray.
    ray.direction = dir;
    ray.maxDistance = maxDistance;
    ray.mask = layerMask;
    ray.triggers = QueryHitsTrigger(triggers);
    if (const PhysicsWorld::RememberedRay* seen = world->FindRay(ray)) {
        if (seen->found && hit) *hit = seen->hit;
        return seen->found;
    }
    float length = 0.0f;
    // When Span finds nothing to reach, found stays false and the miss is remembered like any
    // other.
    if (Span(*world, origin, dir, maxDistance, 0.0f, length)) {
        const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
        ClosestRay cb(MakeFilter(layerMask, triggers, ignore), from, to);
        world->RayTest(from, to, cb);
        if (cb.best.collider) {
            ray.found = true;
            // Filled even when the caller passed no hit, so that a later call for the same ray
            // that wants the details can be answered from memory.
            Fill(ray.hit, cb.best, length);
        }
    }
    world->RememberRay(ray);
    if (ray.found && hit) *hit = ray.hit;
    return ray.found;
}

}  // namespace

// The body's object comes before the collider's own, so a hit on a child collider of a car gives
// the car. Null when neither reference leads to anything.
GameObject* RaycastHit::gameObject() const {
    if (Rigidbody* rb = rigidbody.Get()) return &rb->gameObject();
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    GameObject* o = gameObject();
    return o ? &o->transform() : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return CastRay(nullptr, origin, direction, &hit, maxDistance, layerMask, triggers, "Raycast");
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return CastRay(nullptr, origin, direction, nullptr, maxDistance, layerMask, triggers, "Raycast");
}

bool Physics::RaycastIgnoring(const Rigidbody* ignore, const Vector3& origin, const Vector3& direction,
                              RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return CastRay(ignore, origin, direction, &hit, maxDistance, layerMask, triggers, "RaycastIgnoring");
}

// Returns at most one hit per collider, and an empty list for bad input, no world or no hits. It
// casts afresh on each call, without the remembered rays.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vector3 dir;
    if (!ValidCast("RaycastAll", origin, direction, maxDistance, dir)) return out;
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return out;
    world->PrepareForQuery();
    float length = 0.0f;
    if (!Span(*world, origin, dir, maxDistance, 0.0f, length)) return out;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    AllRay cb(MakeFilter(layerMask, triggers), from, to);
    world->RayTest(from, to, cb);
    // Nearest first; equal distances keep collider creation order (the map's order).
    std::vector<const RayHitRecord*> sorted;
    // These pointers lead into the map's records, so cb.hits must stay unchanged until the results
    // are copied out.
    for (const auto& [id, rec] : cb.hits) sorted.push_back(&rec);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RayHitRecord* a, const RayHitRecord* b) { return a->fraction < b->fraction; });
    for (const RayHitRecord* rec : sorted) {
        RaycastHit hit;
        Fill(hit, *rec, length);
        out.push_back(hit);
    }
    return out;
}

// The distance is how far the sphere's centre travels, while the point lies on the surface
// touched: a sphere of radius 0.5 meets a wall 10 ahead at a distance of about 9.5. On false, hit
// keeps its old contents.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir;
    if (!ValidCast("SphereCast", origin, direction, maxDistance, dir)) return false;
    if (!std::isfinite(radius) || radius <= 0.0f) {
        Log::Warning("Physics.SphereCast: the radius " + std::to_string(radius) + " must be finite and positive");
        return false;
    }
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return false;
    world->PrepareForQuery();
    float length = 0.0f;
    // Passing the radius as the pad keeps a sphere that only brushes the edge of the world from
    // being dismissed.
    if (!Span(*world, origin, dir, maxDistance, radius, length)) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ClosestSweep cb(MakeFilter(layerMask, triggers));
    world->dynamics().convexSweepTest(&sphere, from, to, cb);
    if (!cb.best.collider) return false;
    Fill(hit, cb.best, length);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // Zero is accepted here, unlike in SphereCast.
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("Physics.OverlapSphere: ignoring a centre or radius that is not finite, or a negative radius");
        return out;
    }
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return out;
    world->PrepareForQuery();
    // A zero radius asks which colliders contain the point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world, so the query leaves nothing behind. It holds a bare
    // pointer to the sphere, which must therefore be declared first and outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps cb(MakeFilter(layerMask, triggers), probe);
    world->dynamics().contactTest(&probe, cb);
    // Ascending by collider id, not by distance from the centre.
    for (const auto& [id, c] : cb.found) out.push_back(c);
    return out;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

}  // namespace engine
