#pragma once
// The navigation mesh of each loaded scene, and the queries game code makes against the active
// scene's mesh. A scene's mesh goes when the scene unloads.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/log_once.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

class NavMeshSystem : public EngineSystem {
public:
    // Replaces the scene's mesh; a null mesh removes it. False (the mesh dropped, with a warning)
    // for a scene that is not loaded.
    bool SetSceneMesh(Scene scene, std::unique_ptr<NavMesh> mesh);
    NavMesh* SceneMesh(Scene scene) const;
    // The mesh of the active scene; null, with one warning per scene, when it has none.
    NavMesh* ActiveMeshOrWarn();

    void SceneUnloaded(Scene scene) override;

private:
    std::unordered_map<uint64_t, std::unique_ptr<NavMesh>> meshes_;
    LogOnce log_;  // keyed by scene id
};

class Navigation {
public:
    static bool SetSceneMesh(Scene scene, std::unique_ptr<NavMesh> mesh);
    static NavMesh* SceneMesh(Scene scene);

    // NavMesh::CalculatePath on the active scene's mesh. Without a mesh (or a runtime) the path
    // has zero corners, its status is PathInvalid and the result is false.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    // NavMesh::SamplePosition on the active scene's mesh; false with hit cleared without one.
    static bool SamplePosition(const Vector3& p, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas);
};

}  // namespace engine
