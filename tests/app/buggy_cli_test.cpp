// The game executable as a user runs it: headless boots, data folders and bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/prefs/prefs.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunBuggy(const std::string& args) {
    const std::string command = std::string(BUGGY_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class BuggyCli : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-cli-" + std::to_string(rd()));
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(BuggyCli, BootsThroughTheSplashToTheMenuAndKeepsItsDataBetweenRuns) {
    RunResult first = RunBuggy("--headless --seconds 3 --data-dir " + dir_.string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const size_t splash = first.output.find("Scene loaded: Splash (build index 0)");
    const size_t menu = first.output.find("Scene loaded: MainMenuScene (build index 1)");
    ASSERT_NE(splash, std::string::npos) << first.output;
    ASSERT_NE(menu, std::string::npos) << first.output;
    EXPECT_LT(splash, menu);
    EXPECT_NE(first.output.find("First run: stored the default settings and save record"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.db"));

    // Change what is stored, as a later session of play would have.
    {
        auto store = engine::PrefsStore::Open(dir_);
        ASSERT_TRUE(store);
        store->SetString("data", "{\"score\":70,\"coins\":5}");
        store->SetInt("music", 0);
        ASSERT_TRUE(store->Save());
    }
    RunResult second = RunBuggy("--headless --frames 10 --data-dir " + dir_.string());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("First run"), std::string::npos);
    EXPECT_NE(second.output.find("Settings: controls 2, sound on, music off"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Save record: score 70, coins 5"), std::string::npos) << second.output;
}

TEST_F(BuggyCli, BadCommandLinesExitWithTwoAndOneLine) {
    const std::string data = " --data-dir " + dir_.string();
    for (const std::string& args : {std::string("--headless --frames 0"), std::string("--headless --frames 5 --seconds 1"),
                                    std::string("--headless --log-level loud"), std::string("--bogus"),
                                    std::string("--headless --scene Nowhere --frames 1"), std::string("--frames 1")}) {
        RunResult r = RunBuggy(args + data);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("buggy: "), std::string::npos) << args << "\n" << r.output;
    }
    RunResult help = RunBuggy("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

TEST_F(BuggyCli, ACorruptStoreIsMovedAsideAndTheGameStartsWithDefaults) {
    std::filesystem::create_directories(dir_);
    {
        FILE* f = std::fopen((dir_ / "prefs.db").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not a database, just words", f);
        std::fclose(f);
    }
    RunResult r = RunBuggy("--headless --frames 5 --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[warning]"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Save record: score 0, coins 1200"), std::string::npos) << r.output;
    bool movedAside = false;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        movedAside |= e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_TRUE(movedAside);
}

}  // namespace

namespace {

TEST_F(BuggyCli, TheRaceJobRunsARaceAndSummarisesIt) {
    RunResult r = RunBuggy("--headless --race forest:1 --laps 1 --seed 3 --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"1. ", "2. ", "3. ", "4. ", "5. "}) EXPECT_NE(r.output.find(line), std::string::npos) << line;
    EXPECT_NE(r.output.find("(you)"), std::string::npos) << r.output;
    const size_t json = r.output.find("{\"finished\":true,\"place\":");
    ASSERT_NE(json, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"coins\":", json), std::string::npos);
    EXPECT_NE(r.output.find("\"score\":", json), std::string::npos);

    // The same seed replays the same race.
    RunResult again = RunBuggy("--headless --race forest:1 --laps 1 --seed 3 --data-dir " + dir_.string() + "-2");
    std::error_code ec;
    std::filesystem::remove_all(dir_.string() + "-2", ec);
    auto summary = [](const std::string& out) {
        const size_t at = out.find("{\"finished\"");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    EXPECT_EQ(summary(again.output), summary(r.output));
}

TEST_F(BuggyCli, BadRaceRequestsExitWithTwoAndOneLine) {
    for (const std::string& args : {std::string("--race moon:1"), std::string("--race forest:7"),
                                    std::string("--race desert:0"), std::string("--race forest:2 --buggy 4"),
                                    std::string("--race forest:2 --laps 0"), std::string("--race forest"),
                                    std::string("--buggy 1")}) {
        RunResult r = RunBuggy("--headless " + args + " --data-dir " + dir_.string());
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("buggy: "), std::string::npos) << args;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << "\n" << r.output;
    }
}

TEST_F(BuggyCli, ACorruptRecordStillStartsTheRaceWithDefaults) {
    {
        auto store = engine::PrefsStore::Open(dir_);
        ASSERT_TRUE(store);
        store->SetString("data", "{\"coins\": \"lots\", broken");
        ASSERT_TRUE(store->Save());
    }
    RunResult r = RunBuggy("--headless --race desert:2 --laps 1 --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Save record: score 0, coins 1200"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("{\"finished\":true"), std::string::npos) << r.output;
}

}  // namespace
