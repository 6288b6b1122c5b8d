#pragma once
// The rocket fired forward from a car: it blows up at the first thing it hits, and a car it hits
// gets the blast of a bomb.
#include "cars/traps/dropped_trap.h"

namespace cars {

class RocketController : public engine::Behaviour {
public:
    static constexpr float kLifeSeconds = 10.0f;
    static constexpr float kThrust = 350.0f;
    // The explosion, set loose from the rocket, stays this long.
    static constexpr float kExplosionSeconds = 2.0f;

    engine::Ref<engine::GameObject> explosionParticle;

    void Start() override;
    void LateUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void RocketCollided(int viewId);
    void RocketCollidedCall(const RemoteArgs& args);
    static void Methods(engine::MethodTable<RocketController>& m);
};

}  // namespace cars
