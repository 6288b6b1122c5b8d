#pragma once
// Hands each frame's touches, mouse moves and submit presses from the input state to the event
// system, so buttons are reached by their position on screen whatever feeds the input: the
// window (whose left mouse button is a finger), a replayed script or a test. It runs every frame,
// also while time is frozen at time scale 0, as a paused game still needs its buttons.
#include <optional>

#include "platform/core/runtime.h"
#include "platform/math/vector2.h"

namespace engine {

class PointerInput : public EngineSystem {
public:
    // The current runtime's (created with the first canvas).
    static PointerInput& Current();

    // After the frame's updates, before the GUI pass: the frame's picture of the input is settled.
    void BeginGUI() override;

private:
    std::optional<Vector2> mouse_;
};

}  // namespace engine
