#pragma once
// The seam between UI models and the window. A UI layer turns its state into draw items
// (UiDrawItem, platform/ui/ui_draw.h: rectangles with colour, texture and fill, and texts with
// size, colour and alignment, in pixels from the top-left corner), and the view paints them over
// the 3D picture, scaled from the list's canvas size to the window. The canvases of the current
// runtime are painted without any wiring; a UI source adds lists of its own. Nothing here touches
// GL, so lists can be built and read headless.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/ui_draw.h"

namespace engine {

// One canvas's items in painting order (later items on top), laid out in a canvas of `canvasSize`
// pixels; a zero size means the screen's own size (Screen::width() by Screen::height()).
struct UiDrawList {
    Vector2 canvasSize;
    std::vector<UiDrawItem> items;
};

// Hands extra UI to the view: called once per rendered frame, it appends its lists, painted in the
// order appended, after the canvases and before the immediate GUI, which stays on top.
using UiSource = std::function<void(std::vector<UiDrawList>& lists)>;

// What paints draw lists; the window's renderer is one.
class UiPainter {
public:
    virtual ~UiPainter() = default;
    // Paints over whatever has been drawn so far in this frame.
    virtual void Paint(const UiDrawList& list) = 0;
    // The size a text takes at a font size, in pixels (no wrapping); zero without a font.
    virtual Vector2 MeasureText(const std::string& text, float fontSize) = 0;
};

}  // namespace engine
