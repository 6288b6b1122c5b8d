/*
 * Turns a scene's solid colliders into one triangle soup and hands it to NavMesh::Build. Colliders
 * append to the same vertex and index lists, so their order follows the order of objects in the
 * scene. Each failure, from a missing scene to a refused build, leaves through one helper that
 * reports the reason and returns null.
 */
#include "platform/nav/scene_nav_mesh.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace engine {

std::unique_ptr<NavMesh> BuildNavMeshFromScene(Scene scene, const NavMeshBuildSettings& settings,
                                               int walkableLayerMask, std::string* error) {
    const auto fail = [&](const std::string& why) {
        const std::string message = "BuildNavMeshFromScene: " + why;
        if (error)
            *error = message;
        else
            Log::Error(message);
        return std::unique_ptr<NavMesh>();
    };
    Runtime* rt = Runtime::CurrentOrNull();
    SceneData* data = rt ? rt->FindScene(scene.id) : nullptr;
    if (!data) return fail("scene " + std::to_string(scene.id) + " is not loaded");

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    int colliders = 0;
    for (const auto& object : data->objects) {
        if (!object->activeInHierarchy()) continue;
        const int layer = object->layer();
        // The range test must come before the shift, since shifting an int by a negative count or
        // by 32 or more is undefined. Layer 3 tests 1 << 3, so a mask of 8 accepts it.
        if (layer < 0 || layer > 31 || (walkableLayerMask & (1 << layer)) == 0) continue;
        for (Collider* collider : object->GetComponents<Collider>()) {
            if (!collider->enabled() || collider->isTrigger()) continue;
            collider->AppendWorldTriangles(vertices, triangles);
            // Counted apart from triangles because a sphere or capsule passes the filter yet
            // appends nothing, which gives the second error below rather than the first.
            ++colliders;
        }
    }
    if (colliders == 0) return fail("scene '" + data->name + "' has no solid collider on the walkable layers");
    if (triangles.empty())
        return fail("the " + std::to_string(colliders) + " walkable colliders of scene '" + data->name +
                    "' give no triangles");

    std::string why;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(vertices, triangles, settings, &why);
    if (!mesh) return fail("scene '" + data->name + "': " + why);
    return mesh;
}

}  // namespace engine
