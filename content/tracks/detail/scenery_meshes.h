#pragma once
// What surrounds the playable ground and marks the road: the sea around an island, the ground
// beyond a desert's edge, and the chequered line across the road at the finish.
#include <memory>

#include "content/tracks/detail/terrain_mesh.h"
#include "content/tracks/track_geometry.h"
#include "platform/core/mesh.h"

namespace content::tracks::detail {

// The water plane at the track's water level: a grid over the terrain coloured by the depth
// below it (turquoise in the shallows, deep blue offshore), left out where the land stands well
// above it, and a wide ring beyond the terrain out to `reach` metres from its edge. Null when
// the track has no water level or no height field.
std::shared_ptr<engine::Mesh> BuildSeaMesh(const TrackGeometry& g, float spacing = 16.0f, float reach = 1500.0f);

// Ground beyond the terrain's edge, meeting the drawn edge exactly and easing down to a level
// plain, so the world does not stop where the height field does. Null without edges.
std::shared_ptr<engine::Mesh> BuildFarGround(const TrackGeometry& g, const TerrainMesh& terrain, float reach = 1500.0f);

// Two rows of black and white squares across the road on the finish line, just above it.
std::shared_ptr<engine::Mesh> BuildStartLine(const TrackGeometry& g);

}  // namespace content::tracks::detail
