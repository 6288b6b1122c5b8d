#pragma once
// Points of a generated track that placements name: along the lap and across the road.
#include "content/tracks/track_geometry.h"

namespace content::scenery {

struct RoadSpot {
    engine::Vector3 position;  // on the road, or on the ground beyond its shoulders
    engine::Quaternion rotation = engine::Quaternion::identity();  // facing the driving direction
    engine::Vector3 forward = engine::Vector3::forward();
    engine::Vector3 right = engine::Vector3::right();
};

// `at` is the share of the lap from the start line (wrapped into 0..1), `offset` metres right of
// the centre line.
RoadSpot SpotAt(const tracks::TrackGeometry& g, float at, float offset);

}  // namespace content::scenery
