/*
 * Turns sprites, images and texts into draw items. Image and Text each combine their own settings
 * with the Placement they are given and append one item to the caller's list, or nothing when
 * there would be nothing to see. Text is measured by one function shared by all texts, which can
 * be replaced, and best fit searches for a size with it.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace engine {

// ---- Sprite ----

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, std::string name) {
    // The size is read here because the call below moves the texture away.
    const Rect whole = texture ? Rect(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height))
                               : Rect();
    return Create(std::move(texture), whole, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, const Rect& rect, std::string name) {
    auto s = std::make_shared<Sprite>();
    // An empty name falls back to the texture's, which must be copied before the next line moves
    // the texture.
    s->name = name.empty() && texture ? texture->name : std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    return s;
}

Rect Sprite::uv() const {
    // Also keeps the divisions below from dividing by zero.
    if (!texture || texture->width <= 0 || texture->height <= 0) return Rect(0.0f, 0.0f, 1.0f, 1.0f);
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    // In a 256 by 128 texture, the rect (64, 0, 64, 32) gives (0.25, 0, 0.25, 0.25).
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

// ---- Graphic ----

Rect Graphic::ScreenRect() {
    Rect r;
    return ScreenRectOf(gameObject(), r) ? r : Rect();
}

// ---- Image ----

void Image::SetFillAmount(float value) {
    // Tested before the clamp, whose comparisons cannot be relied on to catch NaN. The earlier
    // amount stays.
    if (std::isnan(value)) {
        Log::Warning("Image on '" + name() + "': fill amount NaN ignored");
        return;
    }
    fillAmount_ = Mathf::Clamp01(value);
}

void Image::AppendDrawItems(std::vector<UiDrawItem>& out, const Placement& at) const {
    if (at.rect.width <= 0.0f || at.rect.height <= 0.0f) return;
    const Color c = color * at.tint;
    if (c.a <= 0.0f) return;
    UiDrawItem item = UiDrawItem::Box(at.rect, c, sprite ? sprite->texture : nullptr);
    // A texture here can only have come from the sprite, so the sprite is not null.
    if (item.texture) item.uv = sprite->uv();
    item.rotation = at.rotation;
    item.pivot = at.pivot;
    if (type == Type::Filled) {
        if (fillAmount_ <= 0.0f) return;
        switch (fillMethod) {
            case FillMethod::Horizontal: item.fill = UiFill::Horizontal; break;
            case FillMethod::Vertical: item.fill = UiFill::Vertical; break;
            case FillMethod::Radial360: item.fill = UiFill::Radial360; break;
        }
        item.fillAmount = fillAmount_;
        item.fillOrigin = fillOrigin;
        item.fillClockwise = fillClockwise;
    }
    out.push_back(std::move(item));
}

// ---- Text ----

namespace {

Text::Measure& MeasureSlot() {
    // Built on first use, so a measure can be set even during static initialisation.
    static Text::Measure measure;
    return measure;
}

// Rough metrics of a proportional font: half an em per character, lines 1.15 em apart.
Vector2 EstimateText(std::string_view text, float fontSize) {
    // Lines start at 1, so an empty text is still one line high.
    size_t longest = 0, current = 0, lines = 1;
    for (const char ch : text) {
        if (ch == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {  // count code points, not bytes
            longest = std::max(longest, ++current);
        }
    }
    // "ab\ncde" at size 20 has a longest line of 3 and 2 lines, which gives 30 by 46.
    return Vector2(0.5f * fontSize * static_cast<float>(longest), 1.15f * fontSize * static_cast<float>(lines));
}

}  // namespace

void Text::SetMeasure(Measure measure) { MeasureSlot() = std::move(measure); }

Vector2 Text::MeasureText(std::string_view text, float fontSize) {
    const Measure& m = MeasureSlot();
    return m ? m(text, fontSize) : EstimateText(text, fontSize);
}

int Text::FitSize(const Vector2& localSize) const {
    if (!resizeTextForBestFit) return fontSize;
    // Sorted, so swapped limits still give a valid range.
    const int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
    const int hi = std::max(resizeTextMinSize, resizeTextMaxSize);
    // Tries sizes from the largest down. The smallest is returned unmeasured, so at that size the
    // text may still overflow.
    for (int size = hi; size > lo; --size) {
        const Vector2 need = MeasureText(text, static_cast<float>(size));
        if (need.x <= localSize.x && need.y <= localSize.y) return size;
    }
    return lo;
}

int Text::ResolvedFontSize() {
    if (!resizeTextForBestFit) return fontSize;
    return FitSize(UiLayout::SyncChain(transform()).local.size());
}

void Text::AppendDrawItems(std::vector<UiDrawItem>& out, const Placement& at) const {
    // Written as a negated test so that a NaN scale is refused too; the scale is a divisor below.
    if (text.empty() || !(at.scale > 0.0f)) return;
    const Color c = color * at.tint;
    if (c.a <= 0.0f) return;
    // Fitting is done in canvas units and drawing in pixels: at scale 2, a 200 pixel wide rect is
    // fitted as 100 units, and size 14 is drawn at 28.
    const int size = FitSize(at.rect.size() / at.scale);
    if (size <= 0) return;
    UiDrawItem item = UiDrawItem::Label(at.rect, text, static_cast<float>(size) * at.scale, c, alignment);
    item.rotation = at.rotation;
    item.pivot = at.pivot;
    item.wrap = wrap;
    out.push_back(std::move(item));
}

}  // namespace engine
