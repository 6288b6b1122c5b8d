/*
 * Opens the game window and drives the frame loop in it. Before a frame, one hook polls the
 * window, whose events reach the input object through a listener; after it, another hook draws and
 * then either takes the due screenshot or swaps the buffers. A hook that returns false ends the
 * loop. The reason the loop stopped is worded only when a screenshot was asked for and its time
 * never came.
 */
#include "app/buggy/window_app.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/buggy/keyboard_shortcuts.h"
#include "app/buggy/save_failure_notice.h"
#include "platform/audio/mixer.h"
#include "content/scenes/scene_list.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/input/sdl_input.h"
#include "platform/share/share_sheet.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"

using namespace engine;

namespace app {

namespace {

// Words the stop reason as the tail of the message about a missing screenshot. snprintf cuts a
// text that outgrows the 200 characters.
std::string WhyTheRunEnded(const FrameLoopResult& run, const Options& options) {
    char line[200];
    switch (run.stop) {
        case FrameLoopStop::Frames: std::snprintf(line, sizeof line, "the run stopped after its %ld frames", run.frames); break;
        case FrameLoopStop::GameTime:
            std::snprintf(line, sizeof line, "the run stopped at its %g s of game time", options.seconds.value_or(0.0));
            break;
        case FrameLoopStop::FrameCap:
            std::snprintf(line, sizeof line,
                          "the run stopped at the frame cap of %ld frames with %.2f s of game time (the game was paused "
                          "or frozen)",
                          run.frames, Time::time());
            break;
        case FrameLoopStop::Hook: std::snprintf(line, sizeof line, "the window was closed after %ld frames", run.frames); break;
    }
    return line;
}

}  // namespace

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
    // Put back before the result is looked at, so a failed open does not leave the console log
    // switched off.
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
    // The share sheet's Copy button puts the text where other programs can paste it.
    share::Clipboard::UseSystemClipboard(SetSystemClipboardText);

    // A race request wins over the scene option, which is read only without one. A refused race
    // hands StartRace's own code to the caller before a frame has run.
    if (race) {
        if (const int refused = StartRace(runtime, *race); refused != kExitDone) return refused;
    } else if (!content::LoadFirstScene(runtime, options.scene)) {
        std::fprintf(stderr, "buggy: there is no scene named '%s'\n", options.scene.c_str());
        return kExitRefused;
    }

    int code = kExitDone;
    bool shotTaken = false;
    FrameLoop loop;
    loop.beforeFrame = [&] {
        window.PollEvents();
        input.TakeFullscreenToggle();  // the window switches on F11 itself
        return !window.quitRequested() && !input.quitRequested();
    };
    loop.afterFrame = [&] {
        // The flag can come from either place, since a plain scene run has no race request to
        // carry it.
        if ((race && race->autopilot) || options.autopilot) TapThroughTutorial();
        renderer.Render();
        if (!options.screenshot.empty() && Time::time() + Runtime::kTimeSlack >= options.screenshotAt) {
            // Set even if the write then fails: it says the time was reached, so the message after
            // the loop does not follow the write error with a second one.
            shotTaken = true;
            if (renderer.Screenshot(options.screenshot)) {
                Log::Info("Screenshot of the frame at " + std::to_string(Time::time()) + " s: " + options.screenshot);
            } else {
                std::fprintf(stderr, "buggy: the screenshot could not be written to %s\n", options.screenshot.c_str());
                code = kExitFailed;
            }
            // Ends the run before the swap, so the captured frame is not presented.
            return false;
        }
        window.Swap();
        return true;
    };
    const FrameLoopResult run = loop.Run(runtime, static_cast<float>(options.frameTime), RunLimits(options));
    window.RemoveEventListener(listener);
    share::Clipboard::UseSystemClipboard(nullptr);
    Log::Info("Window: " + std::to_string(run.frames) + " frames, " + std::to_string(Time::time()) + " s of game time");
    // A run that ends at 2 s of game time with the screenshot due at 5 s comes here, and fails
    // although the loop itself ended normally.
    if (!options.screenshot.empty() && !shotTaken) {
        std::fprintf(stderr, "buggy: the screenshot at %g s was not taken: %s\n", options.screenshotAt,
                     WhyTheRunEnded(run, options).c_str());
        code = kExitFailed;
    }
    return code;
}

}  // namespace app
