/*
 * Shows the coin balance and passes button presses on to the menu manager. Hub finds the manager
 * by object name at each press, so no pointer is kept, and without one the press does nothing.
 */
#include "frontend/menu_bindings.h"

#include "core/game_data.h"
#include "frontend/menu_manager.h"

using namespace engine;

namespace Velomark {
namespace {

MenuManager* Hub() {
    GameObject* o = GameObject::Find(kMenuManagerObject);
    return o ? o->GetComponent<MenuManager>() : nullptr;
}

}  // namespace

void CoinsLabel::Refresh() {
    const int coins = GameData::data().coins;
    if (coins == shown_) return;
    Text* text = GetComponent<Text>();
    if (!text) return;
    text->text = std::to_string(coins);
    // Recorded only once the text is set, so a missing Text is tried again.
    shown_ = coins;
}

void EnvironmentNext::Next() {
    MenuManager* hub = Hub();
    if (!hub) return;
    if (GameData::selectedEnvironment == 1) {
        hub->SelectDesertEnvironment(1);
    } else {
        hub->SelectForestEnvironment(0);
    }
}

void BackToMainSelection::Back() {
    MenuManager* hub = Hub();
    if (!hub) return;
    hub->BackButtonClickSound();
    hub->OpenMainSelectionScreen(hub->isMultiplayerSelected);
}

}  // namespace Velomark
