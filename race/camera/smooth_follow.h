#pragma once
// A second follow camera: it moves towards its place behind the target in the physics step and
// blends between steps every frame, facing the target and rolling with the device's tilt.
// GetPlayerCar gives it the first car of the scene once there is one.
#include "platform/core/engine.h"

class SmoothFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> lookTarget;
    // From the target, in the target's frame.
    engine::Vector3 offset;
    float smoothSpeed = 0.0f;
    float rotationSmoothSpeed = 0.0f;

    engine::Vector3 oldPosition;
    engine::Vector3 targetPosition;
    // Roll in degrees.
    float oldRotation = 0.0f;
    float targetRotation = 0.0f;
    // Game time of the last physics step.
    float fixedTime = 0.0f;

    // Roll in degrees for a full sideways tilt.
    static constexpr float kTiltRoll = -40.0f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
};

class GetPlayerCar : public engine::Behaviour {
public:
    void Start() override;

    static void Methods(engine::MethodTable<GetPlayerCar>& m);

private:
    engine::Routine WaitForCar();
};
