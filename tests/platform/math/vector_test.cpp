/*
 * Pins down the conventions of the vector types: handedness, equality, angle units and signs,
 * clamping, and the results for zero or parallel input. Most checks call a static function on
 * simple axes, where the answer can be worked out by hand. Exact Equals is used where no rounding
 * is acceptable, while == and Near allow a small gap. The smoothing test is the exception to
 * single calls, since it feeds position and velocity from one frame into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/math/math.h"
#include "tests/platform/math/math_matchers.h"

namespace engine {
namespace {

using mathtest::Near;

// The first three follow one cycle of the axes; swapping the operands, as in the last, negates the
// result.
TEST(MathVector, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::up()), Vector3::left());
}

// Operator == compares the squared distance with a threshold that lies between 2.5e-11 and 4e-10,
// while Equals asks for identical components.
TEST(MathVector, EqualityToleratesRoundingOnly) {
    const Vector3 a(1, 2, 3);
    EXPECT_EQ(a, Vector3(1 + 5e-6f, 2, 3));       // squared gap 2.5e-11
    EXPECT_NE(a, Vector3(1 + 2e-5f, 2, 3));       // squared gap 4e-10
    EXPECT_FALSE(a.Equals(Vector3(1 + 5e-6f, 2, 3)));
    EXPECT_EQ(Vector2(1, 1), Vector2(1, 1 + 5e-6f));
    EXPECT_NE(Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 1.001f));
}

TEST(MathVector, IndexingIsBoundsChecked) {
    Vector3 v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v.z, 7);
    // Reading through a const reference selects the const operator[], which must check its range
    // as well.
    const Vector3& cv = v;
    EXPECT_EQ(cv[0], 1);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(cv[-1], std::out_of_range);

    Vector2 v2;
    Vector4 v4;
    Quaternion q;
    Color c;
    Color32 c32;
    // For these types the first index past the end is tried, or -1, so an off-by-one in either
    // bound shows up.
    EXPECT_THROW(v2[2], std::out_of_range);
    EXPECT_THROW(v4[4], std::out_of_range);
    EXPECT_THROW(q[4], std::out_of_range);
    EXPECT_THROW(c[-1], std::out_of_range);
    EXPECT_THROW(c32[4], std::out_of_range);
    EXPECT_NO_THROW(v4[3] = 1);
}

TEST(MathVector, NormalizingATinyVectorGivesZero) {
    // Below a small cutoff the length is too short to give a dependable direction, so the result
    // is zero rather than a division by almost nothing.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f)));
    Vector3 v(0, 0, -9);
    v.Normalize();
    EXPECT_TRUE(v.Equals(Vector3::back()));
    EXPECT_EQ(Vector2(0, 1e-6f).normalized(), Vector2::zero());
}

TEST(MathVector, AnglesAreDegreesAndSignedAboutTheAxis) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0);
    // A hundredth of a degree survives (acos of a float dot product would read 0).
    const Vector3 tilted(std::sin(0.01f * Mathf::Deg2Rad), 0, std::cos(0.01f * Mathf::Deg2Rad));
    // The cosine of 0.01 degrees is about 1 - 1.5e-8, which rounds to exactly 1 in a float, so the
    // angle survives only in the x component.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), tilted), 0.01f, 1e-4f);

    // The sign tells whether Cross(from, to) points along the axis or against it, so reversing
    // either the turn or the axis flips it.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90);

    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);  // counter-clockwise
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90);
}

TEST(MathVector, ProjectionAndReflection) {
    const Vector3 v(1, 2, 3);
    // The dot product 10 is divided by the squared length 25 and multiplied by 5, giving 2;
    // without the division a longer normal would stretch the result.
    EXPECT_EQ(Vector3::Project(v, Vector3(0, 5, 0)), Vector3(0, 2, 0));  // normal need not be unit
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(1, 0, 3));
    // Reflection takes away twice the part along the normal: y goes from -1 to -1 + 2 = 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
}

TEST(MathVector, StepsAndClampsNeverOvershoot) {
    const Vector3 from(0, 0, 0), to(3, 4, 0);
    // The distance is 5, so a step of 1 covers a fifth of it. Steps of 5 or more land exactly on
    // the target, and a negative step moves away from it.
    EXPECT_EQ(Vector3::MoveTowards(from, to, 1), Vector3(0.6f, 0.8f, 0));
    EXPECT_TRUE(Vector3::MoveTowards(from, to, 5).Equals(to));
    EXPECT_TRUE(Vector3::MoveTowards(from, to, 100).Equals(to));
    EXPECT_EQ(Vector3::MoveTowards(from, to, -1), Vector3(-0.6f, -0.8f, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(to, 2.5f), Vector3(1.5f, 2, 0));
    EXPECT_TRUE(Vector3::ClampMagnitude(to, 6).Equals(to));
    // Lerp limits the fraction to 1, while LerpUnclamped carries on past the end.
    EXPECT_EQ(Vector3::Lerp(from, to, 2), to);
    EXPECT_EQ(Vector3::LerpUnclamped(from, to, 2), to * 2);
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 2), 0.5f), Vector2(0, 0.5f));
}

TEST(MathVector, SmoothDampConvergesWithinMaxSpeed) {
    const Vector3 target(10, -4, 2);
    Vector3 position, velocity;
    float largestStep = 0;
    // 300 frames of 1/60 s make 5 s, 25 times the smoothing time of 0.2 s, which leaves ample time
    // to settle.
    for (int frame = 0; frame < 300; ++frame) {
        const Vector3 before = position;
        // The velocity is passed by reference and holds the motion between frames; resetting it
        // inside the loop would restart the easing at every step.
        position = Vector3::SmoothDamp(position, target, velocity, 0.2f, 20.0f, 1 / 60.0f);
        largestStep = Mathf::Max(largestStep, Vector3::Distance(before, position));
        // Never past the target along the approach direction.
        ASSERT_LE(Vector3::Dot(position - target, target), 1e-4f);
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
    // At 20 units a second a frame may cover at most a third of a unit; the extra 0.1% allows for
    // rounding.
    EXPECT_LE(largestStep, 20.0f / 60.0f * 1.001f);

    Vector2 p2, v2;
    for (int frame = 0; frame < 300; ++frame) p2 = Vector2::SmoothDamp(p2, Vector2(1, 1), v2, 0.1f, 1 / 60.0f);
    EXPECT_TRUE(Near(p2, Vector2(1, 1), 1e-3f));
}

TEST(MathVector, SlerpTurnsDirectionAndBlendsLength) {
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 0.5f), Vector3(1, 0, 1).normalized()));
    // Direction and length are blended separately: halfway between lengths 2 and 4 is 3, at 45
    // degrees.
    const Vector3 mid = Vector3::Slerp(Vector3::forward() * 2, Vector3::right() * 4, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 3, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45, 1e-3f);
    // Opposite directions still give a unit vector perpendicular to both halfway.
    const Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(half.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0, 1e-5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 3), Vector3::right()));  // clamped

    // The two limits are separate: at most PI / 4 radians of the 90 degree turn, and at most 1
    // unit of length, so the length goes from 1 to 2, not 3.
    const Vector3 turned = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, Mathf::PI / 4, 1);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward()), 45, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 2, 1e-5f);
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10, 10), Vector3::right()));
}

TEST(MathVector, OrthoNormalizeBuildsAPerpendicularPair) {
    // The tangent loses its part along the normal, (1, 1, 0) becoming (1, 0, 0), before it is
    // scaled to length 1.
    Vector3 normal(0, 2, 0), tangent(1, 1, 0);
    Vector3::OrthoNormalize(normal, tangent);
    EXPECT_EQ(normal, Vector3::up());
    EXPECT_EQ(tangent, Vector3::right());
    // Nothing is left of a parallel tangent after that subtraction, so a substitute is chosen. Its
    // direction is left open here; only unit length and a right angle are required.
    Vector3 n2(0, 0, 3), parallel(0, 0, 1);
    Vector3::OrthoNormalize(n2, parallel);
    EXPECT_NEAR(parallel.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(parallel, n2), 0, 1e-5f);
}

TEST(MathVector, TwoAndThreeDimensionsConvert) {
    const Vector2 flat = Vector3(1, 2, 3);
    EXPECT_TRUE(flat.Equals(Vector2(1, 2)));
    const Vector3 lifted = Vector2(4, 5);
    EXPECT_TRUE(lifted.Equals(Vector3(4, 5, 0)));
    const Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(fromFour.Equals(Vector3(1, 2, 3)));
    // Widening to four components fills w with 0.
    EXPECT_TRUE(Vector4(Vector3(1, 2, 3)).Equals(Vector4(1, 2, 3, 0)));
}

TEST(MathVector, ToStringUsesTwoDecimals) {
    EXPECT_EQ(Vector3(1, -2.5f, 1.0f / 3).ToString(), "(1.00, -2.50, 0.33)");
    // 0.125 is exact in binary and so a true tie between 0.12 and 0.13; it goes to the even digit.
    EXPECT_EQ(Vector2(0.125f, 2).ToString(), "(0.12, 2.00)");
}

}  // namespace
}  // namespace engine
