#pragma once
// Small parts of the trap templates: a dropped trap comes to rest on the ground below it, an
// effect removes itself once it has played, and an effect breaks its model into debris.
#include "platform/core/engine.h"
#include "platform/fx/mesh_shatter.h"

namespace cars {

// A dropped trap is let go above the road (the AI drops it from above its own car); it lands on
// the first solid surface below that is not a car, or stays where it is over nothing.
class TrapGroundSnap : public engine::Behaviour {
public:
    static constexpr float kSearchAbove = 0.5f;
    static constexpr float kSearchBelow = 30.0f;
    void Start() override;
};

class EffectLifetime : public engine::Behaviour {
public:
    float seconds = 2.0f;
    void Start() override { engine::Destroy(gameObject(), seconds); }
};

// When the effect starts, its model breaks into pieces that fly out, fall, fade and go. The
// pieces are on the debris layer: they land on the ground and the scenery but pass through cars.
class DebrisBurst : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> model;
    engine::ShatterSettings settings;
    void Start() override;
};

}  // namespace cars
