// The button pictures: the painter's shapes land where their distances say, with soft edges and
// no fringe, and every named icon is a distinct picture on a clear ground, shared between calls.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/icons/button_icons.h"
#include "content/icons/icon_painter.h"

namespace {

using namespace content::icons;

TEST(IconPainterTest, ShapesFillInsideTheirEdgesWithOnePixelOfSoftEdge) {
    IconPainter p(64);
    // Its edge runs through the middle of the pixels 16 to the right of the centre pixel.
    p.Fill(Circle({32.5f / 64.0f, 32.5f / 64.0f}, 16.0f / 64.0f), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(p.At(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(p.At(32, 32).r, 1.0f);
    EXPECT_FLOAT_EQ(p.At(2, 2).a, 0.0f);
    // The edge pixel: half covered.
    const float edge = p.At(32 + 16, 32).a;
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);

    // A concave polygon: the notch of an L stays clear.
    IconPainter l(64);
    l.Fill(Polygon({{0.1f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.6f}, {0.9f, 0.6f}, {0.9f, 0.9f}, {0.1f, 0.9f}}), Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(l.At(12, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(l.At(48, 48).a, 1.0f);
    EXPECT_FLOAT_EQ(l.At(48, 20).a, 0.0f);
}

TEST(IconPainterTest, LaterPaintCoversEarlierAndAnOutlineRingsTheFill) {
    IconPainter p(64);
    p.FillOutlined(Box({0.5f, 0.5f}, {0.25f, 0.25f}), Color(1, 1, 0, 1), Color(0, 0, 0, 1), 0.1f);
    const Color inside = p.At(32, 32), ring = p.At(32, 32 - 19), outside = p.At(32, 2);
    EXPECT_FLOAT_EQ(inside.g, 1.0f);
    EXPECT_FLOAT_EQ(ring.a, 1.0f);
    EXPECT_FLOAT_EQ(ring.g, 0.0f);
    EXPECT_FLOAT_EQ(outside.a, 0.0f);

    // In the texture, clear pixels next to the outline carry its colour, not white or black
    // from nowhere, so a shrunk icon keeps a clean edge.
    auto t = p.ToTexture("t");
    ASSERT_EQ(t->pixels.size(), 64u * 64u * 4u);
    const size_t beside = (size_t(32 - 26) * 64 + 32) * 4;
    EXPECT_EQ(t->pixels[beside + 3], 0);
    EXPECT_EQ(t->pixels[beside + 1], 0);
}

TEST(ButtonIconsTest, EveryIconIsADistinctPictureOnAClearGroundAndIsDrawnOnce) {
    std::set<std::vector<uint8_t>> pictures;
    for (int i = 0; i < kButtonIconCount; ++i) {
        const auto icon = static_cast<ButtonIcon>(i);
        SCOPED_TRACE(std::string(IconName(icon)));
        const auto sprite = IconSprite(icon);
        ASSERT_TRUE(sprite && sprite->texture);
        EXPECT_EQ(IconSprite(icon), sprite) << "shared, not drawn again";
        const auto& px = sprite->texture->pixels;
        ASSERT_EQ(px.size(), size_t(sprite->texture->width) * size_t(sprite->texture->height) * 4);
        size_t solid = 0;
        for (size_t k = 3; k < px.size(); k += 4) solid += px[k] > 200;
        const size_t all = px.size() / 4;
        EXPECT_GT(solid, all / 8) << "big enough to read";
        EXPECT_LT(solid, all - all / 8) << "a shape, not a square";
        EXPECT_EQ(px[3], 0) << "the corner is clear";
        pictures.insert(px);
        EXPECT_EQ(IconFromName(IconName(icon)), icon);
    }
    EXPECT_EQ(pictures.size(), size_t(kButtonIconCount));
    EXPECT_FALSE(IconFromName("Bomb"));
    EXPECT_FALSE(IconSprite(static_cast<ButtonIcon>(kButtonIconCount)));
    // The deploy button's sprites by their own names.
    EXPECT_EQ(bombSprite(), IconSprite(ButtonIcon::Bomb));
    EXPECT_EQ(trapSprite(), IconSprite(ButtonIcon::SpikeTrap));
    EXPECT_EQ(oilSpilSprite(), IconSprite(ButtonIcon::OilSpill));
}

}  // namespace
