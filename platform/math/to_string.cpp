// Short human-readable forms (two decimals), as shown in debug overlays and logs.
#include <cstdio>
#include <string>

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
namespace {

// Runs snprintf twice, first against a null buffer to learn the length, then into a string of that
// size, so no output is cut short. The arguments end up in a C variadic call, which is why the
// callers cast to double for %f and to int for %d.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    // Only a positive length may reach the size_t casts below; a formatting error (negative) or
    // empty output gives an empty string.
    if (n <= 0) return {};
    // One byte more than the text, because snprintf also writes a terminator. "(1.00, 2.00)" has n
    // = 12, so 13 bytes are allocated and the resize drops the last.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::string Vector2::ToString() const { return Format("(%.2f, %.2f)", double(x), double(y)); }
std::string Vector3::ToString() const { return Format("(%.2f, %.2f, %.2f)", double(x), double(y), double(z)); }
std::string Vector4::ToString() const {
    return Format("(%.2f, %.2f, %.2f, %.2f)", double(x), double(y), double(z), double(w));
}
// Five decimals keep small turns visible: one degree about x has x = 0.00873, which two decimals
// would show as 0.01.
std::string Quaternion::ToString() const {
    return Format("(%.5f, %.5f, %.5f, %.5f)", double(x), double(y), double(z), double(w));
}
std::string Color::ToString() const {
    return Format("RGBA(%.3f, %.3f, %.3f, %.3f)", double(r), double(g), double(b), double(a));
}
std::string Color32::ToString() const { return Format("RGBA(%d, %d, %d, %d)", int(r), int(g), int(b), int(a)); }
std::string Rect::ToString() const {
    return Format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", double(x), double(y), double(width), double(height));
}
std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }
std::string Ray::ToString() const { return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString(); }
// The opening parenthesis sits in the first literal and the closing one in the Format string, so
// change them together.
std::string Plane::ToString() const {
    return "(normal:" + normal.ToString() + Format(", distance:%.2f)", double(distance));
}
std::string Keyframe::ToString() const {
    return Format("(time:%.3f, value:%.3f, in:%.3f, out:%.3f)", double(time), double(value), double(inTangent),
                  double(outTangent));
}
std::string Matrix4x4::ToString() const {
    std::string out;
    for (int r = 0; r < 4; ++r) {
        out += Format("%.5f\t%.5f\t%.5f\t%.5f\n", double((*this)(r, 0)), double((*this)(r, 1)), double((*this)(r, 2)),
                      double((*this)(r, 3)));
    }
    return out;
}

}  // namespace engine
