/*
 * Start puts all lamps out, then Update reads the countdown every frame and switches lamps by its
 * value. Any other value leaves them as they are, so what one number lit carries over to the next.
 */
#include "race/camera/start_lights.h"

#include "race/race_manager.h"

namespace {
// A lamp that is not set is passed over.
void Switch(const engine::Ref<engine::Light>& lamp, bool on) {
    if (engine::Light* light = lamp.Get()) light->SetEnabled(on);
}
}  // namespace

void StartLights::Start() {
    Switch(Light0, false);
    Switch(Light1, false);
    Switch(Light2, false);
    Switch(Light3, false);
}

void StartLights::Update() {
    const Velomark::Race_Manager* manager = RaceManager.Get();
    if (!manager) return;
    switch (manager->CurrentCount) {
        case 3:
            Switch(Light3, true);
            break;
        case 2:
            Switch(Light2, true);
            break;
        case 1:
            Switch(Light1, true);
            break;
        case 0:
            Switch(Light1, false);
            Switch(Light2, false);
            Switch(Light3, false);
            Switch(Light0, true);
            break;
        default:
            break;
    }
}
