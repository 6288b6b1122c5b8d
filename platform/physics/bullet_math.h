#pragma once
// Conversions between engine maths and Bullet's. Both store x, y, z (and w) in the same order
// and use the same quaternion algebra, so the engine's left-handed labels need no remapping:
// cross products, torques and angular velocities come out with the engine's signs.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "platform/math/math.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }

// Bullet needs unit rotations; scene data may hold zero or unnormalised quaternions.
inline btQuaternion ToBt(const Quaternion& q) {
    const Quaternion n = Quaternion::Normalize(q);
    return btQuaternion(n.x, n.y, n.z, n.w);
}
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

inline btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Exact comparisons: a pose that differs in any bit from the one the world wrote was moved.
inline bool SameBits(const Vector3& a, const Vector3& b) { return a.Equals(b); }
inline bool SameBits(const Quaternion& a, const Quaternion& b) { return a.Equals(b); }

}  // namespace engine::physics_detail
