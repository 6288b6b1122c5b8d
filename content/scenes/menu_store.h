#pragma once
// The menu's coin store screen, its settings panel and its popup, with the advert manager and
// the advert network they use. The menu hub shows and hides the two screens; their back buttons
// are returned so that it can bind its own way back to the main menu to them.
#include "platform/core/engine.h"

namespace Velomark {
class Popup;
}

namespace content {

struct MenuStoreScreens {
    engine::Ref<engine::GameObject> storeScreen;     // hidden until the hub opens it
    engine::Ref<engine::GameObject> storeCloseButton;  // saves the record
    engine::Ref<engine::GameObject> settingsPanel;   // hidden until the hub opens it
    engine::Ref<engine::GameObject> settingsBackButton;
    engine::Ref<Velomark::Popup> popup;              // the menu's one popup, hidden
};

// Fills the two screens' roots (stretched over the menu's canvas, hidden until the hub shows
// them), puts the popup on a canvas of its own above every screen, and places the advert
// manager.
MenuStoreScreens BuildStoreAndSettings(engine::Scene& scene, engine::GameObject& storeScreen,
                                       engine::GameObject& settingsPanel);

// Installs the stand-in advert network, unless another one is installed.
void InstallAdverts();

}  // namespace content
