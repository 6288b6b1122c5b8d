/*
 * Implements a two-float value type with its arithmetic, interpolation, angle and smoothing
 * helpers. Lengths go through sqrMagnitude, which also serves == and the early exits of
 * MoveTowards and ClampMagnitude, so a square root is taken only where a real length is needed.
 * SmoothDamp stores nothing between calls: the caller owns the velocity and must pass the same
 * variable back on each step.
 */
#pragma once
// 2D vector for screen positions, UI layout and touch input. Same conventions as Vector3:
// == is approximate (squared distance below 1e-10), Equals is exact.
#include <cmath>
#include <string>

#include "platform/math/index_error.h"
#include "platform/math/mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Square of 1e-5, since == compares squared lengths. Points 0.000005 apart (2.5e-11) are
    // equal, points 0.00002 apart (4e-10) are not. Such equality is not transitive, so it does not
    // suit hashing or sorted keys.
    static constexpr float kEqualitySqrDistance = 1e-10f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        // This call must not return, as no value follows it.
        detail::ThrowIndexOutOfRange("Vector2", i);
    }
    // Borrows the range check of the non-const overload; the cast is harmless because that
    // overload only picks a member and the result is const again.
    const float& operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    constexpr void Set(float newX, float newY) { x = newX; y = newY; }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to a direction made of noise.
    Vector2 normalized() const {
        // A NaN length fails this comparison too and gives zero. (3, 4) has m = 5 and becomes
        // (0.6, 0.8).
        const float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    constexpr void Scale(const Vector2& s) { x *= s.x; y *= s.y; }
    constexpr bool Equals(const Vector2& o) const { return x == o.x && y == o.y; }
    std::string ToString() const;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Quarter turn counter-clockwise (y up).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }

    // t outside [0, 1] extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        const Vector2 d(target.x - current.x, target.y - current.y);
        const float sqr = d.sqrMagnitude();
        // Returning early for zero distance avoids dividing by zero below. The sign check is
        // needed because squaring would make a negative delta look like enough reach; a negative
        // delta instead moves away from the target. From (0, 0) to (3, 4), a delta of 2 gives
        // (1.2, 1.6) and -2 gives (-1.2, -1.6).
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
        const float dist = std::sqrt(sqr);
        return {current.x + d.x / dist * maxDistanceDelta, current.y + d.y / dist * maxDistanceDelta};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        // Expects a non-negative maxLength. An infinite one stays infinite when squared, so v
        // passes through, and a zero vector returns here before the division.
        if (sqr <= maxLength * maxLength) return v;
        const float m = std::sqrt(sqr);
        return {v.x / m * maxLength, v.y / m * maxLength};
    }
    // Needs a unit normal to keep the length. (1, -1) against (0, 1) has f = 2 and gives (1, 1).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }

    // Unsigned angle in degrees, [0, 180]; 0 when either vector is zero. atan2 keeps small
    // angles accurate where acos of a dot product would round them to 0.
    static float Angle(const Vector2& from, const Vector2& to) {
        // Both products scale with the two lengths, so atan2 needs no normalised input: (1, 0) to
        // (0, 2) has cross 2 and dot 0, hence 90 degrees.
        const double cross = double(from.x) * to.y - double(from.y) * to.x;
        const double dot = double(from.x) * to.x + double(from.y) * to.y;
        if (cross == 0.0 && dot == 0.0) return 0.0f;
        return static_cast<float>(std::fabs(std::atan2(cross, dot)) * (180.0 / 3.14159265358979323846));
    }
    // Positive when the shortest turn from `from` to `to` is counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The 2D cross product gives the side: (1, 0) to (0, 1) yields +1 and 90, the reverse
        // yields -1 and -90.
        const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * sign;
    }

    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        return (a - b).sqrMagnitude() < kEqualitySqrDistance;
    }
    friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
};

// Steps a critically damped spring towards target and returns the new position, updating velocity
// in place.
inline Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN is caught along with zero and negative steps; velocity
    // stays untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    // Limits speed by limiting the offset: maxSpeed 10 and smoothTime 0.5 make a target 100 away
    // act as if it were 5 away.
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector2 clampedTarget = current - change;
    const Vector2 temp = (velocity + omega * change) * deltaTime;
    // temp must be computed before this line, as it needs the old velocity. From 0 to 10 at rest
    // with the numbers above, change and temp are both -10, velocity becomes 14.7 and output 2.63.
    velocity = (velocity - omega * temp) * decay;
    Vector2 output = clampedTarget + (change + temp) * decay;
    // Passing the original target means the spring overshot: stop exactly on it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // Without this reset the next step would carry the leftover speed past the target.
        velocity = zero();
    }
    return output;
}

}  // namespace engine
