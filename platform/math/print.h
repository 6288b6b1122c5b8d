#pragma once
// Stream output for logs and test failure messages. Unlike ToString (two decimals, for
// people), these print enough digits to tell apart values that differ in the last bit.
#include <ios>
#include <ostream>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/plane.h"
#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace engine {
namespace detail {

// Writes "(a, b, ...)" at full float precision, leaving the stream's settings as they were.
template <typename... Floats>
std::ostream& PrintTuple(std::ostream& os, Floats... values) {
    const std::streamsize oldPrecision = os.precision(9);
    os << '(';
    const char* separator = "";
    ((os << separator << values, separator = ", "), ...);
    os << ')';
    os.precision(oldPrecision);
    return os;
}

}  // namespace detail

inline std::ostream& operator<<(std::ostream& os, const Vector2& v) { return detail::PrintTuple(os, v.x, v.y); }
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) { return detail::PrintTuple(os, v.x, v.y, v.z); }
inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return detail::PrintTuple(os, v.x, v.y, v.z, v.w);
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return detail::PrintTuple(os, q.x, q.y, q.z, q.w);
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    os << "RGBA";
    return detail::PrintTuple(os, c.r, c.g, c.b, c.a);
}
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    os << "Rect";
    return detail::PrintTuple(os, r.x, r.y, r.width, r.height);
}
inline std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Center: " << b.center << ", Extents: " << b.extents;
}
inline std::ostream& operator<<(std::ostream& os, const Ray& r) {
    return os << "Origin: " << r.origin() << ", Dir: " << r.direction();
}
inline std::ostream& operator<<(std::ostream& os, const Plane& p) {
    os << "(normal:" << p.normal << ", distance:";
    detail::PrintTuple(os, p.distance);
    return os << ')';
}
inline std::ostream& operator<<(std::ostream& os, const Keyframe& k) {
    os << "Keyframe";
    return detail::PrintTuple(os, k.time, k.value, k.inTangent, k.outTangent);
}
// One row per line, as the matrix reads on paper.
inline std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r) {
        if (r > 0) os << '\n';
        detail::PrintTuple(os, m(r, 0), m(r, 1), m(r, 2), m(r, 3));
    }
    return os;
}

}  // namespace engine
