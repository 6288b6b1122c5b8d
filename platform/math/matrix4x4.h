#pragma once
// 4x4 float matrix for transforms and projections. Stored column-major (m[column * 4 + row]),
// which is the layout the GPU takes without transposing. Vectors are columns: M * v, and
// A * B applies B first.
//
// Default construction gives the zero matrix. == compares column by column with Vector4's
// tolerance.
#include <string>

#include "platform/math/index_error.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    float& operator()(int row, int column) {
        if (row < 0 || row > 3 || column < 0 || column > 3) detail::ThrowIndexOutOfRange("Matrix4x4", row * 4 + column);
        return m[column * 4 + row];
    }
    float operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }
    // Flat, column-major index 0..15.
    float& operator[](int index) {
        if (index < 0 || index > 15) detail::ThrowIndexOutOfRange("Matrix4x4", index);
        return m[index];
    }
    float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

    Vector4 GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
    Vector4 GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }
    void SetColumn(int i, const Vector4& c) {
        (*this)(0, i) = c.x; (*this)(1, i) = c.y; (*this)(2, i) = c.z; (*this)(3, i) = c.w;
    }
    void SetRow(int i, const Vector4& r) {
        (*this)(i, 0) = r.x; (*this)(i, 1) = r.y; (*this)(i, 2) = r.z; (*this)(i, 3) = r.w;
    }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    constexpr Matrix4x4 transpose() const {
        Matrix4x4 t;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) t.m[r * 4 + c] = m[c * 4 + r];
        return t;
    }
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }
    // Rotation and scale of a transform matrix without shear; a mirrored matrix reports a
    // negative x scale. TRS(p, rotation(), lossyScale()) rebuilds such a matrix.
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    // Full projective transform, dividing by w (no guard: w == 0 is a point at infinity).
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        const Vector3 a = MultiplyPoint3x4(p);
        return {a.x / w, a.y / w, a.z / w};
    }
    // Affine transforms only: skips the projective row, so it is cheaper.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Directions: no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    static constexpr Matrix4x4 Translate(const Vector3& t) {
        Matrix4x4 r = identity();
        r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(const Vector3& s) {
        Matrix4x4 r = identity();
        r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
        return r;
    }
    // The quaternion is normalised first (zero reads as identity).
    static Matrix4x4 Rotate(const Quaternion& q);
    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        *this = TRS(position, rotation, scale);
    }
    // Clip-space projections in the GPU's convention: the camera looks down -z in view space and
    // depth maps to [-1, 1]. A camera's view matrix therefore flips z from this world's forward.
    // fieldOfView is vertical, in degrees.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    std::string ToString() const;

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = sum;
            }
        return r;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int c = 0; c < 4; ++c)
            if (a.GetColumn(c) != b.GetColumn(c)) return false;
        return true;
    }
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

}  // namespace engine
