#pragma once
// The keyboard's own keys in the window, besides the steering and brake keys the driving
// controls read: nitro, a trap, and pause. Each does what the matching HUD button does.
#include "platform/core/engine.h"

namespace app {

class KeyboardShortcuts : public engine::Behaviour {
public:
    // Space or N: nitro. T: drop a trap. Escape or P: pause, and again to resume.
    void Update() override;
};

// Puts the shortcuts on an object that outlives scene loads.
void InstallKeyboardShortcuts();

}  // namespace app
