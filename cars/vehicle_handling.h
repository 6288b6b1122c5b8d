#pragma once
// The driving physics of every buggy, the player's and the AI's: throttle and steering become
// wheel motor and brake torques, steering angles and yaw torque on the body. It also drifts by
// swapping the wheels' sideways friction, rights a tipped car, presses it down while airborne,
// notices when the car is stuck, runs the nitro turbo and keeps the visible wheels on their
// colliders. It sits on the car's root object beside the rigid body.
#include <array>

#include "platform/core/engine.h"
#include "platform/math/curve.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "race/race_seams.h"

namespace Velomark {
class Racer_Register;
class Race_Manager;
}  // namespace Velomark

namespace cars {
class ITyreEffects;
}

class vehicleHandling : public engine::Behaviour, public Velomark::IRaceCar {
public:
    // ---- tuning, set by the car templates ----
    engine::Ref<engine::Transform> CoM;
    // Absolute steering input (0..1, AI drivers may pass more) to a shaped steering amount.
    engine::AnimationCurve steeringCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float maximumAcceleration = 100.0f;
    float accelerationDropOff = 0.1f;
    float reverseAcceleration = 100.0f;
    float brakingForce = 6000.0f;
    float frontBrakeBias = 0.6f;
    bool fourWheelDrive = false;
    float rearAccelerationBias = 0.5f;
    float maxSteeringAngle = 40.0f;
    float steeringDropOff = 0.02f;
    float standardSteeringFactor = 4000.0f;
    float frontDriftStiffness = 1.1f;
    float rearDriftStiffness = 0.67f;
    float airborneDownforce = 0.0f;
    float turboDuration = 0.5f;
    float turboStrength = 2.25f;
    // Top speed (m/s) the AI drivers keep to and the upgrades raise; the drive law ignores it.
    float MAXvehicleSpeed = 30.0f;

    // ---- references, set by the car templates ----
    engine::Ref<engine::WheelCollider> wheelColliderFR, wheelColliderFL, wheelColliderRR, wheelColliderRL;
    engine::Ref<engine::Transform> wheelFR, wheelFL, wheelRR, wheelRL;
    engine::Ref<engine::GameObject> HeadLights, BrakeLights, nitroObj, IceCube;
    // The scene's RandomTargetSwitcher; may be empty.
    engine::Ref<engine::Behaviour> randomargetSwitcher;

    // ---- run-time state ----
    float accelerationInput = 0.0f;  // -1 brake or reverse .. 1 drive
    float steeringInput = 0.0f;      // -1 left .. 1 right
    float vehicleSpeed = 0.0f;       // forward speed in the car's frame, m/s, < 0 rolling back
    engine::Vector3 vehicleTrajectory;
    bool accelerating = false;
    bool drifting = true;
    bool isSleeping = false;
    bool carStuck = false;
    float respawnTimer = 10.0f;
    bool isOilSpil = false;
    bool FirstTimeSpill = true;
    bool SecondTimeSpill = false;
    bool isFirstTime = true;
    bool isManagedByAI = false;

    float _turbo = 1.0f;
    float _lastTurbo = 0.0f;
    float _turboCooldown = 0.0f;
    bool turboLocked = false;

    engine::WheelFrictionCurve frontGrip, frontDrift, rearGrip, rearDrift;

    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<Velomark::Racer_Register> race_register;

    // The properties the drivers, HUD and car sound use, as overloads: read with (), write with (value).
    float _AccelerationInput() const { return accelerationInput; }
    void _AccelerationInput(float value) { accelerationInput = value; }
    float _SteeringInput() const { return steeringInput; }
    void _SteeringInput(float value) { steeringInput = value; }
    float _VehicleSpeed() const { return vehicleSpeed; }
    float turbo() const { return _turbo; }

    // Yaw torque on an oil spill, in place of standardSteeringFactor.
    static constexpr float kOilSteeringFactor = 20000.0f;
    // Extra front-wheel angle (degrees) on a car's first oil spill, and how long it is held.
    static constexpr float kOilKickDegrees = 25.0f;
    static constexpr float kOilKickSeconds = 1.0f;
    // The brake of a finished player car.
    static constexpr float kFinishBrake = 999999.0f;
    // Stuck test: the speed band and the seconds after the first report.
    static constexpr float kStuckSpeed = 5.0f;
    static constexpr float kStuckSeconds = 5.0f;
    // Drift: entered above this sideways-to-forward ratio, left below the other.
    static constexpr float kDriftEnterRatio = 0.1f;
    static constexpr float kDriftExitRatio = 0.2f;
    // Resting: at least this fast with at most this much spin.
    static constexpr float kSleepSpeed = 20.0f;
    static constexpr float kSleepAngularSpeed = 1.5f;
    // Turbo: seconds between burns and the share of the tank each burn takes.
    static constexpr float kBurnPeriod = 0.1f;
    static constexpr float kBurnShare = 0.17f;
    static constexpr float kDestroyDelay = 2.0f;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void StartTurbo();
    void EndTurbo();
    engine::Routine Turbo();
    void DestroyCar();
    void selfRight();
    void EnableSecondTime() { SecondTimeSpill = true; }
    void EnableFirstTime() { FirstTimeSpill = true; }

    // The parts of the step, public for the tests and the drivers that reuse them.
    void Drive(float input);
    void Steer(float input);
    void ApplyDriveTorque(float torque);
    void ApplyBrakeTorque(float torque);
    void SetFrontSidewaysFriction(const engine::WheelFrictionCurve& c);
    void SetRearSidewaysFriction(const engine::WheelFrictionCurve& c);
    // |sideways / forward| of the local velocity; false when both are 0 (no ratio at all).
    static bool DriftRatio(const engine::Vector3& localVelocity, float& ratio);
    // The righting torque (N·m, about the car's own axis) for a pitch or roll in degrees 0..360.
    static float RightingTorque(float degrees);
    // Whether the race lets the car drive yet; true where no race is run (the menu backdrop).
    bool RaceGateOpen() const;
    bool AnyWheelGrounded() const;

    static void Methods(engine::MethodTable<vehicleHandling>& m);

private:
    std::array<engine::WheelCollider*, 4> Wheels() const;  // FR, FL, RR, RL; null where unset
    Velomark::Race_Manager* RaceManager() const;
    void MoveVisibleWheels();
    void StuckTest();

    std::array<engine::InterfaceRef<cars::ITyreEffects>, 4> tyreEffects_;
};
