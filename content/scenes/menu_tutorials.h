#pragma once
// The first-run hints on the menu's screens: a shading over the screen, the button to press
// lifted above it, and a hand pointing at it. The shading only dims: presses pass through it. Each function adds the hint objects to a screen
// whose buttons its builder made, with the tutorial component that runs them.
#include <string>

#include "platform/core/engine.h"

namespace Velomark {
class MainMenuTutorial;
class SelectionTutorial;
class UnlockBackTutorial;
}

namespace content {

// The main menu: hint 1 lifts `first`, hint 2 lifts `second`, and the closing hint points at
// `first` again with a word that the player is ready.
Velomark::MainMenuTutorial& AddMainMenuHints(engine::GameObject& mainMenu, engine::GameObject& first,
                                             engine::GameObject& second);

// The main selection screen: the garage, the driver screen and the next button in turn.
Velomark::SelectionTutorial& AddSelectionHints(engine::GameObject& screen, engine::GameObject& buggyButton,
                                               engine::GameObject& characterButton, engine::GameObject& nextButton);

// A screen with an unlock (buy) and a back button; T is the screen's tutorial component. The
// screen's unlock and back buttons also call the component's OnUnlockPress and OnBackPress.
template <class T>
T& AddUnlockBackHints(engine::GameObject& screen, engine::GameObject& unlockButton, engine::GameObject& backButton);

}  // namespace content
