/*
 * Drives a self-contained AI car on four wheel colliders: it steers along a calculated path,
 * avoids what its rays meet, reverses after crawling and moves itself back to the path after too
 * much slow time. Update senses after it has steered and driven, so flag and reversing take effect
 * on path steering and motor in the next frame. FixedUpdate separately swaps tyre friction when
 * the car slides. A brake zone takes over the rear brakes through inSector, which Move, Sensors
 * and Respawn respect. A last component poses a wheel mesh.
 */
#include "cars/ai/jx_ai_car_script.h"

#include <cmath>

#include "cars/ai/ai_sensors.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

// Sideways over forward speed, a slip of about 11 degrees: at 10 m/s forward, more than 2 m/s
// sideways is a drift.
constexpr float kDriftRatio = 0.2f;
const std::string kPlayerCarTag = "PlayerCar";

void Pose(const Ref<WheelCollider>& wheel, const Ref<Transform>& mesh) {
    if (!wheel || !mesh) return;
    Vector3 position;
    Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    mesh->SetPositionAndRotation(position, rotation);
}

}  // namespace

void JX_AI_CarScript::Awake() {
    if (!CarRigidBody) CarRigidBody = GetComponent<Rigidbody>();
    if (CarRigidBody) CarRigidBody->SetCenterOfMass(centerOfMass);
    if (wheelFL) {
        // The drift curve is the wheel's own curve with just the stiffness changed, so the
        // collider must have its friction set before Awake runs.
        frontGrip = frontDrift = wheelFL->sidewaysFriction();
        frontDrift.stiffness = frontDriftStiffness;
    }
    if (wheelRL) {
        rearGrip = rearDrift = wheelRL->sidewaysFriction();
        rearDrift.stiffness = rearDriftStiffness;
    }
    // The right wheels take the left wheels' curves, since the drift switch later writes one curve
    // to both wheels of an axle.
    if (wheelFR && wheelFL) wheelFR->SetSidewaysFriction(frontGrip);
    if (wheelRR && wheelRL) wheelRR->SetSidewaysFriction(rearGrip);
    if (!CarRigidBody || !wheelFL || !wheelFR || !wheelRL || !wheelRR) {
        Log::Warning("JX_AI_CarScript on '" + name() + "': a rigid body or wheel collider is missing; what needs it is skipped");
    }
}

void JX_AI_CarScript::Update() {
    // Avoidance from the previous frame's sensors holds the wheels until the way is clear.
    if (flag == 0) GetSteer();
    Move();
    // Sensors has to follow Move: Move releases the rear brakes at normal speed, and would wipe
    // out the braking for an obstacle if it ran last.
    moveWheels();
    Sensors();
    Respawn();
}

void JX_AI_CarScript::GetSteer() {
    const JX_AI_NavMeshPathCalculator* calculator = pathCalculator.Get();
    // A path needs two corners to give a target; without them the wheels keep their last angle.
    if (!calculator || calculator->path.corners.size() < 2) return;
    const Vector3 local = transform().InverseTransformPoint(calculator->path.corners[1]);
    const float length = local.magnitude();
    if (length <= 0.0f) return;
    // Proportional to the sine of the angle to the corner: straight ahead gives 0, and a corner at
    // the car's height 45 degrees to the right gives about 0.71 of maxSteer.
    const float steer = maxSteer * local.x / length;
    if (wheelFL) wheelFL->steerAngle = steer;
    if (wheelFR) wheelFR->steerAngle = steer;
}

void JX_AI_CarScript::Move() {
    // In km/h, rounded to a whole number: a radius of 0.4 m at 500 rpm reads 0.4 x 6 x 500 x 60 /
    // 1000 = 72.
    if (wheelRL) {
        // radius x 6 rather than 2 pi x radius: the car's speed reading is this rough on purpose.
        currentSpeed = std::nearbyint(wheelRL->radius * 6.0f * wheelRL->rpm() * 60.0f / 1000.0f);
    }
    // The speed is refreshed before this return because the brake zone compares it with
    // minCarSpeed to decide when to let the car go.
    if (inSector) return;
    if (currentSpeed <= topSpeed) {
        RearMotor(reversing ? -maxTorque : maxTorque);
        RearBrake(0.0f);
    } else {
        RearMotor(0.0f);
        RearBrake(decellarationSpeed);
    }
}

void JX_AI_CarScript::moveWheels() {
    Pose(wheelFL, wheelFL_mesh);
    Pose(wheelFR, wheelFR_mesh);
    Pose(wheelRL, wheelRL_mesh);
    Pose(wheelRR, wheelRR_mesh);
}

void JX_AI_CarScript::Sensors() {
    // Filled by position with six floats, so the order must match the fields of SensorSettings; a
    // swapped pair would still compile.
    const ai_sensors::SensorSettings settings{sensorLength, frontSensorStartPoint, frontSensorSideDist,
                                              frontSensorsAngle, sidewaySensorLength, sensorHeight};
    ai_sensors::SensorReading reading =
        ai_sensors::ReadSensors(transform(), CarRigidBody.Get(), settings, kPlayerCarTag);
    flag = reading.flag;
    // This car brakes for what is ahead; only crawling makes it reverse. Inside a brake zone the
    // zone holds the rear brakes: releasing them here every frame would undo its braking before
    // the next physics step could apply it.
    if (!inSector) {
        // The player's car matches neither test, so the brakes then stay as Move left them.
        if (reading.centre == ai_sensors::CentreRay::Obstacle) RearBrake(decellarationSpeed);
        if (reading.centre == ai_sensors::CentreRay::Nothing) RearBrake(0.0f);
    }
    for (int i = 0; i < reading.straightRayObstacles; ++i) Log::Debug("Avoiding");

    if (const Rigidbody* body = CarRigidBody.Get()) {
        // May flip the sign of reading.senstivity in place, so it must come before AvoidSteer. It
        // runs even when flag is 0, as the crawl timer has to advance on a clear road too.
        ai_sensors::ApplyReversingRule(reversing, reverCounter, reading.senstivity, body->velocity().magnitude(),
                                       Time::deltaTime(), {waitToReverse, reverFor});
    }
    if (flag != 0) AvoidSteer(reading.senstivity);
}

void JX_AI_CarScript::AvoidSteer(float senstivity) {
    // The weights from ReadSensors keep the factor between -1.5 and 1.5, so the angle can reach
    // 1.5 times avoidSpeed.
    if (wheelFL) wheelFL->steerAngle = avoidSpeed * senstivity;
    if (wheelFR) wheelFR->steerAngle = avoidSpeed * senstivity;
}

void JX_AI_CarScript::Respawn() {
    Rigidbody* body = CarRigidBody.Get();
    if (!body || inSector || body->velocity().magnitude() >= ai_sensors::kCrawlSpeed) return;
    // Slow time adds up over the whole drive: faster stretches in between do not reset it.
    respawnCounter += Time::deltaTime();
    if (respawnCounter < respawnWait) return;
    const JX_AI_NavMeshPathCalculator* calculator = pathCalculator.Get();
    if (!calculator || calculator->path.corners.size() < 2) return;
    const auto& corners = calculator->path.corners;
    const Vector3 c0 = corners[0], c1 = corners[1];
    // Half a segment behind the first corner, away from the second: corners at z = 0 and z = 10
    // give z = -5.
    const Vector3 candidate = c0 + 0.5f * (c0 - c1);
    // Too close to the path's end the car stays put. The counter is not cleared, so the next slow
    // frame tries again.
    if (Vector3::Distance(candidate, corners.back()) <= kRespawnEndDistance) return;
    Transform& t = transform();
    t.SetPosition(candidate);
    respawnCounter = 0.0f;
    const Vector3 euler = t.localEulerAngles();
    t.SetLocalEulerAngles(Vector3(euler.x, euler.y, 0.0f));
    t.LookAt(c1);
    // Without this the car would carry its old motion and spin into the new pose.
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
}

void JX_AI_CarScript::FixedUpdate() {
    const Rigidbody* body = CarRigidBody.Get();
    if (!body) return;
    vehicleTrajectory = transform().InverseTransformDirection(body->velocity());
    vehicleSpeed = vehicleTrajectory.z;
    const float sideways = std::fabs(vehicleTrajectory.x);
    const float forward = std::fabs(vehicleTrajectory.z);
    // Standing still the ratio has no value, and neither starts nor ends a drift.
    if (sideways == 0.0f && forward == 0.0f) return;
    // A purely sideways slide has no finite ratio; infinity makes it count as a drift.
    const float ratio = forward > 0.0f ? sideways / forward : Mathf::Infinity;
    // Grip returns once, on leaving the drift, while the drift curves are written on every step
    // above the limit. A ratio of exactly kDriftRatio changes nothing.
    if (drifting && ratio < kDriftRatio) {
        drifting = false;
        SetFrontFriction(frontGrip);
        SetRearFriction(rearGrip);
    }
    if (ratio > kDriftRatio) {
        drifting = true;
        SetFrontFriction(frontDrift);
        SetRearFriction(rearDrift);
    }
}

void JX_AI_CarScript::selfRight() {
    Rigidbody* body = CarRigidBody.Get();
    if (!body) return;
    const Vector3 euler = transform().eulerAngles();
    auto righting = [](float angle) {
        // Works on angles from 0 to 360. Near level there is no torque; beyond that it grows with
        // the tilt and its sign turns the car back the shorter way: 90 gives -6000 and 270 gives
        // 6000.
        if (angle <= 30.0f || angle >= 320.0f) return 0.0f;
        return angle < 180.0f ? (angle - 30.0f) * -100.0f : (330.0f - angle) * 100.0f;
    };
    const float pitch = righting(euler.x);
    const float roll = righting(euler.z);
    if (pitch != 0.0f) body->AddTorque(transform().right() * pitch);
    if (roll != 0.0f) body->AddTorque(transform().forward() * roll);
}

void JX_AI_CarScript::RearMotor(float torque) {
    if (wheelRL) wheelRL->motorTorque = torque;
    if (wheelRR) wheelRR->motorTorque = torque;
}

void JX_AI_CarScript::RearBrake(float torque) {
    if (wheelRL) wheelRL->brakeTorque = torque;
    if (wheelRR) wheelRR->brakeTorque = torque;
}

void JX_AI_CarScript::SetFrontFriction(const WheelFrictionCurve& c) {
    if (wheelFL) wheelFL->SetSidewaysFriction(c);
    if (wheelFR) wheelFR->SetSidewaysFriction(c);
}

void JX_AI_CarScript::SetRearFriction(const WheelFrictionCurve& c) {
    if (wheelRL) wheelRL->SetSidewaysFriction(c);
    if (wheelRR) wheelRR->SetSidewaysFriction(c);
}

// ---- brake zone ----

JX_AI_CarScript* JX_AI_BrakeZone::CarOf(Collider& other) {
    if (!other.CompareTag("AI")) return nullptr;
    // The script is looked for on the root object alone, whichever collider of the car touched the
    // zone.
    JX_AI_CarScript* car = other.transform().root().gameObject().GetComponent<JX_AI_CarScript>();
    if (!car) Log::Debug("JX_AI_BrakeZone: '" + other.name() + "' is tagged AI but its car has no JX_AI_CarScript");
    return car;
}

void JX_AI_BrakeZone::OnTriggerStay(Collider& other) {
    JX_AI_CarScript* car = CarOf(other);
    if (!car) return;
    const float torque = car->currentSpeed >= minCarSpeed ? maxBreakTorque : 0.0f;
    // Decided anew on every call. With minCarSpeed 30, a car at 35 is braked and held; at 29 the
    // brakes are freed and Move drives it again, still inside the zone, until it is back at 30.
    car->inSector = car->currentSpeed >= minCarSpeed;
    if (car->wheelRL) car->wheelRL->brakeTorque = torque;
    if (car->wheelRR) car->wheelRR->brakeTorque = torque;
    car->isBreaking = true;
}

void JX_AI_BrakeZone::OnTriggerExit(Collider& other) {
    JX_AI_CarScript* car = CarOf(other);
    if (!car) return;
    // Must be cleared on leaving, or Move would never set the motor again and Respawn would stay
    // off.
    car->inSector = false;
    if (car->wheelRL) car->wheelRL->brakeTorque = 0.0f;
    if (car->wheelRR) car->wheelRR->brakeTorque = 0.0f;
    car->isBreaking = false;
}

// ---- wheel mesh ----

void JX_AI_WheelCollider::Update() {
    const WheelCollider* wheel = myWheelCollider.Get();
    if (!wheel) return;
    Transform& t = transform();
    // Turns per minute to degrees this frame: 60 rpm over 0.02 s is 7.2 degrees.
    t.Rotate(Vector3(wheel->rpm() / 60.0f * 360.0f * Time::deltaTime(), 0.0f, 0.0f));
    const Vector3 euler = t.localEulerAngles();
    t.SetLocalEulerAngles(Vector3(euler.x, wheel->steerAngle - euler.z, euler.z));

    const Transform& collider = wheel->transform();
    const Vector3 up = collider.up();
    RaycastHit hit;
    // The ray passes through the wheel's own car, whose body would otherwise hold the mesh up.
    if (Physics::RaycastIgnoring(wheel->attachedRigidbody(), collider.position(), -up, hit,
                                 wheel->radius + wheel->suspensionDistance, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::UseGlobal)) {
        // Puts the hub one radius above the ground. A hit at the ray's full length gives the same
        // place as the fully extended position used on a miss, so the mesh does not jump between
        // the two.
        t.SetPosition(hit.point + wheel->radius * up);
    } else {
        t.SetPosition(collider.position() - wheel->suspensionDistance * up);
    }
}
