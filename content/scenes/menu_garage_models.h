#pragma once
// The garage's showroom pieces: the parts each upgrade level adds to a buggy on show, and the two
// drivers with their four skins each.
#include <array>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

namespace Velomark {
class VehiclePartsUpgradeMenu;
}

namespace content {

// Adds to buggy `index` (0-3, a buggy built by the car templates) the parts of the upgrade levels,
// on its body shell and hidden, and a VehiclePartsUpgradeMenu whose four entries show, level by
// level, a bull bar, a rear wing, side exhausts, then a roof light bar. The buggy's own upgrade
// component gets the same entries.
Velomark::VehiclePartsUpgradeMenu& AddUpgradeParts(engine::GameObject& buggy, int index);

struct ShowroomDriver {
    engine::Ref<engine::Renderer> suit;  // what the skins dress
    std::array<std::shared_ptr<engine::Material>, 4> skins;
    std::array<std::shared_ptr<const engine::Sprite>, 4> thumbnails;
};
// Driver 0 (the boy) or 1 (the girl) under root, standing at its origin, facing +z, wearing skin 0.
ShowroomDriver BuildShowroomDriver(engine::GameObject& root, int driver);

}  // namespace content
