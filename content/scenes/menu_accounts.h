#pragma once
#include "content/scenes/menu_scene.h"

namespace content {

// The account screens of the menu: the login and registration forms with password recovery, the
// social login on the login choice, the account strip on the main menu, the leaderboard screen
// and the busy overlay; and the account and social managers the start-up waits for.
void BuildAccountScreens(MenuSceneParts& parts);

}  // namespace content
