#pragma once
// Draws small pictures at load time: shapes given as signed distances (negative inside), painted
// one over another with smooth edges into an RGBA texture. Coordinates are in icon units: the
// square from (0, 0) at the top-left to (1, 1) at the bottom-right, so a picture is drawn once
// and rendered at any size.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace content::icons {

using engine::Color;
using engine::Vector2;

// Distance from a point to the shape's edge, negative inside.
using Shape = std::function<float(Vector2)>;

Shape Circle(Vector2 centre, float radius);
Shape Box(Vector2 centre, Vector2 halfSize, float cornerRadius = 0.0f);
Shape Segment(Vector2 a, Vector2 b, float halfWidth);
// Any simple polygon, its corners in order either way round.
Shape Polygon(std::vector<Vector2> corners);
// A regular polygon or a star: `points` tips at `outer`, with the corners between at `inner`
// (equal to `outer` for a plain polygon), the first tip straight up.
Shape Star(Vector2 centre, int points, float outer, float inner, float turnDegrees = 0.0f);
Shape Union(std::vector<Shape> parts);
Shape Subtract(Shape from, Shape cut);
Shape Rotated(Shape shape, Vector2 pivot, float degreesClockwise);
Shape Mirrored(Shape shape);  // left to right about the middle

class IconPainter {
public:
    explicit IconPainter(int size);

    // Paints the shape over what is there; `grow` widens it by that much (an outline is a grown
    // dark copy painted first).
    void Fill(const Shape& shape, Color color, float grow = 0.0f);
    void FillOutlined(const Shape& shape, Color fill, Color outline, float outlineWidth);

    int size() const { return size_; }
    // Straight (not premultiplied) alpha, top row first, as textures hold it.
    std::shared_ptr<engine::Texture> ToTexture(std::string name) const;
    // The colour at a pixel, for tests.
    Color At(int x, int y) const;

private:
    int size_;
    std::vector<float> premultiplied_;  // RGBA per pixel
};

}  // namespace content::icons
