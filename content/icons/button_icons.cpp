/*
 * Draws the button icons from simple shapes and hands them out as sprites. Each draw function
 * paints layers, later fills covering earlier ones, in coordinates from 0 to 1 with y growing
 * downward. The table kIcons ties a name and a draw function to each ButtonIcon by position, and
 * the lookups in both directions rest on that order. IconSprite draws a picture at its first
 * request and keeps it for later ones; AddIcon puts it on a button.
 */
#include "content/icons/button_icons.h"

#include <array>

#include "content/icons/icon_painter.h"
#include "platform/ui/ui_tree.h"

namespace content::icons {
namespace {

// Shapes are given as fractions of this size, so the 0.035 edge comes to about 4.5 pixels (0.035 x
// 128 = 4.48).
constexpr int kSize = 128;
// Every picture but the disc has this edge, so it reads on bright sand and dark night alike.
constexpr float kEdge = 0.035f;
const Color kEdgeColour(0.08f, 0.08f, 0.1f, 0.9f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Both arrows come from this one shape, so a change here keeps them mirror images.
Shape LeftArrowShape() {
    return Union({Polygon({{0.1f, 0.5f}, {0.5f, 0.13f}, {0.5f, 0.87f}}), Box({0.66f, 0.5f}, {0.22f, 0.13f}, 0.04f)});
}

void DrawLeftArrow(IconPainter& p) { p.FillOutlined(LeftArrowShape(), kWhite, kEdgeColour, kEdge); }
void DrawRightArrow(IconPainter& p) { p.FillOutlined(Mirrored(LeftArrowShape()), kWhite, kEdgeColour, kEdge); }

// A stop sign with a pedal-bar across it.
void DrawBrake(IconPainter& p) {
    // An eight-pointed star becomes a regular octagon when its inner corners lie on the straight
    // lines between the outer ones, which is at cos 22.5 degrees = 0.9239 of the outer radius:
    // 0.44 gives 0.4065. The turn by 22.5 degrees puts a flat side on top. The smaller octagon
    // below needs the same factor to leave an even white band.
    const Shape sign = Star({0.5f, 0.5f}, 8, 0.44f, 0.44f * 0.9239f, 22.5f);
    p.FillOutlined(sign, Color(0.85f, 0.12f, 0.1f), kEdgeColour, kEdge);
    p.Fill(Subtract(sign, Star({0.5f, 0.5f}, 8, 0.37f, 0.37f * 0.9239f, 22.5f)), kWhite);
    p.Fill(Box({0.5f, 0.5f}, {0.25f, 0.07f}, 0.03f), kWhite);
}

void DrawNitro(IconPainter& p) {
    const Shape bolt = Polygon({{0.6f, 0.04f}, {0.22f, 0.56f}, {0.46f, 0.56f}, {0.36f, 0.96f}, {0.78f, 0.42f}, {0.54f, 0.42f},
                                {0.72f, 0.04f}});
    p.FillOutlined(bolt, Color(1.0f, 0.85f, 0.15f), kEdgeColour, kEdge);
    p.Fill(Polygon({{0.6f, 0.1f}, {0.36f, 0.47f}, {0.43f, 0.47f}, {0.64f, 0.13f}}), Color(1.0f, 1.0f, 0.75f));
}

void DrawPause(IconPainter& p) {
    const Shape bars = Union({Box({0.34f, 0.5f}, {0.1f, 0.32f}, 0.04f), Box({0.66f, 0.5f}, {0.1f, 0.32f}, 0.04f)});
    p.FillOutlined(bars, kWhite, kEdgeColour, kEdge);
}

void DrawBomb(IconPainter& p) {
    const Shape body = Circle({0.44f, 0.6f}, 0.32f);
    const Shape cap = Rotated(Box({0.66f, 0.34f}, {0.09f, 0.07f}, 0.02f), {0.66f, 0.34f}, 45.0f);
    // The light rim is laid under the joined outline of body and cap, so no rim runs between them.
    // The dark fills must follow to cover all but the edge.
    p.Fill(Union({body, cap}), Color(0.95f, 0.95f, 0.95f, 0.95f), kEdge);
    p.Fill(cap, Color(0.45f, 0.45f, 0.5f));
    p.Fill(body, Color(0.13f, 0.13f, 0.16f));
    p.Fill(Circle({0.33f, 0.49f}, 0.08f), Color(0.55f, 0.55f, 0.6f));
    p.Fill(Segment({0.7f, 0.3f}, {0.8f, 0.16f}, 0.025f), Color(0.85f, 0.7f, 0.45f));
    p.Fill(Star({0.82f, 0.13f}, 8, 0.12f, 0.05f), Color(1.0f, 0.55f, 0.1f));
    p.Fill(Circle({0.82f, 0.13f}, 0.04f), Color(1.0f, 0.95f, 0.5f));
}

// A cube seen from above and the right, in ice blues.
void DrawIceCube(IconPainter& p) {
    // The three faces meet at (0.64, 0.38) and repeat each other's corners along their common
    // edges; moving a corner in one face only would open a gap or an overlap.
    const Shape front = Polygon({{0.14f, 0.38f}, {0.64f, 0.38f}, {0.64f, 0.88f}, {0.14f, 0.88f}});
    const Shape top = Polygon({{0.14f, 0.38f}, {0.34f, 0.16f}, {0.86f, 0.16f}, {0.64f, 0.38f}});
    const Shape side = Polygon({{0.64f, 0.38f}, {0.86f, 0.16f}, {0.86f, 0.66f}, {0.64f, 0.88f}});
    p.Fill(Union({front, top, side}), Color(0.05f, 0.2f, 0.4f, 0.95f), kEdge);
    p.Fill(front, Color(0.55f, 0.85f, 1.0f));
    p.Fill(top, Color(0.85f, 0.97f, 1.0f));
    p.Fill(side, Color(0.3f, 0.62f, 0.9f));
    p.Fill(Segment({0.22f, 0.48f}, {0.22f, 0.66f}, 0.025f), kWhite);
    p.Fill(Segment({0.22f, 0.48f}, {0.34f, 0.48f}, 0.025f), kWhite);
}

void DrawSpikeTrap(IconPainter& p) {
    // The base must stay the first part: parts.front() is painted again in brown over the feet of
    // the spikes.
    std::vector<Shape> parts{Box({0.5f, 0.82f}, {0.42f, 0.08f}, 0.03f)};
    for (int i = 0; i < 4; ++i) {
        const float x = 0.17f + 0.22f * float(i);
        parts.push_back(Polygon({{x - 0.1f, 0.78f}, {x, 0.18f}, {x + 0.1f, 0.78f}}));
    }
    const Shape trap = Union(parts);
    p.FillOutlined(trap, Color(0.8f, 0.82f, 0.86f), kEdgeColour, kEdge);
    p.Fill(parts.front(), Color(0.35f, 0.3f, 0.28f));
    for (int i = 0; i < 4; ++i) {
        const float x = 0.17f + 0.22f * float(i);
        p.Fill(Polygon({{x - 0.02f, 0.72f}, {x, 0.3f}, {x + 0.04f, 0.72f}}), kWhite);
    }
}

// A drop of oil falling into a dark puddle with an oily sheen, edged in white so it shows on
// a dark ground.
void DrawOilSpill(IconPainter& p) {
    // At the triangle's base, y = 0.3, the circle is about 0.137 wide to each side and the
    // triangle 0.13, so its corners hide inside the circle and the outline shows no step.
    const Shape drop = Union({Circle({0.5f, 0.36f}, 0.15f), Polygon({{0.5f, 0.04f}, {0.37f, 0.3f}, {0.63f, 0.3f}})});
    const Shape puddle = Union({Box({0.5f, 0.78f}, {0.44f, 0.12f}, 0.12f), Circle({0.32f, 0.72f}, 0.13f),
                                Circle({0.66f, 0.71f}, 0.14f)});
    p.Fill(Union({drop, puddle}), Color(0.95f, 0.95f, 0.95f, 0.95f), kEdge);
    p.Fill(drop, Color(0.1f, 0.07f, 0.12f));
    p.Fill(puddle, Color(0.1f, 0.07f, 0.12f));
    p.Fill(Segment({0.45f, 0.3f}, {0.43f, 0.4f}, 0.025f), Color(0.6f, 0.6f, 0.7f));
    p.Fill(Segment({0.24f, 0.76f}, {0.42f, 0.7f}, 0.03f), Color(0.55f, 0.35f, 0.85f));
    p.Fill(Segment({0.46f, 0.69f}, {0.6f, 0.7f}, 0.025f), Color(0.2f, 0.75f, 0.7f));
}

// Drawn upright, then turned to fly up and to the right.
void DrawRocket(IconPainter& p) {
    const Vector2 c(0.5f, 0.5f);
    // Every part turns about the picture's centre, not its own, which keeps the parts together; a
    // new part must go through here too.
    auto turn = [&](Shape s) { return Rotated(std::move(s), c, 45.0f); };
    const Shape body = turn(Box({0.5f, 0.5f}, {0.12f, 0.24f}, 0.1f));
    const Shape nose = turn(Polygon({{0.5f, 0.06f}, {0.38f, 0.3f}, {0.62f, 0.3f}}));
    const Shape fins = turn(Union({Polygon({{0.38f, 0.52f}, {0.22f, 0.78f}, {0.38f, 0.74f}}),
                                   Polygon({{0.62f, 0.52f}, {0.78f, 0.78f}, {0.62f, 0.74f}})}));
    const Shape flame = turn(Polygon({{0.41f, 0.76f}, {0.5f, 0.97f}, {0.59f, 0.76f}}));
    p.Fill(Union({body, nose, fins, flame}), kEdgeColour, kEdge);
    p.Fill(flame, Color(1.0f, 0.55f, 0.1f));
    p.Fill(turn(Polygon({{0.45f, 0.76f}, {0.5f, 0.88f}, {0.55f, 0.76f}})), Color(1.0f, 0.9f, 0.4f));
    p.Fill(fins, Color(0.85f, 0.15f, 0.12f));
    p.Fill(body, Color(0.92f, 0.92f, 0.95f));
    p.Fill(nose, Color(0.85f, 0.15f, 0.12f));
    p.Fill(turn(Circle({0.5f, 0.42f}, 0.06f)), Color(0.2f, 0.55f, 0.95f));
}

void DrawStar(IconPainter& p) {
    // The centre lies below 0.5 because a five-pointed star reaches less far down than up: the top
    // tip is at 0.07 and the lower tips at about 0.90, which evens the margins.
    p.FillOutlined(Star({0.5f, 0.53f}, 5, 0.46f, 0.19f), Color(1.0f, 0.85f, 0.1f), Color(0.55f, 0.3f, 0.0f), kEdge);
}

void DrawDisc(IconPainter& p) { p.Fill(Circle({0.5f, 0.5f}, 0.48f), kWhite); }

struct Entry {
    std::string_view name;
    void (*draw)(IconPainter&);
};

// The entries must stand in the order of the ButtonIcon values, which are used as indexes. An
// entry too few would still compile and leave a null draw function at the end.
constexpr std::array<Entry, kButtonIconCount> kIcons = {{
    {"leftArrow", DrawLeftArrow},
    {"rightArrow", DrawRightArrow},
    {"brake", DrawBrake},
    {"nitro", DrawNitro},
    {"pause", DrawPause},
    {"bomb", DrawBomb},
    {"iceCube", DrawIceCube},
    {"spikeTrap", DrawSpikeTrap},
    {"oilSpill", DrawOilSpill},
    {"rocket", DrawRocket},
    {"star", DrawStar},
    {"disc", DrawDisc},
}};

}  // namespace

std::shared_ptr<const engine::Sprite> IconSprite(ButtonIcon icon) {
    static std::array<std::shared_ptr<const engine::Sprite>, kButtonIconCount> drawn;
    const int i = static_cast<int>(icon);
    // A number outside the table, possible through a cast, gives no sprite instead of a read past
    // the array.
    if (i < 0 || i >= kButtonIconCount) return nullptr;
    auto& slot = drawn[size_t(i)];
    if (!slot) {
        IconPainter painter(kSize);
        kIcons[size_t(i)].draw(painter);
        const std::string name = "Icon_" + std::string(kIcons[size_t(i)].name);
        slot = engine::Sprite::Create(painter.ToTexture(name), name);
    }
    return slot;
}

// An unknown icon gives an empty view, which IconFromName in turn matches to nothing. The views
// point at string literals, so they stay valid.
std::string_view IconName(ButtonIcon icon) {
    const int i = static_cast<int>(icon);
    return i >= 0 && i < kButtonIconCount ? kIcons[size_t(i)].name : std::string_view();
}

std::optional<ButtonIcon> IconFromName(std::string_view name) {
    for (size_t i = 0; i < kIcons.size(); ++i)
        if (kIcons[i].name == name) return static_cast<ButtonIcon>(i);
    return std::nullopt;
}

engine::Image& AddIcon(engine::GameObject& button, ButtonIcon icon, engine::Vector2 size) {
    engine::Image& image = engine::CreateUiElement(button, "Icon", engine::Vector2(0.0f, 0.0f), size).AddComponent<engine::Image>();
    image.sprite = IconSprite(icon);
    // The picture lies over the button and must not catch the pointer meant for it.
    image.raycastTarget = false;
    return image;
}

}  // namespace content::icons
