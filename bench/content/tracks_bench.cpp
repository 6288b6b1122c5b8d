// Loading a track: reading its layout file and generating ground, road, markers and scenery;
// with the physics layer present, also building its objects in a fresh scene.
#include <benchmark/benchmark.h>

#include "content/tracks/track_geometry.h"
#include "platform/core/log.h"

#ifdef BUGGY_TRACK_OBJECTS
#include "content/tracks/track_builder.h"
#include "platform/core/testing/world.h"
#endif

namespace {

using namespace content::tracks;

void BM_LoadTrack(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        TrackError error;
        std::shared_ptr<const TrackGeometry> g = LoadTrack(name, &error);
        if (!g) {
            state.SkipWithError(error.ToString().c_str());
            return;
        }
        benchmark::DoNotOptimize(g.get());
    }
}

void BM_ParseLayout(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        TrackError error;
        std::optional<TrackLayout> layout = LoadLayout(name, &error);
        benchmark::DoNotOptimize(layout);
    }
}

#define TRACK_BENCH(fn, name) BENCHMARK_CAPTURE(fn, name, #name)->Unit(benchmark::kMillisecond)
TRACK_BENCH(BM_LoadTrack, forest_1);
TRACK_BENCH(BM_LoadTrack, forest_2);
TRACK_BENCH(BM_LoadTrack, forest_3);
TRACK_BENCH(BM_LoadTrack, desert_1);
TRACK_BENCH(BM_LoadTrack, desert_2);
TRACK_BENCH(BM_LoadTrack, desert_3);
TRACK_BENCH(BM_ParseLayout, forest_3);

#ifdef BUGGY_TRACK_OBJECTS
// Objects and colliders of an already generated track, in a scene loaded from scratch each time.
void BM_BuildTrackObjects(benchmark::State& state, const char* name) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    TrackError error;
    std::shared_ptr<const TrackGeometry> g = LoadTrack(name, &error);
    if (!g) {
        state.SkipWithError(error.ToString().c_str());
        return;
    }
    engine::testing::World world;
    world.AddScene("Track", [g](engine::Scene& scene) { BuildTrack(scene, g); });
    world.AddScene("Empty", [](engine::Scene&) {});
    for (auto _ : state) {
        world.Load("Track");
        world.Step();
        state.PauseTiming();
        world.Load("Empty");
        world.Step();
        state.ResumeTiming();
    }
}
TRACK_BENCH(BM_BuildTrackObjects, forest_3);
TRACK_BENCH(BM_BuildTrackObjects, desert_3);
#endif

}  // namespace
