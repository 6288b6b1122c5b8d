// The easing curves at fixed points: where each starts and ends, and its value half way.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/tween/easing.h"

using namespace engine;

namespace {

// Samples Evaluate at fixed points for every Ease and checks the lookups that turn scene-data
// numbers and names into curves. Loops walk the indexes from 0 to kEaseCount - 1, where
// EaseFromIndex must give a value, as its result is dereferenced unchecked. SCOPED_TRACE adds the
// curve's name to a failure, since one assertion line serves them all.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExceptThePunchThatReturns) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = *EaseFromIndex(i);
        SCOPED_TRACE(std::string(NameOf(e)));
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), e == Ease::Punch ? 0.0f : 1.0f, 1e-6f);
        // Outside 0..1 the share is clamped, so a late frame never overshoots the end.
        EXPECT_FLOAT_EQ(Evaluate(e, -0.5f), Evaluate(e, 0.0f));
        EXPECT_FLOAT_EQ(Evaluate(e, 1.5f), Evaluate(e, 1.0f));
    }
}

TEST(EasingTest, HalfWayValuesOfTheStandardCurves) {
    struct Case {
        Ease ease;
        float half;
    };
    // Each Out curve is its In curve turned around, 1 - in(1 - t), so at the half the two add up
    // to 1: InCubic gives 0.5 cubed = 0.125 and OutCubic 0.875, InBack -0.0876975 and OutBack
    // 1.0876975. Values below 0 or above 1 are meant, as those curves overshoot.
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
        {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
        {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::Spring, 1.0510f},       {Ease::Punch, -0.0270633f},
        // Each in-out curve is symmetric about its middle.
        {Ease::InOutQuad, 0.5f},  {Ease::InOutCubic, 0.5f}, {Ease::InOutQuart, 0.5f},   {Ease::InOutQuint, 0.5f},
        {Ease::InOutSine, 0.5f},  {Ease::InOutExpo, 0.5f},  {Ease::InOutCirc, 0.5f},    {Ease::InOutBounce, 0.5f},
        {Ease::InOutBack, 0.5f},  {Ease::InOutElastic, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.ease)));
        // The tolerance is wider than elsewhere because the table holds rounded values, such as
        // 1.0510 for Spring.
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-4f);
    }
}

TEST(EasingTest, QuarterPointsShowTheShapeOfTheInOutAndBounceCurves) {
    // The first half of this curve is 2 * t * t, so 0.25 gives 0.125; the second half mirrors it,
    // so 0.75 gives 1 - 0.125 = 0.875.
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
    // By the same halving, 4 * t cubed at 0.25 is 4 * 0.015625 = 0.0625.
    EXPECT_NEAR(Evaluate(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6f);
    // The bounce-out touches 1 at the end of its first fall (t = 1 / 2.75) and rises no higher.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    // Adding 0.01 repeatedly gathers rounding error, so the last sample may fall just short of 1;
    // the exact end is covered by the first test.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        EXPECT_LE(Evaluate(Ease::OutBounce, t), 1.0f + 1e-6f);
        EXPECT_GE(Evaluate(Ease::OutBounce, t), 0.0f);
    }
}

TEST(EasingTest, ThirtyThreeCurvesEachWithItsOwnNameThatReadsBack) {
    EXPECT_EQ(kEaseCount, 33);
    std::set<std::string> names;
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = *EaseFromIndex(i);
        names.insert(std::string(NameOf(e)));
        EXPECT_EQ(EaseFromName(NameOf(e)), e);
    }
    // The set drops duplicates, so a full count proves that no two curves share a name.
    EXPECT_EQ(names.size(), 33u);
    // The order scene data numbers them in.
    EXPECT_EQ(EaseFromIndex(0), Ease::InQuad);
    // Inserting or reordering an enum value would silently give existing scene data another curve;
    // these points along the range catch that.
    EXPECT_EQ(EaseFromIndex(21), Ease::Linear);
    EXPECT_EQ(EaseFromIndex(24), Ease::OutBounce);
    EXPECT_EQ(EaseFromIndex(32), Ease::Punch);
    EXPECT_EQ(EaseFromName("easeOutBounce"), Ease::OutBounce);
    EXPECT_EQ(EaseFromName("spring"), Ease::Spring);

    // The two indexes just outside the valid range, 0 to 32, give no value rather than a nearby
    // curve.
    EXPECT_FALSE(EaseFromIndex(-1));
    EXPECT_FALSE(EaseFromIndex(33));
    // Names must match exactly: a different first letter or only part of a name finds nothing.
    EXPECT_FALSE(EaseFromName("EaseOutBounce"));
    EXPECT_FALSE(EaseFromName("bounce"));
    EXPECT_FALSE(EaseFromName(""));
}

}  // namespace
