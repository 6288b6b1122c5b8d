#pragma once
// A walking figure's body: a capsule that is moved, not simulated. Move slides it along the
// ground and stops it at walls and slopes too steep to climb, steps it up small ledges and
// reports whether it stands on something. It is not part of the physics world (cars drive
// through a creature instead of being stopped by it), so its object should carry no solid
// collider of its own; the trigger volumes it walks into reach its object's behaviours as
// OnTriggerEnter and OnTriggerExit.
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace engine {

class Collider;

enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController final : public Behaviour {
public:
    float radius = 0.5f;
    float height = 2.0f;
    // The capsule's middle in the object's local space (its feet are at center.y - height / 2).
    Vector3 center = Vector3(0.0f, 1.0f, 0.0f);
    // Ground within this distance below the feet still counts as standing on it.
    float skinWidth = 0.08f;
    // Ledges up to this height are walked onto.
    float stepOffset = 0.3f;
    // Slopes steeper than this (degrees) stop the figure like a wall.
    float slopeLimit = 45.0f;
    // The layers it stands on and is stopped by.
    int layerMask = ~(1 << 2);

    // Moves by `motion` (world metres) and returns which sides met something.
    int Move(const Vector3& motion);
    bool isGrounded() const { return grounded_; }
    // The movement the last Move made, per second of that frame.
    const Vector3& velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

private:
    void ReportTriggers();

    bool grounded_ = false;
    int flags_ = kCollidedNone;
    Vector3 velocity_;
    std::vector<Ref<Collider>> inside_;
};

}  // namespace engine
