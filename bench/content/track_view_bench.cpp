// The cost of drawing a race frame: a track with its visuals and the race lighting, five buggies
// on the road just ahead of a chase camera, at 1280x720 in software GL (Mesa llvmpipe, off
// screen). Each iteration draws one frame from the next of eight places round the lap, so the
// figure is an average over the track. Reported, not asserted; the goal is 16 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "cars/templates/buggy_templates.h"
#include "content/scenes/race_lighting.h"
#include "scenery/life/weather_manager.h"
#include "content/tracks/track_builder.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"

using namespace engine;

namespace {

struct Case {
    const char* layout;
    bool day;
    int environment;
};
constexpr Case kCases[] = {{"forest_1", true, content::kForestEnvironment},
                           {"forest_1", false, content::kForestEnvironment},
                           {"desert_3", true, content::kDesertEnvironment},
                           {"desert_3", false, content::kDesertEnvironment}};
constexpr int kPlaces = 8;

void BM_RaceFrame1280x720(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleLevel(LogLevel::Error);
    const Case& c = kCases[state.range(0)];
    state.SetLabel(std::string(c.layout) + (c.day ? " day" : " night"));
    content::tracks::TrackError error;
    const auto geometry = content::tracks::LoadTrack(c.layout, &error);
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
    std::vector<Ref<GameObject>> buggies;
    Ref<GameObject> camera;
    world.AddScene("Race", [&](Scene& scene) {
        content::tracks::BuildTrack(scene, geometry);
        content::ApplyRaceLighting(scene, c.day, c.environment);
        scene.Create("WeatherManager").AddComponent<Velomark::WeatherManager>().isDay = c.day;
        for (int i = 0; i < 5; ++i) {
            GameObject& buggy = scene.Create("Buggy" + std::to_string(i));
            // As in a race: one player's buggy (its head lamps follow the weather) and four AI ones.
            cars::BuildBuggy(buggy, i % 4, i == 0 ? cars::BuggyRole::Player : cars::BuggyRole::AI);
            buggies.emplace_back(buggy);
        }
        GameObject& cam = scene.Create("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        camera = cam;
    });
    world.Load("Race");
    world.Step();

    const auto& waypoints = geometry->waypoints;
    auto place = [&](int k) {
        const auto& wp = waypoints[size_t(k) * waypoints.size() / kPlaces];
        const Vector3 at = wp.pose.position, ahead = wp.pose.forward(), right = wp.pose.right();
        camera->transform().SetPosition(at - ahead * 7.5f + Vector3(0.0f, 3.2f, 0.0f));
        camera->transform().LookAt(at + ahead * 12.0f + Vector3(0.0f, 0.5f, 0.0f));
        // The player's car in front of the camera, the others spread over the next 30 metres.
        for (size_t i = 0; i < buggies.size(); ++i) {
            const float side = i == 0 ? 0.0f : (i % 2 ? -2.2f : 2.2f);
            buggies[i]->transform().SetPosition(at + ahead * (float(i) * 7.0f) + right * side + Vector3(0.0f, 0.3f, 0.0f));
            buggies[i]->transform().SetRotation(wp.pose.rotation);
        }
    };
    for (int k = 0; k < kPlaces; ++k) {  // uploads every mesh outside the timing
        place(k);
        renderer.Render();
    }
    renderer.Finish();
    int k = 0;
    double triangles = 0.0, meshes = 0.0;
    long frames = 0;
    for (auto _ : state) {
        place(k);
        k = (k + 1) % kPlaces;
        renderer.Render();
        renderer.Finish();
        window.Swap();
        triangles += double(renderer.stats().triangles);
        meshes += renderer.stats().meshes;
        ++frames;
    }
    state.counters["triangles"] = frames ? triangles / double(frames) : 0.0;
    state.counters["meshes"] = frames ? meshes / double(frames) : 0.0;
}
BENCHMARK(BM_RaceFrame1280x720)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
