#pragma once
// Small components around the AI buggies: a trigger that marks AI drivers inside it, the push an
// AI car gives the player's car when it runs into it, and the spark of a fast-turning wheel.
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"

class AICarDetctor : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> EnemyCars;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Mark(engine::Collider& other, bool inside);
};

// On an AI car.
class AI_Collisions : public engine::Behaviour {
public:
    static constexpr float kPush = 10.0f;  // m/s along this car's forward axis

    void OnCollisionEnter(engine::Collision& collision) override;
};

class AccelUpgradeEffect : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> wheel;
    engine::Ref<engine::ParticleSystem> effect;

    static constexpr float kFastRpm = 900.0f;

    void Start() override;
    void Update() override;
};
