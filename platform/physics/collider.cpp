// Collider: the component's API, its own Bullet object when it has no body or is a trigger, and
// its geometry as the engine sees it (bounds, closest point, world triangles).
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/world.h"

namespace engine {
using namespace physics_detail;

namespace {

// Corners of a box, index bits x | y << 1 | z << 2 for the + side, and its faces wound so that
// (b - a) x (c - a) points out, which is clockwise seen from outside in this left-handed world.
constexpr int kBoxTriangles[36] = {1, 3, 5, 3, 7, 5, 0, 4, 2, 2, 4, 6, 2, 6, 3, 3, 6, 7,
                                   0, 1, 4, 1, 5, 4, 4, 5, 6, 5, 7, 6, 0, 2, 1, 1, 2, 3};

// A mirroring scale turns every face inside out; the winding is flipped back.
bool Mirrored(const Transform& t) {
    // The product is negative when an odd number of axes is negative: (-1, 1, 1) mirrors, while
    // (-1, -1, 1) is only a half turn. A zero on some axis counts as not mirrored.
    const Vector3 s = t.lossyScale();
    return s.x * s.y * s.z < 0.0f;
}

// Swapping the last two corners reverses the normal (b - a) x (c - a) and leaves the first corner
// in place.
void AppendTriangle(std::vector<int>& triangles, int a, int b, int c, bool flip) {
    triangles.push_back(a);
    triangles.push_back(flip ? c : b);
    triangles.push_back(flip ? b : c);
}

void BoxTriangles(const BoxCollider& box, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    const Transform& t = box.transform();
    const Vector3 half = box.size * 0.5f;
    // Callers pass lists that may already hold other colliders, so indices are offset by the
    // vertices present before this one.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(box.center.x + ((i & 1) ? half.x : -half.x), box.center.y + ((i & 2) ? half.y : -half.y),
                            box.center.z + ((i & 4) ? half.z : -half.z));
        vertices.push_back(t.TransformPoint(local));
    }
    // A negative size mirrors the box the same way a negative scale does.
    const bool flip = Mirrored(t) != (box.size.x * box.size.y * box.size.z < 0.0f);
    for (int i = 0; i < 36; i += 3) {
        AppendTriangle(triangles, base + kBoxTriangles[i], base + kBoxTriangles[i + 1], base + kBoxTriangles[i + 2], flip);
    }
}

void MeshTriangles(const MeshCollider& mc, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    const Mesh* mesh = mc.sharedMesh.get();
    if (!mesh || !mesh->IsValid()) return;
    const Transform& t = mc.transform();
    const int base = static_cast<int>(vertices.size());
    // The centre is added before the transform, so it is scaled and rotated together with the
    // mesh.
    for (const Vector3& v : mesh->vertices) vertices.push_back(t.TransformPoint(v + mc.center));
    const bool flip = Mirrored(t);
    // The i + 2 bound ignores an incomplete triple at the end of the index list.
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        AppendTriangle(triangles, base + mesh->triangles[i], base + mesh->triangles[i + 1], base + mesh->triangles[i + 2],
                       flip);
    }
}

// Uses the transform's position and rotation but not its scale, so the terrain's size comes from
// its data alone. With no scale there is no mirroring, which is why the triangles below are never
// flipped.
void TerrainTriangles(const TerrainCollider& tc, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    const TerrainData* data = tc.terrainData.get();
    if (!data || !data->IsValid()) return;
    const Vector3 origin = tc.transform().position();
    const Quaternion rot = tc.transform().rotation();
    const int res = data->heightmapResolution;
    // A row of res samples spans res - 1 cells: with a resolution of 5 and a width of 100, samples
    // stand 25 apart, from 0 to 100.
    const float dx = data->size.x / float(res - 1), dz = data->size.z / float(res - 1);
    const int base = static_cast<int>(vertices.size());
    for (int z = 0; z < res; ++z) {
        for (int x = 0; x < res; ++x) {
            vertices.push_back(origin + rot * Vector3(float(x) * dx, data->GetHeight(x, z), float(z) * dz));
        }
    }
    // Split along the same diagonal as the simulated height field.
    for (int z = 0; z + 1 < res; ++z) {
        for (int x = 0; x + 1 < res; ++x) {
            // Vertices were pushed row by row along x, so one step in z is res entries. With res
            // 5, z 1 and x 2, v00 is base + 7, v10 is base + 8, v01 is base + 12 and v11 is base +
            // 13. Both triangles are wound so that their normals point up, and they share the edge
            // from v10 to v01.
            const int v00 = base + z * res + x, v10 = v00 + 1, v01 = v00 + res, v11 = v01 + 1;
            AppendTriangle(triangles, v00, v01, v10, false);
            AppendTriangle(triangles, v10, v01, v11, false);
        }
    }
}

// Handles boxes, meshes and terrains. Spheres and capsules add nothing, so bounds and ClosestPoint
// work those out from their radius and axis instead.
void WorldTriangles(const Collider& c, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        BoxTriangles(*box, vertices, triangles);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        MeshTriangles(*mesh, vertices, triangles);
    } else if (auto* terrain = dynamic_cast<const TerrainCollider*>(&c)) {
        TerrainTriangles(*terrain, vertices, triangles);
    }
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment of no length would divide by zero below; either end is then the answer.
    // ClosestPoint relies on this to treat a sphere as a capsule whose ends coincide.
    if (len2 <= 0.0f) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Closest point on triangle abc (the region tests of the classic construction).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The point projects onto edge ab, and d1 - d3 equals the squared length of ab, so the
    // quotient is the fraction along it. For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 is
    // 4, d3 is -12 and vc is -64, giving 4 / 16 = 0.25 and the point (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Past the vertex and edge tests the projection lies inside the face. The three values are
    // then barycentric weights, and the share of a is implied by the other two.
    const float denom = va + vb + vc;
    if (denom == 0.0f) return a;
    return a + ab * (vb / denom) + ac * (vc / denom);
}

// Gives the capsule as the world segment between its two cap centres plus a radius. A direction
// outside 0 to 2 falls back to the y axis.
void CapsuleAxis(const CapsuleCollider& cc, Vector3& a, Vector3& b, float& radius) {
    const Transform& t = cc.transform();
    const int axis = (cc.direction >= 0 && cc.direction <= 2) ? cc.direction : 1;
    const Vector3 s(std::fabs(t.lossyScale().x), std::fabs(t.lossyScale().y), std::fabs(t.lossyScale().z));
    // Caps stay round under uneven scale, so the larger of the two scales across the axis sets the
    // radius.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    radius = std::fabs(cc.radius) * across;
    // The height includes both caps. Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5, so the
    // centres lie 1 apart and the whole is 2 long. A height below twice the radius stops at zero,
    // which leaves a sphere.
    const float half = std::max(0.0f, std::fabs(cc.height) * s[axis] * 0.5f - radius);
    Vector3 dir;
    dir[axis] = 1.0f;
    const Vector3 centre = t.TransformPoint(cc.center);
    // Uses the rotation alone, since the scale is already in half and applying the full transform
    // would count it twice.
    const Vector3 w = t.rotation() * dir;
    a = centre - w * half;
    b = centre + w * half;
}

}  // namespace

// ---- Impl ----

Collider::Impl::Impl(Collider& o) : owner(o) {
    actor.kind = Actor::Kind::Single;
    actor.collider = Ref<Collider>(o);
}

// The world holds a plain pointer to the Bullet object, so it has to be taken out before the
// members are destroyed.
Collider::Impl::~Impl() { RemoveSingle(); }

void Collider::Impl::RemoveSingle() {
    // Can be called repeatedly: once inWorld is false, a further call does nothing.
    if (inWorld && world && object) world->RemoveObject(*object);
    inWorld = false;
}

void Collider::Impl::BuildSingle(const Vector3& scale) {
    // The order matters. The object leaves the world first, then is freed, and its shape goes last
    // because Bullet's object points at the shape without owning it.
    RemoveSingle();
    object.reset();
    shape.reset();
    Rigidbody* rb = body.Get();
    // A trigger riding a body moves with it, so it gets a convex shape like the body's own.
    shape = BuildShape(owner, scale, rb != nullptr);
    // Without a shape there is no object either, and PlaceSingle returns at its first check.
    if (!shape) return;
    actor.bodyId = (rb && rb->impl()) ? rb->impl()->id : 0;
    actor.body = Ref<Rigidbody>(rb);
    actor.dynamic = rb && !rb->isKinematic();
    actor.trigger = owner.isTrigger();
    actor.layer = owner.gameObject().layer();
    kinematicFlag = rb && rb->isKinematic();

    object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape->shape.get());
    // The pointer leads into this Impl, so actor has to stay at the same address for as long as
    // the object exists.
    object->setUserPointer(&actor);
    // The custom material flag makes Bullet run its contact-added callback for this object's
    // contacts. No contact response, set for triggers, keeps overlaps detected without pushing
    // anything.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (actor.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb) {
        // A riding object is moved by PlaceSingle and not by the solver, hence kinematic. Keeping
        // it from going to sleep lets the world refresh its bounds as it follows the body.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // The world updates only awake objects' bounds; PlaceSingle updates these when they move.
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    object->setFriction(shape->info.friction);
    object->setRestitution(shape->info.restitution);
    // Placed before it is added, so it does not enter the world at the origin. The force is needed
    // because the cached pose may equal the wanted one although the new object has not received
    // it. As inWorld is still false, the bounds update at the end of PlaceSingle is skipped.
    PlaceSingle(true);
    if (world) {
        world->AddObject(*object);
        inWorld = true;
    }
}

// Moves the Bullet object to where its collider is now, following the simulated body if there is
// one and the transform otherwise. The force flag bypasses the tests for an unchanged pose but not
// the one for finite values.
void Collider::Impl::PlaceSingle(bool force) {
    if (!object) return;
    Vector3 p;
    Quaternion q;
    Rigidbody* rb = body.Get();
    if (rb && rb->impl()) {
        // Riding triggers follow the simulated body, which may be ahead of the transforms.
        Vector3 bodyPosition, local;
        Quaternion bodyRotation, localRotation;
        rb->impl()->ObjectPose(bodyPosition, bodyRotation);
        MemberPlacement(owner, rb->transform(), local, localRotation);
        // Places the collider's local pose in the body's frame. A body at (10,0,0) turned 90
        // degrees about y, with a local offset of (0,0,1), puts it at (11,0,0).
        p = bodyPosition + bodyRotation * local;
        q = bodyRotation * localRotation;
    } else {
        const uint64_t stamp = owner.transform().worldChangeStamp();
        // An unchanged stamp avoids computing the world pose at all. The centre is compared
        // separately because it belongs to the collider, not to the transform that the stamp
        // covers.
        if (!force && stamp == placedStamp && SameBits(owner.center, placedCenter)) return;
        placedStamp = stamp;
        placedCenter = owner.center;
        p = owner.transform().TransformPoint(owner.center);
        q = owner.transform().rotation();
    }
    // The body branch has no stamp, so this comparison is what spares a resting body's trigger the
    // bounds update.
    if (!force && SameBits(p, lastPosition) && SameBits(q, lastRotation)) return;
    if (!Finite(p) || !Finite(q)) return;  // keeps its last good place
    lastPosition = p;
    lastRotation = q;
    // The shape's offset is multiplied on the right, so it applies in the collider's own rotated
    // frame.
    const btTransform pose = Pose(p, q) * shape->offset;
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    if (inWorld && world) world->dynamics().updateSingleAabb(object.get());
}

// ---- Collider ----

Collider::Collider() : impl_(std::make_unique<Impl>(*this)) {}

// Must happen while impl_ still exists, since the world is handed a reference to it. OnDestroy
// does the same for a component destroyed in the normal way.
Collider::~Collider() {
    if (impl_->world) impl_->world->Unregister(*impl_);
}

void Collider::Awake() {
    if (!impl_->world) PhysicsWorld::Get().Register(*impl_);
}

// Nothing in Bullet changes here. The world is only told that its set of colliders is out of date,
// as it is on disabling or on a change of trigger state.
void Collider::OnEnable() {
    if (impl_->world) impl_->world->StructureChanged();
}

void Collider::OnDisable() {
    if (impl_->world) impl_->world->StructureChanged();
}

void Collider::OnDestroy() {
    if (impl_->world) impl_->world->Unregister(*impl_);
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again returns early and so does not report a structure change.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (impl_->world) impl_->world->StructureChanged();
}

void Collider::MarkDirty() {
    // The flag is set even before the collider has a world, so a change made before Awake is still
    // recorded.
    impl_->dirty = true;
    if (impl_->world) impl_->world->StructureChanged();
}

// Searches the hierarchy on each call and does not use the body stored in impl_, so it reflects
// the current parents.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const {
    const Transform& t = transform();
    // Starts as a point at the centre, which is also the result for a mesh or terrain collider
    // that yields no vertices.
    Bounds b(t.TransformPoint(center), Vector3::zero());
    if (auto* box = dynamic_cast<const BoxCollider*>(this)) {
        const Vector3 half = box->size * 0.5f;
        // Takes the axis-aligned box around the eight transformed corners, so rotation widens it:
        // a cube of side 2 turned 45 degrees about y comes out about 2.83 wide in x and z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner = t.TransformPoint(
                center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z));
            if (i == 0) {
                b = Bounds(corner, Vector3::zero());
            } else {
                b.Encapsulate(corner);
            }
        }
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
        const Vector3 s = t.lossyScale();
        // The largest absolute scale sets the radius: 0.5 under scale (1, -3, 2) becomes 1.5, and
        // the box is 3 wide on each axis.
        const float r = std::fabs(sphere->radius) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
        b = Bounds(t.TransformPoint(center), Vector3(2 * r, 2 * r, 2 * r));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(this)) {
        Vector3 a, e;
        float r;
        CapsuleAxis(*capsule, a, e, r);
        b = Bounds(a, Vector3::zero());
        b.Encapsulate(e);
        b.Expand(2.0f * r);
    } else if (dynamic_cast<const MeshCollider*>(this) || dynamic_cast<const TerrainCollider*>(this)) {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        // Calls WorldTriangles directly and not AppendWorldTriangles, so triggers and disabled
        // colliders get bounds too. The full list is rebuilt on each call, which is costly for a
        // large mesh or terrain.
        WorldTriangles(*this, vertices, triangles);
        if (!vertices.empty()) {
            b = Bounds(vertices.front(), Vector3::zero());
            for (const Vector3& v : vertices) b.Encapsulate(v);
        }
    }
    return b;
}

// Returns the position itself when it lies inside a box, sphere, capsule or convex mesh, and
// otherwise a point on the surface. A position that is not finite comes back unchanged.
Vector3 Collider::ClosestPoint(const Vector3& position) const {
    if (!Finite(position)) return position;
    const Transform& t = transform();
    if (auto* box = dynamic_cast<const BoxCollider*>(this)) {
        const Vector3 local = t.InverseTransformPoint(position) - center;
        // The sizes are made positive because std::clamp requires its lower bound not to exceed
        // the upper one, which a negative size would break.
        const Vector3 half(std::fabs(box->size.x) * 0.5f, std::fabs(box->size.y) * 0.5f, std::fabs(box->size.z) * 0.5f);
        const Vector3 clamped(std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                              std::clamp(local.z, -half.z, half.z));
        // An inside point is returned as given, which avoids the rounding of a trip through local
        // space and back. With half extents of 1, local (3, 0.5, 0) is clamped to (1, 0.5, 0) and
        // goes on to the line below.
        if (clamped.Equals(local)) return position;
        return t.TransformPoint(center + clamped);
    }
    if (dynamic_cast<const SphereCollider*>(this) || dynamic_cast<const CapsuleCollider*>(this)) {
        Vector3 a, b;
        float r;
        if (auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
            const Vector3 s = t.lossyScale();
            a = b = t.TransformPoint(center);
            r = std::fabs(sphere->radius) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
        } else {
            CapsuleAxis(*dynamic_cast<const CapsuleCollider*>(this), a, b, r);
        }
        const Vector3 axis = ClosestOnSegment(position, a, b);
        const Vector3 out = position - axis;
        // Also catches a point exactly on the axis, so a zero vector never reaches normalized().
        if (out.sqrMagnitude() <= r * r) return position;
        return axis + out.normalized() * r;
    }
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    WorldTriangles(*this, vertices, triangles);
    // With no geometry to measure against, the transform's position stands in as the answer.
    if (triangles.empty()) return t.position();
    Vector3 best = vertices[size_t(triangles[0])];
    float bestSqr = Mathf::Infinity;
    Vector3 bestNormal;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 &a = vertices[size_t(triangles[i])], &b = vertices[size_t(triangles[i + 1])],
                      &c = vertices[size_t(triangles[i + 2])];
        const Vector3 q = ClosestOnTriangle(position, a, b, c);
        const float d = (q - position).sqrMagnitude();
        // The strict comparison keeps the first of several equally near triangles, which matters
        // when the nearest point is on a shared edge, as bestNormal then comes from that first
        // one.
        if (d < bestSqr) {
            bestSqr = d;
            best = q;
            // Left unnormalised, since only the sign of its dot product is used below.
            bestNormal = Vector3::Cross(b - a, c - a);
        }
    }
    // Inside a closed convex mesh the point is its own closest point.
    auto* mesh = dynamic_cast<const MeshCollider*>(this);
    // A negative dot product puts the point behind the nearest face, whose normal points outwards.
    // Terrains and meshes not marked convex skip this test and give a surface point even for a
    // position beneath them.
    if (mesh && mesh->convex && Vector3::Dot(position - best, bestNormal) < 0.0f) return position;
    return best;
}

// Triggers and disabled colliders append nothing, so gathered geometry holds solid surfaces only.
// Existing entries in both lists are kept and the new indices continue from them.
void Collider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
    if (isTrigger_ || !enabled()) return;
    WorldTriangles(*this, vertices, triangles);
}

}  // namespace engine
