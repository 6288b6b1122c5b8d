/*
 * Computes the determinant, inverse, rotation and scale of a column-major matrix and builds
 * rotation, TRS and projection matrices. The determinant and inverse share one set of 2x2 minors
 * held in double, narrowed to float when results are stored. Rotation and scale come from one
 * basis decomposition, so the sign given to a mirrored axis agrees between them. TRS starts from
 * Rotate and edits its columns in place.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// The 2x2 minors of the top two rows (s) and of the bottom two rows (c); the determinant and
// every cofactor are sums of their products (Laplace expansion along row pairs). Kept in double:
// products of floats are exact there, so a singular float matrix has a determinant of exactly 0.
struct Minors {
    // Both arrays list column pairs in the order 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i]
    // cover complementary columns. The determinant and the cofactors in inverse() rely on this
    // order.
    double s[6];
    double c[6];
    double det;
};

Minors ComputeMinors(const Matrix4x4& mat) {
    // Widens before multiplying; a float product converted afterwards would already be rounded.
    auto a = [&](int r, int col) { return double(mat.m[col * 4 + r]); };
    Minors n;
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
            n.s[5] * n.c[0];
    return n;
}

// Unit columns of the upper 3x3 and the per-axis scale, with the sign of a reflection put on x.
void DecomposeBasis(const Matrix4x4& mat, Vector3 axes[3], Vector3& scale) {
    for (int i = 0; i < 3; ++i) axes[i] = Vector3(mat.m[i * 4 + 0], mat.m[i * 4 + 1], mat.m[i * 4 + 2]);
    scale = Vector3(axes[0].magnitude(), axes[1].magnitude(), axes[2].magnitude());
    // A negative triple product means a mirrored basis. Negating x before the division below also
    // flips that axis, leaving a right-handed set: diag(-2, 3, 4) gives scale (-2, 3, 4) and x
    // axis (1, 0, 0).
    if (Vector3::Dot(Vector3::Cross(axes[0], axes[1]), axes[2]) < 0.0f) scale.x = -scale.x;
    for (int i = 0; i < 3; ++i) {
        const float s = scale[i];
        // A collapsed axis stays zero instead of becoming NaN.
        axes[i] = s != 0.0f ? axes[i] / s : Vector3::zero();
    }
}

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(ComputeMinors(*this).det); }

Matrix4x4 Matrix4x4::inverse() const {
    const Minors n = ComputeMinors(*this);
    // Tests the double value, so a uniform scale of 1e-16 (determinant 1e-48) still inverts
    // although determinant() narrows to 0. Infinite or NaN determinants also give the zero matrix.
    if (n.det == 0.0 || !std::isfinite(n.det)) return zero();
    const double* s = n.s;
    const double* c = n.c;
    auto a = [&](int r, int col) { return double(m[col * 4 + r]); };
    const double k = 1.0 / n.det;
    // The adjugate, already transposed and indexed [row][column]. Its left two columns use the
    // bottom-row minors c, its right two the top-row minors s.
    const double inv[4][4] = {
        {(a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]), (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]),
         (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]), (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3])},
        {(-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]), (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]),
         (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]), (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1])},
        {(a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]), (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]),
         (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]), (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0])},
        {(-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]), (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]),
         (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]), (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0])},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[col * 4 + row] = static_cast<float>(inv[row][col] * k);
    return r;
}

Quaternion Matrix4x4::rotation() const {
    Vector3 axes[3];
    Vector3 scale;
    DecomposeBasis(*this, axes, scale);
    return Quaternion::FromAxes(axes[0], axes[1], axes[2]);
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 axes[3];
    Vector3 scale;
    DecomposeBasis(*this, axes, scale);
    return scale;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    const Quaternion q = Quaternion::Normalize(rotation);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each brace is a column, the image of one axis. A 90 degree turn about z has zz = wz = 0.5,
    // so the first column is (0, 1, 0): x goes to y. These formulas need the unit length ensured
    // above.
    return {{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f},
            {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f},
            {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f},
            {0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling whole columns equals multiplying by the scale on the right, so it acts before the
    // rotation. The translation column is not touched.
    for (int i = 0; i < 3; ++i) {
        r.m[0 * 4 + i] *= scale.x;
        r.m[1 * 4 + i] *= scale.y;
        r.m[2 * 4 + i] *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    // The cotangent of half the angle: 90 degrees gives 1, and an aspect of 2 then halves the x
    // factor to 0.5.
    const double f = 1.0 / std::tan(fieldOfView * kDegToRad * 0.5);
    const double depth = double(zNear) - zFar;
    Matrix4x4 r;
    r.m[0] = static_cast<float>(f / aspect);
    r.m[5] = static_cast<float>(f);
    r.m[10] = static_cast<float>((double(zFar) + zNear) / depth);
    // Puts -z into w for the perspective divide; m[15] must stay 0 for that. With near 1 and far
    // 3, m[10] is -2 and m[14] is -3, so z = -1 maps to -1 and z = -3 to 3 / 3 = 1.
    r.m[11] = -1.0f;
    r.m[14] = static_cast<float>(2.0 * zFar * zNear / depth);
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps w at 1, so depth stays linear.
    Matrix4x4 r = identity();
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

}  // namespace engine
