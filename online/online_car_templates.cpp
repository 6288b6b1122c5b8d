#include "online/online_car_templates.h"

#include "cars/templates/buggy_templates.h"
#include "cars/traps/trap_links.h"
#include "cars/vehicle_handling.h"
#include "cars/vehicle_update.h"
#include "online/car_transform_sync.h"
#include "online/vehicle_syncing.h"
#include "platform/core/engine.h"
#include "platform/net/network_view.h"
#include "race/racer_register.h"

namespace Velomark {

using engine::GameObject;

std::string OnlineBuggyPath(int index) { return "Cars/OnlineBuggy" + std::to_string(index); }

void BuildOnlineBuggy(GameObject& root, int index) {
    // First, so a network instantiation hands it the object's identity before anything else wakes.
    auto& view = root.AddComponent<engine::NetworkView>();
    cars::BuildBuggy(root, index, cars::BuggyRole::Player);
    auto& sync = root.AddComponent<VehilceSyncing>();
    sync.photonView = view;
    sync.controller = root.GetComponent<vehicleHandling>();
    sync.vehicleUpdate = root.GetComponent<VehicleUpdate>();
    sync.racer = root.GetComponent<Racer_Register>();
    // Every copy is another player's until its own device says otherwise: the root (the register
    // knows the player's car by it) and the colliders (traps, boxes and the finish line) turn
    // "Player" on the owner's device; the body shell stays "Enemy" everywhere.
    for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true)) {
        GameObject& o = t->gameObject();
        const std::string tag = o.tag();
        if (tag != cars::kPlayerRootTag && tag != cars::kPlayerBodyTag && tag != cars::kPlayerColliderTag) continue;
        const bool shell = tag == cars::kPlayerBodyTag;
        o.SetTag(cars::kTagEnemy);
        if (!shell) sync.changeTagObjects.emplace_back(o);
    }
    if (engine::Transform* flame = root.transform().Find("NitroFlame")) sync.partsToDisable.emplace_back(flame->gameObject());
    if (engine::Transform* brake = root.transform().Find("BrakeLights")) sync.partsToDisable.emplace_back(brake->gameObject());
    auto& pose = root.AddComponent<CarTransformSync>();
    pose.view = view;
    pose.body = root.GetComponent<engine::Rigidbody>();
}

void RegisterOnlineCarTemplates(engine::Runtime& runtime) {
    for (int i = 0; i < cars::kBuggyCount; ++i) {
        runtime.RegisterTemplate(OnlineBuggyPath(i), [i](GameObject& root) { BuildOnlineBuggy(root, i); });
    }
}

}  // namespace Velomark
