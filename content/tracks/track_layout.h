#pragma once
// A track layout as read from its JSON file in content/tracks/data/. The layout is the whole input
// of the generator (track_geometry.h): the same layout, seed included, always gives the same track.
// The file format is described in content/tracks/README.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/checked_reader.h"

namespace content::tracks {

// A layout or generation problem, always tied to the file it came from and, where there is one,
// the field at fault ("road.width", "points[3].x").
using TrackError = engine::json::FieldError;

enum class Environment { Island, Desert };
enum class PropKind { Tree, Palm, Rock, Cactus, Fence };

// "island", "desert"; "tree", "palm", "rock", "cactus", "fence".
const char* EnvironmentName(Environment e);
const char* PropKindName(PropKind k);

struct ControlPoint {
    float x = 0.0f;
    float z = 0.0f;
    float h = 0.0f;  // road height above road.baseHeight
};

// A ramp that rises to a lip, then a drop below the road's own height and a landing back up to it.
struct JumpParams {
    float at = 0.0f;  // where the ramp begins, as a fraction of the lap from the start line
    float rampLength = 14.0f;
    float rampHeight = 1.6f;
    float dropLength = 6.0f;
    float dropDepth = 1.0f;
    float landingLength = 20.0f;
};

struct NoiseParams {
    float amplitude = 0.0f;
    float wavelength = 100.0f;
    int octaves = 1;
};

struct TerrainParams {
    float size = 512.0f;  // square, centred on the world origin
    int resolution = 257;
    float maxHeight = 60.0f;
    float baseHeight = 10.0f;
    NoiseParams noise;
};

// Island ground falls to the sea around a coast at about `radius` from the origin.
struct IslandParams {
    float radius = 220.0f;
    float beachWidth = 20.0f;
    float seaDepth = 5.0f;
    float coastNoise = 0.1f;  // coast radius varies by up to this fraction
};

struct DuneParams {
    float amplitude = 3.0f;
    float wavelength = 40.0f;
    float direction = 0.0f;  // degrees: the wind direction the crests lie across
};

// Flat-topped rock outcrops scattered away from the road.
struct RockParams {
    int count = 0;
    float minRadius = 6.0f;
    float maxRadius = 14.0f;
    float minHeight = 4.0f;
    float maxHeight = 10.0f;
};

struct RoadParams {
    float width = 10.0f;
    float shoulder = 2.0f;  // flattened ground beyond each edge
    float bank = 16.0f;     // blend from the shoulder back to the natural ground
    float baseHeight = 10.0f;
};

struct GridParams {
    float firstRow = 6.0f;  // distance of the front row behind the start line
    float rowSpacing = 6.0f;
    float lift = 0.5f;  // spawn points sit this far above the road
};

struct PowerUpParams {
    std::vector<float> rows;  // fractions of the lap
    int perRow = 3;
    float lift = 1.0f;
};

struct PropWeight {
    PropKind kind = PropKind::Tree;
    float weight = 1.0f;
};

struct PropParams {
    float spacing = 9.0f;  // one candidate spot per cell of this size
    float fill = 0.5f;     // share of the candidate spots that get a prop
    float margin = 3.0f;   // kept clear beyond the road's edge
    float band = 40.0f;    // how far beyond the margin props still grow
    std::vector<PropWeight> kinds;
    float fenceCornerRadius = 0.0f;  // corners tighter than this get a fence on their outside; 0 for none
};

struct TrackLayout {
    std::string file;  // as given to the loader, for error messages
    std::string name;
    Environment environment = Environment::Island;
    std::uint64_t seed = 0;
    int laps = 3;
    TerrainParams terrain;
    std::optional<IslandParams> island;  // island only
    std::optional<float> waterLevel;   // island only
    std::optional<DuneParams> dunes;     // desert only
    std::optional<RockParams> rocks;     // desert only
    RoadParams road;
    std::vector<ControlPoint> points;  // in driving order; the start line lies at the first
    std::vector<JumpParams> jumps;
    float waypointSpacing = 12.0f;
    int checkpoints = 5;
    GridParams grid;
    PowerUpParams powerUps;
    PropParams props;
};

// Parses layout text; `file` names it in errors. On failure returns nothing and fills *error.
std::optional<TrackLayout> ParseLayout(std::string_view text, const std::string& file, TrackError* error);
std::optional<TrackLayout> LoadLayoutFile(const std::filesystem::path& path, TrackError* error);
// The layout "<name>.json" of the track data folder.
std::optional<TrackLayout> LoadLayout(const std::string& name, TrackError* error);

// content/tracks/data of the source tree unless set otherwise (an installed game, a test folder).
const std::filesystem::path& TrackDataDir();
void SetTrackDataDir(std::filesystem::path dir);

// The six tracks in the order of the game's track numbers: the island tracks, then the desert ones.
inline constexpr const char* kTrackNames[] = {"forest_1", "forest_2", "forest_3", "desert_1", "desert_2", "desert_3"};

}  // namespace content::tracks
