#pragma once
// The garage's showroom pieces: the four buggies as display models (no physics) with the parts
// each upgrade level adds, and the two drivers with their four skins each.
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

// Buggy `index` (0-3) under root, standing on the ground at root's origin, nose along +z: body,
// wheels, roll cage, and a VehiclePartsUpgradeMenu whose four entries add, level by level, a bull
// bar, a rear wing, side exhausts, then a roof light bar with gold wheel hubs.
Velomark::VehiclePartsUpgradeMenu& BuildShowroomBuggy(engine::GameObject& root, int index);

struct ShowroomDriver {
    engine::Ref<engine::Renderer> suit;  // what the skins dress
    std::array<std::shared_ptr<engine::Material>, 4> skins;
    std::array<std::shared_ptr<const engine::Sprite>, 4> thumbnails;
};
// Driver 0 (the boy) or 1 (the girl) under root, standing at its origin, facing +z, wearing skin 0.
ShowroomDriver BuildShowroomDriver(engine::GameObject& root, int driver);

}  // namespace content
