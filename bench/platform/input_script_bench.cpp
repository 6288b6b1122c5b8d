// Frame cost of scripted input: a script with 100,000 taps queued at its start against none.
// Taps of one finger are seen one after another (a touch that began is seen to end in the next
// frame), so a long backlog drains over many frames; what a frame costs must not grow with it.
#include <benchmark/benchmark.h>

#include "platform/core/testing/world.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"

using namespace engine;

namespace {

void BM_FrameWithQueuedTaps(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    testing::World world;
    InputScript script;
    for (int i = 0; i < taps; ++i) script.TouchDown(0.0, 640.0f, 360.0f).TouchUp(0.0, 640.0f, 360.0f);
    // One key held over the run, so every frame has input to read.
    script.KeyDown(0.0, KeyCode::LeftArrow);
    InputScriptPlayer::Current().Play(std::move(script));
    world.Step(2);
    for (auto _ : state) {
        world.Step();
        benchmark::DoNotOptimize(InputState::Current().touchCount());
    }
}
BENCHMARK(BM_FrameWithQueuedTaps)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
