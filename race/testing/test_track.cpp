/*
 * Builds a circular track and a race manager in code, so that a race can run without a scene
 * asset. BuildTestTrack places each marker by its angle on the circle and returns references to
 * the containers and gates; BuildRaceManager then copies those references into a new Race_Manager.
 * Angles grow in the driving direction, so the grid, the finish, the start and the first waypoint
 * follow one another along the road. A part that is switched off in the options leaves its
 * reference empty, and the manager receives it that way.
 */
#include "race/testing/test_track.h"

#include <cmath>
#include <string>

#include "platform/physics/physics.h"
#include "race/race_manager.h"
#include "race/stand_ins/race_stand_ins.h"

namespace Velomark::testing {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Takes a world position and rotation. They are set after parenting, so the child ends up there
// wherever its parent stands.
GameObject& Child(GameObject& parent, const std::string& name, const Vector3& at, const Quaternion& rotation) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetPositionAndRotation(at, rotation);
    return o;
}

void AddTrigger(GameObject& o, const Vector3& size) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.SetTrigger(true);
    // On this layer the gates are skipped by raycasts that use the default mask, while cars can
    // still enter them.
    o.SetLayer(engine::kLayerIgnoreRaycast);
}

// A gate across the road: wide enough for every lane and for a car cutting the corner.
const Vector3 kGateSize(20.0f, 6.0f, 2.0f);

}  // namespace

// Angle 0 lies on +x and angles grow towards +z: radius 80 at 90 degrees gives about (0, 0, 80). A
// positive lateral moves the point outwards, a negative one towards the centre.
Vector3 TrackPoint(float radius, float degrees, float lateral) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float r = radius + lateral;
    return Vector3(r * std::cos(a), 0.0f, r * std::sin(a));
}

Quaternion TrackHeading(float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    // This is the derivative of the circle point by its angle, so the car faces along the tangent
    // towards larger angles. At 0 degrees it looks along +z.
    return Quaternion::LookRotation(Vector3(-std::sin(a), 0.0f, std::cos(a)));
}

TestTrack BuildTestTrack(const TestTrackOptions& options) {
    TestTrack track;
    const float R = options.radius;
    if (options.waypointContainer) {
        GameObject& container = GameObject::Create("WayPoints");
        container.AddComponent<WayPointManager>();
        for (int i = 0; i < options.waypoints; ++i) {
            // Both ends are included: 12 waypoints from 10 to 340 degrees are 30 degrees apart, so
            // the second is at 40. A single waypoint takes the first angle, which avoids dividing
            // by zero.
            const float t = options.waypoints > 1 ? static_cast<float>(i) / static_cast<float>(options.waypoints - 1) : 0.0f;
            const float deg = options.firstWaypointDeg + (options.lastWaypointDeg - options.firstWaypointDeg) * t;
            // The names count from 1 because the waypoints are driven in the order of their
            // integer names.
            Child(container, std::to_string(i + 1), TrackPoint(R, deg), TrackHeading(deg)).AddComponent<WayPointItem>();
        }
        track.waypoints = &container;
    }
    if (options.spawnContainer) {
        GameObject& container = GameObject::Create("SpawnPoints");
        container.AddComponent<SpawnPointManager>();
        // Turns a 6 m row spacing along the arc into degrees; at radius 80 that is about 4.3.
        const float rowDeg = 6.0f / (R * engine::Mathf::Deg2Rad);
        for (int k = 0; k < options.spawnPoints; ++k) {
            // The integer division puts two cars in each row. Slots 0 and 1 are at 347 degrees
            // with the default finish of 350, slots 2 and 3 at about 342.7, and so on backwards
            // from the line.
            const float deg = options.finishDeg - 3.0f - static_cast<float>(k / 2) * rowDeg;
            const float lateral = k % 2 == 0 ? -2.5f : 2.5f;
            Child(container, std::to_string(k + 1), TrackPoint(R, deg, lateral), TrackHeading(deg))
                .AddComponent<SpawnPointItem>();
        }
        track.spawnPoints = &container;
    }
    if (options.checkpointContainer) {
        GameObject& container = GameObject::Create("CheckPoints");
        container.AddComponent<CheckPointManager>();
        for (size_t i = 0; i < options.checkpointDegs.size(); ++i) {
            const float deg = options.checkpointDegs[i];
            GameObject& cp = Child(container, std::to_string(i + 1), TrackPoint(R, deg), TrackHeading(deg));
            cp.SetTag("CheckPoint");
            auto& item = cp.AddComponent<CheckPointItem>();
            item.CheckpointTime = 30.0f;
            item.CheckpointBonus = 10.0f;
            // The marker is turned to the track heading, so the gate's 20 m side lies across the
            // road and its 2 m side along it.
            if (options.triggers) AddTrigger(cp, kGateSize);
        }
        track.checkPoints = &container;
    }
    if (options.finishPoint) {
        GameObject& finish = GameObject::Create("FinishPoint");
        finish.transform().SetPositionAndRotation(TrackPoint(R, options.finishDeg), TrackHeading(options.finishDeg));
        finish.AddComponent<FinishPointItem>();
        if (options.triggers) AddTrigger(finish, kGateSize);
        track.finishPoint = &finish;
    }
    if (options.startPoint) {
        GameObject& start = GameObject::Create("_StartPoint");
        start.transform().SetPositionAndRotation(TrackPoint(R, options.startDeg), TrackHeading(options.startDeg));
        start.AddComponent<StartPointItem>();
        if (options.triggers) AddTrigger(start, kGateSize);
        track.startPoint = &start;
    }
    return track;
}

Race_Manager& BuildRaceManager(const TestTrack& track, const TestRaceOptions& options) {
    // StandInDriver::Start finds the manager by exactly this name.
    GameObject& object = GameObject::Create("_RaceManager");
    auto& manager = object.AddComponent<Race_Manager>();
    manager.Waypoints = track.waypoints;
    manager.SpawnPoints = track.spawnPoints;
    manager.CheckPoints = track.checkPoints;
    manager.StartPoint = track.startPoint;
    manager.FinishPoint = track.finishPoint;
    // The fixture has no AI or IGNORE layers to separate.
    manager.MoveRespawnToIgnoreLayer = false;
    if (options.spline) object.AddComponent<Helpers::SplineInterpolator>();
    if (options.ui) object.AddComponent<StandInRaceUI>();
    if (options.camera) GameObject::Create("_GameCamera").AddComponent<StandInRaceCamera>();
    return manager;
}

}  // namespace Velomark::testing
