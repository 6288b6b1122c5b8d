#pragma once
// Stand-ins for the race scene's presentation and cars, so the race engine runs end to end
// without the real HUD, camera and buggies: a race interface and a camera that keep what the race
// manager tells them, a 3D text that keeps what it is told to show, and a kinematic car that
// glides along the waypoint loop at a set speed once the race has started, so a race's outcome
// follows from the speeds alone. The race scenes use them for their stand-in races, the tests and
// benchmarks for theirs; the real pieces implement the same kit interfaces.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "race/kit_interfaces.h"
#include "race/layout_order.h"

namespace Velomark {

class Race_Manager;

class StandInRaceUI : public engine::Behaviour, public Interfaces::IQTXUI {
public:
    bool countdownWindow = false;
    bool wrongWayWindow = false;
    float count = 0.0f;
    // Every count the race manager shows, with the game time it was shown at.
    std::vector<std::pair<float, float>> counts;
    // The race manager repeats RaceFinished every frame once the race is over: how often, and
    // the race type of the last call (empty until the first).
    int raceFinishedCalls = 0;
    std::string finishedRaceType;
    int resultsShown = 0;
    int checkpointsPassed = 0;

    bool ShowCountdownWindow() const override { return countdownWindow; }
    void SetShowCountdownWindow(bool value) override { countdownWindow = value; }
    bool ShowWrongWayWindow() const override { return wrongWayWindow; }
    void SetShowWrongWayWindow(bool value) override { wrongWayWindow = value; }
    float CurrentCount() const override { return count; }
    void SetCurrentCount(float value) override;
    void ShowResultsWindow() override { ++resultsShown; }
    void RaceFinished(const std::string& raceType) override {
        ++raceFinishedCalls;
        finishedRaceType = raceType;
    }
    void PlayerCheckPointPassed(CheckPointItem&) override { ++checkpointsPassed; }
};

class StandInRaceCamera : public engine::Behaviour, public Interfaces::IQTXCamera {
public:
    engine::Ref<engine::Transform> targetVehicle;
    bool hasTargetObjects = false;
    Interfaces::TransformList targetObjects;
    bool startupAnimation = false;
    bool shakeOnObstacle = false;
    bool shakeOnNitro = false;
    int count = 0;

    void SetTargetVehicle(engine::Ref<engine::Transform> target) override { targetVehicle = target; }
    Interfaces::TransformList* TargetObjects() override { return hasTargetObjects ? &targetObjects : nullptr; }
    void SetTargetObjects(Interfaces::TransformList list) override {
        targetObjects = std::move(list);
        hasTargetObjects = true;
    }
    void SetIsStartupAnimationEnabled(bool value) override { startupAnimation = value; }
    void SetIsShakeCameraOnHitObstacle(bool value) override { shakeOnObstacle = value; }
    void SetIsShakeCameraOnNitro(bool value) override { shakeOnNitro = value; }
    void SetCurrentCount(int value) override { count = value; }
};

// Keeps the last text written to it by name, as a 3D text would show it.
class StandInText3D : public engine::Behaviour {
public:
    std::string text;
    void SetText(const std::string& value) { text = value; }
    static void Methods(engine::MethodTable<StandInText3D>& m) { m.Add("SetText", &StandInText3D::SetText); }
};

// Moves its object along the race's waypoints in integer-name order, looping, at `speed` metres
// per second, once the race has started. The first waypoint is the first target.
class StandInDriver : public engine::Behaviour {
public:
    float speed = 25.0f;
    // The waypoint container; the race manager's when empty.
    engine::Ref<engine::GameObject> waypoints;
    int nextWaypoint = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<Race_Manager> manager_;
    TransformRefs points_;
};

struct StandInCarOptions {
    float speed = 25.0f;
    std::string tag = "AI";  // "Player" for the player's car
    std::string racerName;
    bool withRacerTag = true;
    bool withDistancePoint = true;
};

// A car template: kinematic body with a trigger box, Racer_Register, StandInDriver, and the
// children "_DistancePoint", "_CameraTarget" and "_RacerTag" (facing the camera, with the texts
// "Name" and "Place").
engine::TemplateBuilder StandInCar(StandInCarOptions options);

}  // namespace Velomark
