/*
 * Shows or hides the parts of one garage buggy model to match its upgrade level. Start and init()
 * take the level from the store, while the garage passes it straight to UpgradeParts after an
 * upgrade or a first run.
 */
#include "frontend/vehicle_parts_upgrade_menu.h"

#include <string>

#include "core/reward_properties.h"

namespace Velomark {

using engine::Log;

namespace {

// References that no longer lead to an object are skipped.
void Show(const std::vector<engine::Ref<engine::GameObject>>& parts, bool on) {
    for (const auto& part : parts) {
        if (engine::GameObject* p = part.Get()) p->SetActive(on);
    }
}

}  // namespace

void VehiclePartsUpgradeMenu::Start() { init(); }

void VehiclePartsUpgradeMenu::init() {
    // Id is checked first because it picks the buggy's record in the store.
    if (Id < 0 || Id >= VehicleUpdate::kBuggyCount) {
        Log::Warning("VehiclePartsUpgradeMenu on '" + name() + "': buggy number " + std::to_string(Id) +
                     " is not one of the garage's; its parts stay as they are");
        return;
    }
    UpgradeParts(VehicleUpdate::ValidLevel(RewardProperties::Instance().GetBuggyUpgrade(Id)));
}

void VehiclePartsUpgradeMenu::UpgradeParts(int vehicleUpgradeLevel) {
    if (vehicleUpgradeLevel == 0) {
        // Back to the bare buggy: the top level's entry undone.
        constexpr size_t kTopEntry = 3;
        if (vehiclePartsToUpgrade.size() <= kTopEntry) {
            Log::Warning("VehiclePartsUpgradeMenu on '" + name() + "': needs four upgrade entries to show level 0, has " +
                         std::to_string(vehiclePartsToUpgrade.size()));
            return;
        }
        // Only this entry is undone, so it has to list every part that any level changes. The
        // leading :: names the struct, which the method of the same name hides here.
        const ::UpgradeParts& top = vehiclePartsToUpgrade[kTopEntry];
        Show(top.partsToDisable, true);
        Show(top.partsToEnable, false);
        return;
    }
    // The first entry for the level wins; a level without one leaves the parts alone.
    for (const ::UpgradeParts& entry : vehiclePartsToUpgrade) {
        if (entry.levelRequired != vehicleUpgradeLevel) continue;
        Show(entry.partsToEnable, true);
        Show(entry.partsToDisable, false);
        return;
    }
}

}  // namespace Velomark
