#pragma once
// Builds a scene's navigation mesh from the collision geometry its cars drive on.
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

// Gathers the world triangles of every enabled, solid (non-trigger) collider on an active object
// of the scene whose layer is in walkableLayerMask (bit n for layer n), in the scene's object
// order, and builds a mesh from them. Null with the reason for a scene that is not loaded, one
// with no such collider or triangle, or a failed build.
std::unique_ptr<NavMesh> BuildNavMeshFromScene(Scene scene, const NavMeshBuildSettings& settings,
                                               int walkableLayerMask, std::string* error = nullptr);

}  // namespace engine
