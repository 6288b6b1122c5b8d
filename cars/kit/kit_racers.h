#pragma once
// The kit's AI racers: they drive a kit car (IQTXCarController) along the race's waypoints.
// The Pro racer aims off the racing line within the road's width and brakes by the waypoints'
// speed limits scaled by its coefficient file; the Basic racer aims a little to one side and
// drives on a throttle bonus. QTX_Racer_AI_Awareness lets a car without AI be seen as a racer.
#include <string>
#include <vector>

#include "cars/kit/kit_ai_setup.h"
#include "cars/kit/kit_route.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "race/kit_car_interfaces.h"
#include "race/race_seams.h"

namespace Velomark {
class Race_Manager;
class Racer_Register;
}  // namespace Velomark

namespace Velomark::Racers {

using Interfaces::eAIRoadPosition;

// What both racers share: the car, the race, the waypoints and the step that feeds the car.
class KitRacerBase : public engine::Behaviour, public Interfaces::IQTXRacer {
public:
    engine::Ref<engine::Transform> myTransform;
    int currentWaypoint = 0;
    float QTXSteer = 0, QTXThrottle = 0, QTXHandbrake = 0;
    float CarSpeedKm = 0;
    float SoftBrakeSpeed = 0, HardBrakeSpeed = 0;
    bool IsBraking = false;
    bool AIReversing = false;
    bool ReverseLockedbyObstacle = false;
    bool isSteeringLocked = false;
    float QTXSteerFirst = 0, QTXSteerCorrectionFactor = 0;
    eAIRoadPosition ReverseTimeRoadPosition = eAIRoadPosition::UnKnown;
    eAIRoadPosition AICurrentRoadPosition = eAIRoadPosition::UnKnown;
    float SteerFactor = 0;
    float nextWPCoef = 10;
    bool UseSteerSmoothing = true;
    bool UseLerp = true;
    float SteerSmoothingLow = 10, SteerSmoothingHigh = 20, SteerSmoothingReleaseCoef = 0.25f;
    float StuckResetTimer = 0;
    engine::Vector3 RelativeWaypointPositionNew;

    float Speed() const override { return CarSpeedKm; }
    void SetSpeed(float kmh) override { CarSpeedKm = kmh; }
    engine::Vector3 Position() const override;
    engine::Ref<engine::Transform> CachedTransform() const override { return myTransform; }
    engine::Ref<engine::GameObject> CachedGameObject() const override;
    eAIRoadPosition CurrentRoadPosition() const override { return AICurrentRoadPosition; }
    engine::Vector3 Velocity() const override;

    const std::vector<engine::Ref<engine::Transform>>& Waypoints() const { return waypoints_; }

protected:
    void FindRace();
    // Feeds the car the racer's outputs (throttle below 0 is braking).
    void Drive();
    void MeasureSpeed();
    bool Racing() const;
    // The first steer toward a point in the car's axes, smoothed as set up.
    float SmoothedSteer(float r, float dt);
    // Reversing, and the steer once the aim is known; shared by both racers.
    void SteerAndReverse(const engine::Vector3& n);
    void AdvanceWaypoint(float distance);
    void RecoverCar(bool toWaypoint);
    void OnDisable() override;

    engine::Ref<Race_Manager> race_;
    engine::Ref<Racer_Register> register_;
    engine::InterfaceRef<Interfaces::IQTXCarController> car_;
    engine::Ref<engine::Rigidbody> body_;
    std::vector<engine::Ref<engine::Transform>> waypoints_;
    bool willRecalculate_ = true;
};

class QTX_Racer_Pro_AI : public KitRacerBase, public IKitDriver {
public:
    std::string AiConfigFile = "ai_setup_novice";
    AI::eAIProLevel AILevelBehavior = AI::eAIProLevel::Novice;
    bool RandomizeBehaviors = false;
    AI::AiCoefficients Coefficients;
    float StuckResetWait = 5;

    Role KitRole() const override { return Role::Brain; }
    void Start() override;
    void FixedUpdate() override;

private:
    void Route(float dt);
    AI::EscapeState escape_;
    engine::Vector3 aim_;
    float escapeDistance_ = 0;
};

class QTX_Racer_Basic_AI : public KitRacerBase, public IKitDriver {
public:
    bool UseThrottleBonus = true;
    bool RandomizeBonusUsage = true;
    float ThrottleBonus = 1;
    float StuckResetWait = 2;
    float AISoftBrakeFactor = -0.1f, AIHardBrakeFactor = -0.3f;

    Role KitRole() const override { return Role::BasicRacer; }
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Route(float dt);
    float lateral_ = 0;
};

// A car without AI that the racers' radars still see.
class QTX_Racer_AI_Awareness : public engine::Behaviour, public Interfaces::IQTXRacer {
public:
    float CarSpeedKm = 0;
    void Awake() override;
    void Update() override;
    float Speed() const override { return CarSpeedKm; }
    void SetSpeed(float) override {}
    engine::Vector3 Position() const override { return transform().position(); }
    engine::Ref<engine::Transform> CachedTransform() const override { return &transform(); }
    engine::Ref<engine::GameObject> CachedGameObject() const override { return &gameObject(); }
    eAIRoadPosition CurrentRoadPosition() const override { return eAIRoadPosition::UnKnown; }
    engine::Vector3 Velocity() const override { return transform().forward() * CarSpeedKm; }

private:
    engine::Ref<engine::Rigidbody> body_;
};

}  // namespace Velomark::Racers
