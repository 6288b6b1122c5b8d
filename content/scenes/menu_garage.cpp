/*
 * Defines BuildGarageScreens for the menu with an empty body, so calling it changes nothing.
 */
#include "content/scenes/menu_scene.h"

namespace content {

void BuildGarageScreens(MenuSceneParts&) {}

}  // namespace content
