#pragma once
// Paints UI draw lists with GL over the current frame: batches of textured triangles in pixels.
#include <cstdint>
#include <vector>

#include "platform/view/font.h"
#include "platform/view/gl_objects.h"
#include "platform/view/gpu_cache.h"
#include "platform/view/ui_painter.h"

namespace engine::gl {

class GlUiPainter final : public UiPainter {
public:
    GlUiPainter(TextureCache& textures, Font& font) : textures_(textures), font_(font) {}
    bool Init();
    // Starts a UI pass over a target of this many pixels.
    void Begin(int targetWidth, int targetHeight);
    void Paint(const UiDrawList& list) override;
    Vector2 MeasureText(const std::string& text, float fontSize) override;
    void End();
    int itemsPainted() const { return itemsPainted_; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    void Use(unsigned texture, bool alphaOnly);
    void Flush();
    void Add(float x, float y, float u, float v, const Color32& c);
    void PaintRect(const UiDrawItem& item, float sx, float sy);
    void PaintText(const UiDrawItem& item, float sx, float sy);

    TextureCache& textures_;
    Font& font_;
    Object program_, vertexArray_, buffer_, sampler_;
    int uTarget_ = -1, uTexture_ = -1, uAlphaOnly_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    unsigned texture_ = 0;
    bool alphaOnly_ = false;
    bool active_ = false;
    float targetWidth_ = 1.0f, targetHeight_ = 1.0f;
    // Rotation of the item being painted, about its pivot in target pixels.
    float cos_ = 1.0f, sin_ = 0.0f, pivotX_ = 0.0f, pivotY_ = 0.0f;
    bool rotated_ = false;
    int itemsPainted_ = 0;
};

}  // namespace engine::gl
