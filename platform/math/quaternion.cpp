#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

// Everything here is computed in double and rounded once at the end: these conversions sit at
// the bottom of every transform chain, and float intermediates would show up as drift in angles
// read back by game code (359.99998 instead of 0).
namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Closer to straight up or down than this cosine of pitch (about 0.0006 degrees), what tells
// yaw and roll apart is rounding noise, so roll is read as 0 and the pair folds into yaw.
constexpr double kPoleCos = 1e-5;

struct D3 {
    double x, y, z;
};
struct DQ {
    double x, y, z, w;
};

D3 ToD3(const Vector3& v) { return {v.x, v.y, v.z}; }
double Dot3(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const D3& v) { return std::sqrt(Dot3(v, v)); }
D3 Cross3(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3 Scaled(const D3& v, double k) { return {v.x * k, v.y * k, v.z * k}; }
// Zero stays zero; callers decide what a zero direction means.
D3 Unit3(const D3& v) {
    const double len = Length(v);
    return len > 0.0 ? Scaled(v, 1.0 / len) : D3{0.0, 0.0, 0.0};
}

double Dot4(const DQ& a, const DQ& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
DQ Mul(const DQ& a, const DQ& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
DQ Unit4(const DQ& q) {
    const double len = std::sqrt(Dot4(q, q));
    if (!(len > 0.0)) return {0.0, 0.0, 0.0, 1.0};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}
// The rotation a quaternion stands for, as a unit quaternion (zero reads as identity).
DQ UnitRotation(const Quaternion& q) { return Unit4(DQ{q.x, q.y, q.z, q.w}); }
Quaternion ToFloat(const DQ& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

// An angle in radians as degrees in [0, 360). Rounding to float can land on 360 itself, which
// must read as 0, and -0 must not leak out.
float WrapDegrees(double radians) {
    double d = std::fmod(radians * kRadToDeg, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

D3 AnyPerpendicular(const D3& v) {
    D3 p = Cross3(v, D3{1.0, 0.0, 0.0});
    if (Dot3(p, p) < 1e-6) p = Cross3(v, D3{0.0, 1.0, 0.0});
    return Unit3(p);
}

DQ FromToUnit(const D3& a, const D3& b) {
    const double d = Dot3(a, b);
    if (1.0 + d <= 1e-12) {
        // Opposite directions: any half turn about a perpendicular axis will do.
        const D3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0};
    }
    const D3 c = Cross3(a, b);
    return Unit4(DQ{c.x, c.y, c.z, 1.0 + d});
}

// Columns of an orthonormal rotation matrix to a quaternion, taking the square root of the
// largest of the four candidates so that no division is by a value near zero.
DQ FromAxesD(const D3& r, const D3& u, const D3& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    DQ q;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return Unit4(q);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
    const DQ qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
    const DQ qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
    const DQ qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
    return ToFloat(Mul(qy, Mul(qx, qz)));
}

// With R = Ry * Rx * Rz (s and c being sines and cosines of pitch x, yaw y, roll z):
//   m12 = -sx, m10 = cx sz, m11 = cx cz, m02 = sy cx, m22 = cy cx,
//   m01 - m20 = (1 + sx) sin(y - z), m00 + m21 = (1 + sx) cos(y - z),
//   m01 + m20 = -(1 - sx) sin(y + z), m00 - m21 = (1 - sx) cos(y + z).
// Towards the poles yaw and roll taken separately are ill-conditioned (both scale with cx) but
// yaw - roll (pitch up) or yaw + roll (pitch down) stays well defined, so yaw is rebuilt from
// that sum: the angles read back then reproduce the rotation to rounding at every pitch.
Vector3 Quaternion::eulerAngles() const {
    const DQ q = UnitRotation(*this);
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const double m00 = 1.0 - 2.0 * (yy + zz), m01 = 2.0 * (xy - wz), m02 = 2.0 * (xz + wy);
    const double m10 = 2.0 * (xy + wz), m11 = 1.0 - 2.0 * (xx + zz), m12 = 2.0 * (yz - wx);
    const double m20 = 2.0 * (xz - wy), m21 = 2.0 * (yz + wx), m22 = 1.0 - 2.0 * (xx + yy);

    const double sinPitch = -m12;
    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(sinPitch, cosPitch);
    const double roll = cosPitch > kPoleCos ? std::atan2(m10, m11) : 0.0;
    double yaw;
    if (std::fabs(sinPitch) < 0.5) {
        yaw = std::atan2(m02, m22);
    } else if (sinPitch > 0.0) {
        yaw = std::atan2(m01 - m20, m00 + m21) + roll;
    } else {
        yaw = std::atan2(-(m01 + m20), m00 - m21) - roll;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const DQ q = UnitRotation(*this);
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = static_cast<float>(2.0 * std::atan2(s, q.w) * kRadToDeg);
    if (s > 0.0) {
        axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
    } else {
        axis = Vector3::right();
    }
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const D3 n = Unit3(ToD3(axis));
    if (Dot3(n, n) == 0.0) return identity();
    const double half = angle * kDegToRad * 0.5;
    const double s = std::sin(half);
    return ToFloat(DQ{n.x * s, n.y * s, n.z * s, std::cos(half)});
}

Quaternion Quaternion::FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    return ToFloat(FromAxesD(ToD3(right), ToD3(up), ToD3(forward)));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const D3 f = Unit3(ToD3(forward));
    if (Dot3(f, f) == 0.0) return identity();
    const D3 upD = ToD3(up);
    const D3 r = Cross3(upD, f);
    // Up (anti)parallel to forward, or zero: no plane to keep up in.
    if (Length(r) <= 1e-6 * Length(upD) || Dot3(r, r) == 0.0) return ToFloat(FromToUnit(D3{0.0, 0.0, 1.0}, f));
    const D3 rn = Unit3(r);
    return ToFloat(FromAxesD(rn, Cross3(f, rn), f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const D3 a = Unit3(ToD3(from)), b = Unit3(ToD3(to));
    if (Dot3(a, a) == 0.0 || Dot3(b, b) == 0.0) return identity();
    return ToFloat(FromToUnit(a, b));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const Quaternion r = q.AsRotation();
    const double n = double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z + double(r.w) * r.w;
    return ToFloat(DQ{-r.x / n, -r.y / n, -r.z / n, r.w / n});
}

Quaternion Quaternion::Normalize(const Quaternion& q) { return ToFloat(UnitRotation(q)); }

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const DQ qa = UnitRotation(a), qb = UnitRotation(b);
    const DQ d = Mul(DQ{-qa.x, -qa.y, -qa.z, qa.w}, qb);
    const double s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(d.w)) * kRadToDeg);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const DQ qa = UnitRotation(a);
    DQ qb = UnitRotation(b);
    if (Dot4(qa, qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    // Angle between the two unit 4-vectors from chord lengths: accurate at any size, unlike acos.
    const DQ diff{qa.x - qb.x, qa.y - qb.y, qa.z - qb.z, qa.w - qb.w};
    const DQ sum{qa.x + qb.x, qa.y + qb.y, qa.z + qb.z, qa.w + qb.w};
    const double theta = 2.0 * std::atan2(std::sqrt(Dot4(diff, diff)), std::sqrt(Dot4(sum, sum)));
    const double sinTheta = std::sin(theta);
    double wa, wb;
    if (sinTheta < 1e-9) {
        wa = 1.0 - t;
        wb = t;
    } else {
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return ToFloat(Unit4(DQ{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                           qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const DQ qa = UnitRotation(a);
    DQ qb = UnitRotation(b);
    if (Dot4(qa, qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    const double s = 1.0 - t;
    return ToFloat(Unit4(DQ{qa.x * s + qb.x * t, qa.y * s + qb.y * t, qa.z * s + qb.z * t, qa.w * s + qb.w * t}));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Dot4(UnitRotation(a), UnitRotation(b))) > 0.999999;
}

}  // namespace engine
