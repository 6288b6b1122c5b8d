#pragma once
// Low-poly, flat-shaded, vertex-coloured models of the scenery props, merged into one mesh per
// patch of ground: hundreds of props then cost a few dozen draws, and a patch off screen is
// culled whole. Each model is sized to the prop's collider, so what a buggy hits is what it sees.
#include <cstdint>
#include <vector>

#include "content/tracks/detail/terrain_mesh.h"
#include "content/tracks/track_geometry.h"
#include "platform/core/mesh.h"

namespace content::tracks::detail {

// Appends one prop, placed by its pose and scale; `variant` picks the shape and tint among the
// kind's looks (any value, the same value gives the same look).
void AppendPropModel(engine::Mesh& into, const Prop& prop, Environment environment, std::uint64_t variant);

// The props of a track in square patches of `patchSize` metres over the terrain.
std::vector<MeshPiece> BuildPropPatches(const TrackGeometry& g, float patchSize);

}  // namespace content::tracks::detail
