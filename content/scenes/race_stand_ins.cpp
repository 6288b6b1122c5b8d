#include "content/scenes/race_stand_ins.h"

#include "platform/physics/physics.h"
#include "race/layout_items.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/waypoint_glide.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

void StandInDriver::Start() {
    GameObject* managerObject = GameObject::Find("_RaceManager");
    manager_ = managerObject ? managerObject->GetComponent<Velomark::Race_Manager>() : nullptr;
    if (!manager_)
        engine::Log::Warning("StandInDriver: " + gameObject().name() + " found no _RaceManager; it stays put");
}

void StandInDriver::FixedUpdate() {
    const Velomark::Race_Manager* manager = manager_.Get();
    if (!manager || !manager->IsRaceStarted) return;
    if (points_.empty()) {
        const GameObject* container = manager->Waypoints.Get();
        if (!container) return;
        points_ = Velomark::GetChildTransforms(&container->transform());
        if (points_.empty()) return;
    }
    Vector3 position = transform().position();
    Vector3 heading = transform().forward();
    Velomark::GlideAlongWaypoints(points_, nextWaypoint, position, heading, speed * engine::Time::deltaTime());
    transform().SetPositionAndRotation(position, engine::Quaternion::LookRotation(heading));
}

engine::TemplateBuilder StandInCar(StandInCarOptions options) {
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
        box.center = Vector3(0.0f, 0.8f, 0.0f);
        box.SetTrigger(true);
        auto& reg = root.AddComponent<Velomark::Racer_Register>();
        reg.RacerName = options.racerName;
        reg.body = &root.transform();
        root.AddComponent<StandInDriver>().speed = options.speed;

        auto child = [](Transform& parent, const char* name, const Vector3& at) -> GameObject& {
            GameObject& o = GameObject::Create(name);
            o.transform().SetParent(&parent, false);
            o.transform().SetLocalPosition(at);
            return o;
        };
        child(root.transform(), "_DistancePoint", Vector3::zero());
        child(root.transform(), "_CameraTarget", Vector3(0.0f, 1.5f, 0.0f));
        GameObject& tag = child(root.transform(), "_RacerTag", Vector3(0.0f, 2.5f, 0.0f));
        tag.AddComponent<Velomark::Racer_Tags>();
        // The register writes these by the by-name call "SetText"; the 3D texts come with the HUD.
        child(tag.transform(), "Name", Vector3(0.0f, 0.3f, 0.0f));
        child(tag.transform(), "Place", Vector3::zero());
    };
}

}  // namespace content
