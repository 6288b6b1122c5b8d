/*
 * Checks the colour types from three sides: byte and float channels, HSV and RGB, and blending or
 * tinting. Colours go out through one conversion and back through its opposite, or are compared
 * with a value worked out by hand. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/math.h"

namespace engine {
namespace {

TEST(MathColor, FloatToByteClampsAndRoundsHalfToEven) {
    struct Case {
        float in;
        uint8_t out;
    };
    const Case cases[] = {
        {0.0f, 0}, {1.0f, 255}, {0.5f, 128},  // 127.5 -> 128 (even)
        {1.5f / 255.0f, 2}, {2.5f / 255.0f, 2}, {-0.3f, 0}, {1.2f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Only red is read back. Scaled by 255, the two small fractions become 1.5 and 2.5, and
        // both ties go to 2; rounding halves up would give 3 for the second.
        EXPECT_EQ(Color32(Color(c.in, 0, 0, 0)).r, c.out);
    }
    // Every byte survives a trip through float.
    for (int v = 0; v < 256; ++v) {
        // Green runs against red, so swapping those two channels shows up.
        const Color32 c(uint8_t(v), uint8_t(255 - v), uint8_t(v), 255);
        EXPECT_EQ(Color32(Color(c)), c) << v;
    }
}

TEST(MathColor, HsvRoundTripsAndHueWraps) {
    EXPECT_EQ(Color::HSVToRGB(0, 1, 1), Color::red());
    EXPECT_EQ(Color::HSVToRGB(1.0f / 3, 1, 1), Color::green());
    EXPECT_EQ(Color::HSVToRGB(2.0f / 3, 1, 1), Color::blue());
    EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red());
    EXPECT_EQ(Color::HSVToRGB(0.7f, 0, 0.5f), Color::gray());
    for (const Color& c : {Color(0.2f, 0.4f, 0.9f), Color(0.9f, 0.1f, 0.3f), Color(0.5f, 0.5f, 0.1f), Color::black()}) {
        // Starting at -1 makes a hue that was never written fail the range check below.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 1);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c) << c;
    }
}

TEST(MathColor, BlendingAndTinting) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
    EXPECT_EQ(Color::white() * Color(0.5f, 1, 0, 0.5f), Color(0.5f, 1, 0, 0.5f));
    EXPECT_EQ(Color::red().WithAlpha(0), Color(1, 0, 0, 0));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 10, 0), 0.5f), Color32(128, 128, 5, 0));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 2), Color32(255, 255, 255, 255));
    EXPECT_NEAR(Color::white().grayscale(), 1, 1e-6f);
}

}  // namespace
}  // namespace engine
