#include "cars/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cars/controls.h"
#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "core/game_data.h"
#include "platform/input/input.h"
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

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

// The distance from p to the segment a-b on the ground plane, and where along it (0..1) p lies.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b, float& along) {
    const Vector3 ab = Flat(b - a);
    const float length2 = Vector3::Dot(ab, ab);
    along = length2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(Flat(p - a), ab) / length2) : 0.0f;
    return (Flat(p) - Flat(a + (b - a) * along)).magnitude();
}

// Inverse of a rising steering curve on 0..1: the input whose shaped amount is `amount`.
float InverseCurve(const engine::AnimationCurve& curve, float amount) {
    float lo = 0.0f, hi = 1.0f;
    if (amount >= curve.Evaluate(1.0f)) return 1.0f;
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
    if (points_.empty() && manager && manager->Waypoints) points_ = Velomark::GetChildTransforms(&manager->Waypoints->transform());
    const bool ready = car && controls && points_.size() >= 2;
    if (!ready && !warned_) {
        Log::Warning(std::string("Autopilot: waiting for ") + (!car ? "the player's car" : !controls ? "the controls" : "two waypoints"));
        warned_ = true;
    }
    return ready;
}

void Autopilot::Advance(const Vector3& position) {
    const int n = static_cast<int>(points_.size());
    auto at = [&](int i) { return points_[static_cast<size_t>(((i % n) + n) % n)]->position(); };
    // The whole loop once, then a window around the last segment (a lap never jumps ahead).
    const bool first = next_ == 0;
    const int from = first ? 0 : next_ - 2;
    const int to = first ? n : next_ + 3;
    float best = std::numeric_limits<float>::infinity();
    int bestNext = next_;
    for (int i = from; i < to; ++i) {
        float along = 0.0f;
        const float d = SegmentDistance(position, at(i - 1), at(i), along);
        if (d < best) {
            best = d;
            bestNext = ((i % n) + n) % n;
        }
    }
    next_ = bestNext == 0 ? n : bestNext;
}

Vector3 Autopilot::PointAhead(float distance) const {
    const int n = static_cast<int>(points_.size());
    auto at = [&](int i) { return points_[static_cast<size_t>(((i % n) + n) % n)]->position(); };
    const Vector3 carPosition = car->transform().position();
    float along = 0.0f;
    SegmentDistance(carPosition, at(next_ - 1), at(next_), along);
    Vector3 from = at(next_ - 1) + (at(next_) - at(next_ - 1)) * along;
    for (int i = next_; i < next_ + n; ++i) {
        const Vector3 to = at(i);
        const float length = Flat(to - from).magnitude();
        if (length >= distance) return from + (to - from) * (length > 0.0f ? distance / length : 0.0f);
        distance -= length;
        from = to;
    }
    return from;
}

void Autopilot::Update() {
    if (!FindPieces()) return;
    // Waypoints or the car went away: look again next frame.
    for (const auto& p : points_) {
        if (!p) {
            points_.clear();
            return;
        }
    }
    vehicleHandling& c = *car;
    const engine::Transform& t = c.transform();
    Advance(t.position());
    const float speed = c._VehicleSpeed();

    // Steering: the arc through a point ahead, turned into the input that gives that wheel angle.
    const Vector3 target = PointAhead(lookAhead + lookAheadPerSpeed * std::max(speed, 0.0f));
    const Vector3 local = t.InverseTransformPoint(target);
    const float distance2 = std::max(local.x * local.x + local.z * local.z, 1.0f);
    const float curvature = 2.0f * local.x / distance2;
    const float wheelDegrees = std::atan(kWheelbase * curvature) * Mathf::Rad2Deg;
    float amount = wheelDegrees * (c.steeringDropOff * std::fabs(speed) + 1.0f) / std::max(c.maxSteeringAngle, 1.0f);
    const engine::Rigidbody* body = c.rigid.Get();
    if (body) {
        const float yawRate = Vector3::Dot(body->angularVelocity(), t.up());
        amount -= yawDamping * (yawRate - speed * curvature);
    }
    amount = Mathf::Clamp(amount, -1.0f, 1.0f);
    const float input = InverseCurve(c.steeringCurve, std::fabs(amount));
    wantedSteering_ = amount < 0.0f ? -input : input;
    const float sensitivity = GameData::steeringSensitivity != 0.0f ? GameData::steeringSensitivity : 1.0f;
    engine::InputState::Current().SetAcceleration(Vector3(wantedSteering_ / sensitivity, 0.0f, -1.0f));

    // Brake for the tightest corner ahead that cannot be reached slowly enough by coasting.
    allowedSpeed_ = std::numeric_limits<float>::infinity();
    for (float s = kSampleStep; s < brakeLookAhead; s += kSampleStep) {
        // The circle through three points a waypoint gap or so apart, so the line's corners at
        // the waypoints read as the bend they stand for.
        const Vector3 a = PointAhead(std::max(s - kCurvatureBase, 0.0f));
        const Vector3 b = PointAhead(s);
        const Vector3 c = PointAhead(s + kCurvatureBase);
        const float ab = Flat(b - a).magnitude();
        const float bc = Flat(c - b).magnitude();
        const float ac = Flat(c - a).magnitude();
        const float twiceArea = Vector3::Cross(Flat(b - a), Flat(c - b)).magnitude();
        const float k = (ab > 0.0f && bc > 0.0f && ac > 0.0f) ? 2.0f * twiceArea / (ab * bc * ac) : 0.0f;
        const float corner = k > 0.0f ? std::max(std::sqrt(cornerGrip / k), minimumCornerSpeed) : std::numeric_limits<float>::infinity();
        allowedSpeed_ = std::min(allowedSpeed_, std::sqrt(corner * corner + 2.0f * brakeDeceleration * s));
    }
    const bool brake = speed > minimumCornerSpeed &&
                       (braking_ ? speed > allowedSpeed_ : speed > allowedSpeed_ + kBrakeHysteresis);
    if (brake != braking_) {
        braking_ = brake;
        controls->OnBrake(brake);
    }
}

void Autopilot::OnDisable() {
    if (braking_) {
        if (Controls* c = controls.Get()) c->OnBrake(false);
        braking_ = false;
    }
    if (engine::Runtime::CurrentOrNull()) engine::InputState::Current().SetAcceleration(Vector3::zero());
}

}  // namespace cars
