// Per-frame cost of the engine core: frame callbacks, pending timed calls and routine resumes.
#include <benchmark/benchmark.h>

#include "platform/core/testing/world.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
public:
    long ticks = 0;
    void Update() override { ++ticks; }
    void Later() {}
    static void Methods(MethodTable<Ticker>& m) { m.Add("Later", &Ticker::Later); }
};

class Looper : public Behaviour {
public:
    long resumes = 0;
    Routine Loop() {
        for (;;) {
            co_await wait::NextFrame();
            ++resumes;
        }
    }
};

// 10,000 components, each with a frame callback and a timed call pending far in the future.
void BM_FrameWithComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    testing::World world;
    for (int i = 0; i < count; ++i) {
        Ticker& t = GameObject::Create("t").AddComponent<Ticker>();
        t.Invoke("Later", 1e6f);
    }
    world.Step();
    for (auto _ : state) world.Step();
    state.counters["ns_per_component"] = benchmark::Counter(
        double(state.iterations()) * double(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One routine resume per component per frame.
void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    testing::World world;
    for (int i = 0; i < count; ++i) {
        Looper& l = GameObject::Create("l").AddComponent<Looper>();
        l.StartCoroutine(l.Loop());
    }
    world.Step();
    for (auto _ : state) world.Step();
    state.counters["ns_per_resume"] = benchmark::Counter(double(state.iterations()) * double(count),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
