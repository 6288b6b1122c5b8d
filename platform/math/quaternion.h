#pragma once
// Rotations. Left-handed, y up, z forward, angles in degrees:
//   * Euler(x, y, z) rotates about z first, then x, then y (q = Ry * Rx * Rz), so yaw is always
//     about the world up axis. Euler(0, 90, 0) * forward == right; Euler(90, 0, 0) * forward == down.
//   * eulerAngles() reads back each angle in [0, 360), with pitch in [0, 90] or [270, 360).
//     Pitch beyond 90 is expressed the other way round: Euler(100, 0, 0) reads (80, 180, 180).
//     Looking straight up or down, yaw and roll are one degree of freedom; roll reads 0 there.
//   * a * b rotates by b first, then by a.
//
// A default-constructed quaternion is all zeros, and a zero quaternion stands for "no rotation"
// wherever it rotates something (products, vectors, conversions, interpolation), because scene
// data and zero-initialised structs are full of them.
//
// == compares rotations: q and -q are equal, and so is anything within about 0.16 degrees
// (|dot| of the normalised pair above 0.999999). Equals is the exact component comparison.
#include <cmath>
#include <string>

#include "platform/math/index_error.h"
#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: detail::ThrowIndexOutOfRange("Quaternion", i);
        }
    }
    const float& operator[](int i) const { return const_cast<Quaternion&>(*this)[i]; }

    constexpr void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }
    constexpr bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    // The quaternion as used for rotating: zero becomes identity, anything else is unchanged.
    constexpr Quaternion AsRotation() const { return IsZero() ? identity() : *this; }
    constexpr bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    std::string ToString() const;

    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // angle in degrees [0, 360], axis unit length; no rotation reports angle 0 about right().
    void ToAngleAxis(float& angle, Vector3& axis) const;
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) { *this = LookRotation(view, up); }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // A zero axis gives identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible. A zero
    // forward gives identity; an up parallel to forward falls back to the shortest turn from
    // world forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Rotation taking right/up/forward onto the given orthonormal axes (the columns of its matrix).
    static Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward);
    // Shortest rotation turning the direction of `from` onto that of `to`; identity if either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Exact inverse, also for non-unit quaternions.
    static Quaternion Inverse(const Quaternion& q);
    // Unit length; zero becomes identity.
    static Quaternion Normalize(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Both interpolations take the short way round and return unit quaternions.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta and lands on to exactly.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    friend constexpr Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
        const Quaternion a = lhs.AsRotation(), b = rhs.AsRotation();
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    // Assumes a unit quaternion (the zero quaternion leaves v unchanged by the same formula).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    friend bool operator==(const Quaternion& a, const Quaternion& b);
    friend bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

}  // namespace engine
