#pragma once
// Where each track's water is (water_placements.json): fords across the road with splash
// triggers, boats sailing their loops of points on the sea, dolphins and floating buoys. Fords lie
// along the lap; things on the sea stand at world [x, z] points at the track's water level.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenery/placement_reading.h"
#include "content/tracks/track_geometry.h"
#include "platform/core/engine.h"

namespace content::scenery {

struct FordPlacement {
    float at = 0.0f;      // share of the lap at its middle
    float length = 8.0f;  // along the road, m
    float depth = 0.25f;  // of the water over the road, m
};

struct BoatPlacement {
    std::vector<engine::Vector2> points;  // the loop, in sailing order
    engine::Vector2 start;
    float speed = 0.1f;  // metres per physics step
    float startOffset = 0.0f;
};

struct DolphinPlacement {
    engine::Vector2 at;
    float heading = 0.0f;  // degrees from north (+z) towards east (+x)
    float every = 6.0f;    // seconds between leaps
    float first = 2.0f;    // seconds to the first
};

struct TrackWater {
    std::vector<FordPlacement> fords;
    std::vector<BoatPlacement> boats;
    std::vector<DolphinPlacement> dolphins;
    std::vector<engine::Vector2> floats;
};

using WaterPlacements = std::map<std::string, TrackWater>;

std::optional<WaterPlacements> ParseWaterPlacements(std::string_view text, const std::string& file, FieldError* error);
std::shared_ptr<const WaterPlacements> GameWaterPlacements();
void ClearWaterPlacementCache();

// Puts a track's water under `parent`. Things on the sea need the track's water level: on a
// track without one they are left out with a log line.
void PlaceWater(engine::GameObject& parent, const tracks::TrackGeometry& g, const TrackWater& placements);

}  // namespace content::scenery
