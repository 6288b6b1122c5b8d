/*
 * Keeps a navigation mesh per scene id and answers path and nearest-point queries from the mesh of
 * whichever scene is active when the call is made. The static calls find the system through the
 * current runtime, the system picks the mesh, and the mesh does the search. Without a runtime or a
 * mesh a query returns false and resets its output, so callers need not test for a mesh first.
 */
#include "platform/nav/navigation.h"

#include "platform/core/log.h"

namespace engine {

bool NavMeshSystem::SetSceneMesh(Scene scene, std::unique_ptr<NavMesh> mesh) {
    if (!scene.IsValid()) {
        Log::Warning("Navigation: no loaded scene with id " + std::to_string(scene.id) + "; its mesh was dropped");
        return false;
    }
    if (mesh) {
        // Replacing or erasing destroys the previous mesh at once, so a pointer taken earlier from
        // SceneMesh for this scene must not be used afterwards.
        meshes_[scene.id] = std::move(mesh);
    } else {
        meshes_.erase(scene.id);
    }
    // A scene that gets a mesh after warning about its absence should warn again if it loses it.
    log_.Forget(std::to_string(scene.id));
    return true;
}

NavMesh* NavMeshSystem::SceneMesh(Scene scene) const {
    const auto it = meshes_.find(scene.id);
    return it == meshes_.end() ? nullptr : it->second.get();
}

NavMesh* NavMeshSystem::ActiveMeshOrWarn() {
    const Scene active = SceneManager::GetActiveScene();
    if (NavMesh* mesh = SceneMesh(active)) return mesh;
    // Every AI car asks every frame; one line per scene says enough.
    log_.Warning(std::to_string(active.id),
                 "Navigation: scene '" + active.name() + "' has no navigation mesh; paths are empty");
    return nullptr;
}

// Erases without a validity check, so it works whether or not the scene still counts as loaded.
void NavMeshSystem::SceneUnloaded(Scene scene) {
    meshes_.erase(scene.id);
    log_.Forget(std::to_string(scene.id));
}

namespace {

NavMeshSystem* System() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->GetOrAddSystem<NavMeshSystem>() : nullptr;
}

NavMesh* ActiveMesh() {
    NavMeshSystem* system = System();
    if (!system) {
        Log::Warning("Navigation: no runtime; paths are empty");
        return nullptr;
    }
    return system->ActiveMeshOrWarn();
}

}  // namespace

bool Navigation::SetSceneMesh(Scene scene, std::unique_ptr<NavMesh> mesh) {
    NavMeshSystem* system = System();
    if (!system) {
        Log::Warning("Navigation: no runtime; the mesh was dropped");
        return false;
    }
    return system->SetSceneMesh(scene, std::move(mesh));
}

NavMesh* Navigation::SceneMesh(Scene scene) {
    NavMeshSystem* system = System();
    return system ? system->SceneMesh(scene) : nullptr;
}

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    if (NavMesh* mesh = ActiveMesh()) return mesh->CalculatePath(from, to, areaMask, path);
    // The caller may reuse a path that holds corners from an earlier call, so both fields are
    // reset as a failed search would leave them.
    path.ClearCorners();
    path.status = NavMeshPathStatus::PathInvalid;
    return false;
}

bool Navigation::SamplePosition(const Vector3& p, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (NavMesh* mesh = ActiveMesh()) return mesh->SamplePosition(p, hit, maxDistance, areaMask);
    hit = NavMeshHit{};
    return false;
}

}  // namespace engine
