// The race manager's per-frame work with eight racers: standings, clock and race-end check on
// their own, and a whole frame of a race of eight kinematic test cars (registers, triggers and
// physics included). Report only; no goal is checked here.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "race/race_manager.h"
#include "race/stand_ins/race_stand_ins.h"
#include "race/testing/test_track.h"

namespace {

using namespace Velomark;
using namespace Velomark::testing;

Race_Manager& LoadRace(engine::testing::World& world, int cars) {
    world.AddTemplate("car/ai", StandInCar({22.0f, "AI", "ai"}));
    world.AddScene("Race", [cars](engine::Scene&) {
        TestTrackOptions options;
        options.spawnPoints = 8;
        TestTrack track = BuildTestTrack(options);
        Race_Manager& m = BuildRaceManager(track);
        m.TimerCountdownFrom = 0;
        m.RaceLaps = 1000;
        m.DistancePointDensity = 90.0f;
        if (cars > 0) {
            m.AIRacerPrefab = {engine::Template{"car/ai"}};
            m.AiSpawnOrder = eAISpawnOrder::Random;
        }
    });
    world.Load("Race");
    return *engine::FindObjectOfType<Race_Manager>(true);
}

void BM_DoUpdateEightRacers(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::testing::World world(0.02f);
    Race_Manager& m = LoadRace(world, 0);
    world.Step(2);
    for (int i = 0; i < 8; ++i) {
        auto r = std::make_shared<Racer_Detail>();
        r->SetID(std::to_string(1000 + i));
        r->SetRacerDistance(100.0f * static_cast<float>(i));
        m.ListRacers.push_back(r);
    }
    float shift = 0.0f;
    for (auto _ : state) {
        // Racers trade places every frame so the ranking always has work to do.
        shift += 37.0f;
        for (size_t i = 0; i < m.ListRacers.size(); ++i) {
            m.ListRacers[i]->SetRacerDistance(std::fmod(shift * static_cast<float>(i + 1), 800.0f));
        }
        m.DoUpdate();
        benchmark::DoNotOptimize(m.ListRacers.front().get());
    }
}
BENCHMARK(BM_DoUpdateEightRacers);

void BM_RaceFrameEightCars(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::testing::World world(0.02f);
    LoadRace(world, 8);
    world.RunFor(3.0f);  // under way, cars spread along the lap
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_RaceFrameEightCars)->Unit(benchmark::kMicrosecond);

}  // namespace
