#pragma once
// The menu scene's screens that the hub opens itself: main menu, login choice, the mode
// screens, main selection, environment, the two track screens, weapons and the loading panel.
// Positions are canvas units of the 1280 x 720 reference, from the centre; buttons start off
// screen and slide in to their marks.
#include "platform/core/engine.h"

namespace Velomark {
class MenuManager;
}

namespace content {

void BuildMenuScreens(Velomark::MenuManager& hub, engine::GameObject& canvas);

}  // namespace content
