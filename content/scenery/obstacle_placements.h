#pragma once
// Where each track's obstacles stand (obstacle_placements.json): breakable crates and barrels on
// the road, break-away boards, stacks of tyres that come loose, swinging barriers beside the road,
// and whether its trees stop the player's car. Positions are along the lap and across the road.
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

enum class ObstacleKind { Crate, Barrel, Board, Tyres, Barrier };
const char* ObstacleKindName(ObstacleKind kind);

// A barrier's tween, named as the moving hurdle names its settings.
struct HurdleTween {
    std::string type = "move";
    std::string method = "to";
    std::string ease = "linear";
    std::string loop = "none";
    engine::Vector3 amount;
    float duration = 1.0f;
    float delay = 0.0f;
    float startDelay = 0.0f;
};

struct ObstaclePlacement {
    ObstacleKind kind = ObstacleKind::Crate;
    float at = 0.0f;      // share of the lap from the start line, 0 to 1
    float offset = 0.0f;  // metres right of the road's centre line (left when negative)
    std::optional<HurdleTween> tween;  // barriers only
};

struct TrackObstacles {
    bool treesStopPlayer = false;
    std::vector<ObstaclePlacement> obstacles;
};

using ObstaclePlacements = std::map<std::string, TrackObstacles>;

std::optional<ObstaclePlacements> ParseObstaclePlacements(std::string_view text, const std::string& file,
                                                          FieldError* error);
// obstacle_placements.json of the scenery data folder, read once per run and folder; a file that
// does not read is reported once and places nothing.
std::shared_ptr<const ObstaclePlacements> GameObstaclePlacements();
void ClearObstaclePlacementCache();

// Puts a track's obstacles under `parent` (the track's scenery container) and, when its trees
// stop the player's car, the tree props of `props` get their component.
void PlaceObstacles(engine::GameObject& parent, engine::GameObject* props, const tracks::TrackGeometry& g,
                    const TrackObstacles& placements);

}  // namespace content::scenery
