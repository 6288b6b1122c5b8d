#pragma once
// A generated track as plain data: ground, road surface, layout markers and scenery. No engine
// objects are made here (track_builder.h does that), so the data can be checked, cached and timed
// on its own. World coordinates throughout: the track's root object stays at the world origin.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/tracks/track_layout.h"
#include "platform/core/mesh.h"
#include "platform/math/math.h"

namespace content::tracks {

struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();

    engine::Vector3 forward() const { return rotation * engine::Vector3::forward(); }
    engine::Vector3 right() const { return rotation * engine::Vector3::right(); }
};

// The road's centre line about every metre, in driving order; the last sample joins the first.
struct CentreSample {
    float distance = 0.0f;      // along the lap from the start line (horizontal arc length)
    engine::Vector3 position;   // on the road surface
    engine::Vector3 forward;    // horizontal, unit length
    engine::Vector3 right;      // horizontal, unit length
    float radius = 0.0f;        // of the bend here; large on straights
};

struct Waypoint {
    Pose pose;  // on the road surface, facing the driving direction (pitched with the road)
    float distance = 0.0f;
    float leftWidth = 0.0f;   // road width to each side of the centre line
    float rightWidth = 0.0f;
    // Suggested AI braking speeds in km/h for the bend ahead; 0 where no braking is needed.
    float softBrakeSpeed = 0.0f;
    float hardBrakeSpeed = 0.0f;
};

// A trigger volume across the road: the box is `size`, standing on the road at `pose`.
struct GateSpot {
    Pose pose;
    float distance = 0.0f;
    engine::Vector3 size;
};

struct PowerUpSpot {
    Pose pose;
    float distance = 0.0f;
    int row = 0;
};

struct Prop {
    PropKind kind = PropKind::Tree;
    Pose pose;  // standing on the ground
    float scale = 1.0f;
    float radius = 1.0f;  // footprint (canopy, rock or post), scaled
};

struct JumpInfo {
    float start = 0.0f;  // lap distances of the ramp's foot, its lip and the end of the landing
    float lip = 0.0f;
    float end = 0.0f;
    float rampHeight = 0.0f;
    float dropDepth = 0.0f;
    engine::Vector3 lipPosition;
};

struct TrackGeometry {
    std::string name;
    std::string file;
    Environment environment = Environment::Island;
    int laps = 3;
    float length = 0.0f;  // of one lap along the centre line
    float roadWidth = 0.0f;
    float shoulder = 0.0f;
    std::optional<float> waterLevel;  // world height of the sea (island tracks)

    // The height field's corner; its heights are metres above y = 0.
    engine::Vector3 terrainPosition;
    std::shared_ptr<const engine::TerrainData> terrain;
    std::vector<std::string> terrainLayers;  // names of the alphamap layers, in layer order
    std::shared_ptr<const engine::Mesh> road;

    std::vector<CentreSample> centreLine;
    std::vector<Waypoint> waypoints;
    std::vector<Pose> spawnPoints;  // slot 1 first: the front row, left
    GateSpot start;   // the start line; the finish line lies on it, closing the lap
    GateSpot finish;
    std::vector<GateSpot> checkpoints;
    std::vector<PowerUpSpot> powerUps;
    std::vector<Prop> props;
    std::vector<JumpInfo> jumps;

    // World height of the terrain at a ground position (the terrain's edge height beyond it).
    float TerrainHeight(float x, float z) const;
};

// Builds the track of a layout. Layouts that parse can still describe a road that cannot be built
// (too sharp a bend, a road crossing itself, a jump over the start grid, a road under water);
// those give nothing and an error naming the layout's file and the field at fault.
std::optional<TrackGeometry> GenerateTrack(const TrackLayout& layout, TrackError* error);

// Parses and generates "<name>.json" of the track data folder.
std::shared_ptr<const TrackGeometry> LoadTrack(const std::string& name, TrackError* error);

}  // namespace content::tracks
