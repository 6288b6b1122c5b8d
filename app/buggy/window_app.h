#pragma once
// The game in a window: SDL2 and OpenGL drawing, keyboard, mouse, touch and game controller
// input, sound through the mixer. Same fixed frame step as a headless run, so an input script
// and a screenshot time replay exactly.
#include <optional>

#include "app/buggy/options.h"
#include "app/buggy/race_job.h"

namespace engine {
class Runtime;
class Window;
}  // namespace engine

namespace app {

// Opens the window before anything else, so a machine without a display fails fast with a line
// that suggests --headless. Null (with that line printed) when it cannot.
std::unique_ptr<engine::Window> OpenGameWindow(const Options& options);

// Runs scenes (or the race asked for) in the window until it is closed, the frames or seconds
// run out, or the screenshot is taken. Returns the exit code.
int RunWindowed(engine::Runtime& runtime, engine::Window& window, const Options& options,
                const std::optional<RaceRequest>& race);

}  // namespace app
