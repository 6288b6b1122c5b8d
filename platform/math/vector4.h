/*
 * Provides a four-float value type whose arithmetic works component by component and can mostly
 * run at compile time. Lengths, distances and dot products count w like the other three
 * components, with no special treatment for homogeneous points. Normalizing, stepping towards a
 * target and approximate equality all rest on sqrMagnitude, and the compound assignments go
 * through the binary operators, so a change to one of those reaches its dependents.
 */
#pragma once
// 4D vector: matrix rows and columns, homogeneous points, shader parameters. Converts to and
// from Vector3 (missing components are 0; built from a Vector2 too). == is approximate like Vector3's.
#include <cmath>
#include <string>

#include "platform/math/index_error.h"
#include "platform/math/mathf.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEqualitySqrDistance = 1e-10f;

    constexpr Vector4() = default;
    // z and w may be left out but y may not, so a lone float never turns into a vector.
    constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // w = 0 is the homogeneous form of a direction; a point needs its w set to 1 separately. As
    // Vector3 and Vector4 convert to each other implicitly, a mixed expression such as v4 + v3 is
    // ambiguous: convert one side first.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Only one narrowing conversion: with a second one to Vector2, Vector3(v4) would be ambiguous.
    constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Nothing is returned after the switch, so the default branch relies on its call not
    // returning.
    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: detail::ThrowIndexOutOfRange("Vector4", i);
        }
    }
    // The cast lets both overloads share one switch; nothing is written, and the result is const
    // again.
    const float& operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    constexpr void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        const float m = magnitude();
        // Lengths up to 1e-5 give zero instead of dividing by almost nothing. w is scaled too: (0,
        // 3, 0, 4) has length 5 and becomes (0, 0.6, 0, 0.8).
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    constexpr void Scale(const Vector4& s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }
    // Exact, unlike ==, so a difference in the last bit counts; 0 and -0 still match, and a NaN
    // component equals nothing.
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    std::string ToString() const;

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Picks per component, so the result may be neither input: (1, 5, 0, 0) and (4, 2, 0, 0) give
    // (1, 2, 0, 0).
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        const Vector4 d(target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w);
        const float sqr = d.sqrMagnitude();
        // The sign test comes first because squaring would make a negative delta look like reach.
        // From zero to (3, 0, 4, 0) the squared distance is 25: a delta of 5 returns target, 2
        // gives k = 0.4 and (1.2, 0, 1.6, 0), and -5 backs off to (-3, 0, -4, 0). The zero test
        // keeps the division below from being 0 / 0.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
        const float k = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k, current.w + d.w * k};
    }
    static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
        const float sqr = Dot(b, b);
        if (sqr < Mathf::Epsilon) return zero();
        // Dividing by the squared length lets b have any length: a = (2, 3, 0, 0) on b = (0, 2, 0,
        // 0) gives k = 6 / 4 = 1.5 and (0, 3, 0, 0).
        const float k = Dot(a, b) / sqr;
        return {b.x * k, b.y * k, b.z * k, b.w * k};
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    // d is a copy, so v /= v.w divides all four components by the original w: (8, 4, 2, 2) becomes
    // (4, 2, 1, 1).
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Not transitive: x values of 0, 0.8e-5 and 1.6e-5 match their neighbours, but the outer two
    // differ. Equal infinities subtract to NaN and so compare unequal here.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return (a - b).sqrMagnitude() < kEqualitySqrDistance;
    }
    friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
};

}  // namespace engine
