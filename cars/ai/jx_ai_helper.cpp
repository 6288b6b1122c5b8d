#include "cars/ai/jx_ai_helper.h"

#include <algorithm>

#include "cars/ai/ai_sensors.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"

using namespace engine;

void JX_AI_Helper::Awake() {
    if (!VC) VC = GetComponent<vehicleHandling>();
    if (!CarRigidBody) CarRigidBody = GetComponent<Rigidbody>();
}

void JX_AI_Helper::Update() {
    Move();
    GetSteer();
    if (vehicleHandling* car = VC.Get()) car->selfRight();
    Sensors();
}

void JX_AI_Helper::Move() {
    vehicleHandling* car = VC.Get();
    if (!car) {
        if (!missingCarLogged_) {
            Log::Warning("JX_AI_Helper on '" + name() + "': no vehicleHandling to drive; the driver is idle");
            missingCarLogged_ = true;
        }
        return;
    }
    // Above the top speed the throttle keeps whatever it was.
    if (car->_VehicleSpeed() <= car->MAXvehicleSpeed) car->_AccelerationInput(reversing ? -1.0f : 1.0f);
}

void JX_AI_Helper::GetSteer() {
    vehicleHandling* car = VC.Get();
    const JX_AI_NavMeshPathCalculator* calculator = pathCalculator.Get();
    if (!car || !calculator || calculator->path.corners.size() < 2) return;
    const Vector3 local = transform().InverseTransformPoint(SteeringAim(calculator->path));
    const float length = local.magnitude();
    if (length <= 0.0f) return;
    const float toPath = maxSteer * local.x / length;
    // Backing out of a wedge with the wheels turned toward the path would swing the nose back
    // into whatever held the car; turned the other way, it comes out facing its path.
    car->_SteeringInput(crawlReversal_ ? -toPath : toPath);
}

Vector3 JX_AI_Helper::SteeringAim(const NavMeshPath& path) const {
    // Corner 0 is where the path starts, at the car; corner 1 is where to head.
    const Vector3& start = path.corners[0];
    const Vector3& next = path.corners[1];
    Vector3 off = start - transform().position();
    off.y = 0.0f;
    const float offRoad = off.magnitude();
    if (offRoad <= kOffPathDistance) return next;
    // Off the road the mesh covers, the path starts at the road's nearest point, and corner 1
    // runs along the road: heading for it, a car below a bank drives beside the road for good.
    // Head back onto the road instead, slanting forward along it as far as the car is off it.
    Vector3 along = next - start;
    const float length = along.magnitude();
    if (length <= 0.0f) return start;
    return start + along * (std::min(length, offRoad) / length);
}

void JX_AI_Helper::Sensors() {
    const ai_sensors::SensorSettings settings{sensorLength, frontSensorStartPoint, frontSensorSideDist,
                                              frontSensorsAngle, sidewaySensorLength, sensorHeight};
    ai_sensors::SensorReading reading =
        ai_sensors::ReadSensors(transform(), CarRigidBody.Get(), settings, Constants::TAG_PLAYER_CAR);
    flag = reading.flag;
    const bool drivingOut = forwardOutFor_ > 0.0f;
    if (drivingOut) forwardOutFor_ = std::max(0.0f, forwardOutFor_ - Time::deltaTime());
    if (reading.centre == ai_sensors::CentreRay::Obstacle && !drivingOut) reversing = true;
    if (reading.centre == ai_sensors::CentreRay::Nothing && !crawlReversal_) reversing = false;

    const Rigidbody* body = CarRigidBody.Get();
    if (!body && !missingBodyLogged_) {
        Log::Warning("JX_AI_Helper on '" + name() + "': no rigid body; the driver never reverses from crawling");
        missingBodyLogged_ = true;
    }
    const float speed = body ? body->velocity().magnitude() : Mathf::Infinity;
    const float period = crawlReversal_ ? reverFor * float(1 + crawlRepeats_) : reverFor;
    bool crawlStarts = ai_sensors::ApplyReversingRule(reversing, reverCounter, reading.senstivity, speed,
                                                      Time::deltaTime(), {waitToReverse, period});
    // A car rocking against something its centre ray loses and finds again reverses, drives on,
    // reverses, each time for a moment; those moments run the shared counter out before it ever
    // reaches waitToReverse, so the rule alone never starts the long reversal that frees the car.
    // Crawling forward is timed on its own as well, across those moments.
    if (speed >= ai_sensors::kCrawlSpeed || crawlReversal_) {
        slowFor_ = 0.0f;
    } else if (!reversing) {
        slowFor_ += Time::deltaTime();
    }
    if (!crawlStarts && !crawlReversal_ && slowFor_ >= waitToReverse) {
        reversing = true;
        reverCounter = 0.0f;
        crawlStarts = true;
    }
    if (crawlStarts) {
        slowFor_ = 0.0f;
        crawlReversal_ = true;
        const Vector3 at = transform().position();
        const bool sameSpot = crawledBefore_ && Vector3::Distance(at, lastCrawlAt_) < kSameSpotDistance;
        crawlRepeats_ = sameSpot ? std::min(crawlRepeats_ + 1, kMaxReversalPeriods - 1) : 0;
        lastCrawlAt_ = at;
        crawledBefore_ = true;
    }
    if (!reversing) crawlReversal_ = false;

    if (reading.centre == ai_sensors::CentreRay::Obstacle && !crawlReversal_ && !drivingOut) {
        if (noHeadwayFor_ == 0.0f) noHeadwayFrom_ = transform().position();
        noHeadwayFor_ += Time::deltaTime();
        if (noHeadwayFor_ >= kNoHeadwayTime) {
            noHeadwayFor_ = 0.0f;
            if (Vector3::Distance(transform().position(), noHeadwayFrom_) < kNoHeadwayDistance) {
                slowFor_ = 0.0f;
                reverCounter = 0.0f;
                reversing = false;
                forwardOutFor_ = reverFor;
            }
        }
    } else {
        noHeadwayFor_ = 0.0f;
    }

    if (flag != 0) AvoidSteer(reading.senstivity);
}

void JX_AI_Helper::AvoidSteer(float senstivity) {
    if (vehicleHandling* car = VC.Get()) car->_SteeringInput(avoidSpeed * senstivity);
}
