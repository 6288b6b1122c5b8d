#pragma once
// What canvases draw: images and texts. Every graphic can also be what a pointer hits.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_draw.h"

namespace engine {

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Whether pointers hit it; off lets them pass to what lies below.
    bool raycastTarget = true;

    // Pixels, origin bottom-left (see RectTransform::ScreenRect); an empty rect off any canvas.
    Rect ScreenRect();

    // Where and how a graphic is drawn this frame.
    struct Placement {
        Rect rect;        // pixels, top-left origin, before rotation
        float rotation;   // degrees clockwise on screen about pivot
        Vector2 pivot;    // pixels, top-left origin
        float scale;      // pixels per local unit
        Color tint;       // group alpha and control state
    };
    virtual void AppendDrawItems(std::vector<UiDrawItem>& out, const Placement& at) const = 0;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Null draws a plain colour rectangle.
    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts (see UiFill) and, for radial fills, which way it turns.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with a warning.
    void SetFillAmount(float value);

    void AppendDrawItems(std::vector<UiDrawItem>& out, const Placement& at) const override;

private:
    float fillAmount_ = 1.0f;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Best fit: the largest size from min to max at which the text fits its rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Lines break at spaces to fit the width; off, they run past it.
    bool wrap = true;

    Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    // The font size used for drawing, in canvas units.
    int ResolvedFontSize();

    void AppendDrawItems(std::vector<UiDrawItem>& out, const Placement& at) const override;

    // Size of a text (lines split at '\n') at a font size. The window layer installs its font's
    // metrics; until then an estimate stands in, so headless layouts stay deterministic.
    using Measure = std::function<Vector2(std::string_view text, float fontSize)>;
    static void SetMeasure(Measure measure);  // null restores the estimate
    static Vector2 MeasureText(std::string_view text, float fontSize);

private:
    int FitSize(const Vector2& localSize) const;
};

}  // namespace engine
