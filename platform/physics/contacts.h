#pragma once
// Contact bookkeeping: which collider pairs touch after a step, and the enter, stay and exit
// callbacks that follow from comparing with the step before.
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/physics/physics.h"

namespace engine::physics_detail {

struct RawContact {
    Vector3 pointOnA;
    Vector3 pointOnB;
    Vector3 normalOnB;  // on B, pointing towards A
    float distance = 0.0f;
    float impulse = 0.0f;
};

// A pair by its colliders' ids, lower first; a trigger pair and a solid pair of the same two
// colliders are different pairs (switching isTrigger ends one and starts the other).
struct PairKey {
    uint64_t low = 0;
    uint64_t high = 0;
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairSide {
    Ref<Collider> collider;
    Ref<Rigidbody> body;
    bool hasBody = false;
    Vector3 velocity;  // of the body at the first contact point, before the solver
};

struct PairRecord {
    PairSide a;  // the collider with the lower id
    PairSide b;
    std::vector<RawContact> contacts;  // oriented a -> b
};

class ContactTracker {
public:
    // Reads the touching pairs of the step just simulated and works out its events.
    void Collect(btDispatcher& dispatcher);
    // Delivers the events of the last Collect; callbacks may change the world freely.
    void Dispatch();
    void Clear();

private:
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        bool trigger;
        PairRecord record;
    };
    bool DeliverSide(const Event& e, const PairSide& self, const PairSide& other, bool selfIsA);

    std::map<PairKey, PairRecord> previous_;
    std::vector<Event> events_;
};

// Whether one side of a pair still takes part: collider (and its body) alive, enabled, in an
// active hierarchy and not queued for destruction.
bool SideLive(const PairSide& side);

}  // namespace engine::physics_detail
