/*
 * Settles a dropped trap on the ground and breaks an effect's model into debris, each once, when
 * its component starts.
 */
#include "cars/traps/trap_props.h"

#include "cars/car_layers.h"
#include "cars/vehicle_handling.h"
#include "platform/physics/physics.h"

using engine::GameObject;

namespace cars {

void TrapGroundSnap::Start() {
    // Starting 0.5 above with a length of 30.5 lets the ray reach 30 below the trap: from y = 2 it
    // runs from 2.5 down to -28.
    const engine::Vector3 from = transform().position() + engine::Vector3::up() * kSearchAbove;
    const auto hits = engine::Physics::RaycastAll(from, engine::Vector3::down(), kSearchAbove + kSearchBelow,
                                                  kSolidRaycastLayers,
                                                  engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        const engine::GameObject* object = hit.gameObject();
        if (!object || object->GetComponentInParent<vehicleHandling>()) continue;
        // Without this test the trap could land on its own colliders.
        if (object->transform().IsChildOf(transform())) continue;
        transform().SetPosition(hit.point);
        return;
    }
}

void DebrisBurst::Start() {
    GameObject* target = model.Get();
    if (!target) {
        engine::Log::Warning("DebrisBurst on '" + name() + "': no model to break");
        return;
    }
    KeepDebrisOffCars();
    // The layer is set on a copy, so the component's own settings stay as configured.
    engine::ShatterSettings pieces = settings;
    pieces.layer = kLayerDebris;
    engine::Shatter(*target, pieces);
}

}  // namespace cars
