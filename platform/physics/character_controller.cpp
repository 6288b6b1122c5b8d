/*
 * Moves a figure by sweeping spheres through the physics world instead of simulating a body. Move
 * goes sideways first, then up, then settles on the ground, each stage starting from where the
 * previous one ended. It stores the new pose, velocity and flags before ReportTriggers runs, so
 * callbacks already see the finished move. ReportTriggers compares the triggers now overlapped
 * with those kept from the previous call and tells the object's other behaviours about the
 * differences.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"

namespace engine {

namespace {

constexpr QueryTriggerInteraction kSolidOnly = QueryTriggerInteraction::Ignore;

}  // namespace

int CharacterController::Move(const Vector3& motion) {
    Transform& t = transform();
    const Vector3 start = t.position();
    const float r = std::max(radius, 0.01f);
    // Zero when height is at most twice the radius; the capsule is then a single sphere.
    const float halfSpan = std::max(height * 0.5f - r, 0.0f);  // feet-sphere centre to capsule middle
    Vector3 position = start;
    int flags = kCollidedNone;

    // Sideways: a sphere at the height of the lowest step the figure can take, so kerbs are
    // climbed and walls stop it.
    Vector3 side(motion.x, 0.0f, motion.z);
    const float sideLength = side.magnitude();
    if (sideLength > 1e-6f) {
        const Vector3 dir = side / sideLength;
        // With the defaults halfSpan is 0.5, so the sphere's centre is 0.2 below the middle and
        // its bottom 0.3 above the feet: a 0.2 kerb passes beneath it.
        const Vector3 origin = position + center + Vector3(0.0f, -halfSpan + std::min(stepOffset, halfSpan), 0.0f);
        RaycastHit hit;
        if (Physics::SphereCast(origin, r, dir, hit, sideLength + skinWidth, layerMask, kSolidOnly)) {
            const float slope = Vector3::Angle(hit.normal, Vector3::up());
            // A walkable slope leaves the sideways motion whole; the downward cast below then
            // lifts the figure onto it.
            if (slope > slopeLimit) {
                const float allowed = std::max(hit.distance - skinWidth, 0.0f);
                side = dir * std::min(allowed, sideLength);
                flags |= kCollidedSides;
            }
        }
        position += side;
    }

    // Up or down: rising meets a ceiling; otherwise the feet settle on the ground below, within
    // the skin, the fall of this move or a step down.
    const float rise = motion.y;
    if (rise > 0.0f) {
        RaycastHit hit;
        const Vector3 head = position + center + Vector3(0.0f, halfSpan, 0.0f);
        float up = rise;
        if (Physics::SphereCast(head, r, Vector3::up(), hit, rise + skinWidth, layerMask, kSolidOnly)) {
            up = std::max(hit.distance - skinWidth, 0.0f);
            flags |= kCollidedAbove;
        }
        position.y += up;
    }
    {
        const Vector3 middle = position + center;
        const float fall = rise < 0.0f ? -rise : 0.0f;
        const float reach = halfSpan + fall + skinWidth + (rise <= 0.0f ? stepOffset : 0.0f);
        RaycastHit hit;
        bool landed = false;
        // The slightly smaller sphere keeps a wall beside the figure from being taken for ground.
        if (Physics::SphereCast(middle, r * 0.98f, Vector3::down(), hit, reach, layerMask, kSolidOnly)) {
            const float slope = Vector3::Angle(hit.normal, Vector3::up());
            // Where the feet sphere would rest, measured as a drop of the capsule's middle.
            const float drop = hit.distance - halfSpan;
            // With a fall of 0.1 and the defaults, a drop up to 0.18 lands on any slope, but one
            // up to 0.48 only on a walkable slope and when not rising.
            if (drop <= fall + skinWidth || (rise <= 0.0f && drop <= fall + skinWidth + stepOffset && slope <= slopeLimit)) {
                // A negative drop means ground above the feet, as after moving over a kerb, and
                // raises the figure by at most stepOffset.
                position.y -= std::max(drop, -stepOffset);
                landed = true;
                flags |= kCollidedBelow;
            }
        }
        if (!landed) position.y -= fall;
    }

    t.SetPosition(position);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? (position - start) / dt : Vector3::zero();
    flags_ = flags;
    grounded_ = (flags & kCollidedBelow) != 0;
    ReportTriggers();
    return flags;
}

void CharacterController::ReportTriggers() {
    const Vector3 middle = transform().position() + center;
    // This sphere encloses the whole capsule, so with the defaults it finds triggers up to 1.0 to
    // the side, beyond the 0.5 radius.
    const float reach = std::max(radius, height * 0.5f);
    std::vector<Ref<Collider>> now;
    for (Collider* c : Physics::OverlapSphere(middle, reach, Physics::kAllLayers, QueryTriggerInteraction::Collide)) {
        if (c->isTrigger() && &c->gameObject() != &gameObject()) now.emplace_back(c);
    }
    const auto contains = [](const std::vector<Ref<Collider>>& list, const Collider* c) {
        return std::any_of(list.begin(), list.end(), [c](const Ref<Collider>& r) { return r.Get() == c; });
    };
    const auto tell = [this](Collider& other, bool enter) {
        // Gathered before any call, since a callback may add or remove components; each is checked
        // again just before its turn.
        std::vector<Ref<Behaviour>> listeners;
        for (const auto& comp : gameObject().components()) {
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b != this) listeners.emplace_back(b);
        }
        for (const Ref<Behaviour>& ref : listeners) {
            Behaviour* b = ref.Get();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (enter) {
                Runtime::Guarded(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
            } else {
                Runtime::Guarded(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
            }
        }
    };
    const std::vector<Ref<Collider>> before = inside_;
    // Updated before the callbacks, so a Move made inside one compares against the new set and
    // does not repeat these events.
    inside_ = now;
    for (const Ref<Collider>& ref : before) {
        if (Collider* c = ref.Get(); c && !contains(now, c)) tell(*c, false);
    }
    for (const Ref<Collider>& ref : now) {
        if (Collider* c = ref.Get(); c && !contains(before, c)) tell(*c, true);
    }
}

}  // namespace engine
