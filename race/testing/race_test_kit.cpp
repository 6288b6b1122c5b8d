/*
 * Provides the behaviour of the recording race interface, the waypoint driver and the test car
 * template. The driver looks up the race manager once in Start, then FixedUpdate waits for the
 * race to start, collects the waypoints on its first moving step and glides along them.
 * KinematicTestCar returns a builder that assembles a car with this driver already attached.
 */
#include "race/testing/race_test_kit.h"

#include "platform/physics/physics.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/waypoint_glide.h"

namespace Velomark::testing {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

void TestRaceUI::SetCurrentCount(float value) {
    count = value;
    // Appends even when the value is unchanged, so a count shown twice leaves two entries.
    counts.emplace_back(engine::Time::time(), value);
}

void KinematicTestDriver::Start() {
    GameObject* managerObject = GameObject::Find("_RaceManager");
    manager_ = managerObject ? managerObject->GetComponent<Race_Manager>() : nullptr;
}

void KinematicTestDriver::FixedUpdate() {
    const Race_Manager* manager = manager_.Get();
    if (!manager || !manager->IsRaceStarted) return;
    // Collected once and then kept, so waypoints added to the container later are not followed. An
    // empty container is tried again on the next step.
    if (points_.empty()) {
        const GameObject* container = waypoints ? waypoints.Get() : manager->Waypoints.Get();
        if (!container) return;
        points_ = GetChildTransforms(&container->transform());
        if (points_.empty()) return;
    }
    Vector3 position = transform().position();
    Vector3 heading = transform().forward();
    // The step is speed times the time step: 10 m/s over 0.02 s moves the car 0.2 m.
    GlideAlongWaypoints(points_, nextWaypoint, position, heading, speed * engine::Time::deltaTime());
    transform().SetPositionAndRotation(position, engine::Quaternion::LookRotation(heading));
}

// The options are captured by value, so the template stays usable after the caller's struct is
// gone.
engine::TemplateBuilder KinematicTestCar(KinematicTestCarOptions options) {
    return [options](GameObject& root) {
        root.SetName("TestCar");
        root.SetTag(options.tag);
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.size = Vector3(2.0f, 1.0f, 4.0f);
        box.SetTrigger(true);
        auto& reg = root.AddComponent<Racer_Register>();
        reg.RacerName = options.racerName;
        reg.body = &root.transform();
        root.AddComponent<KinematicTestDriver>().speed = options.speed;

        auto child = [&](Transform& parent, const char* name, const Vector3& at) -> GameObject& {
            GameObject& o = GameObject::Create(name);
            o.transform().SetParent(&parent, false);
            o.transform().SetLocalPosition(at);
            return o;
        };
        if (options.withDistancePoint) child(root.transform(), "_DistancePoint", Vector3(0.0f, 0.0f, 0.0f));
        child(root.transform(), "_CameraTarget", Vector3(0.0f, 1.5f, 0.0f));
        if (options.withRacerTag) {
            GameObject& tag = child(root.transform(), "_RacerTag", Vector3(0.0f, 2.5f, 0.0f));
            tag.AddComponent<Racer_Tags>();
            // Parented to the tag, so the name sits 2.5 + 0.3 = 2.8 m above the car's origin.
            child(tag.transform(), "Name", Vector3(0.0f, 0.3f, 0.0f)).AddComponent<TestText3D>();
            child(tag.transform(), "Place", Vector3::zero()).AddComponent<TestText3D>();
        }
    };
}

}  // namespace Velomark::testing
