#pragma once
// Where a track's ambient life and lights stand, worked out from the track's geometry and the
// environment's placements as plain data, so the choices can be checked without building any
// object: the crowd lines the start straight, creatures graze beyond the verges, signs stand on
// the outside of tight bends, light strings run along the start straight.
#include <optional>
#include <vector>

#include "content/scenery/life_placements.h"
#include "content/tracks/track_geometry.h"
#include "platform/math/math.h"

namespace content::scenery {

struct Spot {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
};

struct BirdFlight {
    engine::Vector3 from;
    engine::Vector3 to;
};

struct BendSign {
    Spot spot;            // facing the drivers coming into the bend
    bool turnsLeft = false;
    float distance = 0.0f;  // along the lap, at the bend's tightest point
};

struct CreatureSpot {
    engine::Vector3 position;
    engine::Vector3 retreat;  // further from the road, where it runs when something startles it
};

struct LightSpan {
    engine::Vector3 from;  // pole tops
    engine::Vector3 to;
};

struct HeadlightZoneSpot {
    Spot centre;
    engine::Vector3 size;
    std::vector<Spot> canopy;  // roof sections along the road, every few metres
};

struct LifePlan {
    std::vector<BirdFlight> birds;
    std::vector<Spot> crowd;
    std::vector<CreatureSpot> creatures;
    std::vector<BendSign> arrowPanels;
    std::vector<BendSign> nightArrows;
    std::vector<Spot> lightPoles;
    std::vector<LightSpan> lightSpans;
    std::vector<HeadlightZoneSpot> headlightZones;
    std::optional<Spot> windmill;
};

// Everything is planned whatever the time of day: the night lights and the day's head-lamp zones
// are switched on or off with the scene.
LifePlan PlanLife(const tracks::TrackGeometry& g, const LifePlacements& p);

// The centre-line sample nearest to a lap distance (wrapping round the lap).
const tracks::CentreSample& SampleAt(const tracks::TrackGeometry& g, float distance);
// The horizontal distance from a point to the nearest part of the road's centre line.
float DistanceFromRoad(const tracks::TrackGeometry& g, const engine::Vector3& point);

}  // namespace content::scenery
