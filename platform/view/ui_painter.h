#pragma once
// The seam between UI models and the window: a UI layer (the canvases, the immediate GUI) turns
// its state into draw lists of rectangles and texts in pixels, and the view paints them over the
// 3D picture, scaled from the list's canvas size to the window. Nothing here touches GL, so a UI
// layer can build lists headless and tests can read them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace engine {

enum class UiFill {
    None,        // the whole rect
    Horizontal,  // fillAmount of the width, from the origin side (0 left, 1 right)
    Vertical,    // fillAmount of the height, from the origin side (0 bottom, 1 top)
    Radial360,   // a pie of fillAmount × 360°, starting at the origin (0 bottom, 1 right, 2 top, 3 left)
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct UiDrawItem {
    enum class Kind { Rect, Text };
    Kind kind = Kind::Rect;
    // Canvas pixels from the top-left corner, y down.
    Rect rect;
    // A rect's tint (or its colour when it has no texture); a text's colour.
    Color color = Color::white();
    // Degrees clockwise on screen about `pivot` (canvas pixels), for needles and turned icons.
    float rotation = 0.0f;
    Vector2 pivot;

    // ---- rects ----
    // None: a plain rectangle of `color`.
    std::shared_ptr<const Texture> texture;
    // The part of the texture shown, 0..1 from its top-left corner (a sprite in an atlas).
    Rect uv = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    // Radial fills only.
    bool fillClockwise = true;

    // ---- texts ----
    std::string text;  // UTF-8; lines split at '\n'
    float fontSize = 14.0f;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Break lines at spaces to fit the rect's width.
    bool wrap = true;

    static UiDrawItem Box(const Rect& rect, const Color& color, std::shared_ptr<const Texture> texture = nullptr) {
        UiDrawItem item;
        item.rect = rect;
        item.color = color;
        item.texture = std::move(texture);
        return item;
    }
    static UiDrawItem Label(const Rect& rect, std::string text, float fontSize, const Color& color,
                            TextAnchor alignment = TextAnchor::UpperLeft) {
        UiDrawItem item;
        item.kind = Kind::Text;
        item.rect = rect;
        item.text = std::move(text);
        item.fontSize = fontSize;
        item.color = color;
        item.alignment = alignment;
        return item;
    }
};

// One canvas's items in painting order (later items on top), laid out in a canvas of `canvasSize`
// pixels; a zero size means the screen's own size (Screen::width() by Screen::height()).
struct UiDrawList {
    Vector2 canvasSize;
    std::vector<UiDrawItem> items;
};

// Hands the frame's UI to the view: called once per rendered frame, it appends its lists (painted
// in the order appended, before the immediate GUI, which stays on top).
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
