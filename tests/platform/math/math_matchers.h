/*
 * Supplies the GoogleTest predicates that the matrix and quaternion tests wrap in EXPECT_TRUE. The
 * vector and rotation checks reduce the difference to one distance or angle, while the Euler angle
 * and matrix checks go element by element and report the first one out of tolerance.
 */
#pragma once
// Comparisons with an explicit tolerance, so a failure prints both values and the gap.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/math.h"

namespace engine::mathtest {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    const float gap = Vector3::Distance(actual, expected);
    // A NaN gap makes this comparison false, so it ends in the failure branch.
    if (gap <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << gap << " from " << expected;
}

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f) {
    const float gap = Vector2::Distance(actual, expected);
    if (gap <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << gap << " from " << expected;
}

// Same rotation, within tolerance degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float toleranceDegrees = 1e-3f) {
    const float gap = Quaternion::Angle(actual, expected);
    if (gap <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << gap << " degrees from " << expected;
}

// Angles equal modulo 360.
inline ::testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected, float tolerance = 2e-3f) {
    for (int i = 0; i < 3; ++i) {
        // DeltaAngle takes the short way round, so 359.999 against 0 is a gap of 0.001 and passes
        // by default.
        if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > tolerance) {
            return ::testing::AssertionFailure() << actual << " differs from " << expected << " in component " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute for each element, so matrices with large entries may need a
        // looser one from the caller.
        if (std::fabs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure() << "element " << i << " differs:\n" << actual << "\nvs\n" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::mathtest
