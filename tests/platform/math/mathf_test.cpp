#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/math/mathf.h"

namespace engine {
namespace {

TEST(Mathf, RoundingGoesHalfToEvenAndSaturates) {
    struct Case {
        float in;
        int round, floor, ceil;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 1},    {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},   {3.5f, 4, 3, 4},
        {-0.5f, 0, -1, 0},  {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.6f, 3, 2, 3},
        {-2.6f, -3, -3, -2}, {0.49999997f, 0, 0, 1}, {0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.round));
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    }
    // Out of range and NaN must not reach an undefined float-to-int conversion.
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
}

TEST(Mathf, AnglesWrapTheShortWay) {
    struct Case {
        float a, b, delta;
    };
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {0, 540, 180},
        {-720, 30, 30}, {90, 90, 0},   {1080, 1081, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f);
    }
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370, 1e-4f);  // t is clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);  // lands on the target as given
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::Repeat(3, 3), 0);
    EXPECT_EQ(Mathf::Repeat(5, 0), 0);  // no period: defined, not NaN
    EXPECT_EQ(Mathf::Repeat(5, -2), 0);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(6, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 3), 1);
}

TEST(Mathf, ClampLerpAndInverseLerpEdges) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);  // inverted bounds: the lower one wins
    EXPECT_EQ(Mathf::Clamp(-3, 0, 2), 0);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);  // empty range
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(20, 10, 30), 0);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 0.5f), 3);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 7), 4);
    EXPECT_EQ(Mathf::Sign(0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, -0.5f), -0.5f);  // a negative step moves away
}

TEST(Mathf, MixedNumberArgumentsPickFloat) {
    // Each of these would be ambiguous between the int and float overloads without help.
    static_assert(Mathf::Min(2.5f, 1) == 1.0f);
    static_assert(Mathf::Max(3, 0.5) == 3.0f);
    static_assert(Mathf::Clamp(7, 0, 2.5f) == 2.5f);
    static_assert(Mathf::Abs(-2.0) == 2.0f);
    static_assert(Mathf::Min(2, 3) == 2);  // ints stay int
    EXPECT_EQ(Mathf::Clamp(-1, 0, 5), 0);
}

TEST(Mathf, ApproximatelyIsRelativeWithAFloorAtZero) {
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, -0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

// Runs SmoothDamp for `seconds` at a fixed frame rate; records whether it ever passed target
// and the largest single step.
struct DampRun {
    float value;
    float velocity;
    bool overshot;
    float largestStep;
};
DampRun Damp(float from, float to, float smoothTime, float maxSpeed, float fps, float seconds) {
    DampRun run{from, 0.0f, false, 0.0f};
    const float dt = 1.0f / fps;
    for (int i = 0; i < static_cast<int>(seconds * fps); ++i) {
        const float before = run.value;
        run.value = Mathf::SmoothDamp(run.value, to, run.velocity, smoothTime, maxSpeed, dt);
        run.largestStep = Mathf::Max(run.largestStep, std::fabs(run.value - before));
        if ((to - from) * (run.value - to) > 0.0f) run.overshot = true;
    }
    return run;
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAtAnyFrameRate) {
    for (float fps : {10.0f, 30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        const DampRun run = Damp(0, 10, 0.3f, Mathf::Infinity, fps, 5);
        EXPECT_NEAR(run.value, 10, 1e-3f);
        EXPECT_NEAR(run.velocity, 0, 1e-2f);
        EXPECT_FALSE(run.overshot);
    }
    // Frame-rate independence: half a second in, 30 and 144 fps agree closely.
    EXPECT_NEAR(Damp(0, 10, 0.3f, Mathf::Infinity, 30, 0.5f).value,
                Damp(0, 10, 0.3f, Mathf::Infinity, 144, 0.5f).value, 0.1f);
    // A very short smooth time with a long frame still never overshoots.
    EXPECT_FALSE(Damp(-5, 5, 0.001f, Mathf::Infinity, 2, 2).overshot);
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndPausedFrames) {
    const DampRun run = Damp(0, 100, 0.1f, 5.0f, 50, 2);
    EXPECT_LE(run.largestStep, 5.0f / 50.0f + 1e-4f);
    EXPECT_GT(run.value, 8.5f);  // close to 2 s at full speed, less the spring's run-up

    float velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1, 2, velocity, 0.5f, Mathf::Infinity, 0.0f), 1);
    EXPECT_EQ(velocity, 3.0f);
}

}  // namespace
}  // namespace engine
