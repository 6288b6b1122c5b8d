/*
 * Moves a position round a loop by spending a distance budget leg by leg, so one long step can
 * pass several waypoints; the caller keeps the index, position and heading between calls.
 */
#include "race/waypoint_glide.h"

namespace Velomark {

void GlideAlongWaypoints(const TransformRefs& points, int& nextWaypoint, engine::Vector3& position,
                         engine::Vector3& heading, float step) {
    const int n = static_cast<int>(points.size());
    if (n == 0) return;
    // An index of 7 on a loop of 4 becomes 3, keeping the lookup below in range.
    nextWaypoint = engine::Mathf::Clamp(nextWaypoint, 0, n - 1);
    // Each pass reaches a waypoint or uses up the step; n + 1 passes cover coinciding waypoints.
    for (int pass = 0; pass <= n && step > 0.0f; ++pass) {
        const engine::Transform* target = points[static_cast<size_t>(nextWaypoint)].Get();
        if (!target) break;
        const engine::Vector3 toTarget = target->position() - position;
        const float distance = toTarget.magnitude();
        // Already on the waypoint, the old heading stays, which avoids dividing by zero.
        if (distance > 0.0f) heading = toTarget / distance;
        // With step 5 and the waypoint 3 away, the else branch lands on it and leaves 2 for the
        // next leg.
        if (distance > step) {
            position = position + heading * step;
            step = 0.0f;
        } else {
            position = target->position();
            step -= distance;
            nextWaypoint = (nextWaypoint + 1) % n;
        }
    }
}

}  // namespace Velomark
