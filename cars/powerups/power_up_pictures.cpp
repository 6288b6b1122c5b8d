/*
 * Paints small square pictures pixel by pixel and wraps them as textures or sprites. Each shape on
 * Canvas is a test for "is this point inside", which one shared loop runs over the whole picture,
 * overwriting the pixels that pass; later shapes therefore cover earlier ones, and the order of
 * the calls is the layering. Every picture function paints on its first call, keeps the result in
 * a local static and hands out that same object from then on.
 */
#include "cars/powerups/power_up_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/math/color.h"

namespace cars {
namespace {

using engine::Color;

// A little RGBA canvas, top row first like Texture::pixels, that paints opaque shapes.
class Canvas {
public:
    // Four zero bytes per pixel, so whatever no shape covers stays fully transparent.
    explicit Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size * size * 4), 0) {}

    void Disc(float cx, float cy, float r, const Color& c) {
        Each([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    void Ring(float cx, float cy, float inner, float outer, const Color& c) {
        Each([&](float x, float y) {
            // Squared distances are compared with squared radii, which spares a square root. Both
            // rims count as inside.
            const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d2 <= outer * outer && d2 >= inner * inner;
        }, c);
    }
    void Rect(float x0, float y0, float x1, float y1, const Color& c) {
        Each([&](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, c);
    }
    void Triangle(float ax, float ay, float bx, float by, float qx, float qy, const Color& c) {
        Each([&](float x, float y) {
            const float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
            const float d2 = (x - qx) * (by - qy) - (bx - qx) * (y - qy);
            const float d3 = (x - ax) * (qy - ay) - (qx - ax) * (y - ay);
            const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
            const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
            return !(negative && positive);
        }, c);
    }
    // A glyph from rows of '#' and '.', scaled so it spans the given box.
    template <size_t Rows>
    void Glyph(const std::array<const char*, Rows>& rows, float x0, float y0, float x1, float y1, const Color& c) {
        // The first row sets the width for the whole glyph, so the other rows must be no longer
        // than it, or they would run out of the box.
        const float columns = static_cast<float>(std::string(rows[0]).size());
        // The smaller scale wins, which keeps cells square and the glyph inside the box. For the
        // "?" in 17..47 by 10..54 that is min(30 / 5, 44 / 7) = 6, so it is 30 wide and 42 high.
        // It starts at the top left corner, leaving the 2 spare pixels at the bottom.
        const float cell = std::min((x1 - x0) / columns, (y1 - y0) / static_cast<float>(Rows));
        for (size_t r = 0; r < Rows; ++r) {
            for (size_t k = 0; rows[r][k]; ++k) {
                if (rows[r][k] != '#') continue;
                const float gx = x0 + cell * static_cast<float>(k), gy = y0 + cell * static_cast<float>(r);
                Rect(gx, gy, gx + cell, gy + cell, c);
            }
        }
    }

    // Has to be the last call on a canvas: the pixels are moved out, and painting afterwards would
    // index a buffer that is gone.
    std::shared_ptr<engine::Texture> Take(const std::string& name) {
        auto texture = engine::Texture::Solid(name, size_, size_);
        texture->pixels = std::move(pixels_);
        return texture;
    }

private:
    template <class Inside>
    void Each(Inside inside, const Color& c) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                // Pixels are tested at their centres, so whole-number edges give exact widths: a
                // Rect from 30 to 34 covers the centres 30.5 to 33.5, four pixels.
                if (!inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) continue;
                uint8_t* p = &pixels_[static_cast<size_t>((y * size_ + x) * 4)];
                const float channels[4] = {c.r, c.g, c.b, c.a};
                // Clamping keeps the cast within a byte, and the added 0.5 rounds to nearest: 0.85
                // becomes 217.25 and is stored as 217. Alpha is written like the other channels,
                // with no blending into what was there.
                for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(std::clamp(channels[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
    }
    int size_;
    std::vector<uint8_t> pixels_;
};

constexpr int kSize = 64;
// Five columns by seven rows; the empty sixth row sets the dot apart from the hook.
constexpr std::array<const char*, 7> kQuestion = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};

}  // namespace

std::shared_ptr<const engine::Sprite> AimIconPicture() {
    static const std::shared_ptr<const engine::Sprite> aim = [] {
        Canvas c(kSize);
        const Color red(1.0f, 0.2f, 0.15f);
        c.Ring(32, 32, 20, 25, red);
        // Each arm starts 30 pixels from the centre, crosses the ring and stops 10 from it, which
        // leaves the space around the centre dot open.
        c.Rect(30, 2, 34, 22, red);
        c.Rect(30, 42, 34, 62, red);
        c.Rect(2, 30, 22, 34, red);
        c.Rect(42, 30, 62, 34, red);
        c.Disc(32, 32, 3, red);
        return engine::Sprite::Create(c.Take("AimIcon"), "aimIcon");
    }();
    return aim;
}

std::shared_ptr<const engine::Sprite> CooldownRingPicture() {
    static const std::shared_ptr<const engine::Sprite> ring = [] {
        Canvas c(kSize);
        // An outer radius of 32 just reaches the picture's edges. The ring is white so that the
        // colour set on the HUD's image decides how it looks.
        c.Ring(32, 32, 26, 32, Color(1.0f, 1.0f, 1.0f, 0.85f));
        return engine::Sprite::Create(c.Take("CooldownRing"), "ring");
    }();
    return ring;
}

std::shared_ptr<engine::Texture> QuestionCrateTexture() {
    // All crates share this one texture, and it is not const: a change made through the returned
    // pointer shows on every box.
    static const std::shared_ptr<engine::Texture> crate = [] {
        Canvas c(kSize);
        c.Rect(0, 0, kSize, kSize, Color(0.45f, 0.25f, 0.05f));
        c.Rect(6, 6, kSize - 6, kSize - 6, Color(1.0f, 0.75f, 0.15f));
        c.Glyph(kQuestion, 17, 10, 47, 54, Color(0.25f, 0.1f, 0.0f));
        return c.Take("QuestionCrate");
    }();
    return crate;
}

std::shared_ptr<const engine::Sprite> QuestionCubePicture() {
    static const std::shared_ptr<const engine::Sprite> cube = [] {
        Canvas c(kSize);
        // Two clear pixels are left all round, and the frame between this and the next Rect is 5
        // wide.
        c.Rect(2, 2, kSize - 2, kSize - 2, Color(0.35f, 0.15f, 0.6f));
        c.Rect(7, 7, kSize - 7, kSize - 7, Color(0.95f, 0.55f, 0.1f));
        c.Glyph(kQuestion, 17, 10, 47, 54, Color::white());
        return engine::Sprite::Create(c.Take("QuestionCube"), "randomizorCube");
    }();
    return cube;
}

}  // namespace cars
