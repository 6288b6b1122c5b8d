// Race scenes as the game loads them. Loading: from an empty runtime to a race that is ready on
// its grid, for each layout, with the layout generated afresh ("cold", the first race of a run)
// or taken from the run's cache ("warm"); the navigation mesh is built either way. Goal: at most
// 300 ms cold in a release build. Racing: three laps of the five stand-in cars at the game's
// speeds in every race scene and for every track number it serves, timed, with the finish
// order checked against the cars' speeds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/race_scenes.h"
#include "race/stand_ins/race_stand_ins.h"
#include "content/scenes/race_tracks.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "race/race_manager.h"

namespace {

using Velomark::Race_Manager;

struct LayoutScene {
    const char* scene;
    int trackNo;
};

// A scene that builds each layout.
constexpr LayoutScene kLayouts[] = {
    {"ForestBeachEnv", 0}, {"ForestBeachEnvTrack2", 0}, {"ForestBeachEnvTrack3", 0}, {"desert_01", 0}, {"desert_01", 1},
    {"desert_01", 2}};
constexpr const char* kLayoutNames[] = {"forest_1", "forest_2", "forest_3", "desert_1", "desert_2", "desert_3"};

Race_Manager* ReadyRace(engine::testing::World& world) {
    world.Step();
    Race_Manager* m = engine::FindObjectOfType<Race_Manager>(true);
    return m && m->IsRaceReady ? m : nullptr;
}

void BM_LoadRaceScene(benchmark::State& state, bool cold) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const LayoutScene& c = kLayouts[state.range(0)];
    state.SetLabel(kLayoutNames[state.range(0)]);
    engine::testing::World world(0.02f);
    content::RegisterContent(world.runtime());
    world.AddScene("Empty", [](engine::Scene&) {});
    GameData::trackNo = c.trackNo;
    content::ClearTrackCache();
    for (auto _ : state) {
        if (cold) content::ClearTrackCache();
        world.Load(c.scene);
        if (!ReadyRace(world)) {
            state.SkipWithError("the race did not become ready");
            return;
        }
        state.PauseTiming();
        world.Load("Empty");
        world.Step();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_LoadRaceScene, cold, true)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadRaceScene, warm, false)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

struct RaceCase {
    const char* scene;
    int trackNo;
};

// Every race scene with every track number that leads to it from the menu.
constexpr RaceCase kRaces[] = {
    {"ForestBeachEnv", 0},
    {"ForestBeachEnvTrack2", 1},
    {"ForestBeachEnvTrack3", 2},
    {"ForestBeachEnvNightNew", 3},
    {"ForestBeachEnvNightNew", 4},
    {"ForestBeachEnvNightNew", 5},
    {"desert_01", 0},
    {"desert_01", 1},
    {"desert_01", 2},
    {"desert_02night", 3},
    {"desert_02night", 4},
    {"desert_02night", 5},
};

void BM_RaceThreeLaps(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const RaceCase& c = kRaces[state.range(0)];
    state.SetLabel(std::string(c.scene) + " track " + std::to_string(c.trackNo));
    double simulated = 0.0;
    for (auto _ : state) {
        engine::Physics::ResetForTests();
        engine::testing::World world(0.02f);
        content::RegisterContent(world.runtime());
        // The stand-ins' race: its outcome follows from their speeds; the buggies' races are
        // measured by bench_race_sweep.
        world.AddTemplate(content::kRaceScenePart, content::RaceScenePart(content::RaceCars::StandIns));
        GameData::trackNo = c.trackNo;
        world.Load(c.scene);
        Race_Manager* m = ReadyRace(world);
        if (!m) {
            state.SkipWithError("the race did not become ready");
            return;
        }
        const auto allFinished = [&] {
            return std::all_of(m->ListRacers.begin(), m->ListRacers.end(),
                               [](const auto& r) { return r->RacerFinished(); });
        };
        if (!world.RunUntil(allFinished, 400.0f)) {
            state.SkipWithError("not every car finished three laps");
            return;
        }
        simulated = engine::Time::time();
        std::vector<float> speeds;
        for (const auto& r : m->ListRacers) {
            const Velomark::StandInDriver* driver = r->me ? r->me->GetComponent<Velomark::StandInDriver>() : nullptr;
            speeds.push_back(driver ? driver->speed : 0.0f);
        }
        if (m->ListRacers.size() != 5 || !std::is_sorted(speeds.rbegin(), speeds.rend())) {
            state.SkipWithError("the cars did not finish in the order of their speeds");
            return;
        }
    }
    state.counters["game_s"] = simulated;
}
BENCHMARK(BM_RaceThreeLaps)->DenseRange(0, 11)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
