#include "frontend/startup_handoff.h"

#include "frontend/menu_manager.h"

using namespace engine;

namespace Velomark {

void StartupHandOff::Update() {
    SetEnabled(false);
    GameObject* hubObject = GameObject::Find(kMenuManagerObject);
    MenuManager* hub = hubObject ? hubObject->GetComponent<MenuManager>() : nullptr;
    if (!hub || !hub->startUpPending) return;
    hub->startUpPending = false;
    Log::Info("Start-up: no login to restore; opening the login choice screen");
    hub->OpenLoginScreen();
}

}  // namespace Velomark
