/*
 * Paints the menu's small pictures in code and keeps each one as a shared sprite.
 * MenuPictureSprite looks in its static array first; on a miss it has one of the Draw functions
 * paint on a fresh IconPainter, then makes a texture and a sprite from the result. The shapes use
 * coordinates from 0 to 1, whatever the pixel size.
 */
#include "content/scenes/menu_pictures.h"

#include <array>
#include <string>

#include "content/icons/icon_painter.h"

namespace content {
namespace {

using icons::Box;
using icons::Circle;
using icons::Color;
using icons::IconPainter;
using icons::Polygon;
using icons::Segment;
using icons::Star;
using icons::Subtract;
using icons::Union;

constexpr int kSize = 128;
const Color kEdge(0.08f, 0.08f, 0.1f, 0.9f);

void DrawCoin(IconPainter& p) {
    p.FillOutlined(Circle({0.5f, 0.5f}, 0.44f), Color(0.95f, 0.72f, 0.12f), kEdge, 0.035f);
    // Taking the 0.29 circle from the 0.34 one leaves a rim 0.05 wide, inside the coin's own 0.44
    // radius.
    p.Fill(Subtract(Circle({0.5f, 0.5f}, 0.34f), Circle({0.5f, 0.5f}, 0.29f)), Color(1.0f, 0.88f, 0.4f));
    p.Fill(Star({0.5f, 0.5f}, 5, 0.2f, 0.09f), Color(1.0f, 0.93f, 0.6f));
}

void DrawPlay(IconPainter& p) {
    p.FillOutlined(Circle({0.5f, 0.5f}, 0.44f), Color(1.0f, 1.0f, 1.0f, 0.95f), kEdge, 0.035f);
    p.Fill(Polygon({{0.4f, 0.3f}, {0.72f, 0.5f}, {0.4f, 0.7f}}), Color(0.85f, 0.2f, 0.2f));
}

// A hand pointing up and to the left with its index finger, to sit below and right of a button.
void DrawHand(IconPainter& p) {
    const auto hand = Union({
        Segment({0.34f, 0.14f}, {0.42f, 0.52f}, 0.075f),  // the index finger
        Box({0.56f, 0.68f}, {0.2f, 0.2f}, 0.09f),          // the fist
        Segment({0.52f, 0.5f}, {0.56f, 0.6f}, 0.07f),      // the knuckles of the other fingers
        Segment({0.66f, 0.5f}, {0.7f, 0.6f}, 0.07f),
        Segment({0.36f, 0.66f}, {0.44f, 0.56f}, 0.06f),    // the thumb
        Box({0.62f, 0.9f}, {0.14f, 0.08f}, 0.03f),         // the cuff
    });
    p.FillOutlined(hand, Color(1.0f, 0.86f, 0.7f), kEdge, 0.035f);
    // The same box as the cuff in the union: there it shares the hand's outline, here it is
    // recoloured, so the two must change together.
    p.Fill(Box({0.62f, 0.9f}, {0.14f, 0.08f}, 0.03f), Color(0.2f, 0.45f, 0.85f));
}

}  // namespace

std::shared_ptr<const engine::Sprite> MenuPictureSprite(MenuPicture picture) {
    static std::array<std::shared_ptr<const engine::Sprite>, 3> drawn;
    const size_t i = static_cast<size_t>(picture);
    // Stops a value outside the enum before it indexes drawn or names.
    if (i >= drawn.size()) return nullptr;
    if (!drawn[i]) {
        IconPainter painter(kSize);
        const char* names[] = {"Coin", "Play", "Hand"};
        switch (picture) {
            case MenuPicture::Coin: DrawCoin(painter); break;
            case MenuPicture::Play: DrawPlay(painter); break;
            case MenuPicture::Hand: DrawHand(painter); break;
        }
        const std::string name = std::string("Menu_") + names[i];
        drawn[i] = engine::Sprite::Create(painter.ToTexture(name), name);
    }
    return drawn[i];
}

}  // namespace content
