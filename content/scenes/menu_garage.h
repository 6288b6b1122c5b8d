#pragma once
// The garage and the driver screen of the menu scene: their panels on the menu's canvas (laid out
// on the 1280 x 720 reference, anchored to the edges so they read from 800 x 600 to full HD), the
// showroom buggies and drivers in the 3D scene, and the components that run them.
#include <any>
#include <array>
#include <string>

#include "frontend/garage_hub.h"
#include "frontend/player_customization.h"
#include "frontend/update_bar_values.h"
#include "platform/core/engine.h"
#include "platform/core/interface_ref.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

namespace content {

struct GarageScreenPlaces {
    // Where each showroom buggy and driver stands (facing +z turned by the yaw, in degrees).
    std::array<engine::Vector3, 4> buggies{};
    std::array<float, 4> buggyYaw{};
    std::array<engine::Vector3, 2> drivers{};
    std::array<float, 2> driverYaw{};
};

struct GarageScreens {
    engine::Ref<engine::GameObject> garagePanel;  // "Buggy_Selection", switched off
    engine::Ref<UpdateBarValues> garage;          // on the panel's "Bar_Values"
    engine::Ref<engine::GameObject> driverPanel;  // "Character_Selection", switched off
    engine::Ref<PlayerCustomization> drivers;
    std::array<engine::Ref<engine::GameObject>, 4> buggyModels;
    std::array<engine::Ref<engine::GameObject>, 2> driverModels;
    // For the hub to wire: the carousel's arrows (-1 and +1), the driver switch and the backs.
    engine::Ref<engine::Button> previousBuggy, nextBuggy, switchDriver, garageBack, driverBack;
};

// Builds both screens under the canvas (panels switched off) and their models in the scene.
GarageScreens BuildGarageScreens(const engine::Scene& scene, engine::GameObject& canvas, const GarageScreenPlaces& places);

// Wires the screens to the menu hub by its operations' names: the arrows to
// "SelectbackwardBuggy"/"SelectforwardBuggy" with -1/+1, the driver switch also to
// "SelectNextCharacter", the back buttons to "BackButtonClickSound" and then `backMethod` (with
// `backArgument` when it has a value). The garage asks the carousel of `carousel`.
void WireGarageToHub(const GarageScreens& screens, engine::Behaviour& hub, engine::InterfaceRef<IGarageHub> carousel,
                     const std::string& backMethod, std::any backArgument = {});

}  // namespace content
