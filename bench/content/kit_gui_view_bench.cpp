// The cost of a window frame with the kit's immediate GUI on top of a race: a track with five
// buggies under a chase camera at 1280x720 in software GL (Mesa llvmpipe, off screen), and over
// it the touch controls (buttons, a turned wheel), the pause menu's read-out and the info
// overlay. Each iteration runs one game frame (so every OnGUI draws) and paints it. Argument 0
// runs the same frame without the GUI, for comparison. Reported, not asserted; the goal is 16 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "cars/templates/buggy_templates.h"
#include "content/scenes/race_lighting.h"
#include "content/tracks/track_builder.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "template/devtools/frame_counters.h"
#include "template/samples/pause_menu.h"
#include "template/touch/glidepad_manager.h"
#include "template/touch/touch_wheel.h"

using namespace engine;

namespace {

void AddKitGui(Scene& scene) {
    GameObject& root = scene.Create("Glidepad");
    auto& manager = root.AddComponent<Velomark::GlidepadManager>();
    manager.ControlTemplate = Velomark::GlidepadManager::eControlTemplate::ThrottleBrakeWheel_Steer;
    auto button = [&](const char* name, Vector2 size) -> Velomark::TouchButton& {
        GameObject& go = scene.Create(name);
        go.transform().SetParent(&root.transform());
        go.AddComponent<Velomark::ScreenTexture>().pixelSize = size;
        return go.AddComponent<Velomark::TouchButton>();
    };
    manager.Throttle = &button("Throttle", {100, 200});
    manager.Brake = &button("Brake", {150, 100});
    GameObject& w = scene.Create("Wheel");
    w.transform().SetParent(&root.transform());
    auto& wheel = w.AddComponent<Velomark::TouchWheel>();
    wheel.CenterSpeed = 1.0f;
    wheel.SetCurrentAngle(40.0f);
    manager.Wheel = &wheel;
    scene.Create("Info").AddComponent<Velomark::ShowInfo>();
    scene.Create("PauseMenu").AddComponent<Velomark::PauseMenu>();
}

void BM_KitGuiOverRace1280x720(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleLevel(LogLevel::Error);
    const bool withGui = state.range(0) != 0;
    state.SetLabel(withGui ? "forest_1 with kit GUI" : "forest_1 without GUI");
    content::tracks::TrackError error;
    const auto geometry = content::tracks::LoadTrack("forest_1", &error);
    if (!geometry || geometry->waypoints.empty()) {
        state.SkipWithError(error.ToString().c_str());
        return;
    }
    Window window;
    WindowOptions options;
    options.vsync = false;
    options.allowOffscreen = true;
    if (!window.Open(options)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    ViewRenderer renderer(window);
    Physics::ResetForTests();
    RenderSettings::ResetForTests();
    testing::World world(0.02f);
    world.AddScene("Race", [&](Scene& scene) {
        content::tracks::BuildTrack(scene, geometry);
        content::ApplyRaceLighting(scene, true, content::kForestEnvironment);
        const auto& wp = geometry->waypoints.front();
        for (int i = 0; i < 5; ++i) {
            GameObject& buggy = scene.Create("Buggy" + std::to_string(i));
            cars::BuildBuggy(buggy, i % 4, i == 0 ? cars::BuggyRole::Player : cars::BuggyRole::AI);
            buggy.transform().SetPosition(wp.pose.position + wp.pose.forward() * (float(i) * 7.0f) + Vector3(0.0f, 0.3f, 0.0f));
            buggy.transform().SetRotation(wp.pose.rotation);
        }
        GameObject& cam = scene.Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition(wp.pose.position - wp.pose.forward() * 7.5f + Vector3(0.0f, 3.2f, 0.0f));
        cam.transform().LookAt(wp.pose.position + wp.pose.forward() * 12.0f);
        if (withGui) AddKitGui(scene);
    });
    world.Load("Race");
    world.Step();
    renderer.Render();
    renderer.Finish();
    double items = 0.0;
    long frames = 0;
    for (auto _ : state) {
        world.Step();
        renderer.Render();
        renderer.Finish();
        window.Swap();
        items += double(renderer.stats().uiItems);
        ++frames;
    }
    state.counters["ui_items"] = frames ? items / double(frames) : 0.0;
}
BENCHMARK(BM_KitGuiOverRace1280x720)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
