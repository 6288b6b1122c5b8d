/*
 * Turns key presses into the calls that fire nitro, drop a trap and switch the pause screen, from
 * one component that stays alive across scenes.
 */
#include "app/buggy/keyboard_shortcuts.h"

#include "cars/player_manager.h"
#include "core/shared_state.h"
#include "platform/input/input.h"
#include "race/hud/pause_screen.h"

using engine::Input;
using engine::KeyCode;

namespace app {

// Targets are looked up at each press, since a scene load can replace them; in a scene without the
// target the key does nothing.
void KeyboardShortcuts::Update() {
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::N)) {
        if (BoosterScript* nitro = engine::FindObjectOfType<BoosterScript>()) nitro->NOSButtonDown();
    }
    if (Input::GetKeyDown(KeyCode::T)) {
        if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) hub->DeployTrap();
    }
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P)) {
        if (Velomark::DesertUIManager* screens = engine::FindObjectOfType<Velomark::DesertUIManager>()) {
            // The shared flag decides, not a copy kept here, so the key also resumes a pause that
            // was started elsewhere.
            if (GlobalVariables::isPause) {
                screens->ResumeGame();
            } else {
                screens->PauseGame();
            }
        }
    }
}

void InstallKeyboardShortcuts() {
    engine::GameObject& keys = engine::GameObject::Create("KeyboardShortcuts");
    engine::DontDestroyOnLoad(keys);
    keys.AddComponent<KeyboardShortcuts>();
}

}  // namespace app
