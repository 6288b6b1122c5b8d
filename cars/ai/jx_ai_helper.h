#pragma once
// The driver of an AI buggy: beside the car's vehicleHandling and its JX_AI_NavMeshPathCalculator,
// it steers toward the next corner of the path, drives on or reverses, and swerves when its ray
// sensors see an obstacle. vehicleHandling notices it on its object and then takes its inputs
// from here instead of the driving controls.
#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "cars/car_seams.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

class vehicleHandling;

class JX_AI_Helper : public engine::Behaviour, public cars::IAiDriver {
public:
    int CarID = 0;
    engine::Ref<vehicleHandling> VC;
    engine::Ref<JX_AI_NavMeshPathCalculator> pathCalculator;
    float maxSteer = 15.0f;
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
    bool reachedPlayerCar = false;

    void Awake() override;
    void Update() override;

    void Move();
    void GetSteer();
    void Sensors();
    void AvoidSteer(float senstivity);
    // The buggy frees itself by reversing; it has no respawn of its own.
    void Respawn() {}

    // Where to head along the path: corner 1, or a point back on the road when the car is off it.
    engine::Vector3 SteeringAim(const engine::NavMeshPath& path) const;

    // The path starts where the navigation mesh is nearest the car; farther off than this (m,
    // across the ground) the car has left the road the mesh covers.
    static constexpr float kOffPathDistance = 4.0f;
    // Crawl reversals that start within this of the previous one (m) are a car still caught on
    // the same thing; each such repeat backs off one period longer, up to kMaxReversalPeriods.
    static constexpr float kSameSpotDistance = 5.0f;
    static constexpr int kMaxReversalPeriods = 4;
    // A car its centre ray keeps reversing that gets less than kNoHeadwayDistance (m) in
    // kNoHeadwayTime (s) drives forward instead for reverFor, steering for its path.
    static constexpr float kNoHeadwayTime = 6.0f;
    static constexpr float kNoHeadwayDistance = 0.5f;

private:
    // A reversal started by crawling runs its whole period even with nothing under the centre
    // ray: a buggy with its nose on a wall has the wall between its origin and where the centre
    // ray starts, so that ray sees nothing and would end the reversal after one frame.
    bool crawlReversal_ = false;
    // A buggy with its nose on a tree or a fence post backs off less than a metre in one period
    // from standstill, then drives straight back into it; repeated reversals from the same spot
    // back off longer, turning further each time.
    engine::Vector3 lastCrawlAt_;
    bool crawledBefore_ = false;
    int crawlRepeats_ = 0;
    // Time driving forward below the crawl speed since the car last went faster or backed off
    // from crawling, whatever the centre ray did in between.
    float slowFor_ = 0.0f;
    // Reverse torque is about half the forward torque, so a small rise behind a car whose centre
    // ray sees a fence holds it reversing on the spot for good. Time spent reversing without
    // headway, and what is left of the forward drive that ends it (the centre ray is ignored).
    float noHeadwayFor_ = 0.0f;
    engine::Vector3 noHeadwayFrom_;
    float forwardOutFor_ = 0.0f;
    bool missingCarLogged_ = false;
    bool missingBodyLogged_ = false;
};
