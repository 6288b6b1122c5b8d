// A player with the largest balance and nearly the largest score finishes a headless race: the
// finish pays, scores and saves without wrapping either number (a wrapped sum would also stop the
// sanitizer build).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/json/tree.h"
#include "platform/prefs/prefs.h"
#include "run_buggy.h"

namespace {

TEST(CoinCeiling, ARaceWonWithAFullPurseStoresTheLargestBalanceAndScore) {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("buggy-ceiling-" + std::to_string(rd()));
    {
        auto store = engine::PrefsStore::Open(dir);
        ASSERT_TRUE(store);
        store->SetString("data", "{\"score\":" + std::to_string(INT_MAX - 10) + ",\"coins\":" + std::to_string(INT_MAX) + "}");
        ASSERT_TRUE(store->Save());
    }
    // On this race and seed the autopilot brings the player in second, a paid place.
    const buggytest::RunResult r =
        buggytest::RunBuggy("--headless --race desert:2 --laps 1 --autopilot --seed 2 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("\"coins\":2147483647"), std::string::npos) << r.output;
    const size_t place = r.output.find("\"place\":");
    ASSERT_NE(place, std::string::npos) << r.output;
    EXPECT_LE(std::atoi(r.output.c_str() + place + 8), 3) << "the case needs a race the autopilot finishes in the "
                                                             "first three, so that the finish pays coins";

    auto store = engine::PrefsStore::Open(dir);
    ASSERT_TRUE(store);
    const auto record = engine::json::Tree::Parse(store->GetString("data"));
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["coins"].AsInt(-1), INT_MAX);
    EXPECT_EQ((*record)["score"].AsInt(-1), INT_MAX);
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
