/*
 * Asks the registered decider once per update until it names a screen or the wait runs out, then
 * opens that screen on the hub and switches itself off. The hub's startUpPending flag decides
 * whether there is anything to do.
 */
#include "frontend/startup_handoff.h"

#include "frontend/menu_manager.h"

using namespace engine;

namespace Velomark {

void StartupHandOff::Update() {
    GameObject* hubObject = GameObject::Find(kMenuManagerObject);
    MenuManager* hub = hubObject ? hubObject->GetComponent<MenuManager>() : nullptr;
    if (!hub || !hub->startUpPending) {
        SetEnabled(false);
        return;
    }
    std::optional<IStartupDecision::Screen> screen;
    if (IStartupDecision* decider = IStartupDecision::Current()) {
        screen = decider->StartupScreen();
        if (!screen) {
            // With a time-out of 6 and frames of 0.5 seconds, eleven frames return below and the
            // twelfth goes on.
            waited_ += Time::unscaledDeltaTime();
            if (waited_ < timeOut) return;
            Log::Warning("Start-up: the account flow has not answered; opening the login choice screen");
            screen = IStartupDecision::Screen::LoginChoice;
        }
    } else {
        Log::Info("Start-up: no login to restore; opening the login choice screen");
        screen = IStartupDecision::Screen::LoginChoice;
    }
    // Cleared before the screen opens, so the hand-off is not repeated.
    SetEnabled(false);
    hub->startUpPending = false;
    if (*screen == IStartupDecision::Screen::MainMenu) {
        hub->OpenMainMenuScreen();
    } else {
        hub->OpenLoginScreen();
    }
}

}  // namespace Velomark
