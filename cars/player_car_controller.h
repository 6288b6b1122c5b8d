#pragma once
// Two small pieces on the player's car: the camera's water trails come on when the car drives
// into water, and the car throws sparks where it hits something and spray from its wheels in water.
#include "cars/car_seams.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"

namespace cars {

class PlayerCarController : public engine::Behaviour {
public:
    static inline const char* const kWaterTag = "Water";
    // The scene's main camera; found in the scene at start when not set.
    engine::InterfaceRef<IWaterCamera> mainCamera;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

class PlayerCollisionHandler : public engine::Behaviour {
public:
    // The wheel spray plays only above this wheel speed.
    static constexpr float kSprayRpm = 500.0f;

    engine::Ref<engine::ParticleSystem> contactSparkles;
    engine::Ref<engine::ParticleSystem> waterWheelEffects;
    engine::Ref<engine::WheelCollider> wheelCollider;

    void OnCollisionEnter(engine::Collision& collision) override;
    void ShowWaterEffects(bool show);
    static void Methods(engine::MethodTable<PlayerCollisionHandler>& m);
};

}  // namespace cars
