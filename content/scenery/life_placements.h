#pragma once
// Where each environment's ambient life and lights go, as data (life_placements.json): birds,
// the start-line crowd, wandering creatures, arrow panels and night arrows at bends, light
// strings along the start straight, head-lamp zones and a windmill. Every field is required,
// unknown fields are refused and each problem names the file and the field.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/tracks/track_layout.h"
#include "platform/json/checked_reader.h"

namespace content::scenery {

struct BirdPlacement {
    int flocks = 0;
    int perFlock = 1;
    float minHeight = 30.0f;  // above the start line
    float maxHeight = 60.0f;
    float flight = 400.0f;    // metres each flock crosses
};

struct CrowdPlacement {
    int perSide = 0;
    float spacing = 1.5f;  // between figures along the road
    float setBack = 4.0f;  // beyond the road's edge
    std::vector<std::string> clips;  // the crowd's clips; empty: the figures stand still
};

struct CreaturePlacement {
    int count = 0;
    float firstAt = 0.05f;  // fraction of the lap of the first one; the rest spread round the lap
    float offRoad = 18.0f;  // beyond the road's edge
    float speed = 1.5f;
};

struct BendSigns {
    float maxRadius = 40.0f;  // bends tighter than this get them
    float spacing = 60.0f;    // at least this far apart along the lap
    float offRoad = 3.0f;     // beyond the road's edge, on the outside of the bend
};

struct ArrowPanelPlacement : BendSigns {
    float speed = 0.5f;  // texture lengths per second
};

struct NightArrowPlacement : BendSigns {
    int arrows = 3;
};

struct LightStringPlacement {
    float from = -50.0f;  // lap distance from the start line (negative: before it)
    float to = 100.0f;
    float poleSpacing = 16.0f;
    int bulbsPerSpan = 8;
    float height = 5.0f;
};

struct HeadlightZone {
    float at = 0.5f;       // fraction of the lap where it begins
    float length = 50.0f;  // metres of road it covers
};

struct WindmillPlacement {
    float at = 0.02f;
    float offRoad = 40.0f;
    float speed = 40.0f;  // degrees per second
};

// Draw distances of the race camera per kind of scenery, in metres (0: the far plane).
struct CullDistances {
    int stones = 0, bushes = 0, trees = 0, houses = 0, lightHouse = 0, environment = 0, destructable = 0, bigRocks = 0;
};

struct LifePlacements {
    BirdPlacement birds;
    CrowdPlacement crowd;
    CreaturePlacement creatures;
    ArrowPanelPlacement arrowPanels;
    NightArrowPlacement nightArrows;
    LightStringPlacement lightStrings;
    std::vector<HeadlightZone> headlightZones;  // by day only: at night the lamps are on anyway
    std::optional<WindmillPlacement> windmill;
    CullDistances cullDistances;
};

struct LifePlacementFile {
    LifePlacements island;
    LifePlacements desert;
    const LifePlacements& For(tracks::Environment e) const { return e == tracks::Environment::Desert ? desert : island; }
};

std::optional<LifePlacementFile> ParseLifePlacements(std::string_view text, const std::string& file,
                                                     engine::json::FieldError* error);
// content/scenery/life_placements.json, read once; nothing (and a logged error) when it is bad.
const LifePlacementFile* GameLifePlacements();
// The folder the scenery files are read from (track_scenery.cpp).
const std::filesystem::path& SceneryDataDir();

}  // namespace content::scenery
