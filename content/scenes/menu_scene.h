#pragma once
// The menu scene: a 3D backdrop with a flying camera, one canvas of screens, and the hub
// ("MenuManager") that switches between them.
//
// Screens that other builders fill are handed to them through MenuSceneParts: each of those
// builders lives in its own file and is called from one line of BuildMenuScene.
#include <array>

#include "platform/core/engine.h"

namespace engine {
struct Scene;
}
namespace Velomark {
class MenuManager;
}

namespace content {

struct MenuSceneParts {
    engine::Scene* scene = nullptr;
    // The hub: its panel fields (Buggy_Selection, Character_Selection, StoreSreen, Settings_Panel,
    // Main_Menu ...) are the screens' roots, its pose fields the camera's marks. The screen
    // animation components sit on the hub's object.
    engine::Ref<Velomark::MenuManager> hub;
    // The canvas the screens hang under (1280 x 720 reference, scaled to the window).
    engine::Ref<engine::GameObject> canvas;
    // The flying camera.
    engine::Ref<engine::GameObject> camera;
    // The buggies and drivers on show, one in front of each garage and driver pose.
    std::array<engine::Ref<engine::GameObject>, 4> showcaseBuggies;
    std::array<engine::Ref<engine::GameObject>, 2> showcaseDrivers;
};

void BuildMenuScene(engine::Scene& scene);

// ---- builders that add their screens to the menu scene (one file each) ----
// The garage and the driver screens: content/scenes/menu_garage.cpp.
void BuildGarageScreens(MenuSceneParts& parts);
// The coin store, adverts, settings and tutorials: content/scenes/menu_store.cpp.
void BuildStoreScreens(MenuSceneParts& parts);

}  // namespace content
