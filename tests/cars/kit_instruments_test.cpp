// The kit's dial gauge and race-progress bar: needle angles, gear texts, anchors, templates,
// the bar's positions and lap separators.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "race/kit/race_progress_layout.h"
#include "race/kit/speedometer_gauge.h"
#include "race/kit_car_interfaces.h"

namespace {

using namespace Velomark::UI;
using engine::LogLevel;

// Checks the layout arithmetic of the gauge and the progress bar through free functions, with no
// world, scene or resource store. Settings go in as structs or template text, and positions,
// angles or a result code come out. Input out of range is clamped, and a template with any bad
// value is refused as a whole.
TEST(KitGauge, NeedleAnglesFromTheDefaults) {
    const SpeedometerSettings s;
    struct Case {
        float value, max, angle;
    };
    // The defaults sweep from -210 to 30 degrees, one degree per unit at a maximum of 240, so 120
    // gives -90. Values beyond either end stop there. A maximum of 0 acts like 1: 0.5 stands
    // halfway and 5 at the end.
    for (const Case& c : {Case{120, 240, -90}, Case{300, 240, 30}, Case{0, 240, -210}, Case{-20, 240, -210},
                          Case{240, 240, 30}, Case{0.5f, 0, -90}, Case{5, 0, 30}}) {
        EXPECT_FLOAT_EQ(NeedleAngle(c.value, c.max, s.SpeedoNeedleMinValueAngle, s.SpeedoNeedleMaxValueAngle), c.angle)
            << c.value << " of " << c.max;
    }
}

TEST(KitGauge, GearTexts) {
    // Any negative gear reads as reverse, not just -1.
    for (const auto& [gear, text] : {std::pair{-1, "R"}, {0, "N"}, {3, "3"}, {-3, "R"}, {1, "1"}}) {
        EXPECT_EQ(Velomark::Interfaces::GearText(gear), text) << gear;
    }
}

TEST(KitGauge, AnchorsOnAnOddWidthScreen) {
    struct Case {
        GaugePositionEnum anchor;
        float x, y;
    };
    // The offset counts inwards from the far edges: 801 - 100 - 1 = 700 and 600 - 100 - 1 = 499.
    // In the centre 350.5 - 1 loses its half and gives 349. The near edges stay at 0.
    for (const Case& c : {Case{GaugePositionEnum::TopCenter, 349, 0}, Case{GaugePositionEnum::TopRight, 700, 0},
                          Case{GaugePositionEnum::TopLeft, 0, 0}, Case{GaugePositionEnum::BottomRight, 700, 499},
                          Case{GaugePositionEnum::BottomLeft, 0, 499}, Case{GaugePositionEnum::BottomCenter, 349, 499}}) {
        const engine::Vector2 at = GaugeCorner(c.anchor, 801, 600, {100, 100}, {1, 1});
        EXPECT_FLOAT_EQ(at.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(at.y, c.y) << static_cast<int>(c.anchor);
    }
}

// Builds a full template in which only the anchor and the speed maximum vary. The key
// GaugePositonOffset is spelled differently from the member GaugePositionOffset that it fills, so
// correcting it here would break the match.
std::string Template(const std::string& gaugePosition, const std::string& maxValue = "180") {
    return R"({"SpeedometerUIData":{"ControlName":"ALL","GaugeSize":"150,150","GaugePosition":")" + gaugePosition +
           R"(","GaugePositonOffset":"2,3","SpeedoNeedleOffset":"0,0","SpeedoNeedleSize":"5,60","SpeedoCapSize":"12,12",
"SpeedoNeedleCenterDistance":"0","SpeedoNeedleMinValueAngle":"-220","SpeedoNeedleMaxValueAngle":"40","SpeedoNeedleMaxValue":")" +
           maxValue + R"(","SpeedTextOffset":"60,100","EnableRpm":"False","RpmNeedleOffset":"0,0","RpmNeedleCenterDistance":"0",
"RpmNeedleMinValueAngle":"-210","RpmNeedleMaxValueAngle":"30","RpmNeedleMaxValue":"8000","RpmCapSize":"5,5",
"RPMNeedleSize":"5,30","RpmTextOffset":"60,120","GearTextOffset":"60,70","ShowSpeedText":"True","ShowSpeedUnitText":"True",
"SpeedUnitText":"mph","SpeedUnitTextOffset":"60,115","ShowRpmText":"False","ShowGearText":"True","SpeedoSkin":"gauge/skin",
"GaugeDialTexture":"gauge/dial","SpeedoCapTexture":"","SpeedoNeedleTexture":"gauge/needle","RpmCapTexture":"","RpmNeedleTexture":""}})";
}

TEST(KitGauge, ATemplateFillsEverySetting) {
    SpeedometerSettings s;
    EXPECT_EQ(ApplyTemplate(Template("4.7"), "t", s), TemplateResult::Applied);
    EXPECT_EQ(s.GaugePosition, GaugePositionEnum::BottomLeft);
    EXPECT_FLOAT_EQ(s.GaugeSize.x, 150);
    EXPECT_FLOAT_EQ(s.GaugePositionOffset.y, 3);
    EXPECT_FLOAT_EQ(s.SpeedoNeedleMaxValue, 180);
    EXPECT_FALSE(s.EnableRPM);
    EXPECT_EQ(s.SpeedUnitText, "mph");
    EXPECT_EQ(s.GaugeDialTexture, "gauge/dial");
    EXPECT_EQ(s.SpeedoCapTexture, "");
}

TEST(KitGauge, ABadTemplateIsRefusedWhole) {
    struct Case {
        std::string text;
        TemplateResult result;
        const char* why;
    };
    std::string missing = Template("1");
    // The comma goes along with the member, so the text is still valid JSON and only the missing
    // member can cause the refusal.
    missing.erase(missing.find(R"("GearTextOffset":"60,70",)"), std::string(R"("GearTextOffset":"60,70",)").size());
    for (const Case& c : {Case{Template("1", "1x0"), TemplateResult::Refused, "unreadable number"},
                          Case{Template("1", "40000"), TemplateResult::Refused, "past a 16-bit whole number"},
                          Case{Template("9"), TemplateResult::Refused, "no such anchor"},
                          Case{missing, TemplateResult::Refused, "a member missing"},
                          Case{"{not json", TemplateResult::Refused, "not JSON"},
                          Case{Template(""), TemplateResult::NeverSaved, "never saved"}}) {
        engine::LogCapture log;
        SpeedometerSettings s;
        // The size, name and anchor compared below stand in the template ahead of the bad maximum,
        // so a reader that stored values as it went would have changed them already.
        const SpeedometerSettings before = s;
        EXPECT_EQ(ApplyTemplate(c.text, "t", s), c.result) << c.why;
        EXPECT_FLOAT_EQ(s.GaugeSize.x, before.GaugeSize.x) << c.why;
        EXPECT_EQ(s.ControlName, before.ControlName) << c.why;
        EXPECT_EQ(s.GaugePosition, before.GaugePosition) << c.why;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.why;
    }
}

TEST(KitProgress, RacersMoveAlongTheBar) {
    // A 1000 m lap, three laps, a 300 px bar.
    EXPECT_FLOAT_EQ(RacerProgress(300, 1000, 3, 3000, true), 0);
    // The distance is what is left to drive: 1500 of 3 * 1000 m is half the race, so half of 300
    // px.
    EXPECT_FLOAT_EQ(RacerProgress(300, 1000, 3, 1500, true), 150);
    EXPECT_FLOAT_EQ(RacerProgress(300, 1000, 3, 0, true), 300);
    EXPECT_FLOAT_EQ(RacerProgress(300, 1000, 3, 1500, false), 0);
    // A lap of length 0 must give 0, not a division by zero.
    EXPECT_FLOAT_EQ(RacerProgress(300, 0, 3, 10, true), 0);
}

TEST(KitProgress, LapSeparatorsSitBetweenLaps) {
    // A lap takes 300 / 3 = 100 px, and each separator is moved by 20 - 2 = 18, giving 118 and
    // 218. Three laps need only two separators.
    const std::vector<float> three = LapSeparators(300, 3, 20, -2);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_FLOAT_EQ(three[0], 118);
    EXPECT_FLOAT_EQ(three[1], 218);
    EXPECT_TRUE(LapSeparators(300, 1, 20, 0).empty());
}

TEST(KitProgress, ALapCountOutOfRangeIsClamped) {
    // Zero and negative counts become 1 and large ones the maximum, with one warning each; a count
    // in range passes silently.
    for (const auto& [laps, shown, warns] : {std::tuple{0, 1, 1}, {-4, 1, 1}, {3, 3, 0}, {1000, kMaxProgressLaps, 1}}) {
        engine::LogCapture log;
        EXPECT_EQ(ProgressLaps(laps), shown) << laps;
        EXPECT_EQ(log.Count(LogLevel::Warning), warns) << laps;
    }
}

TEST(KitProgress, ControlPlacement) {
    ProgressBarLayout l;
    l.ControlWidth = 400;
    // Centred: (1280 - 400) / 2 = 440.
    EXPECT_FLOAT_EQ(ProgressControlCorner(l, 1280, 720).x, 440);
    // The horizontal bar's height is not subtracted here, unlike that of the vertical one below.
    EXPECT_FLOAT_EQ(ProgressControlCorner(l, 1280, 720).y, 720 - l.ControlBottomOffset);
    l.ControlPlacement = ProgressPlacement::TopCenter;
    EXPECT_FLOAT_EQ(ProgressControlCorner(l, 1280, 720).y, l.ControlTopOffset);

    ProgressBarLayout v;
    v.ControlRotation = ProgressRotation::Vertical;
    v.ControlPlacement = ProgressPlacement::RightBottom;
    v.ControlWidth = 40;
    v.ControlHeight = 300;
    v.ProgressBarSize = 360;
    engine::LogCapture log;
    // Asking for the corner also changes the layout: a bar of 360 doesn't fit a control 300 high,
    // so it is cut to 280 with a warning.
    const engine::Vector2 at = ProgressControlCorner(v, 1280, 720);
    EXPECT_FLOAT_EQ(at.x, 1280 - 40 - v.ControlRightOffset);
    EXPECT_FLOAT_EQ(at.y, 720 - 300 - v.ControlBottomOffset);
    EXPECT_FLOAT_EQ(v.ProgressBarSize, 280);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
