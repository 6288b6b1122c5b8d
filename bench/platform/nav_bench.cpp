// Navigation: building the mesh of a track-sized terrain, and the path queries the AI makes.
// The terrain is 1200 m x 1200 m sampled every 5 m (115,200 triangles) with rolling hills and
// steep mounds the paths have to go round; a loop track of ~2.8 km fits inside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

constexpr float kSide = 1200.0f;
constexpr float kSpacing = 5.0f;
constexpr float kLoopRadius = 450.0f;

float TerrainHeight(float x, float z) {
    float h = 8.0f * std::sin(x / 90.0f) * std::cos(z / 110.0f) + 3.0f * std::sin(x / 23.0f + z / 31.0f);
    // Mounds every 150 m, off the loop's line, steep enough on their flanks to be cut from the mesh.
    const float mx = std::round((x - 75.0f) / 150.0f) * 150.0f + 75.0f;
    const float mz = std::round((z - 75.0f) / 150.0f) * 150.0f + 75.0f;
    const float d2 = (x - mx) * (x - mx) + (z - mz) * (z - mz);
    h += 20.0f * std::exp(-d2 / (2.0f * 12.0f * 12.0f));
    return h;
}

struct Terrain {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

const Terrain& TrackTerrain() {
    static const Terrain terrain = [] {
        Terrain t;
        const int n = static_cast<int>(kSide / kSpacing);
        const float origin = -kSide * 0.5f;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const float x = origin + float(i) * kSpacing, z = origin + float(j) * kSpacing;
                t.vertices.push_back({x, TerrainHeight(x, z), z});
            }
        const auto at = [n](int i, int j) { return j * (n + 1) + i; };
        // Clockwise seen from above, as the engine winds ground.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                t.triangles.insert(t.triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j),
                                                       at(i, j + 1), at(i + 1, j + 1)});
        return t;
    }();
    return terrain;
}

// Everything else at the defaults (0.6 m climb, so 1 m cells cut slopes above 31 degrees).
NavMeshBuildSettings SettingsFor(int cellSizeCm, int threads, NavMeshPartition partition) {
    NavMeshBuildSettings s;
    s.cellSize = float(cellSizeCm) / 100.0f;
    s.buildThreads = threads;
    s.partition = partition;
    return s;
}

// Arguments: cell size in cm, build threads (0: every hardware thread).
void BuildTerrain(benchmark::State& state, NavMeshPartition partition) {
    const Terrain& t = TrackTerrain();
    const NavMeshBuildSettings settings =
        SettingsFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), partition);
    int polygons = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::Build(t.vertices, t.triangles, settings, &error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            return;
        }
        polygons = mesh->polygonCount();
        state.PauseTiming();
        bytes = mesh->Save().size();
        mesh.reset();
        state.ResumeTiming();
    }
    state.counters["polygons"] = polygons;
    state.counters["saved_kB"] = double(bytes) / 1024.0;
    state.counters["threads_used"] =
        settings.buildThreads > 0 ? settings.buildThreads : std::min(16.0, double(std::thread::hardware_concurrency()));
}

void BM_BuildTrackTerrain(benchmark::State& state) { BuildTerrain(state, NavMeshPartition::Watershed); }
void BM_BuildTrackTerrainMonotone(benchmark::State& state) { BuildTerrain(state, NavMeshPartition::Monotone); }
BENCHMARK(BM_BuildTrackTerrain)
    ->ArgNames({"cell_cm", "threads"})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Args({70, 1})
    ->Args({70, 0})
    ->Args({100, 1})
    ->Args({100, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTrackTerrainMonotone)
    ->ArgNames({"cell_cm", "threads"})
    ->Args({50, 0})
    ->Args({100, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

NavMesh& QueryMesh() {
    static const std::unique_ptr<NavMesh> mesh = [] {
        const Terrain& t = TrackTerrain();
        return NavMesh::Build(t.vertices, t.triangles, NavMeshBuildSettings{});
    }();
    return *mesh;
}

Vector3 OnLoop(float angle) {
    const float x = kLoopRadius * std::cos(angle), z = kLoopRadius * std::sin(angle);
    return {x, TerrainHeight(x, z) + 1.0f, z};
}

// Each AI car asks for a path from where it is to a point some way ahead on the loop.
void PathQueries(benchmark::State& state, float aheadMetres) {
    NavMesh& mesh = QueryMesh();
    constexpr int kStarts = 256;
    std::vector<std::pair<Vector3, Vector3>> queries;
    for (int i = 0; i < kStarts; ++i) {
        const float a = 6.2831853f * float(i) / kStarts;
        queries.emplace_back(OnLoop(a), OnLoop(a + aheadMetres / kLoopRadius));
    }
    NavMeshPath path;
    size_t next = 0, corners = 0, complete = 0, total = 0;
    for (auto _ : state) {
        const auto& q = queries[next];
        next = (next + 1) % queries.size();
        if (mesh.CalculatePath(q.first, q.second, kAllAreas, path)) ++complete;
        corners += path.corners.size();
        ++total;
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.SetItemsProcessed(int64_t(total));
    state.counters["complete_pct"] = total ? 100.0 * double(complete) / double(total) : 0.0;
    state.counters["corners_avg"] = total ? double(corners) / double(total) : 0.0;
}

void BM_PathAhead(benchmark::State& state) { PathQueries(state, float(state.range(0))); }
BENCHMARK(BM_PathAhead)->ArgName("ahead_m")->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Half way round the loop: the longest search a track asks for.
void BM_PathAcrossTrack(benchmark::State& state) { PathQueries(state, 3.14159265f * kLoopRadius); }
BENCHMARK(BM_PathAcrossTrack)->Unit(benchmark::kMicrosecond);

// The top of a mound is ground, but its flanks are too steep to reach it: the search runs until
// Detour's node pool is spent. This is what a car pays per frame while its target is unreachable.
void BM_PathToUnreachable(benchmark::State& state) {
    NavMesh& mesh = QueryMesh();
    const Vector3 from = OnLoop(0.0f), top(75.0f, TerrainHeight(75.0f, 75.0f), 75.0f);
    NavMeshPath path;
    for (auto _ : state) {
        mesh.CalculatePath(from, top, kAllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["partial"] = path.status == NavMeshPathStatus::PathPartial;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PathToUnreachable)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    NavMesh& mesh = QueryMesh();
    NavMeshHit hit;
    int i = 0;
    for (auto _ : state) {
        const Vector3 p = OnLoop(0.01f * float(i++ % 628));
        benchmark::DoNotOptimize(mesh.SamplePosition(p, hit, 5.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
