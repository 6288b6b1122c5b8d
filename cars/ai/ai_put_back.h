#pragma once
// Putting a stranded AI buggy back on the road. The AI driver frees itself from walls by
// reversing, but a car thrown off the road (a bomb's blast lifts it high and far) can land where
// its route never leads it back: below a bank, in the sea, on its roof. Such a car is put back at
// the distance point behind its progress, facing along the road, at rest, with its lap and
// checkpoint progress kept.
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

class vehicleHandling;
namespace Velomark {
class Racer_Register;
}

namespace cars {

class BombEffect;
class AICarSpillEffect;

// What the rule reads of a car once a frame.
struct StrandSample {
    bool racing = false;        // the race has started and this racer has not finished
    bool heldByTrap = false;    // an ice block, an oil spin or a blast holds the car
    float forwardSpeed = 0.0f;  // m/s, signed, along the car's forward axis
    float offRoad = 0.0f;       // m across the ground from the road's centre line
};

enum class Strand { None, Slow, OffRoad };

// When an AI car counts as stranded. Slow: the stuck rule of the player's respawn, slower than
// stuckSpeed either way for stuckSeconds. Off the road: farther than offRoadDistance from the
// road's centre line for offRoadSeconds, however fast: a car on the beach below the road, or in
// the shallows, has no route back (the navigation mesh covers the road alone) and drives in
// circles there. Only racing time counts; time held by a trap does not, and both counts start
// again once the trap lets go, so a car is never put back for the moment it needs to get going.
struct StrandRule {
    float stuckSpeed = 5.0f;
    float stuckSeconds = 5.0f;
    // The game's roads are 10 m wide with 2 m shoulders; past 20 m a car is well down the bank.
    float offRoadDistance = 20.0f;
    float offRoadSeconds = 10.0f;
};

class StrandClock {
public:
    StrandRule rule;

    // Not None in the frame the car counts as stranded; both counts then start again.
    Strand Update(const StrandSample& sample, float dt);
    void Reset();

private:
    float slowFor_ = 0.0f;
    float offRoadFor_ = 0.0f;
};

// On the root of an AI buggy, beside its vehicleHandling, Racer_Register and trap effects.
class AiPutBack : public engine::Behaviour {
public:
    // Above the distance point (which is itself a little above the road), as the player's respawn.
    static constexpr float kRaise = 2.0f;
    // Within this of the centre line (m) the car is on the road, and its progress there is
    // where it is put back: off the road its register follows the nearest distance point, which
    // can lie on another stretch of the track.
    float onRoadDistance = 8.0f;

    engine::Ref<vehicleHandling> car;
    engine::Ref<Velomark::Racer_Register> racerRegister;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<BombEffect> blast;
    engine::Ref<AICarSpillEffect> oil;

    void Awake() override;
    void Update() override;

    // Whether a trap effect that is meant to hold the car is running: the ice block, either phase
    // of the oil spin (with the calls that end them still on their way), the blast's lift and the
    // calls that keep zeroing its velocity afterwards.
    bool HeldByTrap() const;
    // Puts the car back now; false (with a log line) when the track gives nowhere to go.
    bool PutBack(const std::string& why);
    static const char* Describe(Strand why);

    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
        int point = 0;
    };
    // The distance point behind `progress` (the point the car was driving toward; at it for the
    // first point), raised by kRaise and turned toward the point after it.
    static std::optional<Pose> PlaceBehind(const Velomark::Racer_Register& reg, int progress);

    // How far `at` is off the road (m): across the ground from the nearest stretch between two
    // distance points. Null without points.
    static std::optional<float> DistanceFromRoad(const Velomark::Racer_Register& reg, const engine::Vector3& at);

    int putBacks() const { return putBacks_; }

    StrandClock clock;

private:
    StrandSample Sample();
    // The register's progress the last time the car was on the road, and the lap it was on.
    int lastOnRoadPoint_ = 0;
    int lastOnRoadLap_ = 0;
    int putBacks_ = 0;
    bool missingLogged_ = false;
};

}  // namespace cars
