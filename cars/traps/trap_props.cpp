#include "cars/traps/trap_props.h"

#include "cars/vehicle_handling.h"
#include "platform/physics/physics.h"

namespace cars {

void TrapGroundSnap::Start() {
    const engine::Vector3 from = transform().position() + engine::Vector3::up() * kSearchAbove;
    const auto hits = engine::Physics::RaycastAll(from, engine::Vector3::down(), kSearchAbove + kSearchBelow,
                                                  engine::Physics::kDefaultRaycastLayers,
                                                  engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        const engine::GameObject* object = hit.gameObject();
        if (!object || object->GetComponentInParent<vehicleHandling>()) continue;
        if (object->transform().IsChildOf(transform())) continue;
        transform().SetPosition(hit.point);
        return;
    }
}

}  // namespace cars
