#pragma once
// A half-line from an origin. The direction is kept at unit length, so distances along the ray
// are world distances.
#include <string>

#include "platform/math/vector3.h"

namespace engine {

class Ray {
public:
    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

    constexpr const Vector3& origin() const { return origin_; }
    constexpr const Vector3& direction() const { return direction_; }
    constexpr void SetOrigin(const Vector3& o) { origin_ = o; }
    void SetDirection(const Vector3& d) { direction_ = d.normalized(); }

    constexpr Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

    std::string ToString() const;

private:
    Vector3 origin_;
    Vector3 direction_ = Vector3::forward();
};

}  // namespace engine
