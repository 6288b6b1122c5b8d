/*
 * Steers and brakes the player's car along the waypoint line by writing tilt input and pressing
 * the brake control. Each Update first taps power-up buttons, then makes sure the car, the
 * controls and the line are there, and does no driving until they are. Steering aims at one point
 * ahead and works back from the wheel angle to the tilt that produces it. Braking scans several
 * points ahead and keeps the lowest speed that still lets the car slow down in time. OnDisable
 * lets go of both inputs.
 */
#include "cars/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cars/controls.h"
#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "core/game_data.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "race/race_manager.h"

using engine::Log;
using engine::Mathf;
using engine::Vector3;

namespace cars {

namespace {

constexpr float kWheelbase = 2.6f;
constexpr float kSampleStep = 5.0f;
constexpr float kCurvatureBase = 10.0f;
constexpr float kBrakeHysteresis = 1.0f;
constexpr int kTiltControls = 0;

// Drops the height, so that a crest or dip in the line does not count as a bend.
Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

// Inverse of a rising steering curve on 0..1: the input whose shaped amount is `amount`.
float InverseCurve(const engine::AnimationCurve& curve, float amount) {
    float lo = 0.0f, hi = 1.0f;
    if (amount >= curve.Evaluate(1.0f)) return 1.0f;
    // Bisection: each pass halves the interval, so 20 passes leave a width of about one millionth.
    // For a straight-line curve and an amount of 0.25, the first pass moves hi to 0.5 and the
    // second to 0.25, after which lo closes in from below. A curve that falls anywhere could send
    // it to the wrong half.
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (lo + hi);
        (curve.Evaluate(mid) < amount ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

}  // namespace

void Autopilot::Start() {
    // The settings load with the save record; loading them later would undo the change below.
    GameData::EnsureInitialized();
    if (GameData::controlsType != kTiltControls) {
        Log::Info("Autopilot: steering by tilt; the control type " + std::to_string(GameData::controlsType) +
                  " is set to tilt for this run");
        GameData::controlsType = kTiltControls;
    }
    FindPieces();
}

// Looks up only what is still empty, so it is cheap to call every frame and picks up pieces that
// appear late. The line is built once and then kept. The warning names just the first missing
// piece.
bool Autopilot::FindPieces() {
    if (!raceManager) {
        if (engine::GameObject* o = engine::GameObject::Find("_RaceManager")) raceManager = o->GetComponent<Velomark::Race_Manager>();
    }
    const Velomark::Race_Manager* manager = raceManager.Get();
    if (!car) {
        if (const PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) car = hub->_vehicleHandling();
        if (!car && manager && manager->racer) car = manager->racer->GetComponent<vehicleHandling>();
    }
    if (!controls) controls = engine::FindObjectOfType<Controls>();
    if (!line_.Valid() && manager && manager->Waypoints) line_.SetPoints(Velomark::GetChildTransforms(&manager->Waypoints->transform()));
    const bool ready = car && controls && line_.Valid();
    if (!ready) {
        log_.Warning("waiting", std::string("Autopilot: waiting for ") +
                                    (!car ? "the player's car" : !controls ? "the controls" : "two waypoints"));
    }
    return ready;
}

void Autopilot::UsePowerUps() {
    if (!powerUpButtons_) {
        // The search walks the whole scene, so it is not made every frame.
        const float now = engine::Time::unscaledTime();
        // Unscaled time keeps the one-second search interval independent of the game's time scale.
        if (now < nextPowerUpSearch_) return;
        nextPowerUpSearch_ = now + 1.0f;
        powerUpButtons_ = engine::FindInterface<IPowerUpButtons>();
    }
    const IPowerUpButtons* buttons = powerUpButtons_.Get();
    if (!buttons) return;
    // At most one button is pressed per call, and the hint goes before the deploy button.
    if (engine::Button* hint = buttons->ShownTutorialButton()) {
        hint->Press();
    } else if (engine::Button* deploy = buttons->ShownDeployButton()) {
        deploy->Press();
    }
}

void Autopilot::Update() {
    if (usePowerUps) UsePowerUps();
    if (!FindPieces()) return;
    vehicleHandling& c = *car;
    const engine::Transform& t = c.transform();
    line_.Follow(t.position());
    const float speed = c._VehicleSpeed();
    // Points along the waypoint line from the car's place on it.
    Velomark::TrackLine::Walk ahead = line_.WalkFrom(t.position());

    // Steering: the arc through a point ahead, turned into the input that gives that wheel angle.
    const Vector3 target = ahead.PointAhead(lookAhead + lookAheadPerSpeed * std::max(speed, 0.0f));
    const Vector3 local = t.InverseTransformPoint(target);
    // The floor of 1 keeps the division defined when the target is almost at the car. For a target
    // 2 m to the side and 8 m ahead, the squared distance is 68, the curvature 4 / 68 = 0.059 and
    // the wheel angle about 8.7 degrees.
    const float distance2 = std::max(local.x * local.x + local.z * local.z, 1.0f);
    const float curvature = 2.0f * local.x / distance2;
    const float wheelDegrees = std::atan(kWheelbase * curvature) * Mathf::Rad2Deg;
    float amount = wheelDegrees * (c.steeringDropOff * std::fabs(speed) + 1.0f) / std::max(c.maxSteeringAngle, 1.0f);
    const engine::Rigidbody* body = c.rigid.Get();
    if (body) {
        const float yawRate = Vector3::Dot(body->angularVelocity(), t.up());
        // Speed times curvature is the turn rate the arc calls for. At 10 m/s and 0.05 that is 0.5
        // rad/s; a car turning at 0.9 has 0.4 too much, and 0.15 * 0.4 = 0.06 is taken off.
        amount -= yawDamping * (yawRate - speed * curvature);
    }
    amount = Mathf::Clamp(amount, -1.0f, 1.0f);
    // The curve covers 0..1 only, so the size is inverted alone and the sign put back afterwards.
    const float input = InverseCurve(c.steeringCurve, std::fabs(amount));
    wantedSteering_ = amount < 0.0f ? -input : input;
    const float sensitivity = GameData::steeringSensitivity != 0.0f ? GameData::steeringSensitivity : 1.0f;
    engine::InputState::Current().SetAcceleration(Vector3(wantedSteering_ / sensitivity, 0.0f, -1.0f));

    // Brake for the tightest corner ahead that cannot be reached slowly enough by coasting.
    allowedSpeed_ = std::numeric_limits<float>::infinity();
    for (float s = kSampleStep; s < brakeLookAhead; s += kSampleStep) {
        // The circle through three points a waypoint gap or so apart, so the line's corners at
        // the waypoints read as the bend they stand for.
        const Vector3 a = ahead.PointAhead(std::max(s - kCurvatureBase, 0.0f));
        const Vector3 b = ahead.PointAhead(s);
        // Inside this loop c is the far point and hides the car reference of the same name.
        const Vector3 c = ahead.PointAhead(s + kCurvatureBase);
        const float ab = Flat(b - a).magnitude();
        const float bc = Flat(c - b).magnitude();
        const float ac = Flat(c - a).magnitude();
        const float twiceArea = Vector3::Cross(Flat(b - a), Flat(c - b)).magnitude();
        // Curvature is four times the triangle's area over the product of its sides. Coinciding
        // points would divide by zero, so they count as straight and set no limit.
        const float k = (ab > 0.0f && bc > 0.0f && ac > 0.0f) ? 2.0f * twiceArea / (ab * bc * ac) : 0.0f;
        const float corner = k > 0.0f ? std::max(std::sqrt(cornerGrip / k), minimumCornerSpeed) : std::numeric_limits<float>::infinity();
        // The speed from which braking over s metres still reaches the corner speed. With a 20 m
        // radius 30 m ahead, the corner speed is sqrt(6.5 * 20) = 11.4 and the allowed speed
        // sqrt(130 + 2 * 6 * 30) = 22.1 m/s.
        allowedSpeed_ = std::min(allowedSpeed_, std::sqrt(corner * corner + 2.0f * brakeDeceleration * s));
    }
    // Two thresholds stop the brake from flickering: with 20 m/s allowed it goes on above 21 and
    // stays on until 20. OnBrake is called on changes only.
    const bool brake = speed > minimumCornerSpeed &&
                       (braking_ ? speed > allowedSpeed_ : speed > allowedSpeed_ + kBrakeHysteresis);
    if (brake != braking_) {
        braking_ = brake;
        controls->OnBrake(brake);
    }
}

// Both inputs are held states, so they are reset here, or the last brake press and tilt would
// outlive the autopilot.
void Autopilot::OnDisable() {
    if (braking_) {
        if (Controls* c = controls.Get()) c->OnBrake(false);
        braking_ = false;
    }
    if (engine::Runtime::CurrentOrNull()) engine::InputState::Current().SetAcceleration(Vector3::zero());
}

}  // namespace cars
