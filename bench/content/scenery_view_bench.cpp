// The cost of drawing a race frame with the scenery in view: a race scene as the game loads it,
// its countdown running with the crowd at the start, the birds overhead, the weather in front of
// the camera and, at night, the light strings, at 1280x720 in software GL (Mesa llvmpipe, off
// screen). Each case is drawn with the scenery and again with the ambient life and the weather
// effect switched off, so the figure shows what the scenery costs. Only the drawing is timed;
// the frames between draws run untimed so everything moves. Reported, not asserted; the goal is
// 16 ms a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenery/race_scenery.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "race/race_manager.h"
#include "scenery/life/weather_manager.h"

using namespace engine;

namespace {

struct Case {
    const char* scene;
    int trackNo;
    uint64_t seed;  // picks the weather
    const char* label;
};
constexpr Case kCases[] = {{"ForestBeachEnv", 0, 1, "forest day, snow"},
                           {"ForestBeachEnvNightNew", 3, 9, "forest night, rain"},
                           {"desert_01", 0, 1, "desert day, dust storm"},
                           {"desert_02night", 5, 3, "desert night, clear"}};

void BM_SceneryFrame1280x720(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleLevel(LogLevel::Error);
    const Case& c = kCases[state.range(0)];
    const bool withScenery = state.range(1) != 0;
    state.SetLabel(std::string(c.label) + (withScenery ? "" : ", scenery off"));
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
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Prefs::SetInt(GameData::TUTORIALKEY, 0);
    PlayerManagerScript::ResetForTests();
    Controls::ResetForTests();
    testing::World world(1.0f / 30.0f, c.seed);
    content::RegisterContent(world.runtime());
    GameData::trackNo = c.trackNo;
    if (!world.Load(c.scene)) {
        state.SkipWithError("the race scene did not load");
        return;
    }
    // Into the countdown: the camera is on and the weather rides in front of it.
    world.RunFor(2.0f);
    if (!withScenery) {
        if (auto* scenery = FindObjectOfType<content::scenery::RaceScenery>()) {
            if (GameObject* life = scenery->life()) life->SetActive(false);
        }
        if (auto* weather = FindObjectOfType<Velomark::WeatherManager>()) {
            if (GameObject* effect = weather->effect()) effect->SetActive(false);
        }
    }
    for (int k = 0; k < 10; ++k) {  // uploads every mesh outside the timing
        world.Step();
        renderer.Render();
    }
    renderer.Finish();
    double triangles = 0.0, meshes = 0.0;
    long frames = 0;
    for (auto _ : state) {
        world.Step();
        const auto began = std::chrono::steady_clock::now();
        renderer.Render();
        renderer.Finish();
        window.Swap();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        triangles += double(renderer.stats().triangles);
        meshes += renderer.stats().meshes;
        ++frames;
    }
    state.counters["triangles"] = frames ? triangles / double(frames) : 0.0;
    state.counters["meshes"] = frames ? meshes / double(frames) : 0.0;
}
BENCHMARK(BM_SceneryFrame1280x720)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

}  // namespace
