#pragma once
// Text from a TrueType font: glyph atlases baked at a few pixel sizes on first use, and layout of
// texts into rects. Pure CPU work; the UI painter uploads the atlases.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/view/ui_painter.h"

namespace engine {

struct GlyphAtlas {
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    // One coverage byte per pixel, top row first.
    std::vector<uint8_t> coverage;
    struct Glyph {
        float x0, y0, x1, y1;    // in the atlas, pixels
        float xoff, yoff, advance;
    };
    std::vector<Glyph> glyphs;  // from kFirstChar
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    // Changes whenever the pixels do, so an uploaded copy knows when it is stale.
    uint64_t serial = 0;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y down
    float u0, v0, u1, v1;  // 0..1 in the atlas
};

class Font {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 224;  // up to the end of Latin-1

    // Reads a TrueType file; false (and a log line) when it is missing or not a font.
    bool Load(const std::string& path);
    bool loaded() const { return !data_.empty(); }
    const std::string& path() const { return path_; }

    // The atlas a text of this size is drawn from: the smallest baked size not below it.
    const GlyphAtlas* AtlasFor(float pixelSize);
    Vector2 Measure(std::string_view text, float pixelSize);
    // Places the glyphs of a text inside a rect; returns the atlas they come from (null without
    // a font).
    const GlyphAtlas* Layout(std::string_view text, float pixelSize, const Rect& rect, TextAnchor anchor, bool wrap,
                             std::vector<GlyphQuad>& out);

private:
    std::unique_ptr<GlyphAtlas> Bake(int pixelSize);
    std::vector<std::u32string> Lines(std::u32string_view text, const GlyphAtlas& atlas, float scale, float maxWidth) const;
    float Width(std::u32string_view line, const GlyphAtlas& atlas, float scale) const;

    std::string path_;
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
    uint64_t nextSerial_ = 1;
};

// UTF-8 to code points; broken sequences read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
