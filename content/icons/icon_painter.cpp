/*
 * Builds shapes as closures that give a point's signed distance to an edge, then paints them into
 * a square pixel buffer. Combining functions such as Union, Subtract and Rotated wrap other
 * shapes, so one call on the outer closure runs down through its parts. Fill turns the distance at
 * each pixel centre into coverage and blends the colour over what is already there, so the order
 * of the paint calls decides what ends up on top. The buffer holds floats with colour multiplied
 * by alpha; At divides the alpha out again, and ToTexture reads through At to make the final
 * bytes.
 */
#include "content/icons/icon_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::icons {
namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

Shape Circle(Vector2 centre, float radius) {
    return [=](Vector2 p) { return Length(Vector2(p.x - centre.x, p.y - centre.y)) - radius; };
}

// Measures from an inner box shrunk by the corner radius, then takes the radius off, which rounds
// the corners. Outside, the positive parts of qx and qy give the straight-line distance; inside,
// the larger of the two negatives is the nearest side. With half sizes 0.3 and 0.2 and no
// rounding, the centre gives max(-0.3, -0.2) = -0.2. The corner radius should not exceed the
// smaller half size.
Shape Box(Vector2 centre, Vector2 halfSize, float cornerRadius) {
    return [=](Vector2 p) {
        const float qx = std::abs(p.x - centre.x) - halfSize.x + cornerRadius;
        const float qy = std::abs(p.y - centre.y) - halfSize.y + cornerRadius;
        const float outside = Length(Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)));
        return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
    };
}

Shape Segment(Vector2 a, Vector2 b, float halfWidth) {
    return [=](Vector2 p) {
        const Vector2 pa(p.x - a.x, p.y - a.y), ba(b.x - a.x, b.y - a.y);
        const float len2 = Dot(ba, ba);
        // The clamp holds the nearest point between the two ends, which gives round caps. If both
        // ends coincide, h stays 0 and the shape is a disc, with no division by zero.
        const float h = len2 > 0.0f ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return Length(Vector2(pa.x - ba.x * h, pa.y - ba.y * h)) - halfWidth;
    };
}

Shape Polygon(std::vector<Vector2> v) {
    return [v = std::move(v)](Vector2 p) {
        // Fewer than three corners enclose nothing, so each point counts as well outside.
        if (v.size() < 3) return 1.0f;
        float d2 = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last corner, so the closing edge is included. A
        // horizontal edge fails the first half of the crossing test, so the division by its height
        // is not reached.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vector2 e(v[j].x - v[i].x, v[j].y - v[i].y), w(p.x - v[i].x, p.y - v[i].y);
            const float len2 = Dot(e, e);
            const float h = len2 > 0.0f ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
            const Vector2 b(w.x - e.x * h, w.y - e.y * h);
            d2 = std::min(d2, Dot(b, b));
            // Even-odd crossing of a ray to the right.
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        const float d = std::sqrt(d2);
        return inside ? -d : d;
    };
}

Shape Star(Vector2 centre, int points, float outer, float inner, float turnDegrees) {
    std::vector<Vector2> corners;
    const int n = std::max(points, 3);
    const float turn = turnDegrees * std::numbers::pi_v<float> / 180.0f;
    // Tips and inner corners alternate, so five points give ten corners 36 degrees apart. With y
    // running down, sin for x and minus cos for y put angle 0 straight up and make a positive turn
    // clockwise.
    for (int k = 0; k < 2 * n; ++k) {
        const float r = k % 2 == 0 ? outer : inner;
        const float a = turn + std::numbers::pi_v<float> * float(k) / float(n);
        corners.emplace_back(centre.x + r * std::sin(a), centre.y - r * std::cos(a));
    }
    return Polygon(std::move(corners));
}

// The nearest part wins. An empty list leaves the huge starting distance, which paints nothing.
Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Vector2 p) {
        float d = 1e9f;
        for (const Shape& s : parts) d = std::min(d, s(p));
        return d;
    };
}

Shape Subtract(Shape from, Shape cut) {
    return [from = std::move(from), cut = std::move(cut)](Vector2 p) { return std::max(from(p), -cut(p)); };
}

Shape Rotated(Shape shape, Vector2 pivot, float degreesClockwise) {
    // The picture's y runs down, so a clockwise turn on screen is a positive angle here; the
    // point is turned back the other way to sample the unturned shape.
    const float a = -degreesClockwise * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return [shape = std::move(shape), pivot, c, s](Vector2 p) {
        const float x = p.x - pivot.x, y = p.y - pivot.y;
        return shape(Vector2(pivot.x + x * c - y * s, pivot.y + x * s + y * c));
    };
}

Shape Mirrored(Shape shape) {
    return [shape = std::move(shape)](Vector2 p) { return shape(Vector2(1.0f - p.x, p.y)); };
}

// A size below 1 becomes 1. The buffer is sized from size_, so size_ has to stay declared before
// it.
IconPainter::IconPainter(int size) : size_(std::max(size, 1)), premultiplied_(size_t(size_) * size_t(size_) * 4, 0.0f) {}

void IconPainter::Fill(const Shape& shape, Color color, float grow) {
    const float n = float(size_);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const Vector2 p((float(x) + 0.5f) / n, (float(y) + 0.5f) / n);
            // One pixel of soft edge, centred on the outline.
            const float coverage = std::clamp(0.5f - (shape(p) - grow) * n, 0.0f, 1.0f);
            const float a = color.a * coverage;
            if (a <= 0.0f) continue;
            float* px = &premultiplied_[(size_t(y) * size_t(size_) + size_t(x)) * 4];
            // Colour and alpha are blended with the same formula because the stored colour is
            // already multiplied by its alpha. Half-clear white over opaque black gives 0.5 + 0 *
            // 0.5 = 0.5.
            px[0] = color.r * a + px[0] * (1.0f - a);
            px[1] = color.g * a + px[1] * (1.0f - a);
            px[2] = color.b * a + px[2] * (1.0f - a);
            px[3] = a + px[3] * (1.0f - a);
        }
    }
}

// The grown copy covers the whole shape and not just its rim, so it has to go first, and a
// translucent fill lets it show through.
void IconPainter::FillOutlined(const Shape& shape, Color fill, Color outline, float outlineWidth) {
    Fill(shape, outline, outlineWidth);
    Fill(shape, fill);
}

Color IconPainter::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return Color(0, 0, 0, 0);
    const float* px = &premultiplied_[(size_t(y) * size_t(size_) + size_t(x)) * 4];
    if (px[3] <= 0.0f) return Color(0, 0, 0, 0);
    return Color(px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]);
}

std::shared_ptr<engine::Texture> IconPainter::ToTexture(std::string name) const {
    const size_t n = size_t(size_);
    std::vector<Color> straight(n * n);
    std::vector<bool> known(n * n);
    for (size_t i = 0; i < n * n; ++i) {
        straight[i] = At(int(i % n), int(i / n));
        known[i] = straight[i].a > 0.0f;
    }
    // Clear pixels take the colour of the painted ones beside them, a few pixels out, so that
    // filtering and smaller mip levels blend an edge with its own colour rather than a fringe.
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass reads `known` and writes `next`, so colour moves out by one pixel per pass.
        // Marking pixels in `known` directly would let it run along the scan direction within one
        // pass.
        std::vector<bool> next = known;
        for (size_t y = 0; y < n; ++y) {
            for (size_t x = 0; x < n; ++x) {
                const size_t i = y * n + x;
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int count = 0;
                const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    const long nx = long(x) + dx[k], ny = long(y) + dy[k];
                    if (nx < 0 || ny < 0 || nx >= long(n) || ny >= long(n)) continue;
                    const size_t j = size_t(ny) * n + size_t(nx);
                    if (!known[j]) continue;
                    r += straight[j].r;
                    g += straight[j].g;
                    b += straight[j].b;
                    ++count;
                }
                if (count == 0) continue;
                // Alpha stays 0, so the picture keeps its outline while the hidden colour changes.
                straight[i] = Color(r / float(count), g / float(count), b / float(count), 0.0f);
                next[i] = true;
            }
        }
        known = std::move(next);
    }
    auto texture = engine::Texture::Solid(std::move(name), size_, size_);
    texture->pixels.resize(n * n * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < n * n; ++i) {
        const Color& c = straight[i];
        // Pixels no pass has reached become white, still with zero alpha.
        texture->pixels[i * 4 + 0] = known[i] ? byte(c.r) : 255;
        texture->pixels[i * 4 + 1] = known[i] ? byte(c.g) : 255;
        texture->pixels[i * 4 + 2] = known[i] ? byte(c.b) : 255;
        texture->pixels[i * 4 + 3] = byte(c.a);
    }
    return texture;
}

}  // namespace content::icons
