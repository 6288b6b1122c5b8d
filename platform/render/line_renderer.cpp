/*
 * Stores the points of lines and trails and derives their width, colour and bounds. A line's
 * points are set by callers and converted to world space on request, while a trail lays and
 * retires its own in LateUpdate, in a queue kept in order of age.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {

Bounds AroundPoints(const std::vector<Vector3>& points, float pad) {
    if (points.empty()) return Bounds();
    // Seeding the box with the first point keeps it from covering any place the points do not
    // reach.
    Bounds b(points.front(), Vector3::zero());
    for (const Vector3& p : points) b.Encapsulate(p);
    b.Expand(pad);
    return b;
}

}  // namespace

// Growing keeps the existing points; shrinking drops them from the end.
void LineRenderer::SetPositionCount(int count) { positions_.resize(size_t(count < 0 ? 0 : count), Vector3::zero()); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on '" + name() + "': position " + std::to_string(index) + " is outside its " +
                     std::to_string(positionCount()) + " points");
        return;
    }
    positions_[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on '" + name() + "': position " + std::to_string(index) + " is outside its " +
                     std::to_string(positionCount()) + " points");
        return Vector3::zero();
    }
    return positions_[size_t(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_) out.push_back(toWorld.MultiplyPoint3x4(p));
    return out;
}

float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }
Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

Bounds LineRenderer::bounds() const {
    // Width runs linearly between the two ends, so the larger one bounds it. Abs keeps a negative
    // multiplier from shrinking the box.
    return AroundPoints(WorldPositions(), Mathf::Max(startWidth, endWidth) * Mathf::Abs(widthMultiplier));
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("TrailRenderer on '" + name() + "': position " + std::to_string(index) + " is outside its " +
                     std::to_string(positionCount()) + " points");
        return Vector3::zero();
    }
    return points_[size_t(index)].position;
}

float TrailRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
Color TrailRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

void TrailRenderer::LateUpdate() {
    // The oldest point is in front, so retiring can stop at the first one still young enough.
    const double now = Time::time();
    while (!points_.empty() && now - points_.front().laidAt > double(time)) points_.pop_front();
    if (!emitting) return;
    const Vector3 here = transform().position();
    // Distance is measured from the last laid point, not the last frame, so slow movement adds up:
    // at 0.04 per frame and a spacing of 0.1, every third frame lays a point. An empty trail lays
    // one at once, even when the object stands still.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

Bounds TrailRenderer::bounds() const {
    std::vector<Vector3> all;
    all.reserve(points_.size() + 1);
    for (const Point& p : points_) all.push_back(p.position);
    // The object has usually moved on since the last point was laid, so its present position
    // counts too.
    all.push_back(transform().position());
    return AroundPoints(all, Mathf::Max(startWidth, endWidth));
}

}  // namespace engine
