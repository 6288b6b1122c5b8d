/*
 * Drives a one-finger rotation recogniser with simulated touches on a circle about the screen's
 * centre and checks the angles it reports. The fixture hands the recogniser to the current
 * Gestures and collects its steps through a callback. Touch changes are queued on InputState and
 * take effect when the world steps, so each move is followed by a step. The tests cover the sum of
 * a sweep, the wrap at 180 degrees, the start threshold, a second finger, the dead middle and
 * removal from inside the callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/screen.h"
#include "platform/core/testing/world.h"
#include "platform/gesture/one_finger_rotation.h"

using namespace engine;

namespace {

// The world is a member, so it exists before SetUp asks for the current Gestures.
class OneFingerRotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600);  // pivot at (400, 300)
        auto r = std::make_unique<OneFingerRotation>();
        r->onRotation = [this](const OneFingerRotation::Step& s) { steps.push_back(s); };
        // Taken before the move on the next line, which empties `r`; Gestures owns the recogniser
        // afterwards and this pointer only observes it.
        recognizer = r.get();
        id = Gestures::Current().Add(std::move(r));
    }
    // The screen size outlives the fixture, so it is set back for the tests that follow.
    void TearDown() override { Screen::SetSize(1280, 720); }

    // A point at that angle (degrees clockwise from the right) about the pivot.
    static Vector2 At(float degreesClockwise, float radius = 200.0f) {
        // Screen y grows upwards, so a clockwise angle is negated: At(90) is (400, 100), straight
        // below the pivot.
        const float a = -degreesClockwise * 3.14159265f / 180.0f;
        return Vector2(400.0f + radius * std::cos(a), 300.0f + radius * std::sin(a));
    }
    float Sum() const {
        float s = 0.0f;
        for (const auto& st : steps) s += st.deltaDegrees;
        return s;
    }
    // One finger down at `from` degrees, moved in 10-degree frames to `to`.
    int Sweep(float from, float to) {
        InputState& in = InputState::Current();
        const int finger = in.BeginTouch(At(from));
        world.Step();
        const float dir = to > from ? 1.0f : -1.0f;
        // The small slack keeps the last move when adding tens leaves a rounding error. Sweep(0,
        // 90) makes nine moves, and the finger is still down on return.
        for (float a = from + 10.0f * dir; dir * (to - a) >= -0.01f; a += 10.0f * dir) {
            in.MoveTouch(finger, At(a));
            world.Step();
        }
        return finger;
    }

    engine::testing::World world;
    std::vector<OneFingerRotation::Step> steps;
    OneFingerRotation* recognizer = nullptr;
    GestureId id = 0;
};

TEST_F(OneFingerRotationTest, StepsAddUpToTheAngleSweptClockwisePositive) {
    const int finger = Sweep(0.0f, 90.0f);
    EXPECT_TRUE(recognizer->recognized());
    EXPECT_NEAR(Sum(), 90.0f, 0.01f);
    EXPECT_NEAR(steps.back().totalDegrees, 90.0f, 0.01f);
    InputState::Current().EndTouch(finger, At(90.0f));
    world.Step();
    EXPECT_FALSE(recognizer->recognized());

    steps.clear();
    Sweep(90.0f, -40.0f);  // back the other way, through the right
    EXPECT_NEAR(Sum(), -130.0f, 0.01f);
}

TEST_F(OneFingerRotationTest, CrossingTheBackOfTheCircleDoesNotJump) {
    // Starting at 150 puts the wrap in the middle of the sweep; a raw difference there would be
    // about -350 instead of 10.
    Sweep(150.0f, 230.0f);  // through 180, where the raw angle wraps
    EXPECT_NEAR(Sum(), 80.0f, 0.01f);
    for (const auto& s : steps) EXPECT_LE(std::fabs(s.deltaDegrees), 10.01f);
}

TEST_F(OneFingerRotationTest, AWobbleBelowTheStartAngleTurnsNothing) {
    InputState& in = InputState::Current();
    const int f = in.BeginTouch(At(0.0f));
    world.Step();
    in.MoveTouch(f, At(2.0f));
    world.Step();
    // Neither 2 nor -1 degrees from the touch-down point is enough to start a turn.
    in.MoveTouch(f, At(-1.0f));
    world.Step();
    EXPECT_TRUE(steps.empty());
    in.MoveTouch(f, At(4.0f));
    world.Step();
    ASSERT_EQ(steps.size(), 1u);
    // Measured from the touch-down at 0, not from the last position at -1, which would give 5.
    EXPECT_NEAR(steps[0].deltaDegrees, 4.0f, 0.01f) << "the first step carries the whole sweep";
}

TEST_F(OneFingerRotationTest, ASecondFingerEndsItUntilAllHaveLifted) {
    InputState& in = InputState::Current();
    const int a = Sweep(0.0f, 30.0f);
    const size_t before = steps.size();
    const int b = in.BeginTouch(At(180.0f));
    world.Step();
    // The first finger goes on moving while the second is down, and this must add no step.
    in.MoveTouch(a, At(60.0f));
    world.Step();
    in.EndTouch(b, At(180.0f));
    world.Step();
    in.MoveTouch(a, At(90.0f));  // still the first finger, but the gesture was broken
    world.Step();
    EXPECT_EQ(steps.size(), before);
    in.EndTouch(a, At(90.0f));
    world.Step();
    Sweep(0.0f, 20.0f);
    EXPECT_GT(steps.size(), before) << "a fresh finger turns again";
}

TEST_F(OneFingerRotationTest, TheMiddleIsNotCountedAndTheWayOutStartsAfresh) {
    InputState& in = InputState::Current();
    const int f = in.BeginTouch(At(0.0f));
    world.Step();
    in.MoveTouch(f, At(20.0f));
    world.Step();
    const float swept = Sum();
    // About 1.4 pixels from the pivot, where the direction of the finger means next to nothing.
    in.MoveTouch(f, Vector2(401.0f, 301.0f));  // on the pivot
    world.Step();
    in.MoveTouch(f, At(200.0f));  // out on the far side: no 180-degree leap
    world.Step();
    EXPECT_NEAR(Sum(), swept, 0.01f);
    // The position at 200 degrees became the new reference, so only these 10 degrees are added to
    // the 20 swept before.
    in.MoveTouch(f, At(210.0f));
    world.Step();
    EXPECT_NEAR(Sum(), swept + 10.0f, 0.01f);
}

TEST_F(OneFingerRotationTest, ARemovedRecogniserHearsNothingAndItsCallbackMayRemoveIt) {
    Gestures& g = Gestures::Current();
    recognizer->onRotation = [&](const OneFingerRotation::Step& s) {
        steps.push_back(s);
        g.Remove(id);
    };
    // Four moves of 10 degrees are made, but the first step reported removes the recogniser, so
    // the other three go unheard.
    Sweep(0.0f, 40.0f);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_FALSE(g.Has(id));
    // An id of 0 stands for no gesture, which is why removing 0 below does nothing.
    EXPECT_EQ(g.Add(nullptr), 0u);
    g.Remove(id);  // twice: ignored
    g.Remove(0);
}

}  // namespace
