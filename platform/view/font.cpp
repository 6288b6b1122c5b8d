/*
 * Turns UTF-8 text into positioned, textured quads. Load keeps the font's bytes, and AtlasFor
 * bakes a glyph sheet from them the first time a size is needed. Measure and Layout both pick a
 * sheet, split the text through Lines and scale the sheet's metrics to the requested size. A
 * successful Load must come before any of this; each Load drops the earlier atlases, so pointers
 * to them end there.
 */
#include "platform/view/font.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace engine {
namespace {

// Texts are drawn from the nearest of these sizes at or above their own, scaled down: a handful of
// atlases covers every size the interface asks for, and scaling down stays sharp.
constexpr int kBakedSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 96, 128};

// Maps a code point into 32..255, so that subtracting kFirstChar gives a glyph index of 0 to 223.
// Anything outside, such as the euro sign U+20AC, is drawn as '?'.
char32_t Printable(char32_t c) {
    if (c == U'\t') return U' ';
    if (c < char32_t(Font::kFirstChar) || c >= char32_t(Font::kFirstChar + Font::kCharCount)) return U'?';
    return c;
}

}  // namespace

// After a broken sequence decoding resumes one byte further on, not past the whole sequence, so
// one bad sequence can yield several U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow: 0xC3 >> 5 is 6, so
        // one. A stray continuation byte such as 0x80 matches no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + size_t(extra) >= text.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and the loop then
        // makes (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : (b & (0x3f >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((n & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (n & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += size_t(extra) + 1;
    }
    return out;
}

// Clears the old font before reading, so a failed load leaves the font unloaded, though path()
// already names the new file.
bool Font::Load(const std::string& path) {
    data_.clear();
    atlases_.clear();
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot read " + path + "; texts are not drawn");
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0 ||
        !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        Log::Error("Font: " + path + " is not a TrueType font; texts are not drawn");
        return false;
    }
    // Stored only once the bytes have parsed, because loaded() merely tests that data_ is not
    // empty.
    data_ = std::move(bytes);
    return true;
}

// Returns null when the glyphs do not fit even a 4096-pixel square sheet.
std::unique_ptr<GlyphAtlas> Font::Bake(int pixelSize) {
    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = pixelSize;
    std::vector<stbtt_bakedchar> baked(static_cast<size_t>(kCharCount));
    // Grow the sheet until every glyph fits.
    for (int side = 128; side <= 4096; side *= 2) {
        atlas->width = side;
        atlas->height = side;
        atlas->coverage.assign(size_t(side) * size_t(side), 0);
        // The result is positive only when all the characters fitted; otherwise the next round
        // starts on a zeroed sheet of twice the side.
        if (stbtt_BakeFontBitmap(data_.data(), 0, float(pixelSize), atlas->coverage.data(), side, side, kFirstChar,
                                 kCharCount, baked.data()) > 0) {
            break;
        }
        if (side == 4096) {
            Log::Error("Font: glyphs of " + std::to_string(pixelSize) + " px do not fit an atlas");
            return nullptr;
        }
    }
    for (const stbtt_bakedchar& b : baked) {
        atlas->glyphs.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance});
    }
    // Baking yields no vertical metrics, so the font is opened again for them. Descent is normally
    // negative (below the baseline), which is why line heights use ascent - descent.
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, float(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent = float(ascent) * scale;
    atlas->descent = float(descent) * scale;
    atlas->lineGap = float(gap) * scale;
    // Load does not reset the counter, so atlases of a newly loaded font never repeat a serial
    // this Font has used.
    atlas->serial = nextSerial_++;
    return atlas;
}

const GlyphAtlas* Font::AtlasFor(float pixelSize) {
    // Written as a negated comparison so that NaN is refused too.
    if (!loaded() || !(pixelSize > 0.0f)) return nullptr;
    // Sizes above the largest baked one fall back to it and are scaled up.
    int chosen = kBakedSizes[std::size(kBakedSizes) - 1];
    for (int s : kBakedSizes) {
        // The tolerance lets 16.005 use the 16 sheet instead of jumping to 20.
        if (float(s) >= pixelSize - 0.01f) {
            chosen = s;
            break;
        }
    }
    auto it = atlases_.find(chosen);
    // A null from a failed bake is stored as well, so that size is not baked and logged again on
    // each call.
    if (it == atlases_.end()) it = atlases_.emplace(chosen, Bake(chosen)).first;
    return it->second.get();
}

float Font::Width(std::u32string_view line, const GlyphAtlas& atlas, float scale) const {
    float w = 0.0f;
    for (char32_t c : line) w += atlas.glyphs[size_t(Printable(c) - char32_t(kFirstChar))].advance;
    return w * scale;
}

// A maxWidth of zero or less turns wrapping off. The result holds at least one line, so callers
// can use size() - 1.
std::vector<std::u32string> Font::Lines(std::u32string_view text, const GlyphAtlas& atlas, float scale,
                                        float maxWidth) const {
    std::vector<std::u32string> lines;
    size_t start = 0;
    // With <=, empty text still gives one empty line, and "a\n" gives "a" and an empty second
    // line.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view paragraph = text.substr(start, end - start);
        if (maxWidth <= 0.0f || Width(paragraph, atlas, scale) <= maxWidth) {
            lines.emplace_back(paragraph);
        } else {
            // Greedy word wrap; a word longer than the line stays whole on its own line.
            std::u32string line;
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t space = paragraph.find(U' ', i);
                if (space == std::u32string_view::npos) space = paragraph.size();
                const std::u32string_view word = paragraph.substr(i, space - i);
                std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
                // The space at a break is dropped: if five characters fit, "aa bb cc" becomes "aa
                // bb" and "cc". An empty line accepts its word whatever the width.
                if (!line.empty() && Width(candidate, atlas, scale) > maxWidth) {
                    lines.push_back(line);
                    line = std::u32string(word);
                } else {
                    line = std::move(candidate);
                }
                i = space + 1;
            }
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// Measures without wrapping, so only '\n' breaks lines.
Vector2 Font::Measure(std::string_view text, float pixelSize) {
    const GlyphAtlas* atlas = AtlasFor(pixelSize);
    if (!atlas) return Vector2::zero();
    const float scale = pixelSize / float(atlas->pixelSize);
    const auto lines = Lines(DecodeUtf8(text), *atlas, scale, 0.0f);
    float w = 0.0f;
    for (const auto& l : lines) w = Mathf::Max(w, Width(l, *atlas, scale));
    const float lineHeight = (atlas->ascent - atlas->descent + atlas->lineGap) * scale;
    // The gap counts only between lines: with ascent 15, descent -5 and gap 2, two lines take 22 +
    // 20 = 42 pixels.
    const float h = float(lines.size() - 1) * lineHeight + (atlas->ascent - atlas->descent) * scale;
    return {w, h};
}

// Appends to out without clearing it. Nothing is clipped, so text larger than the rect runs past
// its edges.
const GlyphAtlas* Font::Layout(std::string_view text, float pixelSize, const Rect& rect, TextAnchor anchor, bool wrap,
                               std::vector<GlyphQuad>& out) {
    const GlyphAtlas* atlas = AtlasFor(pixelSize);
    if (!atlas || text.empty()) return atlas;
    const float scale = pixelSize / float(atlas->pixelSize);
    const auto lines = Lines(DecodeUtf8(text), *atlas, scale, wrap ? rect.width : 0.0f);
    const float lineHeight = (atlas->ascent - atlas->descent + atlas->lineGap) * scale;
    const float total = float(lines.size() - 1) * lineHeight + (atlas->ascent - atlas->descent) * scale;
    // Relies on the TextAnchor order, three per row from the top: MiddleRight is 5, giving column
    // 2 and row 1.
    const int column = int(anchor) % 3, row = int(anchor) / 3;
    float top = rect.y;
    if (row == 1) top = rect.y + (rect.height - total) * 0.5f;
    if (row == 2) top = rect.y + rect.height - total;
    const float iw = 1.0f / float(atlas->width), ih = 1.0f / float(atlas->height);
    for (size_t l = 0; l < lines.size(); ++l) {
        const float w = Width(lines[l], *atlas, scale);
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - w) * 0.5f;
        if (column == 2) x = rect.x + rect.width - w;
        // Whole pixels keep small text crisp.
        x = std::round(x);
        const float baseline = std::round(top + float(l) * lineHeight + atlas->ascent * scale);
        for (char32_t c : lines[l]) {
            const GlyphAtlas::Glyph& g = atlas->glyphs[size_t(Printable(c) - char32_t(kFirstChar))];
            // Glyphs with an empty box, such as the space, add no quad but still advance the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                q.x0 = x + g.xoff * scale;
                q.y0 = baseline + g.yoff * scale;
                q.x1 = q.x0 + (g.x1 - g.x0) * scale;
                q.y1 = q.y0 + (g.y1 - g.y0) * scale;
                q.u0 = g.x0 * iw;
                q.v0 = g.y0 * ih;
                q.u1 = g.x1 * iw;
                q.v1 = g.y1 * ih;
                out.push_back(q);
            }
            x += g.advance * scale;
        }
    }
    return atlas;
}

}  // namespace engine
