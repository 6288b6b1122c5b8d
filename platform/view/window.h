#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context. Without a display, Open fails
// with an error that says so (starting "no display available"), so the app can suggest --headless;
// drawing off screen (SDL_VIDEODRIVER=offscreen, as tests do) is used only when asked for.
//
// A frame with a window: PollEvents, Runtime::RunFrame, ViewRenderer::Render, Swap.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Buggy";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Accept SDL's off-screen driver even when SDL_VIDEODRIVER does not ask for it.
    bool allowOffscreen = false;
    // F11 and Alt+Enter switch between a window and the full screen.
    bool fullscreenKeys = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with error() set when there is no display, no GL 3.3 core context or no window.
    bool Open(const WindowOptions& options = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // Handles what arrived since the last call: quit requests, size changes (Screen follows the
    // drawable size) and the fullscreen keys, and hands every event to the listeners.
    void PollEvents();
    bool quitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }
    // Shows the drawn frame.
    void Swap();

    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    void Resize(int width, int height);
    bool isFullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // The SDL video driver in use ("x11", "wayland", "offscreen"...); empty when closed.
    std::string videoDriver() const;

    // Input and other layers listen to the raw events; the id removes the listener again.
    using EventListener = std::function<void(const SDL_Event&)>;
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    SDL_Window* handle() const { return window_; }

private:
    bool Fail(std::string message);
    void RefreshSize();
    // Tells SystemInfo what the driver says about the graphics device.
    void ReportDriver();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint64_t contextId_ = 0;
    bool videoStarted_ = false;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    bool fullscreenKeys_ = true;
    int width_ = 0;
    int height_ = 0;
    std::string error_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
};

// Puts text on the desktop's clipboard, where other programs can paste it; false when the
// desktop took none (no window system, or it refused).
bool SetSystemClipboardText(const std::string& text);

}  // namespace engine
