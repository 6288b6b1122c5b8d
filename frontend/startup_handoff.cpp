#include "frontend/startup_handoff.h"

#include "frontend/menu_manager.h"

using namespace engine;

namespace Velomark {

void StartupHandOff::Update() {
    SetEnabled(false);
    if (handedOff_) return;
    handedOff_ = true;
    GameObject* hubObject = GameObject::Find(kMenuManagerObject);
    MenuManager* hub = hubObject ? hubObject->GetComponent<MenuManager>() : nullptr;
    if (!hub) return;
    Log::Info("Start-up: no login to restore; opening the login choice screen");
    hub->OpenLoginScreen();
}

}  // namespace Velomark
