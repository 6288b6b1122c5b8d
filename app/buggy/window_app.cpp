#include "app/buggy/window_app.h"

#include <cstdio>
#include <memory>

#include "app/buggy/keyboard_shortcuts.h"
#include "app/buggy/save_failure_notice.h"
#include "platform/audio/mixer.h"
#include "content/scenes/scene_list.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/input/sdl_input.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"

using namespace engine;

namespace app {

std::unique_ptr<Window> OpenGameWindow(const Options& options) {
    auto window = std::make_unique<Window>();
    WindowOptions settings;
    settings.title = "Buggy";
    // A screenshot run is a tool run: it may draw off screen when SDL is told to.
    settings.allowOffscreen = !options.screenshot.empty();
    // Frames are paced by the display; a screenshot run wants its frames as fast as they come.
    settings.vsync = options.screenshot.empty();
    // The window's own error line would repeat the one below.
    const LogLevel level = Log::ConsoleLevel();
    Log::SetConsoleLevel(LogLevel::Off);
    const bool opened = window->Open(settings);
    Log::SetConsoleLevel(level);
    if (!opened) {
        std::fprintf(stderr, "buggy: %s; add --headless to run without a window\n", window->error().c_str());
        return nullptr;
    }
    return window;
}

int RunWindowed(Runtime& runtime, Window& window, const Options& options, const std::optional<RaceRequest>& race) {
    ViewRenderer renderer(window);
    SdlInput input;
    const int listener = window.AddEventListener([&input](const SDL_Event& e) { input.Handle(e); });
    runtime.GetOrAddSystem<AudioMixer>();
    SaveFailureNotice::Install(runtime);
    InstallKeyboardShortcuts();

    if (race) {
        if (!StartRace(runtime, *race)) return 1;
    } else if (!content::LoadFirstScene(runtime, options.scene)) {
        std::fprintf(stderr, "buggy: there is no scene named '%s'\n", options.scene.c_str());
        return 2;
    }

    int code = 0;
    FrameLoop loop;
    loop.beforeFrame = [&] {
        window.PollEvents();
        input.TakeFullscreenToggle();  // the window switches on F11 itself
        return !window.quitRequested() && !input.quitRequested();
    };
    loop.afterFrame = [&] {
        if (race && race->autopilot) TapThroughTutorial();
        renderer.Render();
        if (!options.screenshot.empty() && Time::time() + Runtime::kTimeSlack >= options.screenshotAt) {
            if (renderer.Screenshot(options.screenshot)) {
                Log::Info("Screenshot of the frame at " + std::to_string(Time::time()) + " s: " + options.screenshot);
            } else {
                std::fprintf(stderr, "buggy: the screenshot could not be written to %s\n", options.screenshot.c_str());
                code = 1;
            }
            return false;
        }
        window.Swap();
        return true;
    };
    const long frame = loop.Run(runtime, static_cast<float>(options.frameTime), RunLimits(options)).frames;
    window.RemoveEventListener(listener);
    Log::Info("Window: " + std::to_string(frame) + " frames, " + std::to_string(Time::time()) + " s of game time");
    return code;
}

}  // namespace app
