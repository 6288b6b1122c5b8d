#pragma once
// What a track looks like: the drawn ground, road, scenery, sea or far plain, and the finish
// line, added to a built track under one container that only draws:
//
//   <track name>
//     Visuals
//       GroundTile_<x>_<z>    the terrain, a tile of the height field each
//       RoadSurface           the road mesh with the road material
//       PropPatch_<x>_<z>     every prop standing in that patch, merged
//       Sea                   island tracks: the water plane and the open sea around
//       FarGround             desert tracks: the plain beyond the terrain's edge
//       StartLine             the chequered finish line on the road
//
// Nothing here collides or thinks; the objects carry a mesh filter and a mesh renderer only, so
// a headless race pays for building the meshes once per layout (they are cached with the
// generated geometry) and for nothing per frame.
#include <memory>
#include <vector>

#include "content/tracks/detail/terrain_mesh.h"
#include "content/tracks/track_geometry.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace content::tracks {

using detail::MeshPiece;

struct TrackMeshes {
    std::vector<MeshPiece> ground;
    std::shared_ptr<engine::Mesh> road;
    std::vector<MeshPiece> props;
    std::shared_ptr<engine::Mesh> sea;
    std::shared_ptr<engine::Mesh> farGround;
    std::shared_ptr<engine::Mesh> startLine;

    int groundTriangles() const;
    int propTriangles() const;
    int totalTriangles() const;
};

// Builds every drawn mesh of a track. Parts that the geometry cannot give (no height field, no
// road) are left out with a log line.
std::shared_ptr<const TrackMeshes> BuildTrackMeshes(const TrackGeometry& g);
// The meshes of a generated track, built on first use and shared while the geometry lives.
std::shared_ptr<const TrackMeshes> TrackMeshesFor(const std::shared_ptr<const TrackGeometry>& g);
void ClearTrackMeshCache();

// The procedural road surface of an environment: dirt with tyre ruts, blending into the
// shoulders at its edges; one copy per environment for the run.
std::shared_ptr<engine::Texture> RoadTexture(Environment environment);

// Adds "Visuals" under the track's root; null when there is no geometry.
engine::Ref<engine::GameObject> AddTrackVisuals(engine::GameObject& root, const std::shared_ptr<const TrackGeometry>& g);

}  // namespace content::tracks
