/*
 * Checks that a scene's colliders become a navigation mesh, and that a build with nothing to work
 * on says why. Setup callbacks fill a scene as the World loads it, BuildNavMeshFromScene reads it
 * through a layer mask, and points sampled on the result show which colliders were used. A failed
 * build gives a null mesh and a reason in the error string. A good mesh is moved into Navigation,
 * which then answers path queries from it.
 */
#include "platform/nav/scene_nav_mesh.h"

#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

constexpr int kTerrainLayer = 8;
constexpr int kRoadLayer = 9;
// One bit per layer number: 1 << 8 is 256 and 1 << 9 is 512, so the mask is 768 and other layers
// are left out.
constexpr int kWalkable = (1 << kTerrainLayer) | (1 << kRoadLayer);

// The box is centred on its position, so at y 0 its top is at 0.5 and it reaches 10 m to each
// side.
BoxCollider& Box(Scene& s, const char* name, int layer, const Vector3& at) {
    GameObject& o = s.Create(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size = Vector3(20, 1, 20);
    return box;
}

// A flat 64 m terrain and 20 m platforms around it, each platform kept out for a different reason
// but one.
void BuildTrack(Scene& s) {
    GameObject& ground = s.Create("Ground");
    ground.SetLayer(kTerrainLayer);
    auto data = std::make_shared<TerrainData>();
    data->heights.assign(size_t(data->heightmapResolution) * size_t(data->heightmapResolution), 0.0f);
    // A terrain extends from its own position towards +x and +z, so this one covers 0 to 64 and
    // stays clear of the platforms, which begin at x 90.
    data->size = Vector3(64, 10, 64);
    ground.AddComponent<TerrainCollider>().terrainData = data;

    Box(s, "Road", kRoadLayer, {100, 0, 0});
    Box(s, "OtherLayer", kLayerDefault, {100, 0, 50});
    Box(s, "Inactive", kRoadLayer, {100, 0, 100}).gameObject().SetActive(false);
    Box(s, "Disabled", kRoadLayer, {100, 0, -50}).SetEnabled(false);
    Box(s, "Trigger", kRoadLayer, {100, 0, -100}).SetTrigger(true);
}

TEST(SceneNavMesh, GathersSolidEnabledCollidersOnTheWalkableLayers) {
    engine::testing::World world;
    world.AddScene("Track", BuildTrack);
    ASSERT_TRUE(world.Load("Track"));
    std::string error;
    auto mesh = BuildNavMeshFromScene(SceneManager::GetActiveScene(), {}, kWalkable, &error);
    ASSERT_NE(mesh, nullptr) << error;

    struct Probe {
        const char* name;
        Vector3 at;
        bool onMesh;
    };
    const Probe probes[] = {
        {"terrain", {32, 0, 32}, true},         {"road box top", {100, 0.5f, 0}, true},
        {"other layer", {100, 0.5f, 50}, false}, {"inactive object", {100, 0.5f, 100}, false},
        {"disabled collider", {100, 0.5f, -50}, false}, {"trigger", {100, 0.5f, -100}, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        NavMeshHit hit;
        // Neighbouring platforms are 30 m apart edge to edge, so with a search distance of 1 a hit
        // can come only from the collider being probed.
        EXPECT_EQ(mesh->SamplePosition(p.at, hit, 1.0f), p.onMesh);
    }

    // Installed for the scene, it answers the game's queries.
    ASSERT_TRUE(Navigation::SetSceneMesh(SceneManager::GetActiveScene(), std::move(mesh)));
    NavMeshPath path;
    EXPECT_TRUE(Navigation::CalculatePath({5, 1, 5}, {60, 1, 60}, kAllAreas, path));
}

TEST(SceneNavMesh, NothingToBuildFromIsAnError) {
    engine::testing::World world;
    world.AddScene("Empty", [](Scene&) {});
    // The rock is a solid collider on a layer outside the mask, so it must count as no collider at
    // all.
    world.AddScene("OnlyScenery", [](Scene& s) { Box(s, "Rock", kLayerDefault, {0, 0, 0}); });
    struct Case {
        const char* scene;
        const char* reason;
    };
    for (const Case c : {Case{"Empty", "no solid collider"}, Case{"OnlyScenery", "no solid collider"}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(world.Load(c.scene));
        std::string error;
        EXPECT_EQ(BuildNavMeshFromScene(SceneManager::GetActiveScene(), {}, kWalkable, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(BuildNavMeshFromScene(Scene{987654}, {}, kWalkable, &error), nullptr);
    EXPECT_NE(error.find("not loaded"), std::string::npos) << error;
}

}  // namespace
