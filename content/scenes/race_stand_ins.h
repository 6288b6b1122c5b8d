#pragma once
// What a race scene uses until the race HUD and the race camera exist: a race interface and a
// camera that only keep what the race manager tells them. And a car that glides along the
// waypoints at a set speed once the race has started, for races whose outcome must follow from
// the speeds alone (RaceCars::StandIns); the scenes race the buggies. Each is meant to be
// replaced, not extended: the real pieces implement the same kit interfaces.
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "race/kit_interfaces.h"
#include "race/layout_order.h"

namespace Velomark {
class Race_Manager;
}

namespace content {

class PlaceholderRaceUI : public engine::Behaviour, public Velomark::Interfaces::IQTXUI {
public:
    bool ShowCountdownWindow() const override { return countdownWindow_; }
    void SetShowCountdownWindow(bool value) override { countdownWindow_ = value; }
    bool ShowWrongWayWindow() const override { return wrongWayWindow_; }
    void SetShowWrongWayWindow(bool value) override { wrongWayWindow_ = value; }
    float CurrentCount() const override { return count_; }
    void SetCurrentCount(float value) override { count_ = value; }
    void ShowResultsWindow() override {}
    // The race manager repeats this every frame once the race is over.
    void RaceFinished(const std::string& raceType) override { finishedRaceType_ = raceType; }
    void PlayerCheckPointPassed(Velomark::CheckPointItem&) override {}

    // Empty until the race manager has reported the end of the race.
    const std::string& finishedRaceType() const { return finishedRaceType_; }

private:
    bool countdownWindow_ = false;
    bool wrongWayWindow_ = false;
    float count_ = 0.0f;
    std::string finishedRaceType_;
};

class PlaceholderRaceCamera : public engine::Behaviour, public Velomark::Interfaces::IQTXCamera {
public:
    engine::Ref<engine::Transform> targetVehicle;

    void SetTargetVehicle(engine::Ref<engine::Transform> target) override { targetVehicle = target; }
    Velomark::Interfaces::TransformList* TargetObjects() override { return hasTargets_ ? &targets_ : nullptr; }
    void SetTargetObjects(Velomark::Interfaces::TransformList list) override {
        targets_ = std::move(list);
        hasTargets_ = true;
    }
    void SetIsStartupAnimationEnabled(bool) override {}
    void SetIsShakeCameraOnHitObstacle(bool) override {}
    void SetIsShakeCameraOnNitro(bool) override {}
    void SetCurrentCount(int) override {}

private:
    bool hasTargets_ = false;
    Velomark::Interfaces::TransformList targets_;
};

// Moves its car along the race's waypoints in integer-name order, looping, at `speed` metres per
// second, from the start signal on. Waypoint 1 is the first target.
class StandInDriver : public engine::Behaviour {
public:
    float speed = 25.0f;
    int nextWaypoint = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<Velomark::Race_Manager> manager_;
    Velomark::TransformRefs points_;
};

struct StandInCarOptions {
    float speed = 25.0f;
    std::string tag = "AI";  // "Player" for the player's car
    std::string racerName;
};

// A car template: kinematic body with a trigger box, Racer_Register, StandInDriver, and the
// children "_DistancePoint", "_CameraTarget" and "_RacerTag" (facing the camera, with "Name" and
// "Place").
engine::TemplateBuilder StandInCar(StandInCarOptions options);

}  // namespace content
