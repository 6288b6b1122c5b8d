/*
 * Drives a kit car from waypoint to waypoint and puts it back on the road when it sticks. FindRace
 * collects the car, body, register and waypoints. Each fixed step then measures the speed,
 * expresses the current target in the car's axes and derives the steer, then the throttle, which
 * takes that steer as an input. Drive passes the results to the car: from the fixed step in the
 * Pro racer, from Update in the Basic one. Coming close to a waypoint raises willRecalculate_,
 * which makes the next Route choose a fresh aim.
 */
#include "cars/kit/kit_racers.h"

#include <cmath>
#include <numbers>

#include "platform/math/mathf.h"
#include "race/layout_items.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace Velomark::Racers {
namespace {

using engine::Vector3;

// Depth first, each parent before its children, so the hierarchy's order becomes the driving
// order. An object that only groups others is listed as a waypoint too.
void Descendants(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform& c = t.GetChild(i);
        out.push_back(&c);
        Descendants(c, out);
    }
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float RoundHalfEven(float v) { return std::nearbyint(v); }

}  // namespace

Vector3 KitRacerBase::Position() const { return myTransform ? myTransform->position() : transform().position(); }

engine::Ref<engine::GameObject> KitRacerBase::CachedGameObject() const {
    return myTransform ? engine::Ref<engine::GameObject>(&myTransform->gameObject()) : nullptr;
}

// The measured speed laid along the car's nose, in km/h. It is not the body's own velocity, so a
// car rolling backwards still reports a forward vector.
Vector3 KitRacerBase::Velocity() const {
    const engine::Transform& t = myTransform ? *myTransform : transform();
    return t.forward() * CarSpeedKm;
}

void KitRacerBase::FindRace() {
    myTransform = &transform();
    if (engine::GameObject* rm = engine::GameObject::Find("_RaceManager")) race_ = rm->GetComponent<Race_Manager>();
    register_ = GetComponent<Racer_Register>();
    car_ = gameObject().GetInterface<Interfaces::IQTXCarController>();
    body_ = GetComponent<engine::Rigidbody>();
    // Cleared first so that a repeated call doesn't list the waypoints twice. Without a race the
    // list stays empty, and routing, advancing and recovery return early.
    waypoints_.clear();
    if (race_ && race_->Waypoints) Descendants(race_->Waypoints->transform(), waypoints_);
    if (!transform().Find("_ReversePoint")) engine::Log::Warning("Reverse Point Missing!");
}

void KitRacerBase::MeasureSpeed() {
    // Metres per second to whole km/h: 10.1 gives 36.36, stored as 36. The stuck checks compare
    // this rounded value.
    CarSpeedKm = body_ ? RoundHalfEven(body_->velocity().magnitude() * 3.6f) : 0.0f;
}

void KitRacerBase::Drive() {
    if (!car_) return;
    if (QTXThrottle >= 0) {
        car_->ApplyDrive(QTXThrottle, 0, QTXHandbrake != 0);
    } else {
        car_->ApplyDrive(0, std::fabs(QTXThrottle), QTXHandbrake != 0);
    }
    car_->ApplySteer(QTXSteer);
    car_->SetIsReversing(AIReversing);
    car_->SetIsBraking(IsBraking);
}

bool KitRacerBase::Racing() const {
    return register_ && register_->IsRacerStarted && !register_->IsRacerFinished && !register_->IsRacerDestroyed;
}

// Depends on QTXSteerFirst still holding the previous step's result, so callers assign the return
// value to it only afterwards.
float KitRacerBase::SmoothedSteer(float r, float dt) {
    if (!UseSteerSmoothing) return r;
    if (UseLerp) {
        // Small steers pass unsmoothed, which lets the wheel straighten at once; larger ones move
        // part of the way from the last value.
        if (std::fabs(r) < SteerSmoothingReleaseCoef) return r;
        float previous = QTXSteerFirst;
        // A change of side starts from 0, so the old side's steer doesn't linger.
        if ((r > 0) != (previous > 0) && previous != 0) previous = 0;
        // With the default 10 and 20 the factor is dt times 1 to 2: at dt = 0.02, going from 0
        // toward 1 gives 0.02 to 0.04 in one step.
        return engine::Mathf::Lerp(previous, r,
                                   dt * engine::Random::Range(SteerSmoothingLow / 10.0f, SteerSmoothingHigh / 10.0f));
    }
    // Without Lerp the roles swap: large steers pass and small ones shrink. At dt = 0.02, a steer
    // of 0.2 becomes 0.04 to 0.08.
    if (std::fabs(r) >= SteerSmoothingReleaseCoef) return r;
    return r * dt * engine::Random::Range(SteerSmoothingLow, SteerSmoothingHigh);
}

// A target behind the car (negative z) starts reversing, which then lasts until the target is more
// than 25 ahead. Without that gap the car would flip between forward and reverse whenever z
// crossed 0.
void KitRacerBase::SteerAndReverse(const Vector3& n) {
    if (n.z < 0 && !ReverseLockedbyObstacle) AIReversing = true;
    if (AIReversing) {
        // The side is chosen once and held at full lock while reversing. It follows the last
        // steer, turned round if the car was on the right of the road when it last drove forward.
        if (!isSteeringLocked) {
            QTXSteerCorrectionFactor = QTXSteer > 0 ? 1.0f : -1.0f;
            if (ReverseTimeRoadPosition == eAIRoadPosition::Right) QTXSteerCorrectionFactor = -QTXSteerCorrectionFactor;
            isSteeringLocked = true;
        }
        QTXSteer = QTXSteerCorrectionFactor;
        if (n.z > 25) {
            QTXThrottle = 0;
            isSteeringLocked = false;
            AIReversing = false;
        }
    } else {
        ReverseTimeRoadPosition = AICurrentRoadPosition;
        QTXSteer = QTXSteerFirst + SteerFactor;
    }
    if (n.z > 25) ReverseLockedbyObstacle = false;
}

void KitRacerBase::AdvanceWaypoint(float distance) {
    if (waypoints_.empty()) return;
    // The reach is drawn anew at each call, 10 to 13 by default. The index wraps, so with 12
    // waypoints 11 is followed by 0.
    if (distance < engine::Random::Range(nextWPCoef, nextWPCoef + 3.0f)) {
        currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypoints_.size());
        willRecalculate_ = true;
    }
}

// Puts the car at the waypoint before the current one, facing along it; at index 0 it uses 0 and
// doesn't wrap to the last. With toWaypoint false it is also moved by a random amount in x and
// raised by 3.
void KitRacerBase::RecoverCar(bool toWaypoint) {
    if (waypoints_.empty() || !body_) return;
    const int index = currentWaypoint == 0 ? 0 : currentWaypoint - 1;
    engine::Transform* wp = waypoints_[static_cast<std::size_t>(index)].Get();
    if (!wp) return;
    AIReversing = false;
    QTXSteer = 0;
    QTXThrottle = 0;
    if (car_) {
        car_->SetGear(2);
        car_->ApplyDrive(0, 0, false);
    }
    Vector3 at = wp->position();
    if (!toWaypoint) at.x += static_cast<float>(engine::Random::Range(-5, 5));
    at.y += toWaypoint ? 0.0f : 3.0f;
    at += Vector3(0.1f, 0.1f, 0.0f);
    transform().SetPositionAndRotation(at, engine::Quaternion::LookRotation(wp->forward()));
    // Both velocities are cleared, or the car would carry its old motion into the new place.
    body_->SetVelocity(Vector3::zero());
    body_->SetAngularVelocity(Vector3::zero());
    StuckResetTimer = 0;
}

void KitRacerBase::OnDisable() {
    // A driver switched off leaves the car braking, not on its last throttle.
    if (car_) {
        car_->ApplyDrive(0, 1, true);
        car_->ApplySteer(0);
    }
}

// --- Pro ---

void QTX_Racer_Pro_AI::Start() {
    FindRace();
    if (RandomizeBehaviors) AILevelBehavior = static_cast<AI::eAIProLevel>(engine::Random::Range(0, 2));
    // The level has to be settled before this. Custom keeps AiConfigFile as set, which is the
    // novice file unless it was changed.
    if (AILevelBehavior != AI::eAIProLevel::Custom) AiConfigFile = AI::AiSetupFileForLevel(AILevelBehavior);
    if (!AiConfigFile.empty()) AI::LoadAiConfiguration(AiConfigFile, Coefficients);
    if (!transform().Find("_DistancePoint")) {
        engine::Log::Warning(
            "VELOMARK WARNING\r\nDistance checker object not found! Be sure _DistancePoint named object placed under child!");
    }
}

// Drive comes before Route, so the car gets the outputs worked out in the previous step. The stuck
// timer counts only while racing below 4 km/h, and if RecoverCar returns early it keeps its value,
// so the next slow step tries again.
void QTX_Racer_Pro_AI::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    MeasureSpeed();
    Drive();
    if (Racing() && CarSpeedKm < 4) {
        StuckResetTimer += dt;
        if (StuckResetTimer >= StuckResetWait) RecoverCar(false);
    } else {
        StuckResetTimer = 0;
    }
    Route(dt);
}

void QTX_Racer_Pro_AI::Route(float dt) {
    IsBraking = false;
    if (waypoints_.empty()) return;
    engine::Transform* wp = waypoints_[static_cast<std::size_t>(currentWaypoint)].Get();
    if (!wp) return;
    const Vector3 carPos = transform().position();
    // Done once per waypoint because the escape point is drawn at random; a new draw each step
    // would make the aim jump. A waypoint without a WayPointItem gets widths of 2 and speed limits
    // of 0.
    if (willRecalculate_) {
        float wideLeft = 2, wideRight = 2;
        SoftBrakeSpeed = HardBrakeSpeed = 0;
        if (const auto* item = wp->gameObject().GetComponent<WayPointItem>()) {
            SoftBrakeSpeed = item->SoftBrakeSpeed;
            HardBrakeSpeed = item->HardBrakeSpeed;
            wideLeft = item->LeftWide;
            wideRight = item->RightWide;
        }
        // Taken at the car's own height, so a climb or drop doesn't add to the distance.
        aim_ = Vector3(wp->position().x, carPos.y, wp->position().z);
        const Vector3 relative = transform().InverseTransformPoint(aim_);
        const float distance = (aim_ - carPos).magnitude();
        // The local x offset is read as degrees: x = 30 at a distance of 40 gives 0.5 * 40 = 20.
        const float calculated = std::sin(relative.x * std::numbers::pi_v<float> / 180.0f) * distance;
        escapeDistance_ = AI::ThinkNewEscapePoint(wideLeft, wideRight, currentWaypoint, calculated,
                                                  Coefficients.AIEscapeFactor, escape_,
                                                  [](float lo, float hi) { return engine::Random::Range(lo, hi); });
        AICurrentRoadPosition = escape_.current;
        willRecalculate_ = false;
    }
    const Vector3 shifted(wp->position().x, carPos.y, wp->position().z + escapeDistance_);
    const Vector3 n = transform().InverseTransformPoint(shifted);
    RelativeWaypointPositionNew = n;
    QTXSteerFirst = SmoothedSteer(AI::SteerToward(n), dt);
    SteerAndReverse(n);
    const AI::ThrottleResult t = AI::ProThrottle({n, QTXSteer, AIReversing, CarSpeedKm, SoftBrakeSpeed, HardBrakeSpeed},
                                                 Coefficients.AISpeedFactor, Coefficients.AISoftBrakeFactor,
                                                 Coefficients.AIHardBrakeFactor);
    QTXThrottle = t.throttle;
    IsBraking = t.braking;
    // Has to follow the throttle step, which would otherwise overwrite it. Full lock goes to the
    // side already steered, and a steer of 0 counts as negative.
    if (ReverseLockedbyObstacle) {
        QTXSteer = QTXSteer > 0 ? 1.0f : -1.0f;
        isSteeringLocked = true;
        QTXThrottle = 1;
    }
    AdvanceWaypoint(n.magnitude());
}

// --- Basic ---

void QTX_Racer_Basic_AI::Start() { FindRace(); }

void QTX_Racer_Basic_AI::Update() {
    if (car_ && register_ && race_ && race_->IsRaceStarted && !register_->IsRacerFinished) car_->ShiftGears();
    Drive();
}

void QTX_Racer_Basic_AI::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    MeasureSpeed();
    // Returning here skips Route, so Update goes on feeding the car the last outputs.
    if (!race_ || !register_) {
        engine::Log::Warning("VELOMARK WARNING\r\nRaceManager object is missing!");
        return;
    }
    if (car_) {
        car_->SetIsReversing(AIReversing);
        car_->SetIsBraking(IsBraking);
    }
    if (Racing()) {
        // One step at 1 km/h or more resets the timer, so only an unbroken stop longer than
        // StuckResetWait leads to recovery.
        StuckResetTimer = CarSpeedKm < 1 ? StuckResetTimer + dt : 0.0f;
        if (StuckResetTimer > StuckResetWait) {
            engine::Log::Info("recover car");
            RecoverCar(true);
        }
    }
    Route(dt);
}

void QTX_Racer_Basic_AI::Route(float dt) {
    IsBraking = false;
    if (waypoints_.empty()) return;
    engine::Transform* wp = waypoints_[static_cast<std::size_t>(currentWaypoint)].Get();
    if (!wp) return;
    if (willRecalculate_) {
        SoftBrakeSpeed = HardBrakeSpeed = 0;
        if (const auto* item = wp->gameObject().GetComponent<WayPointItem>()) {
            SoftBrakeSpeed = item->SoftBrakeSpeed;
            HardBrakeSpeed = item->HardBrakeSpeed;
        }
        // Held until the next waypoint, so the car keeps one steady side offset.
        lateral_ = engine::Random::Range(0.3f, 2.0f);
        willRecalculate_ = false;
    }
    const Vector3 carPos = transform().position();
    const Vector3 n = transform().InverseTransformPoint(Vector3(wp->position().x, carPos.y, wp->position().z + lateral_));
    RelativeWaypointPositionNew = n;
    QTXSteerFirst = SmoothedSteer(AI::SteerToward(n), dt);
    SteerAndReverse(n);
    // The random bonus is drawn again each step; a ThrottleBonus of 1 leaves no spread.
    const float bonus = !UseThrottleBonus ? 1.0f
                        : RandomizeBonusUsage ? engine::Random::Range(1.0f, ThrottleBonus)
                                              : ThrottleBonus;
    const AI::ThrottleResult t = AI::BasicThrottle({n, QTXSteer, AIReversing, CarSpeedKm, SoftBrakeSpeed, HardBrakeSpeed},
                                                   bonus, AISoftBrakeFactor, AIHardBrakeFactor);
    QTXThrottle = t.throttle;
    IsBraking = t.braking;
    AdvanceWaypoint(n.magnitude());
}

// --- Awareness ---

void QTX_Racer_AI_Awareness::Awake() { body_ = GetComponent<engine::Rigidbody>(); }

// Only the speed is kept up to date here, as this car has no route; without a rigidbody it reports
// 0.
void QTX_Racer_AI_Awareness::Update() {
    CarSpeedKm = body_ ? RoundHalfEven(body_->velocity().magnitude() * 3.6f) : 0.0f;
}

}  // namespace Velomark::Racers
