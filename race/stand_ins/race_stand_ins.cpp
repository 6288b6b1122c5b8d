/*
 * Drives simple race cars along the waypoint loop and builds the template they are made from.
 * StandInDriver looks up the race manager once in Start, then moves its car in each fixed step
 * while the manager reports the race as started. The template puts the driver next to a
 * Racer_Register on the same object, so the car's progress and gate contacts are recorded as it
 * glides.
 */
#include "race/stand_ins/race_stand_ins.h"

#include "platform/physics/physics.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/waypoint_glide.h"

namespace Velomark {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

void StandInRaceUI::SetCurrentCount(float value) {
    count = value;
    counts.emplace_back(engine::Time::time(), value);
}

void StandInDriver::Start() {
    GameObject* managerObject = GameObject::Find("_RaceManager");
    manager_ = managerObject ? managerObject->GetComponent<Race_Manager>() : nullptr;
    if (!manager_) engine::Log::Warning("StandInDriver: " + gameObject().name() + " found no _RaceManager; it stays put");
}

void StandInDriver::FixedUpdate() {
    const Race_Manager* manager = manager_.Get();
    if (!manager || !manager->IsRaceStarted) return;
    // Read in the first step after the race starts and kept from then on, so waypoints added later
    // are not picked up. An empty container is tried again in the next step.
    if (points_.empty()) {
        const GameObject* container = waypoints ? waypoints.Get() : manager->Waypoints.Get();
        if (!container) return;
        points_ = GetChildTransforms(&container->transform());
        if (points_.empty()) return;
    }
    Vector3 position = transform().position();
    Vector3 heading = transform().forward();
    // Speed times step time is the distance to cover: 25 m/s over a 0.02 s step is 0.5 m.
    GlideAlongWaypoints(points_, nextWaypoint, position, heading, speed * engine::Time::deltaTime());
    transform().SetPositionAndRotation(position, engine::Quaternion::LookRotation(heading));
}

engine::TemplateBuilder StandInCar(StandInCarOptions options) {
    // The options are captured by value, so the template stays usable after the caller's copy is
    // gone.
    return [options](GameObject& root) {
        root.SetName("StandInCar");
        root.SetTag(options.tag);
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        // About a buggy's body, a trigger so the stand-ins pass through each other and the
        // scenery and only meet the gates. It rides clear of the road it glides along: a box
        // sunk into the ground costs the physics a penetration query against the terrain and
        // road meshes on every step.
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.size = Vector3(2.0f, 1.0f, 4.0f);
        // The box is 1 m high and centred at 0.8 m, so its underside is 0.3 m above the car's
        // origin.
        box.center = Vector3(0.0f, 0.8f, 0.0f);
        box.SetTrigger(true);
        auto& reg = root.AddComponent<Racer_Register>();
        reg.RacerName = options.racerName;
        reg.body = &root.transform();
        root.AddComponent<StandInDriver>().speed = options.speed;

        auto child = [](Transform& parent, const char* name, const Vector3& at) -> GameObject& {
            GameObject& o = GameObject::Create(name);
            o.transform().SetParent(&parent, false);
            o.transform().SetLocalPosition(at);
            return o;
        };
        // Without this child, the register measures from the car itself, which is the same spot.
        if (options.withDistancePoint) child(root.transform(), "_DistancePoint", Vector3::zero());
        child(root.transform(), "_CameraTarget", Vector3(0.0f, 1.5f, 0.0f));
        if (options.withRacerTag) {
            GameObject& tag = child(root.transform(), "_RacerTag", Vector3(0.0f, 2.5f, 0.0f));
            tag.AddComponent<Racer_Tags>();
            child(tag.transform(), "Name", Vector3(0.0f, 0.3f, 0.0f)).AddComponent<StandInText3D>();
            child(tag.transform(), "Place", Vector3::zero()).AddComponent<StandInText3D>();
        }
    };
}

}  // namespace Velomark
