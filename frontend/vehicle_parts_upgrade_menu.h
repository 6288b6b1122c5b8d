#pragma once
// The parts one buggy model of the garage shows for its upgrade level: each level's entry shows
// some parts and hides others; level 0 undoes the fourth entry.
#include <vector>

#include "cars/vehicle_update.h"
#include "platform/core/engine.h"

namespace Velomark {

class VehiclePartsUpgradeMenu : public engine::Behaviour {
public:
    int Id = 0;  // the buggy
    std::vector<::UpgradeParts> vehiclePartsToUpgrade;

    // Shows the buggy's stored level.
    void Start() override;
    void init();
    void UpgradeParts(int vehicleUpgradeLevel);
};

}  // namespace Velomark
