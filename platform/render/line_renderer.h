#pragma once
// Ribbons facing the camera: a line through given points, and a trail that follows its object
// and fades out point by point after `time` seconds.
#include <deque>
#include <vector>

#include "platform/render/renderers.h"

namespace engine {

class LineRenderer final : public Renderer {
public:
    // World positions, or positions in this object's space.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return int(positions_.size()); }
    // New points are at the origin; a negative count empties the line.
    void SetPositionCount(int count);
    // An index outside the line logs a warning and changes nothing.
    void SetPosition(int index, const Vector3& position);
    // An index outside the line logs a warning and reads as zero.
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space, whichever space they are kept in.
    std::vector<Vector3> WorldPositions() const;

    // Width and colour at t = 0 (first point) to 1 (last point).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

class TrailRenderer final : public Renderer {
public:
    // Seconds a point stays on the trail.
    float time = 5.0f;
    // A new point is laid once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    // While false no new points are laid; those laid already still fade out.
    bool emitting = true;
    // At the head (the object) and the tail (the oldest point).
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);

    struct Point {
        Vector3 position;
        double laidAt;  // game time
    };

    // Removes every point (a respawned car leaves no streak across the map).
    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }
    // Oldest first; an index outside the trail logs a warning and reads as zero.
    Vector3 GetPosition(int index) const;
    const std::deque<Point>& points() const { return points_; }
    // Width and colour at t = 0 (the head) to 1 (the tail).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds bounds() const override;

    // Lays and retires points after the frame's movement.
    void LateUpdate() override;

private:
    std::deque<Point> points_;
};

}  // namespace engine
