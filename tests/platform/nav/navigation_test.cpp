/*
 * Checks that navigation queries are answered from the mesh installed for whichever scene is
 * active at the time of the call. Each test builds a World, registers scenes with setup callbacks
 * and loads them, then calls the static Navigation functions. SetSceneMesh takes over a mesh for
 * one scene, and unloading that scene drops it. Two tests also count warnings through a
 * LogCapture, created before the queries it has to observe.
 */
#include "platform/nav/navigation.h"

#include <gtest/gtest.h>

#include "nav_geometry.h"
#include "platform/core/testing/world.h"

using namespace engine;

namespace {

std::unique_ptr<NavMesh> Corridor() {
    const navtest::Soup soup = navtest::LCorridor();
    return NavMesh::Build(soup.vertices, soup.triangles, {});
}

// Counts matching entries, so a message that holds the fragment twice adds one. Callers put the
// scene name in the fragment to tell the scenes' warnings apart.
int WarningsContaining(const LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const LogEntry& e : log.Entries())
        if (e.level == LogLevel::Warning && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST(Navigation, WithoutAMeshPathsAreEmptyAndEachSceneWarnsOnce) {
    engine::testing::World world;
    world.AddScene("Track", [](Scene&) {});
    world.AddScene("Menu", [](Scene&) {});
    ASSERT_TRUE(world.Load("Track"));
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        NavMeshPath path;
        // The outputs start with stale success values, so the checks pass only if a failed query
        // resets them.
        path.corners = {{1, 1, 1}};
        path.status = NavMeshPathStatus::PathComplete;
        EXPECT_FALSE(Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path));
        EXPECT_TRUE(path.corners.empty());
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        NavMeshHit hit;
        hit.hit = true;
        EXPECT_FALSE(Navigation::SamplePosition({4, 0, 4}, hit, 2.0f));
        EXPECT_FALSE(hit.hit);
    }
    // Three frames made six failing queries between them, yet one warning is expected.
    EXPECT_EQ(WarningsContaining(log, "'Track' has no navigation mesh"), 1);

    ASSERT_TRUE(world.Load("Menu"));
    NavMeshPath path;
    Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path);
    Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path);
    // Track has already warned, so a first warning here shows that the once-only state is kept per
    // scene.
    EXPECT_EQ(WarningsContaining(log, "'Menu' has no navigation mesh"), 1);
}

TEST(Navigation, QueriesUseTheActiveScenesMeshUntilItUnloads) {
    engine::testing::World world;
    world.AddScene("Track", [](Scene& s) { EXPECT_TRUE(Navigation::SetSceneMesh(s, Corridor())); });
    world.AddScene("Overlay", [](Scene&) {});
    world.AddScene("Menu", [](Scene&) {});
    ASSERT_TRUE(world.Load("Track"));
    // The handle is kept so that the mesh can be looked up again after the scene has been
    // unloaded.
    const Scene track = SceneManager::GetActiveScene();
    ASSERT_NE(Navigation::SceneMesh(track), nullptr);

    NavMeshPath path;
    EXPECT_TRUE(Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path));
    // Two points would make one straight segment, so three or more show that the path turns on its
    // way.
    EXPECT_GE(path.corners.size(), 3u);
    NavMeshHit hit;
    EXPECT_TRUE(Navigation::SamplePosition({10, 1, 4}, hit, 2.0f));

    // An additive scene without a mesh answers nothing while it is active.
    ASSERT_TRUE(world.Load("Overlay", LoadSceneMode::Additive));
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Overlay")));
    EXPECT_FALSE(Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path));
    ASSERT_TRUE(SceneManager::SetActiveScene(track));
    EXPECT_TRUE(Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path));

    ASSERT_TRUE(world.Load("Menu"));
    EXPECT_EQ(Navigation::SceneMesh(track), nullptr);
    EXPECT_FALSE(Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path));
    EXPECT_TRUE(path.corners.empty());
}

TEST(Navigation, AMeshForASceneThatIsNotLoadedIsDropped) {
    engine::testing::World world;
    world.AddScene("Track", [](Scene&) {});
    ASSERT_TRUE(world.Load("Track"));
    LogCapture log;
    EXPECT_FALSE(Navigation::SetSceneMesh(Scene{12345}, Corridor()));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no loaded scene"));
    EXPECT_EQ(Navigation::SceneMesh(Scene{12345}), nullptr);

    // Clearing a mesh makes its scene warn again when asked for a path.
    const Scene track = SceneManager::GetActiveScene();
    NavMeshPath path;
    // Uses up Track's first warning, so the second one counted below must come from the query made
    // after the mesh is cleared.
    Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path);
    ASSERT_TRUE(Navigation::SetSceneMesh(track, Corridor()));
    EXPECT_TRUE(Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path));
    ASSERT_TRUE(Navigation::SetSceneMesh(track, nullptr));
    EXPECT_FALSE(Navigation::CalculatePath({4, 0, 4}, {36, 0, 36}, kAllAreas, path));
    EXPECT_EQ(WarningsContaining(log, "'Track' has no navigation mesh"), 2);
}

}  // namespace
