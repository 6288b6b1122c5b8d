#pragma once
// A car's place on the track's waypoint loop and points ahead of it along the loop. Drivers that
// follow the track (the autopilot, the AI cars' targets) keep one each: the place is searched
// along the whole loop once, then only near the last place, so a bend that doubles back on
// itself never makes the car skip ahead to the other side.
#include <vector>

#include "platform/core/engine.h"
#include "race/layout_order.h"

namespace Velomark {

class TrackLine {
public:
    void SetPoints(TransformRefs points);
    void Clear();
    // At least two waypoints and all of them still there.
    bool Valid() const;

    // Moves the place to the segment nearest `position` on the ground plane.
    void Follow(const engine::Vector3& position);
    // The point `distance` metres along the loop from where `position` lies on the current
    // segment.
    engine::Vector3 PointAhead(const engine::Vector3& position, float distance) const;

    // Points ahead of one position for many distances: the waypoints and the segment lengths
    // are read once and kept, so each point costs only its own walk. Lives no longer than the
    // frame it was made in (the waypoints may move or go after it).
    class Walk {
    public:
        engine::Vector3 PointAhead(float distance);

    private:
        friend class TrackLine;
        explicit Walk(const TrackLine& line) : line_(&line) {}
        const TrackLine* line_;
        engine::Vector3 start_;
        // Segment k runs from the end of segment k - 1 (start_ for the first) to points_[k].
        std::vector<engine::Vector3> points_;
        std::vector<float> lengths_;
    };
    Walk WalkFrom(const engine::Vector3& position) const;

    // Index of the waypoint the current segment leads to.
    int next() const { return next_ % static_cast<int>(points_.empty() ? 1 : points_.size()); }

private:
    engine::Vector3 At(int i) const;

    TransformRefs points_;
    int next_ = 0;
    bool placed_ = false;
};

}  // namespace Velomark
