#pragma once
// Moving a point along a closed loop of waypoints by a distance: the kinematic cars that stand in
// for buggies use it, in the game's scenes until the buggies race there and in the race tests.
#include "platform/math/math.h"
#include "race/layout_order.h"

namespace Velomark {

// Advances position by step towards points[nextWaypoint], passing waypoints (and wrapping round
// the loop) as it reaches them; heading becomes the direction of the last leg. A destroyed
// waypoint stops the move where it is.
void GlideAlongWaypoints(const TransformRefs& points, int& nextWaypoint, engine::Vector3& position,
                         engine::Vector3& heading, float step);

}  // namespace Velomark
