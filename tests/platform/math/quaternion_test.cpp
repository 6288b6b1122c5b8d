/*
 * Checks quaternions mostly by how they turn vectors, because q and -q have different components
 * but are the same rotation. The tests cover building rotations from angles, axes and directions,
 * reading those back, and interpolating between two rotations. Many expected values are themselves
 * built with Quaternion::Euler, so the first two tests, which tie Euler to plain vectors and to
 * its composition order, are the ground the others stand on. The all-zero quaternion has its own
 * test, since it must act as the identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/math.h"
#include "tests/platform/math/math_matchers.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameAngles;
using mathtest::SameRotation;

// Vectors that together pin down a rotation.
const Vector3 kProbes[] = {Vector3::forward(), Vector3::up(), Vector3::right(), Vector3(0.3f, -0.5f, 0.8f)};

::testing::AssertionResult RotatesAlike(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f) {
    // Compares the turned probes and not the components, so q and -q pass as alike. Handing back
    // the failed result keeps its message, with both vectors and the gap.
    for (const Vector3& p : kProbes) {
        const ::testing::AssertionResult r = Near(a * p, b * p, tolerance);
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

TEST(MathQuaternion, EulerTurnsTheLeftHandedWay) {
    struct Case {
        Vector3 euler, in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::forward(), Vector3::forward()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        // z, then x, then y: pitch down 45 then yaw right 90.
        {{45, 90, 0}, Vector3::forward(), Vector3(std::sqrt(0.5f), -std::sqrt(0.5f), 0)},
        // roll first: right rolls to up, then pitch 90 sends up to forward.
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.euler << " * " << c.in);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out));
    }
}

TEST(MathQuaternion, EulerComposesYawPitchRoll) {
    const Quaternion composed =
        Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    EXPECT_TRUE(RotatesAlike(Quaternion::Euler(30, 40, 50), composed));
    // a * b applies b first.
    const Quaternion yawThenPitch = Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0);
    // Yaw takes forward to right, which lies on the pitch axis and stays put. With pitch first,
    // forward would end up pointing down.
    EXPECT_TRUE(Near(yawThenPitch * Vector3::forward(), Vector3::right()));
}

TEST(MathQuaternion, EulerAnglesReadBackInCanonicalRanges) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{300, 200, 100}, {300, 200, 100}},
        {{45, 400, 10}, {45, 40, 10}},
        {{360, 720, -360}, {0, 0, 0}},
        // Pitch past vertical comes back as the same orientation the other way round.
        {{100, 0, 0}, {80, 180, 180}},
        {{135, 45, 0}, {45, 225, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{-100, 10, 0}, {280, 190, 180}},
        {{89, 10, 20}, {89, 10, 20}},
        {{271, 10, 20}, {271, 10, 20}},
        // Straight up or down: roll folds into yaw (yaw - roll at +90, yaw + roll at -90).
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{270, 30, 20}, {270, 50, 0}},
        {{90, 0, 45}, {90, 315, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.in);
        // Pitch reads back within 90 degrees of level, so 100 becomes 180 - 100 = 80 with yaw and
        // roll each turned by 180. At pitch 90 only yaw minus roll can be told, so (90, 30, 20)
        // reads as (90, 10, 0).
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.eulerAngles();
        EXPECT_TRUE(SameAngles(e, c.out)) << e;
        for (int i = 0; i < 3; ++i) {
            // SameAngles works modulo 360 and would accept 360 or -10, so the range needs a check
            // of its own.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e;
        EXPECT_TRUE(RotatesAlike(Quaternion::Euler(e), q));
    }
}

TEST(MathQuaternion, EulerAnglesNearThePolesStillRebuildTheRotation) {
    for (float pitch : {89.9f, 89.99f, 89.999f, 90.0f, -89.99f, -89.999f, -90.0f}) {
        for (float yaw : {0.0f, 37.0f, 200.0f}) {
            for (float roll : {0.0f, 15.0f, -120.0f}) {
                SCOPED_TRACE(testing::Message() << pitch << ", " << yaw << ", " << roll);
                const Quaternion q = Quaternion::Euler(pitch, yaw, roll);
                // Near the poles yaw and roll are hard to tell apart, so single angles may differ
                // from the input. Only the rebuilt rotation is compared, with a wider tolerance
                // than the default.
                EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.005f));
            }
        }
    }
}

TEST(MathQuaternion, EulerAnglesNeverReport360) {
    // Tiny negative angles wrap to just under 360, which rounds to 360 in float.
    const Vector3 e = Quaternion::Euler(-1e-5f, -1e-5f, -1e-6f).eulerAngles();
    // Floats just below 360 are about 3e-5 apart, so 360 - 1e-5 cannot be held and becomes 360
    // unless it is brought back into range.
    for (int i = 0; i < 3; ++i) EXPECT_LT(e[i], 360.0f) << e;
    // Negative zero equals zero in a comparison, so only the sign bit can show it.
    EXPECT_FALSE(std::signbit(Quaternion::identity().eulerAngles().y));
}

TEST(MathQuaternion, ZeroQuaternionRotatesLikeIdentity) {
    // A default-constructed quaternion has four zero components, not w = 1, so code that forgets
    // to set a rotation gets this value.
    const Quaternion zero;
    ASSERT_TRUE(zero.IsZero());
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE((zero * v).Equals(v));
    EXPECT_TRUE((zero * q).Equals(q));
    EXPECT_TRUE((q * zero).Equals(q));
    EXPECT_TRUE(zero.eulerAngles().Equals(Vector3::zero()));
    EXPECT_TRUE(Quaternion::Inverse(zero).Equals(Quaternion::identity()));
    EXPECT_TRUE(Quaternion::Normalize(zero).Equals(Quaternion::identity()));
    // The raw dot product of these two is 0, the same as for rotations half a turn apart, so the
    // zero case can't be left to the usual formula.
    EXPECT_EQ(Quaternion::Angle(zero, Quaternion::identity()), 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(zero, q, 1), q));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(zero, Quaternion::Euler(0, 90, 0), 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_EQ(zero, Quaternion::identity());
    EXPECT_TRUE(Near(Matrix4x4::Rotate(zero), Matrix4x4::identity()));
    float angle = -1;
    Vector3 axis;
    zero.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
}

TEST(MathQuaternion, LookRotationAimsForwardAndKeepsUp) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));

    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    // The up hint sets the roll: with forward unchanged, up can follow the hint all the way to
    // right.
    EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));

    // An arbitrary aim: forward lands on it, up stays in the plane of the aim and the hint.
    const Vector3 aim(2, -1, -3), hint(0.2f, 1, 0.1f);
    const Quaternion q = Quaternion::LookRotation(aim, hint);
    EXPECT_TRUE(Near(q * Vector3::forward(), aim.normalized()));
    // The cross product is normal to the plane of hint and aim, so a zero dot puts up in that
    // plane. The next check picks the side, as the upside-down answer would pass this one too.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), Vector3::Cross(hint, aim)), 0, 1e-5f);
    EXPECT_GT(Vector3::Dot(q * Vector3::up(), hint), 0);

    // Up parallel to forward: forward is still honoured.
    for (const Vector3& f : {Vector3::up(), Vector3::down(), Vector3(0, 3, 0)}) {
        // With aim and hint in line the roll is open, so only the forward direction and the unit
        // length are checked. The length of 3 shows that the aim need not be normalized.
        const Quaternion p = Quaternion::LookRotation(f);
        EXPECT_TRUE(Near(p * Vector3::forward(), f.normalized()));
        EXPECT_NEAR(Quaternion::Dot(p, p), 1, 1e-5f);
    }
}

TEST(MathQuaternion, FromToRotationTakesTheShortestTurn) {
    const Quaternion q = Quaternion::FromToRotation(Vector3::forward(), Vector3::right() * 5);
    EXPECT_TRUE(Near(q * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(q * Vector3::up(), Vector3::up()));  // the turn's axis is untouched
    // Opposite vectors have a zero cross product and so give no axis. Any half turn across them is
    // right, hence only the end point and the angle are tested.
    const Quaternion flip = Quaternion::FromToRotation(Vector3::forward(), Vector3::back());
    EXPECT_TRUE(Near(flip * Vector3::forward(), Vector3::back()));
    EXPECT_NEAR(Quaternion::Angle(flip, Quaternion::identity()), 180, 1e-3f);
    const Vector3 a(1, 2, 3), b(-3, 0.5f, 1);
    EXPECT_TRUE(Near(Quaternion::FromToRotation(a, b) * a.normalized(), b.normalized()));
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()).Equals(Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(a, a), Quaternion::identity()));
}

TEST(MathQuaternion, AngleAxisRoundTrips) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3(5, 0, 0)), Quaternion::Euler(30, 0, 0)));
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero()).Equals(Quaternion::identity()));
    struct Case {
        float angle;
        Vector3 axis;
    };
    for (const Case& c : {Case{90, Vector3::up()}, Case{270, Vector3::up()}, Case{12.5f, Vector3(1, 1, 0).normalized()},
                          Case{180, Vector3::right()}}) {
        float angle = 0;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        // The 270 case must come back as 270 about up, not as 90 about down, so angles above 180
        // are kept.
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis));
    }
    float angle = -1;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    // No turn means no axis, and the fixed answer here is right, so callers still get a unit
    // vector.
    EXPECT_EQ(axis, Vector3::right());
}

TEST(MathQuaternion, SlerpAndLerpInterpolateTheShortWay) {
    const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 7), b));
    // Without the clamp t = 2 goes on past b to 2 * 90 = 180 degrees, while the clamped call above
    // stops at b.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
    // -b is the same rotation; the result must not take the long way round.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The dot of a and negB is about -0.71. The negative sign marks the long way, so one end has
    // to be negated before blending.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Nearly equal ends do not divide by a vanishing sine.
    const Quaternion c = Quaternion::Euler(0, 1e-4f, 0);
    // The w of c rounds to 1 in float, so the dot with a is 1 and the sine of the angle between
    // them comes out as 0.
    const Quaternion mid = Quaternion::Slerp(a, c, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1, 1e-6f);
    const Quaternion l = Quaternion::Lerp(a, Quaternion::Euler(0, 170, 0), 0.3f);
    // A straight blend cuts inside the unit sphere: here its squared length would be about 0.62,
    // so the result must be normalized again.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1, 1e-6f);
}

TEST(MathQuaternion, RotateTowardsStepsByAtMostTheLimit) {
    const Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    // A limit beyond the 90 degrees left gives the target itself, with no interpolation error.
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 200).Equals(to));
    EXPECT_TRUE(Quaternion::RotateTowards(to, to, -5).Equals(to));
}

TEST(MathQuaternion, AngleInverseAndEquality) {
    const Quaternion q = Quaternion::Euler(20, 130, -40);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0, 1e-3f);
    // The cosine of half of 0.01 degrees rounds to 1 in float, so an arc cosine of the dot would
    // give 0 and miss this tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);

    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    const Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    const Quaternion doubled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    // The doubled quaternion has squared length 4. Its conjugate alone would give a product with w
    // = 4, so the inverse has to divide by that 4.
    const Quaternion product = doubled * Quaternion::Inverse(doubled);
    EXPECT_NEAR(product.w, 1, 1e-6f);  // exact inverse, not just the conjugate

    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    // The dots with the identity are about 1 - 3.8e-7 here and 1 - 9.5e-6 on the next line, so the
    // limit for equality must lie between them.
    EXPECT_EQ(Quaternion::Euler(0, 0.1f, 0), Quaternion::identity());  // within the tolerance
    EXPECT_NE(Quaternion::Euler(0, 0.5f, 0), Quaternion::identity());
    EXPECT_NEAR(doubled.normalized().w, q.w, 1e-6f);
}

}  // namespace
}  // namespace engine
