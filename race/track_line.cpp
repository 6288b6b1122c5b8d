/*
 * Finds the segment of the waypoint loop a car is on and walks along the loop from there. Follow
 * picks the nearest segment and stores the index of its end point in next_, and PointAhead and
 * WalkFrom start from that segment. They don't search themselves, so Follow has to run first for
 * each new position. Nearness and lengths ignore height, while returned points keep it.
 */
#include "race/track_line.h"

#include <limits>

using engine::Mathf;
using engine::Vector3;

namespace Velomark {

namespace {

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

// The distance from p to the segment a-b on the ground plane, and where along it (0..1) p lies.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b, float& along) {
    const Vector3 ab = Flat(b - a);
    const float length2 = Vector3::Dot(ab, ab);
    // Two waypoints at the same spot give a zero length; along then stays 0 instead of dividing by
    // zero.
    along = length2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(Flat(p - a), ab) / length2) : 0.0f;
    return (Flat(p) - Flat(a + (b - a) * along)).magnitude();
}

}  // namespace

void TrackLine::SetPoints(TransformRefs points) {
    points_ = std::move(points);
    next_ = 0;
    placed_ = false;
}

void TrackLine::Clear() { SetPoints({}); }

bool TrackLine::Valid() const {
    if (points_.size() < 2) return false;
    // At() dereferences points without checking them, so this has to hold before the other methods
    // are used.
    for (const auto& p : points_) {
        if (!p) return false;
    }
    return true;
}

Vector3 TrackLine::At(int i) const {
    const int n = static_cast<int>(points_.size());
    // Wraps in both directions: with 12 points, -1 gives 11 and 12 gives 0.
    return points_[static_cast<size_t>(((i % n) + n) % n)]->position();
}

void TrackLine::Follow(const Vector3& position) {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return;
    // Once placed, only five segments are tried: with next_ at 5, those ending at points 3 to 7.
    const int from = placed_ ? next_ - 2 : 0;
    const int to = placed_ ? next_ + 3 : n;
    float best = std::numeric_limits<float>::infinity();
    int bestNext = next_;
    for (int i = from; i < to; ++i) {
        float along = 0.0f;
        const float d = SegmentDistance(position, At(i - 1), At(i), along);
        if (d < best) {
            best = d;
            bestNext = ((i % n) + n) % n;
        }
    }
    // Segment 0 closes the loop; kept as n so the window below it stays in order.
    next_ = bestNext == 0 ? n : bestNext;
    placed_ = true;
}

Vector3 TrackLine::PointAhead(const Vector3& position, float distance) const {
    if (points_.size() < 2) return position;
    return WalkFrom(position).PointAhead(distance);
}

TrackLine::Walk TrackLine::WalkFrom(const Vector3& position) const {
    Walk walk(*this);
    walk.start_ = position;
    if (points_.size() < 2) return walk;
    float along = 0.0f;
    SegmentDistance(position, At(next_ - 1), At(next_), along);
    walk.start_ = At(next_ - 1) + (At(next_) - At(next_ - 1)) * along;
    return walk;
}

Vector3 TrackLine::Walk::PointAhead(float distance) {
    const int n = static_cast<int>(line_->points_.size());
    if (n < 2) return start_;
    Vector3 from = start_;
    for (int k = 0; k < n; ++k) {
        if (static_cast<size_t>(k) == points_.size()) {
            const Vector3 to = line_->At(line_->next_ + k);
            points_.push_back(to);
            lengths_.push_back(Flat(to - from).magnitude());
        }
        const Vector3& to = points_[static_cast<size_t>(k)];
        const float length = lengths_[static_cast<size_t>(k)];
        // With segments of 10 m and 20 m, a distance of 25 leaves 15 for the second, so the point
        // is three quarters along it.
        if (length >= distance) return from + (to - from) * (length > 0.0f ? distance / length : 0.0f);
        distance -= length;
        from = to;
    }
    // A distance beyond n segments stops at the waypoint where the current segment begins.
    return from;
}

}  // namespace Velomark
