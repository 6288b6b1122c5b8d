#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/math/math.h"

namespace engine {
namespace {

TEST(MathCurve, EvaluatesKeysSegmentsAndClampsOutside) {
    const AnimationCurve c{Keyframe(0, 1), Keyframe(2, 3), Keyframe(1, 5)};  // given out of order
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].time, 1);
    struct Case {
        float t, value;
    };
    const Case cases[] = {
        {0, 1}, {1, 5}, {2, 3},            // on the keys
        {-10, 1}, {-0.001f, 1}, {50, 3},   // held outside
        {0.5f, 3}, {1.5f, 4},              // flat tangents: halfway in value at halfway in time
        {0.25f, 1 + 4 * 0.15625f},         // smoothstep shape with flat tangents
    };
    for (const Case& k : cases) EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.value) << k.t;
}

TEST(MathCurve, TangentsShapeTheSegment) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 4, 2);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 0.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 1.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(5), 2);  // no extrapolation

    const AnimationCurve ease = AnimationCurve::EaseInOut(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(ease.Evaluate(2), 15);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.5f) - 10, 20 - ease.Evaluate(2.5f));  // symmetric
    EXPECT_LT(ease.Evaluate(1.1f) - 10, 0.1f * 5);                        // starts slower than linear

    const AnimationCurve steep{Keyframe(0, 0, 0, 3), Keyframe(1, 1, 3, 0)};
    EXPECT_GT(steep.Evaluate(0.2f), 0.2f);  // steeper than the chord at the start
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 0.5f + 0.125f * 3 - 0.125f * 3);
}

TEST(MathCurve, InfiniteTangentMakesAStep) {
    const AnimationCurve c{Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 2), Keyframe(2, 4)};
    EXPECT_EQ(c.Evaluate(0.99f), 1);
    EXPECT_EQ(c.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 3);
    // Two keys at one time make a jump.
    const AnimationCurve jump{Keyframe(0, 0), Keyframe(1, 0), Keyframe(1, 10), Keyframe(2, 10)};
    EXPECT_EQ(jump.Evaluate(0.999f), 0);
    EXPECT_EQ(jump.Evaluate(1.001f), 10);
}

TEST(MathCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
    const AnimationCurve single{Keyframe(5, 7)};
    EXPECT_EQ(single.Evaluate(-100), 7);
    EXPECT_EQ(single.Evaluate(100), 7);
    EXPECT_EQ(AnimationCurve::Linear(2, 1, 2, 9).length(), 1);
    const AnimationCurve constant = AnimationCurve::Constant(0, 10, 4);
    EXPECT_EQ(constant.Evaluate(3.3f), 4);
    const AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathCurve, AddKeyKeepsOrderAndRejectsDuplicates) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
    EXPECT_EQ(c.AddKey(1, 1), 1);
    // Tangents from the neighbours keep a straight line straight.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.7f), 1.7f);
    EXPECT_EQ(c.AddKey(1, 5), -1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c.AddKey(Keyframe(-1, 3)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(9, 3)), 4);
    c.RemoveKey(0);
    EXPECT_EQ(c[0].time, 0);
    EXPECT_THROW(c.RemoveKey(4), std::out_of_range);
    EXPECT_THROW(c[-1], std::out_of_range);
}

TEST(MathCurve, WrapModesRepeatTheKeyRange) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
    c.postWrapMode = CurveWrapMode::Loop;
    c.preWrapMode = CurveWrapMode::PingPong;
    EXPECT_FLOAT_EQ(c.Evaluate(3), 2);     // 3 loops to 1
    EXPECT_FLOAT_EQ(c.Evaluate(4.5f), 1);  // 4.5 loops to 0.5
    EXPECT_FLOAT_EQ(c.Evaluate(-0.5f), 1); // bounces back to 0.5
    EXPECT_FLOAT_EQ(c.Evaluate(-3), 2);    // -3 bounces to 1
}

}  // namespace
}  // namespace engine
