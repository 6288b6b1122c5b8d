/*
 * Decides once a frame whether an AI car is stranded and, if so, moves it back onto its track.
 * Update passes a fresh Sample to the clock, which adds up slow and off-road time; a verdict other
 * than None goes to PutBack as its log text. Sampling also records the lap and distance point
 * whenever the car is near the road, and PutBack relies on that record rather than on the
 * register's present index. PlaceBehind turns the record into a pose, and PutBack then moves the
 * car and brings body, driver, register and clock into line with it.
 */
#include "cars/ai/ai_put_back.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cars/ai/jx_ai_helper.h"
#include "cars/traps/bomb.h"
#include "cars/traps/oil_spill.h"
#include "cars/vehicle_handling.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

using engine::Log;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace cars {

Strand StrandClock::Update(const StrandSample& sample, float dt) {
    if (!sample.racing || sample.heldByTrap) {
        Reset();
        return Strand::None;
    }
    // Each count needs an unbroken run: one frame at or above stuckSpeed sets slowFor_ back to
    // zero. With the default rule and a dt of 0.02, about 250 slow frames in a row are needed.
    slowFor_ = std::fabs(sample.forwardSpeed) < rule.stuckSpeed ? slowFor_ + dt : 0.0f;
    offRoadFor_ = sample.offRoad > rule.offRoadDistance ? offRoadFor_ + dt : 0.0f;
    Strand strand = Strand::None;
    // Slow wins when both limits are reached in the same frame.
    if (slowFor_ >= rule.stuckSeconds) strand = Strand::Slow;
    else if (offRoadFor_ >= rule.offRoadSeconds) strand = Strand::OffRoad;
    // Starting again here makes a verdict last one frame. If PutBack then fails, the next attempt,
    // and its warning, waits for a full count instead of coming every frame.
    if (strand != Strand::None) Reset();
    return strand;
}

void StrandClock::Reset() {
    slowFor_ = 0.0f;
    offRoadFor_ = 0.0f;
}

void AiPutBack::Awake() {
    // References set before Awake are kept; only empty ones are looked up on this object.
    if (!car) car = GetComponent<vehicleHandling>();
    if (!racerRegister) racerRegister = GetComponent<Velomark::Racer_Register>();
    if (!body) body = GetComponent<engine::Rigidbody>();
    if (!blast) blast = GetComponent<BombEffect>();
    if (!oil) oil = GetComponent<AICarSpillEffect>();
}

bool AiPutBack::HeldByTrap() const {
    if (const vehicleHandling* handling = car.Get()) {
        if (const engine::GameObject* ice = handling->IceCube.Get(); ice && ice->activeSelf()) return true;
    }
    if (const AICarSpillEffect* spill = oil.Get()) {
        if (spill->OilSpill || spill->SecondSpill || spill->IsInvoking("Disable") || spill->IsInvoking("DisableSecondSpill"))
            return true;
    }
    if (const BombEffect* effect = blast.Get()) {
        if (effect->Value || effect->IsInvoking("DisableEnemyCarForce")) return true;
    }
    return false;
}

// Dereferences car and racerRegister unchecked, so Update tests both before calling it.
StrandSample AiPutBack::Sample() {
    StrandSample s;
    const Velomark::Racer_Register& reg = *racerRegister;
    const Velomark::Race_Manager* manager = reg.RaceManager.Get();
    // After the race is decided the others still drive to the line; only their own finish ends it.
    s.racing = manager && manager->IsRaceStarted && !reg.IsRacerFinished;
    s.heldByTrap = HeldByTrap();
    s.forwardSpeed = car->_VehicleSpeed();
    // Without a measurable road offRoad stays 0, so the off-road count cannot run and the
    // remembered point is left alone.
    if (const std::optional<float> off = DistanceFromRoad(reg, transform().position())) {
        s.offRoad = *off;
        if (*off <= onRoadDistance) {
            lastOnRoadPoint_ = reg.CurrentDistancePointIndex;
            lastOnRoadLap_ = reg.GamerCurrentLap;
        }
    }
    return s;
}

const char* AiPutBack::Describe(Strand why) {
    switch (why) {
        case Strand::Slow: return "stuck";
        case Strand::OffRoad: return "off the road";
        case Strand::None: break;
    }
    return "not stranded";
}

void AiPutBack::Update() {
    if (!car || !racerRegister) {
        if (!missingLogged_) {
            Log::Warning("AiPutBack on '" + name() + "': no vehicleHandling or Racer_Register; the car is never put back");
            missingLogged_ = true;
        }
        return;
    }
    const Strand strand = clock.Update(Sample(), engine::Time::deltaTime());
    if (strand != Strand::None) PutBack(Describe(strand));
}

// Works on the ground plane, taking the nearest of the segments between consecutive points. Empty
// references are skipped, which joins their neighbours directly; a single point forms no segment
// and gives null. The last point is not joined to the first.
std::optional<float> AiPutBack::DistanceFromRoad(const Velomark::Racer_Register& reg, const Vector3& at) {
    std::optional<float> best;
    const Transform* previous = nullptr;
    for (const engine::Ref<Transform>& ref : reg.DistanceArray) {
        const Transform* point = ref.Get();
        if (!point) continue;
        if (!previous) {
            previous = point;
            continue;
        }
        const Vector3 a = previous->position();
        const Vector3 b = point->position();
        previous = point;
        Vector3 ab = b - a;
        ab.y = 0.0f;
        Vector3 ap = at - a;
        ap.y = 0.0f;
        const float length2 = ab.sqrMagnitude();
        // Clamping keeps the nearest spot within the segment. For a = (0,0,0), b = (10,0,0) and a
        // car at (13,5,4), t is 1.3, clamped to 1, and the distance is 5. Coincident points would
        // divide by zero, so t is 0 there.
        const float t = length2 > 1e-6f ? std::clamp(Vector3::Dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const float distance = (ap - ab * t).magnitude();
        if (!best || distance < *best) best = distance;
    }
    return best;
}

std::optional<AiPutBack::Pose> AiPutBack::PlaceBehind(const Velomark::Racer_Register& reg, int progress) {
    const int count = static_cast<int>(reg.DistanceArray.size());
    if (count == 0) return std::nullopt;
    // Progress 5 gives index 4; progress 0 stays at 0, and a value past the end is held to the
    // last point.
    const int at = std::clamp(progress - 1, 0, count - 1);
    const Transform* point = reg.DistanceArray[static_cast<size_t>(at)].Get();
    if (!point) return std::nullopt;
    Vector3 along;
    // Looks past empty references and points within a centimetre of this one until a direction is
    // found. The last point has nothing ahead, so it falls back to its own rotation below.
    for (int next = at + 1; next < count && along.sqrMagnitude() < 1e-4f; ++next) {
        if (const Transform* ahead = reg.DistanceArray[static_cast<size_t>(next)].Get()) along = ahead->position() - point->position();
    }
    along.y = 0.0f;
    Pose pose;
    pose.point = at;
    pose.position = point->position() + Vector3::up() * kRaise;
    pose.rotation = along.sqrMagnitude() < 1e-4f ? point->rotation() : Quaternion::LookRotation(along.normalized());
    return pose;
}

bool AiPutBack::PutBack(const std::string& why) {
    Velomark::Racer_Register* reg = racerRegister.Get();
    const std::string who = (reg && !reg->RacerName.empty() ? reg->RacerName + " (" + gameObject().name() + ")" : gameObject().name());
    // Where the car last drove on the road, on this lap; a car that crossed the line and was
    // thrown off before it reached the road again goes back to the line's first point, never to the
    // end of the lap it has already finished.
    const int progress = reg && lastOnRoadLap_ == reg->GamerCurrentLap ? lastOnRoadPoint_ : 0;
    const std::optional<Pose> pose = reg ? PlaceBehind(*reg, progress) : std::nullopt;
    // A missing register also ends here, since it yields no pose; that is why reg can be used
    // unchecked further down.
    if (!pose) {
        Log::Warning("AI put-back: " + who + " is stranded (" + why + ") but its track has no distance points to put it on");
        return false;
    }
    // Read before the move, because the log line reports where the car was stranded.
    const Vector3 from = transform().position();
    if (engine::Rigidbody* rb = body.Get()) {
        // Kinematic on clears the velocities and whatever force is still pending.
        rb->SetKinematic(true);
        rb->SetKinematic(false);
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    transform().SetPositionAndRotation(pose->position, pose->rotation);
    if (vehicleHandling* handling = car.Get()) {
        handling->vehicleSpeed = 0.0f;
        handling->carStuck = false;
    }
    if (JX_AI_Helper* driver = GetComponent<JX_AI_Helper>()) {
        // Ends any reversing begun at the old spot, so it does not carry over to the new one.
        driver->reversing = false;
        driver->reverCounter = 0.0f;
    }
    // The register carries on from the point the car now stands at (both indices, so it does not
    // step back to a point it took while off the road); the lap and the checkpoints passed stay.
    reg->ClosestDP = reg->DistanceArray[static_cast<size_t>(pose->point)];
    reg->CurrentDistancePointIndex = pose->point;
    reg->LastDistancePointIndex = pose->point;
    // Update's verdict has already cleared the clock, but PutBack can also be called directly.
    clock.Reset();
    ++putBacks_;
    char line[256];
    // snprintf cuts the line to fit the buffer, so a long racer name shortens the message.
    std::snprintf(line, sizeof line, "AI put-back: %s was %s at (%.1f, %.1f, %.1f); back at distance point %d, lap %d",
                  who.c_str(), why.c_str(), double(from.x), double(from.y), double(from.z), pose->point, reg->GamerCurrentLap);
    Log::Info(line);
    return true;
}

}  // namespace cars
