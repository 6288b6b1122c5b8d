/*
 * Opens an SDL window with an OpenGL 3.3 core context, pumps its events and keeps the pixel size
 * known to Screen. Open builds in stages (video subsystem, window, context, size, driver report),
 * and a stage that fails goes through Fail, which tears down what exists by way of Close. Once
 * open, the owner calls PollEvents to handle input and Swap to show a drawn frame. Calls that need
 * the window return early when there is none, and listeners outlive a Close and a later Open.
 */
#include "platform/view/window.h"

#include "platform/view/driver_pins.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/device/graphics_device.h"
#include "platform/view/gl_objects.h"

namespace engine {

Window::~Window() { Close(); }

// Callers build the message, SDL_GetError text included, before Close makes further SDL calls that
// could replace it. Close leaves error_ alone, so the reason stays readable after the teardown.
bool Window::Fail(std::string message) {
    error_ = std::move(message);
    Log::Error("Window: " + error_);
    Close();
    return false;
}

bool Window::Open(const WindowOptions& options) {
    Close();
    error_.clear();
    // With no display server named and no driver asked for there is nothing to find; asking SDL
    // anyway has its back ends print their own complaints.
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return v && *v;
    };
    if (!options.allowOffscreen && !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        return Fail("no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Fail(std::string("no display available (") + SDL_GetError() + ")");
    }
    // Recorded at once so that a Fail further down balances the SDL_InitSubSystem call; after a
    // failed init there is nothing to quit.
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Without a display SDL quietly falls back to drawing off screen; a player would get an
    // invisible game, so that counts as no display unless someone asked for it.
    if (driver && std::strcmp(driver, "offscreen") == 0 && !options.allowOffscreen &&
        !(asked && std::strcmp(asked, "offscreen") == 0)) {
        return Fail("no display available (only off-screen drawing; set SDL_VIDEODRIVER=offscreen to use it)");
    }

    // SDL reads these attributes when it creates the window and context, so they have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each side falls back on its own: 0x600 opens as 1280x600.
    const int w = options.width > 0 ? options.width : 1280, h = options.height > 0 ? options.height : 720;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return Fail(std::string("cannot create a window (") + SDL_GetError() + ")");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return Fail(std::string("cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")");
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        return Fail(std::string("cannot use the OpenGL context (") + SDL_GetError() + ")");
    }
    // epoxy reports major * 10 + minor, so 3.1 arrives as 31 and is printed as "3.1". It asks the
    // current context, hence the place after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        return Fail("OpenGL 3.3 is needed, this driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));
    }
    contextId_ = gl::Context::Begin();
    PinGraphicsDrivers();
    // Being refused vsync does not fail Open, and is logged only if vsync was requested.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        Log::Debug("Window: no vertical sync here; frames are not paced by the display");
    }
    fullscreen_ = options.fullscreen;
    fullscreenKeys_ = options.fullscreenKeys;
    // A quit asked of an earlier window must not end this one.
    quitRequested_ = false;
    RefreshSize();
    ReportDriver();
    Log::Info(std::string("Window: ") + std::to_string(width_) + "x" + std::to_string(height_) + " on " + driver +
              ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::ReportDriver() {
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "");
    };
    GraphicsDriverFacts facts;
    facts.renderer = text(GL_RENDERER);
    facts.vendor = text(GL_VENDOR);
    facts.version = text(GL_VERSION);
    // Stays 0 when neither extension is present, and the memory fact is then left at its default.
    GLint kib = 0;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kib);
    } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // This query writes four values, so a single GLint would be overrun; the first is the free
        // memory of the pool, not its total size.
        GLint free[4] = {};
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, free);
        kib = free[0];
    }
    // Clears errors the queries may have raised, so later GL checks don't pick them up.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (kib > 0) facts.dedicatedKiB = kib;
    ReportGraphicsDevice(facts);
}

// Takes things down in reverse order of creation, with the context id ended while the GL context
// still exists. Handles are reset as they go, so a second call, or one after a partial Open, is
// harmless.
void Window::Close() {
    if (contextId_) gl::Context::End(contextId_);
    contextId_ = 0;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) {
        PinGraphicsDrivers();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    videoStarted_ = false;
    width_ = height_ = 0;
}

// Sizes are in pixels, not window units: a 1280x720 window on a display scaled by 2 gives
// 2560x1440.
void Window::RefreshSize() {
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    Screen::SetSize(width_, height_);
}

void Window::PollEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Only noted here; the window stays open until its owner closes it.
            case SDL_QUIT: quitRequested_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    RefreshSize();
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, or holding F11 would flip the mode back and forth.
                if (fullscreenKeys_ && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    ToggleFullscreen();
                }
                break;
            default: break;
        }
        // A listener may remove listeners (itself included) while it runs.
        std::vector<int> ids;
        // Listeners run after the window's own handling, so they see the new size. Walking a copy
        // of the ids means one added during this event first hears the next, and one removed
        // meanwhile is not found and is skipped.
        for (const auto& l : listeners_) ids.push_back(l.first);
        for (int id : ids) {
            for (const auto& l : listeners_) {
                if (l.first != id) continue;
                // Called through a copy, since a listener that removes itself would destroy the
                // function being run. The break matters too: the call may have changed listeners_,
                // leaving the loop's iterators invalid.
                EventListener call = l.second;
                call(e);
                break;
            }
        }
    }
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::Resize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    RefreshSize();
}

void Window::SetFullscreen(bool fullscreen) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: cannot switch the full screen (") + SDL_GetError() + ")");
        return;
    }
    // Reached only when SDL accepted the switch, so a failure keeps the old state.
    fullscreen_ = fullscreen;
    RefreshSize();
}

std::string Window::videoDriver() const {
    if (!window_) return {};
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

int Window::AddEventListener(EventListener listener) {
    // Ids count upwards and are not handed out again, so a stale id cannot remove someone else's
    // listener.
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Needs SDL video running, so it returns false with no window open. Text after an embedded null
// character is dropped.
bool SetSystemClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace engine
