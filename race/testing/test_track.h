#pragma once
// A small circular fixture track for race tests and benchmarks: waypoints around a circle,
// the finish line after the last waypoint and the start line just past it, a two-wide grid
// behind the finish line, and checkpoints on the way.
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {
class Race_Manager;
}

namespace Velomark::testing {

struct TestTrackOptions {
    float radius = 80.0f;
    int waypoints = 12;
    float firstWaypointDeg = 10.0f;
    float lastWaypointDeg = 340.0f;
    float finishDeg = 350.0f;
    float startDeg = 355.0f;
    int spawnPoints = 8;
    std::vector<float> checkpointDegs = {120.0f, 240.0f};
    bool waypointContainer = true;
    bool spawnContainer = true;
    bool checkpointContainer = true;
    bool startPoint = true;
    bool finishPoint = true;
    // Trigger colliders on the start, finish and checkpoint markers.
    bool triggers = true;
};

struct TestTrack {
    engine::Ref<engine::GameObject> waypoints;
    engine::Ref<engine::GameObject> spawnPoints;
    engine::Ref<engine::GameObject> checkPoints;
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> finishPoint;
};

// The point of the track's circle at an angle, and the heading of a car driving there.
engine::Vector3 TrackPoint(float radius, float degrees, float lateral = 0.0f);
engine::Quaternion TrackHeading(float degrees);

// Builds the layout in the scene being built (or the active scene).
TestTrack BuildTestTrack(const TestTrackOptions& options = {});

struct TestRaceOptions {
    bool ui = true;
    bool camera = true;
    bool spline = true;
};

// "_RaceManager" with the layout handed over (and a recording UI and spline), plus "_GameCamera"
// with a recording camera. Settings can be changed on the result until the scene starts.
Race_Manager& BuildRaceManager(const TestTrack& track, const TestRaceOptions& options = {});

}  // namespace Velomark::testing
