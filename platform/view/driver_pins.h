#pragma once
// Keeps the libraries loaded now mapped until the process ends (see driver_pins.cpp). The window
// pins them once it has opened and again before it shuts the video system down, so a sanitizer
// build's leak check sees the drivers' long-lived allocations as reachable.
namespace engine {
void PinGraphicsDrivers();
}  // namespace engine
