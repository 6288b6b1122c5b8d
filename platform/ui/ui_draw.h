#pragma once
// What the canvases look like this frame, as a flat list the window layer paints in order.
// Plain data only: the painter needs nothing else from the UI code.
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
    // Pixels from the top-left corner, y down (the window's convention, unlike the y-up
    // positions of pointer events and RectTransform::ScreenRect). Before rotation.
    Rect rect;
    // A rect's tint (or its colour when it has no texture); a text's colour. CanvasGroup alpha
    // and the control's state tint are already applied.
    Color color = Color::white();
    // Degrees clockwise on screen about `pivot` (pixels, top-left origin).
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

// The draw items of the current runtime's active, enabled canvases, in screen pixels: canvases
// by ascending sorting order, each in hierarchy order (parents before children), so later items
// cover earlier ones.
std::vector<UiDrawItem> CollectUiDrawItems();

}  // namespace engine
