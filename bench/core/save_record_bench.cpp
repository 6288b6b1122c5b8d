// Saving the full save record: serialise, store and flush to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/game_data.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

void BM_SaveFullRecord(benchmark::State& state) {
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("buggy-bench-save-" + std::to_string(::getpid()));
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Prefs::Open(dir);
    GameData::ResetForTests();
    GameData::Data& d = GameData::data();
    // Gives every vehicle non-zero values before timing starts, so the loop measures only the
    // score change and the save.
    for (auto& v : d.vehicles) {
        v.isUnlocked = 1;
        v.upgraded = 4;
        v.acceleration = {0.62f, 0.7f};
        v.speed = {0.55f, 0.63f};
        v.handling = {0.48f, 0.56f};
    }
    int n = 0;
    for (auto _ : state) {
        // The score goes 1, 2, 3 and so on, so no two saves hold identical data.
        d.score = ++n;
        d.Save();
    }
    // Closes the store before its directory is deleted.
    engine::Prefs::Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
