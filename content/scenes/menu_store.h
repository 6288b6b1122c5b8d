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

// Builds both screens under the menu's canvas (a root canvas covering the window), the popup
// on a canvas of its own above every screen, and the advert manager.
MenuStoreScreens BuildMenuStore(engine::Scene& scene, engine::GameObject& canvas);

// Installs the stand-in advert network, unless another one is installed.
void InstallAdverts();

}  // namespace content
