// What a save costs the frame that triggers it: the typical record (a ~2 KB JSON text plus about
// ten ints) written with Save(), including the fsync that synchronous=FULL makes on every commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

class BenchDir {
public:
    explicit BenchDir(const char* name)
        : path_(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string SaveRecord(int n) {
    std::string record = "{\"coins\":" + std::to_string(1200 + n) + ",\"tracks\":[";
    while (record.size() < 2000) record += "{\"best\":59.9,\"stars\":3,\"unlocked\":true},";
    record.back() = ']';
    return record + "}";
}

void BM_SaveTypicalRecord(benchmark::State& state) {
    BenchDir dir("buggy-bench-prefs-save");
    auto store = engine::PrefsStore::Open(dir.path());
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        ++n;
        store->SetString("data", SaveRecord(n));
        for (int i = 0; i < 10; ++i) store->SetInt("int" + std::to_string(i), n + i);
        if (!store->Save()) {
            state.SkipWithError("Save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveTypicalRecord)->Unit(benchmark::kMicrosecond);

// Start-up: opening an existing store with a typical record and some settings.
void BM_OpenExistingStore(benchmark::State& state) {
    BenchDir dir("buggy-bench-prefs-open");
    {
        auto store = engine::PrefsStore::Open(dir.path());
        if (!store) {
            state.SkipWithError("cannot open the store");
            return;
        }
        store->SetString("data", SaveRecord(0));
        for (int i = 0; i < 40; ++i) store->SetInt("setting" + std::to_string(i), i);
    }
    for (auto _ : state) {
        auto store = engine::PrefsStore::Open(dir.path());
        benchmark::DoNotOptimize(store->GetInt("setting7"));
    }
}
BENCHMARK(BM_OpenExistingStore)->Unit(benchmark::kMicrosecond);

}  // namespace
