#pragma once
// Draws the current runtime into a window: every enabled camera in depth order (lit meshes, sky,
// transparent meshes, lines and trails, particles), then the UI on top: the runtime's canvases,
// the UI source's lists, then the immediate GUI. Frames are drawn into an off-screen target and copied to the window,
// so Screenshot can read the last frame at any time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/view/ui_painter.h"

namespace engine {

class Window;

struct FrameStats {
    int cameras = 0;
    int meshes = 0;
    long triangles = 0;
    int particles = 0;
    int ribbons = 0;
    int uiItems = 0;
};

class ViewRenderer {
public:
    // Needs the window open (it uses its GL context); an empty font path takes DejaVu Sans.
    explicit ViewRenderer(Window& window, const std::string& fontPath = "");
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // False when the GL programs could not be made (logged); frames are then plain black.
    bool ok() const;

    // Draws one frame into the window's back buffer (show it with Window::Swap).
    void Render();
    // Waits until the frame is drawn (benchmarks; Render itself does not wait).
    void Finish();
    // Writes the last frame as a PNG; false (and a log line) when it cannot.
    bool Screenshot(const std::string& path) const;
    // The last frame's pixels, RGBA with the top row first.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;

    // Extra UI lists to paint each frame (the canvases are painted without one).
    void SetUiSource(UiSource source);
    // Text metrics of the font the UI is painted with.
    Vector2 MeasureText(const std::string& text, float fontSize);

    const FrameStats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
