#pragma once
// A self-contained AI car for cars without the buggy physics: four wheel colliders driven along
// the path of its JX_AI_NavMeshPathCalculator with the buggy driver's sensors, its own motor,
// brakes, drift grip and respawn; plus the brake zones that slow such cars and the wheel meshes
// that follow their colliders.
#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "platform/core/engine.h"
#include "platform/physics/wheel_collider.h"

class JX_AI_CarScript : public engine::Behaviour {
public:
    engine::Vector3 centerOfMass;
    engine::Ref<JX_AI_NavMeshPathCalculator> pathCalculator;
    float maxSteer = 15.0f;
    engine::Ref<engine::WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    engine::Ref<engine::Transform> wheelFL_mesh, wheelFR_mesh, wheelRL_mesh, wheelRR_mesh;
    int currentPathObj = 0;
    float distFromPath = 20.0f;
    float maxTorque = 50.0f;
    float currentSpeed = 0.0f;
    float topSpeed = 150.0f;
    float decellarationSpeed = 10.0f;
    bool isBreaking = false;
    bool inSector = false;
    float sensorLength = 5.0f;
    float frontSensorStartPoint = 5.0f;
    float frontSensorSideDist = 5.0f;
    float frontSensorsAngle = 30.0f;
    float sidewaySensorLength = 5.0f;
    // Height of the rays above the car's origin (see ai_sensors::SensorSettings).
    float sensorHeight = 0.0f;
    float avoidSpeed = 10.0f;
    int flag = 0;
    bool reversing = false;
    float reverCounter = 0.0f;
    float waitToReverse = 2.0f;
    float reverFor = 1.5f;
    float respawnWait = 5.0f;
    float respawnCounter = 0.0f;
    engine::Ref<engine::Rigidbody> CarRigidBody;
    engine::Vector3 vehicleTrajectory;
    float vehicleSpeed = 0.0f;
    engine::WheelFrictionCurve frontGrip, frontDrift, rearGrip, rearDrift;
    float frontDriftStiffness = 1.1f;
    float rearDriftStiffness = 0.67f;
    bool drifting = true;

    // The respawn gives up within this distance of the path's end: the car is nearly there.
    static constexpr float kRespawnEndDistance = 15.0f;

    float _VehicleSpeed() const { return vehicleSpeed; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void GetSteer();
    void Move();
    void moveWheels();
    void Sensors();
    void AvoidSteer(float senstivity);
    void Respawn();
    void GetPath() {}
    void selfRight();

private:
    // Both rear wheels; missing ones are skipped.
    void RearMotor(float torque);
    void RearBrake(float torque);
    void SetFrontFriction(const engine::WheelFrictionCurve& c);
    void SetRearFriction(const engine::WheelFrictionCurve& c);
    bool missingLogged_ = false;
};

class JX_AI_BrakeZone : public engine::Behaviour {
public:
    float maxBreakTorque = 0.0f;
    float minCarSpeed = 0.0f;  // km/h

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static JX_AI_CarScript* CarOf(engine::Collider& other);
};

class JX_AI_WheelCollider : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> myWheelCollider;

    void Update() override;
};
