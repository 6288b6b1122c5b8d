#include "content/scenes/menu_scene.h"

namespace content {

void BuildStoreScreens(MenuSceneParts&) {}

}  // namespace content
