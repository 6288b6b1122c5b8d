/*
 * Swings vectors between directions and builds perpendicular unit pairs. SlerpUnclamped and
 * RotateTowards share one path: split each vector into length and unit direction, take the angle
 * and axis between the directions, rotate the first one, then scale by a length worked out
 * separately. Angles are radians, held in double until the result is narrowed to float.
 */
#include "platform/math/vector3.h"

#include <cmath>

namespace engine {
namespace {

// Some unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = Vector3::Cross(v, Vector3::right());
    // A v along x makes the first cross product vanish, so up is tried instead: v = (1, 0, 0)
    // gives (0, 0, 1).
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(v, Vector3::up());
    return p.normalized();
}

// Rodrigues' formula; axis is unit length.
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    const Vector3 cross = Vector3::Cross(axis, v);
    const double along = Vector3::Dot(axis, v) * (1.0 - c);
    return {static_cast<float>(v.x * c + cross.x * s + axis.x * along),
            static_cast<float>(v.y * c + cross.y * s + axis.y * along),
            static_cast<float>(v.z * c + cross.z * s + axis.z * along)};
}

// Angle between unit vectors in radians, and the axis that turns a onto b.
double AngleAndAxis(const Vector3& a, const Vector3& b, Vector3& axis) {
    const Vector3 c = Vector3::Cross(a, b);
    // atan2 gives [0, pi] and keeps its precision near both ends, where acos of a rounded dot
    // product would not.
    const double angle = std::atan2(double(c.magnitude()), double(Vector3::Dot(a, b)));
    axis = c.magnitude() > 1e-7f ? c.normalized() : AnyPerpendicular(a);
    return angle;
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float ma = a.magnitude(), mb = b.magnitude();
    // A zero end has no direction to swing from or to.
    if (ma < kNormalizeEpsilon || mb < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    Vector3 axis;
    const double angle = AngleAndAxis(a / ma, b / mb, axis);
    // For a = (2, 0, 0), b = (0, 4, 0) and t = 0.5 this turns 45 degrees at length 3, about (2.12,
    // 2.12, 0).
    return RotateAbout(a / ma, axis, angle * t) * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float mc = current.magnitude(), mt = target.magnitude();
    if (mc < kNormalizeEpsilon || mt < kNormalizeEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 axis;
    const double angle = AngleAndAxis(current / mc, target / mt, axis);
    // A negative maxRadiansDelta gives a negative turn, which swings away from target.
    const double turn = angle < maxRadiansDelta ? angle : double(maxRadiansDelta);
    // When the whole angle fits in the step, the target's own direction is used, so no rotation
    // rounding remains on arrival.
    const Vector3 direction = turn == angle ? target / mt : RotateAbout(current / mc, axis, turn);
    return direction * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    // normalized() returns exact zeros for a too short vector, so comparing with 0 is reliable
    // here. The normal must be settled first because the tangent is projected against it.
    if (normal.sqrMagnitude() == 0.0f) normal = forward();
    tangent = ProjectOnPlane(tangent, normal).normalized();
    // Reached when tangent was zero or parallel to normal, leaving nothing in the plane.
    if (tangent.sqrMagnitude() == 0.0f) tangent = AnyPerpendicular(normal);
}

}  // namespace engine
