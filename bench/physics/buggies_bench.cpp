// The physics step a race pays for: eight buggies driving on the test track, and a ray cast
// against the track.
#include <benchmark/benchmark.h>

#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "tests/fixtures/physics/test_buggy.h"
#include "tests/fixtures/physics/test_track.h"

using namespace engine;

namespace {

struct Race {
    engine::testing::World world{0.02f};
    std::vector<enginetest::TestBuggy> buggies;

    explicit Race(int count) {
        Log::SetConsoleLevel(LogLevel::Warning);
        world.AddScene("Track", 0, [](Scene& s) { enginetest::BuildTestTrack(s); });
        world.Load("Track");
        for (int i = 0; i < count; ++i) {
            GameObject& root = GameObject::Create("Buggy" + std::to_string(i));
            const enginetest::TrackPlace place = enginetest::TrackAt(8.0f * float(i));
            root.transform().SetPosition(place.point + Vector3(0, 1.0f, 0));
            root.transform().SetRotation(Quaternion::LookRotation(place.direction));
            buggies.push_back(enginetest::BuildTestBuggy(root));
            buggies.back().driver->throttle = 0.6f;
        }
        world.Step(100);  // settled and rolling
    }
};

void BM_StepEightBuggies(benchmark::State& state) {
    Race race(8);
    for (auto _ : state) race.world.Step();  // one frame of 0.02 s is exactly one fixed step
}
BENCHMARK(BM_StepEightBuggies)->Unit(benchmark::kMicrosecond);

void BM_RaycastAgainstTrack(benchmark::State& state) {
    Race race(0);
    float x = -60.0f;
    RaycastHit hit;
    for (auto _ : state) {
        x = x > 60.0f ? -60.0f : x + 0.37f;
        benchmark::DoNotOptimize(Physics::Raycast(Vector3(x, 30.0f, 10.0f), Vector3::down(), hit, 100.0f));
    }
}
BENCHMARK(BM_RaycastAgainstTrack);

}  // namespace
