#pragma once
// The drawn ground of a track: the height field turned into vertex-coloured tiles. Full detail
// only near the road, where the camera always is; coarser grids further out, and nothing where
// the sea hides the ground. Tiles are separate meshes so the view culls what is off screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/tracks/track_geometry.h"
#include "platform/core/mesh.h"

namespace content::tracks::detail {

struct MeshPiece {
    std::string name;
    std::shared_ptr<engine::Mesh> mesh;
};

struct TerrainMeshSettings {
    // Cells per side of a block, the unit that picks one level of detail.
    int blockCells = 8;
    // Blocks per side of a drawn tile.
    int tileBlocks = 4;
    // Blocks reaching this far past the road's shoulders (metres) keep every sample, so the ground
    // under the road is exactly the carved height field and never shows through the road.
    float roadMargin = 3.0f;
    // Up to this distance from the centre line every second sample is drawn; beyond it, every fourth.
    float coarseDistance = 150.0f;
    // A block is drawn finer than its distance asks while a coarser grid would be off the height
    // field by more than this (metres).
    float maxError = 0.6f;
    // Blocks wholly this far below the water level are left out.
    float hiddenBelowWater = 0.25f;
};

struct TerrainMesh {
    std::vector<MeshPiece> tiles;
    // The drawn heights along the outer edge, so ground beyond it can meet it without a gap: one
    // polyline per side (south z-min, north z-max, west x-min, east x-max), world positions, in
    // increasing x or z. Empty when the field is invalid.
    std::vector<engine::Vector3> edges[4];
};

// Colours of the named alphamap layers for an environment; an unknown name is grey (logged by
// the caller once).
bool LayerColor(const std::string& layer, Environment environment, engine::Color& out);

// Nothing (and a log line) when the geometry has no valid height field.
std::optional<TerrainMesh> BuildTerrainMesh(const TrackGeometry& g, const TerrainMeshSettings& settings = {});

}  // namespace content::tracks::detail
