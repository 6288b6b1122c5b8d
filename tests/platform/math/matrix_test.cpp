/*
 * Checks 4x4 matrices by what they do to points and vectors, and by taking apart what was built.
 * Transforms made from position, rotation and scale are compared with the same steps done on
 * vectors, then inverted and decomposed. The projection tests pin the clip-space convention, and
 * the last test pins the storage order and index checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/math/math.h"
#include "tests/platform/math/math_matchers.h"

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

TEST(MathMatrix, TrsScalesThenRotatesThenMoves) {
    const Vector3 position(1, 2, 3), scale(2, 0.5f, -1);
    const Quaternion rotation = Quaternion::Euler(30, 60, 10);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    for (const Vector3& p : {Vector3::zero(), Vector3(1, 1, 1), Vector3(-4, 0.5f, 2)}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), position + rotation * Vector3::Scale(scale, p)));
        // MultiplyPoint divides by w and MultiplyPoint3x4 does not; for a transform like this w
        // stays 1, so they must agree.
        EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
        EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(scale, p)));
    }
    EXPECT_TRUE(Near(m.GetPosition(), position));
    // A rotation has determinant 1 and a move adds nothing, so only the product of the scales is
    // left, here -1.
    EXPECT_NEAR(m.determinant(), 2 * 0.5f * -1, 1e-5f);
    EXPECT_TRUE(Near(Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale), m));
}

TEST(MathMatrix, ProductAppliesTheRightHandSideFirst) {
    const Matrix4x4 move = Matrix4x4::Translate(Vector3(10, 0, 0));
    const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // The turn takes forward to (1, 0, 0) and the move then adds 10 to x. In the other order (10,
    // 0, 1) is turned, which gives (1, 0, -10).
    EXPECT_TRUE(Near((move * turn).MultiplyPoint3x4(Vector3::forward()), Vector3(11, 0, 0)));
    EXPECT_TRUE(Near((turn * move).MultiplyPoint3x4(Vector3::forward()), Vector3(1, 0, -10)));
    const Vector4 h = (move * turn) * Vector4(0, 0, 1, 1);
    EXPECT_TRUE(Near(Vector3(h), Vector3(11, 0, 0)));
    EXPECT_FLOAT_EQ(h.w, 1);
}

TEST(MathMatrix, InverseUndoesTheMatrix) {
    const Matrix4x4 cases[] = {
        Matrix4x4::identity(),
        Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(10, 200, -35), Vector3(1, 1, 1)),
        Matrix4x4::TRS(Vector3(-50, 0.25f, 7), Quaternion::Euler(89, 1, 0), Vector3(3, 0.1f, -2)),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50),
        Matrix4x4({2, 1, 0, 1}, {0, 3, 1, 0}, {1, 0, 4, 2}, {0, 1, 0, 5}),  // not affine
    };
    for (const Matrix4x4& m : cases) {
        SCOPED_TRACE(m);
        const Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(Near(inv * m, Matrix4x4::identity(), 1e-4f));
        EXPECT_TRUE(Near(m * inv, Matrix4x4::identity(), 1e-4f));
    }
    // Singular: a flattened axis has no inverse; the answer is the zero matrix, not garbage.
    const Matrix4x4 flat = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_EQ(flat.determinant(), 0);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
}

TEST(MathMatrix, PerspectiveMapsTheDepthRangeToClipSpace) {
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // The view looks down negative z: the near plane at z = -1 lands on -1 and the far plane at z
    // = -100 on +1.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1)));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -100)), Vector3(0, 0, 1), 1e-4f));
    // At 90 degrees vertical the frustum edge at depth d is at height d; aspect 2 widens x.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1)));
    // At depth 10 the frustum reaches 20 sideways and 10 up or down, so this point is on an edge.
    // Its depth is taken from a point on the axis because clip z depends on depth alone.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(20, -10, -10)), Vector3(1, -1, p.MultiplyPoint(Vector3(0, 0, -10)).z)));

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, -3, 0)), Vector3(1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(0, 0, -10)), Vector3(0, 0, 1)));
}

TEST(MathMatrix, DecomposesRotationAndScale) {
    const Quaternion rotation = Quaternion::Euler(15, -70, 5);
    // A mirrored matrix does not tell which axis was flipped. The last case expects the minus sign
    // on x, with the rotation chosen to match.
    for (const Vector3& scale : {Vector3(1, 1, 1), Vector3(2, 3, 0.5f), Vector3(-2, 1, 1)}) {
        SCOPED_TRACE(scale);
        const Matrix4x4 m = Matrix4x4::TRS(Vector3(4, 5, 6), rotation, scale);
        EXPECT_TRUE(Near(m.lossyScale(), scale, 1e-5f));
        EXPECT_TRUE(SameRotation(m.rotation(), rotation));
        EXPECT_TRUE(Near(Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale()), m, 1e-5f));
    }
}

TEST(MathMatrix, ElementAccessIsColumnMajorAndChecked) {
    Matrix4x4 m = Matrix4x4::Translate(Vector3(7, 8, 9));
    EXPECT_EQ(m(0, 3), 7);
    // Index 13 is row 1 of column 3, since 1 + 3 * 4 = 13.
    EXPECT_EQ(m[13], 8);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(m.GetRow(2), Vector4(0, 0, 1, 9));
    EXPECT_EQ(m.transpose().GetRow(3), Vector4(7, 8, 9, 1));
    m.SetRow(1, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetColumn(1), Vector4(0, 2, 0, 0));
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m(0, -1), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
    EXPECT_THROW(m.GetColumn(4), std::out_of_range);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_FALSE(m.isIdentity());
}

}  // namespace
}  // namespace engine
