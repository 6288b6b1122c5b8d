// The save record loader under mutated stored texts: whatever the text, loading never crashes,
// never leaves a value the game's rules forbid, and the record it leaves writes out a text that
// loads back whole and identical. Inputs that ever crashed it live in crashes/record/ and are
// replayed first on every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/game_data.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "tests/fuzz/mutator.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using buggy::fuzz::Mutator;
using buggy::fuzz::ReadFolder;

constexpr std::uint64_t kSeed = 20270101;
constexpr int kInputs = 20000;
constexpr int kShards = 8;

const std::string& Folder() {
    static const std::string dir = BUGGY_FUZZ_DIR;
    return dir;
}

// The input being tried, written out if the sanitizers stop the process, so it can be kept.
std::string g_current;

void WriteCurrent(const char* why) {
    const std::string file = std::string(BUGGY_FUZZ_OUT) + "/record-crash-input";
    std::ofstream(file, std::ios::binary) << g_current;
    std::fprintf(stderr, "%s; the input is in %s: keep it under tests/fuzz/crashes/record/\n", why, file.c_str());
}

// True when the record holds only what a loaded record may hold.
::testing::AssertionResult Sound(const GameData::Data& d) {
    if (d.coins < 0) return ::testing::AssertionFailure() << "coins " << d.coins;
    for (int stock : {d.trapButton, d.trapOil, d.trapBomb, d.trapIce})
        if (stock < 0) return ::testing::AssertionFailure() << "a stock of " << stock;
    return ::testing::AssertionSuccess();
}

void Try(const std::string& input) {
    g_current = input;
    GameData::Data d{GameData::Data::Blank{}};
    d.Load(input);
    ASSERT_TRUE(Sound(d));
    const std::string text = d.ToJson();
    GameData::Data again{GameData::Data::Blank{}};
    ASSERT_TRUE(again.Load(text)) << text;
    ASSERT_EQ(again.ToJson(), text);
}

class RecordFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Off);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback([] { WriteCurrent("the sanitizers stopped the record loader"); });
#endif
    }
    void TearDown() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        if (HasFailure()) WriteCurrent("the record loader failed a check");
    }
};

TEST_F(RecordFuzz, InputsThatOnceCrashedStillLoad) {
    for (const std::string& input : ReadFolder(Folder() + "/crashes/record")) {
        Try(input);
        if (HasFatalFailure()) return;
    }
}

TEST_F(RecordFuzz, TheSeedCorpusLoads) {
    const std::vector<std::string> corpus = ReadFolder(Folder() + "/corpus/record");
    ASSERT_FALSE(corpus.empty());
    for (const std::string& seed : corpus) {
        Try(seed);
        if (HasFatalFailure()) return;
    }
}

// The inputs come in shards of their own seeds, so ctest runs them side by side.
class RecordFuzzShard : public RecordFuzz, public ::testing::WithParamInterface<int> {};

TEST_P(RecordFuzzShard, MutatedRecordsLoadSafely) {
    Mutator mutator(kSeed + static_cast<std::uint64_t>(GetParam()), ReadFolder(Folder() + "/corpus/record"),
                    {"{", "}", "[", "]", ",", ":", "\"", "\\u00", "\\\"", "null", "true", "false", "NaN", "-0",
                     "1e400", "-1", "2147483648", "0.5", "\"score\"", "\"coins\"", "\"vehicles\"", "\"characters\"",
                     "\"environments\"", "\"tracks\"", "\"skinsLocked\"", "\"speed\"", "\"val\"", "\"trapOil\""});
    for (int i = 0; i < kInputs / kShards; ++i) {
        Try(mutator.Next());
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecordFuzzShard, ::testing::Range(0, kShards));

TEST(FuzzMutator, TheSameSeedGivesTheSameInputsWithinTheSizeLimit) {
    const std::vector<std::string> corpus = {"{\"coins\":5}", "[1,2,3]"};
    Mutator a(7, corpus, {"null"}), b(7, corpus, {"null"}), c(8, corpus, {"null"});
    a.SetMaxSize(64);
    b.SetMaxSize(64);
    c.SetMaxSize(64);
    bool differs = false;
    for (int i = 0; i < 500; ++i) {
        const std::string x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs |= x != c.Next();
        EXPECT_LE(x.size(), 64u);
    }
    EXPECT_TRUE(differs);
    Mutator fromNothing(1, {});
    bool grew = false;
    for (int i = 0; i < 20; ++i) grew |= !fromNothing.Next().empty();
    EXPECT_TRUE(grew);  // an empty corpus still gives inputs
}

}  // namespace
