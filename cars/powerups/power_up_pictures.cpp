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
    explicit Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size * size * 4), 0) {}

    void Disc(float cx, float cy, float r, const Color& c) {
        Each([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    void Ring(float cx, float cy, float inner, float outer, const Color& c) {
        Each([&](float x, float y) {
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
        const float columns = static_cast<float>(std::string(rows[0]).size());
        const float cell = std::min((x1 - x0) / columns, (y1 - y0) / static_cast<float>(Rows));
        for (size_t r = 0; r < Rows; ++r) {
            for (size_t k = 0; rows[r][k]; ++k) {
                if (rows[r][k] != '#') continue;
                const float gx = x0 + cell * static_cast<float>(k), gy = y0 + cell * static_cast<float>(r);
                Rect(gx, gy, gx + cell, gy + cell, c);
            }
        }
    }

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
                if (!inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) continue;
                uint8_t* p = &pixels_[static_cast<size_t>((y * size_ + x) * 4)];
                const float channels[4] = {c.r, c.g, c.b, c.a};
                for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(std::clamp(channels[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
    }
    int size_;
    std::vector<uint8_t> pixels_;
};

constexpr int kSize = 64;
constexpr std::array<const char*, 7> kQuestion = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};

// A dark badge under every icon, so each reads on the bright sand and the dark night alike.
Canvas Badge(const Color& rim) {
    Canvas c(kSize);
    c.Disc(32, 32, 31, rim);
    c.Disc(32, 32, 28, Color(0.1f, 0.12f, 0.16f, 0.92f));
    return c;
}

std::shared_ptr<const engine::Sprite> Icon(int kind) {
    const Color white(0.95f, 0.95f, 0.95f);
    switch (kind) {
        case 0: {  // bomb: a black ball with a lit fuse
            Canvas c = Badge(Color(0.95f, 0.45f, 0.1f));
            c.Disc(29, 37, 16, Color(0.02f, 0.02f, 0.03f));
            c.Disc(23, 31, 4, Color(0.45f, 0.45f, 0.5f));
            c.Rect(36, 16, 41, 24, Color(0.55f, 0.45f, 0.3f));
            c.Disc(42, 14, 5, Color(1.0f, 0.6f, 0.1f));
            c.Disc(42, 14, 2.5f, Color(1.0f, 0.95f, 0.5f));
            return engine::Sprite::Create(c.Take("BombIcon"), "bombSprite");
        }
        case 1: {  // ice shot: a pale blue crystal
            Canvas c = Badge(Color(0.5f, 0.85f, 1.0f));
            c.Triangle(32, 10, 16, 30, 48, 30, Color(0.75f, 0.93f, 1.0f));
            c.Triangle(16, 30, 48, 30, 32, 54, Color(0.45f, 0.75f, 0.95f));
            c.Triangle(32, 14, 24, 28, 32, 28, white);
            return engine::Sprite::Create(c.Take("IceIcon"), "iceCubeSprite");
        }
        case 2: {  // nitro: a blue bottle with a red cap
            Canvas c = Badge(Color(0.3f, 0.6f, 1.0f));
            c.Rect(22, 24, 42, 52, Color(0.2f, 0.5f, 1.0f));
            c.Rect(27, 16, 37, 24, Color(0.2f, 0.5f, 1.0f));
            c.Rect(26, 11, 38, 16, Color(0.9f, 0.15f, 0.15f));
            c.Rect(25, 30, 29, 46, Color(0.7f, 0.85f, 1.0f));
            return engine::Sprite::Create(c.Take("NitroIcon"), "nitroSprite");
        }
        case 3: {  // spike trap: a row of steel spikes on a plank
            Canvas c = Badge(Color(0.75f, 0.75f, 0.8f));
            c.Rect(12, 42, 52, 48, Color(0.45f, 0.3f, 0.15f));
            for (float x : {14.0f, 26.0f, 38.0f}) c.Triangle(x, 42, x + 12, 42, x + 6, 18, Color(0.8f, 0.82f, 0.88f));
            return engine::Sprite::Create(c.Take("SpikeIcon"), "trapSprite");
        }
        case 4: {  // oil spill: a black drop over a puddle with a sheen
            Canvas c = Badge(Color(0.55f, 0.35f, 0.75f));
            c.Disc(24, 46, 9, Color(0.02f, 0.02f, 0.02f));
            c.Disc(38, 47, 10, Color(0.02f, 0.02f, 0.02f));
            c.Disc(32, 30, 10, Color(0.02f, 0.02f, 0.02f));
            c.Triangle(32, 10, 23, 28, 41, 28, Color(0.02f, 0.02f, 0.02f));
            c.Disc(28, 28, 3, Color(0.5f, 0.4f, 0.8f));
            return engine::Sprite::Create(c.Take("OilIcon"), "oilSpilSprite");
        }
        case 5: {  // rocket: red body, white nose, fins and a flame
            Canvas c = Badge(Color(0.95f, 0.2f, 0.2f));
            c.Rect(27, 20, 37, 44, Color(0.9f, 0.15f, 0.15f));
            c.Triangle(27, 20, 37, 20, 32, 8, white);
            c.Triangle(27, 34, 27, 46, 19, 48, Color(0.7f, 0.7f, 0.75f));
            c.Triangle(37, 34, 37, 46, 45, 48, Color(0.7f, 0.7f, 0.75f));
            c.Triangle(28, 44, 36, 44, 32, 57, Color(1.0f, 0.65f, 0.1f));
            return engine::Sprite::Create(c.Take("RocketIcon"), "rocketSprite");
        }
        default: return nullptr;
    }
}

}  // namespace

std::shared_ptr<const engine::Sprite> PowerUpIcon(int kind) {
    static const std::array<std::shared_ptr<const engine::Sprite>, 6> icons = [] {
        std::array<std::shared_ptr<const engine::Sprite>, 6> out;
        for (int k = 0; k < 6; ++k) out[static_cast<size_t>(k)] = Icon(k);
        return out;
    }();
    if (kind < 0 || kind >= static_cast<int>(icons.size())) return nullptr;
    return icons[static_cast<size_t>(kind)];
}

std::shared_ptr<const engine::Sprite> AimIconPicture() {
    static const std::shared_ptr<const engine::Sprite> aim = [] {
        Canvas c(kSize);
        const Color red(1.0f, 0.2f, 0.15f);
        c.Ring(32, 32, 20, 25, red);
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
        c.Ring(32, 32, 26, 32, Color(1.0f, 1.0f, 1.0f, 0.85f));
        return engine::Sprite::Create(c.Take("CooldownRing"), "ring");
    }();
    return ring;
}

std::shared_ptr<engine::Texture> QuestionCrateTexture() {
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
        c.Rect(2, 2, kSize - 2, kSize - 2, Color(0.35f, 0.15f, 0.6f));
        c.Rect(7, 7, kSize - 7, kSize - 7, Color(0.95f, 0.55f, 0.1f));
        c.Glyph(kQuestion, 17, 10, 47, 54, Color::white());
        return engine::Sprite::Create(c.Take("QuestionCube"), "randomizorCube");
    }();
    return cube;
}

}  // namespace cars
