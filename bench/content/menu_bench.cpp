// The menu as the window shows it, in software GL (Mesa llvmpipe, off screen) at 1280x720.
// Boot: from an empty process state (window, content, record) through the boot scene's own one
// second to the first menu screen that takes a tap, frames paced by the wall clock as the
// window's are; goal at most 1.5 s in a release build. Frame: one frame of the main menu with its
// backdrop driving, simulation and drawing; goal at most 16 ms. Reported, not asserted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "race/race_manager.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    GameManager::ResetForTests();
    SoundManager::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    Physics::ResetForTests();
}

bool Shown(const char* path) {
    const GameObject* o = UI::Find(path);
    return o && o->activeInHierarchy();
}

void BM_BootToMenu(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleLevel(LogLevel::Error);
    double frames = 0;
    for (auto _ : state) {
        ResetStatics();
        const Clock::time_point begin = Clock::now();
        Window window;
        WindowOptions options;
        options.vsync = false;
        options.allowOffscreen = true;
        if (!window.Open(options)) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        ViewRenderer renderer(window);
        testing::World world;
        content::RegisterContent(world.runtime());
        GameData::EnsureInitialized();
        content::LoadFirstScene(world.runtime(), "");
        Clock::time_point last = Clock::now();
        int n = 0;
        // The signed-out start-up's screen, or the main menu itself.
        while (!Shown("MenuCanvas/Main_Login_Panel/Offline_Icon") && !Shown("MenuCanvas/Main_Menu/RacingModeButton")) {
            const Clock::time_point now = Clock::now();
            world.runtime().RunFrame(std::chrono::duration<float>(now - last).count());
            last = now;
            renderer.Render();
            window.Swap();
            if (++n > 100000) {
                state.SkipWithError("the menu never showed");
                return;
            }
        }
        renderer.Render();
        renderer.Finish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        frames += n;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    ResetStatics();
}
BENCHMARK(BM_BootToMenu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MenuFrame1280x720(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleLevel(LogLevel::Error);
    ResetStatics();
    Window window;
    WindowOptions options;
    options.vsync = false;
    options.allowOffscreen = true;
    if (!window.Open(options)) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    ViewRenderer renderer(window);
    testing::World world;
    content::RegisterContent(world.runtime());
    Constants::showLogin = false;
    world.Load("MainMenuScene");
    // The intro played and a backdrop buggy on the path.
    world.RunFor(4.0f);
    renderer.Render();
    renderer.Finish();
    for (auto _ : state) {
        world.Step();
        renderer.Render();
        renderer.Finish();
        window.Swap();
    }
    state.counters["meshes"] = renderer.stats().meshes;
    state.counters["triangles"] = double(renderer.stats().triangles);
    ResetStatics();
}
BENCHMARK(BM_MenuFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
