#pragma once
// Keeps the graphics driver libraries loaded until the process ends (see driver_pins.cpp): the
// window pins them before it shuts the video system down, so a sanitizer build's leak check
// sees their long-lived allocations as reachable.
namespace engine {
void PinGraphicsDrivers();
}  // namespace engine
