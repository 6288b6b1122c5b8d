// The game executable as a user runs it: headless boots, data folders, bad command lines and
// headless races of the real buggies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/tree.h"
#include "run_buggy.h"
#include "platform/prefs/prefs.h"
#include "race/finish_rewards.h"

namespace {

using buggytest::RunBuggy;
using buggytest::RunResult;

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
                                    std::string("--headless --scene Nowhere --frames 1")}) {
        RunResult r = RunBuggy(args + data);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("buggy: "), std::string::npos) << args << "\n" << r.output;
    }
    RunResult help = RunBuggy("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

// Numbers out of range, not finite, or not written as their kind, and names given empty: each is
// refused at once with status 2 and one line naming the range (never a bound hundreds of digits
// long), and none starts a run that would go on for ever.
TEST_F(BuggyCli, NumbersAndNamesOutOfRangeAreRefusedWithTheirRange) {
    struct Case {
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"--seconds nan", "--seconds must be a number of seconds above 0 and at most 86400, not 'nan'"},
        {"--seconds 1e300", "--seconds must be a number of seconds above 0 and at most 86400, not '1e300'"},
        {"--seconds -inf", "--seconds must be a number of seconds above 0 and at most 86400, not '-inf'"},
        {"--seconds 0", "--seconds must be a number of seconds above 0"},
        {"--frames 9223372036854775808", "--frames must be a whole number from 1 to 100000000, not '9223372036854775808'"},
        {"--frames 100000001", "--frames must be a whole number from 1 to 100000000"},
        {"--frames 2.5", "--frames must be a whole number from 1 to 100000000, not '2.5'"},
        {"--frame-time nan --race forest:1", "--frame-time must be a number of seconds from 0.0001 to 1, not 'nan'"},
        {"--frame-time 0x1p-3", "--frame-time must be a number of seconds from 0.0001 to 1"},
        {"--seed -1", "--seed must be a whole number from 0 to 2^64-1, not '-1'"},
        {"--seed 18446744073709551616", "--seed must be a whole number from 0 to 2^64-1, not '18446744073709551616'"},
        {"--seed 1e23", "--seed must be a whole number from 0 to 2^64-1, not '1e23'"},
        {"--seed ' 7'", "--seed must be a whole number from 0 to 2^64-1, not ' 7'"},
        {"--race ''", "--race must not be empty"},
        {"--data-dir ''", "--data-dir must not be empty"},
        {"--scene ''", "--scene must not be empty"},
        {"--input-script ''", "--input-script must not be empty"},
        {"--screenshot x.png --screenshot-at 1e9", "--screenshot-at must be a number of seconds from 0 to 86400, not '1e9'"},
        {"--screenshot x.png --screenshot-at nan", "--screenshot-at must be a number of seconds from 0 to 86400"},
        {"--race forest:1 --buggy 4", "--buggy must be a whole number from 0 to 3, not '4'"},
        {"--race forest:1 --buggy 999999999999999999999999999999", "--buggy must be a whole number from 0 to 3, not '999999999999999999999999...'"},
        {"--race forest:1 --laps 0", "--laps must be a whole number from 1 to 99, not '0'"},
        {"--race forest:1 --laps 100", "--laps must be a whole number from 1 to 99, not '100'"},
        {"--race forest:1 --laps -3", "--laps must be a whole number from 1 to 99, not '-3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A run that was wrongly taken would go on far longer than the timeout.
        const std::string args = c.args;
        const std::string data = args.find("--data-dir") == std::string::npos ? " --data-dir " + dir_.string() : "";
        RunResult r = RunBuggy("--headless " + args + data, "timeout 60");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output.rfind(std::string("buggy: ") + c.line, 0), 0u) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    // The ends of the ranges are taken.
    RunResult widest = RunBuggy("--headless --frames 1 --seed 18446744073709551615 --frame-time 1 --data-dir " + dir_.string());
    EXPECT_EQ(widest.exitCode, 0) << widest.output;
}

// The online job's options go together, and each value is checked before anything connects.
TEST_F(BuggyCli, OnlineOptionsAreCheckedAndStandOnlyWithTheOnlineJob) {
    struct Case {
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"--headless --private 123456", "--private, --host-private and --players go with --online"},
        {"--headless --host-private", "--private, --host-private and --players go with --online"},
        {"--online forest:1", "--online is a headless job (add --headless)"},
        {"--headless --online forest:1 --race forest:1", "--online and --race are two different jobs; give one"},
        {"--headless --online forest:1 --private 12345", "--private: a room code has 6 characters, not '12345'"},
        {"--headless --online forest:1 --private 1234567", "--private: a room code has 6 characters, not '1234567'"},
        {"--headless --online forest:1 --players 3", "--players goes with --host-private"},
        {"--headless --online forest:1 --host-private --players 8", "--players must be a whole number from 2 to 7, not '8'"},
        {"--headless --online forest:1 --rooms localhost", "--rooms: give HOST:PORT, not 'localhost'"},
        {"--headless --online forest:1 --rooms 127.0.0.1:0", "--rooms port must be a whole number from 1 to 65535, not '0'"},
        {"--headless --online forest:9", "--online: "},
        {"--headless --online ''", "--online must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = RunBuggy(std::string(c.args) + " --data-dir " + dir_.string(), "timeout 60");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output.rfind(std::string("buggy: ") + c.line, 0), 0u) << r.output;
    }
    RunResult both = RunBuggy("--headless --online forest:1 --private 123456 --host-private --data-dir " + dir_.string(), "timeout 60");
    EXPECT_EQ(both.exitCode, 2) << both.output;
}

// A device that never ends, a FIFO nobody writes to and a directory, given as the input script:
// each refused by name at once, with status 2 and one line.
TEST_F(BuggyCli, AnInputScriptThatIsNotAFileIsRefusedByName) {
    std::filesystem::create_directories(dir_ / "folder");
    const std::filesystem::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* why;
    };
    for (const Case& c : {Case{"/dev/zero", "is not a regular file"}, Case{fifo.string(), "is not a regular file"},
                          Case{(dir_ / "folder").string(), "is a directory"}}) {
        SCOPED_TRACE(c.path);
        RunResult r = RunBuggy("--headless --frames 5 --input-script " + c.path + " --data-dir " + (dir_ / "data").string(),
                               "timeout 60");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output, "buggy: the input script " + c.path + " " + c.why + "\n");
    }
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

// The job's results rows ("3. AI Player 2  time 01:04  best lap 01:04") and its summary line.
struct RaceOutput {
    std::vector<std::string> rows;
    std::string summary;
    int place = 0, coins = -1, score = -1, coinsPicked = -1;
};

int JsonInt(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + key.size() + 3);
}

RaceOutput ParseRace(const std::string& out) {
    RaceOutput r;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 3 && std::isdigit(static_cast<unsigned char>(line[0])) && line.compare(1, 2, ". ") == 0 &&
            line.find("  time ") != std::string::npos) {
            r.rows.push_back(line);
        }
        if (line.rfind("{\"finished\"", 0) == 0) r.summary = line;
    }
    r.place = JsonInt(r.summary, "place");
    r.coins = JsonInt(r.summary, "coins");
    r.score = JsonInt(r.summary, "score");
    r.coinsPicked = JsonInt(r.summary, "coinsPicked");
    return r;
}

std::string LineWith(const std::string& out, const std::string& text) {
    const size_t at = out.find(text);
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// A fresh record holds 1200 coins and no score.
constexpr int kFirstCoins = 1200;

struct RaceCase {
    const char* race;
    int trackNo;  // 0-based, as the score counts it
};

// A one-lap race: the standings are in place order, the player finishes and is paid for the
// place. The AI cars mostly finish too; the one sent after the player's car stays with it.
TEST_F(BuggyCli, AOneLapRaceEndsWithThePlayerPaidForThePlace) {
    for (const RaceCase& c : {RaceCase{"forest:1", 0}, RaceCase{"desert:2", 1}}) {
        SCOPED_TRACE(c.race);
        const std::string data = dir_.string() + "-" + std::to_string(c.trackNo);
        RunResult r = RunBuggy(std::string("--headless --race ") + c.race + " --laps 1 --autopilot --seed 7 --data-dir " + data);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const RaceOutput race = ParseRace(r.output);
        ASSERT_EQ(race.rows.size(), 5u) << r.output;
        // The lap count is set before the grid is laid out, and the race is one lap long: every
        // finished car's time is its best lap.
        EXPECT_NE(r.output.find("5 racers on the grid, 1 laps: "), std::string::npos) << r.output;
        int finished = 0;
        for (size_t i = 0; i < race.rows.size(); ++i) {
            const std::string& row = race.rows[i];
            EXPECT_EQ(row.rfind(std::to_string(i + 1) + ". ", 0), 0u) << row;
            if (row.find("time --:--") != std::string::npos) continue;
            ++finished;
            const size_t time = row.find("  time ") + 7;
            EXPECT_EQ(row.substr(time, 5), row.substr(row.find("best lap ") + 9, 5)) << row;
        }
        EXPECT_GE(finished, 3) << r.output;
        EXPECT_EQ(std::count_if(race.rows.begin(), race.rows.end(),
                                [](const std::string& row) { return row.find("(you)") != std::string::npos; }),
                  1);
        EXPECT_EQ(race.summary.rfind("{\"finished\":true,", 0), 0u) << r.output;
        EXPECT_NE(race.summary.find(",\"saved\":true}"), std::string::npos) << race.summary;
        ASSERT_GE(race.place, 1);
        ASSERT_LE(race.place, 5);
        // Each coin picked up is credited at once and again in the finish reward.
        ASSERT_GE(race.coinsPicked, 0) << race.summary;
        const Velomark::PlaceReward reward =
            Velomark::RewardForPlace(Velomark::FinishRewardTable::Main, race.place, race.coinsPicked);
        EXPECT_EQ(race.coins, kFirstCoins + race.coinsPicked + reward.credited) << race.summary;
        EXPECT_EQ(race.score, Velomark::ScoreGain(race.place, reward.coins, c.trackNo)) << race.summary;
    }
}

// A whole race of the game's own field on each of the twelve tracks: three laps, the autopilot
// in the player's buggy, four AI buggies. The player finishes, is paid for the place, and a
// top-three place unlocks the next track in the saved record. The AI cars race the track: one of
// them is always sent after the player's car and the others can be stranded on the scenery (AI
// cars are never put back), so the test asks that at least half of them finish; the benchmark
// sweep over seeds reports every car.
struct TrackRun {
    const char* race;
    int environment;
    int track;  // 1-6
};
void PrintTo(const TrackRun& r, std::ostream* os) { *os << r.race; }

class RaceOnEveryTrack : public BuggyCli, public ::testing::WithParamInterface<TrackRun> {};

TEST_P(RaceOnEveryTrack, ThePlayerFinishesThreeLapsAndTheRecordShowsThePlace) {
    const TrackRun& c = GetParam();
    RunResult r = RunBuggy(std::string("--headless --race ") + c.race + " --autopilot --seed 1 --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const RaceOutput race = ParseRace(r.output);
    ASSERT_EQ(race.rows.size(), 5u) << r.output;
    EXPECT_EQ(race.summary.rfind("{\"finished\":true,", 0), 0u) << r.output;
    int aiFinished = 0;
    for (const std::string& row : race.rows) {
        if (row.find("(you)") == std::string::npos && row.find("time --:--") == std::string::npos) ++aiFinished;
    }
    EXPECT_GE(aiFinished, 2) << r.output;

    ASSERT_GE(race.place, 1);
    ASSERT_LE(race.place, 5);
    // The autopilot keeps to the middle of the road, where every coin row has a coin.
    EXPECT_GT(race.coinsPicked, 0) << race.summary;
    const Velomark::PlaceReward reward =
        Velomark::RewardForPlace(Velomark::FinishRewardTable::Main, race.place, race.coinsPicked);
    EXPECT_EQ(race.coins, kFirstCoins + race.coinsPicked + reward.credited) << race.summary;
    EXPECT_EQ(race.score, Velomark::ScoreGain(race.place, reward.coins, c.track - 1)) << race.summary;

    auto store = engine::PrefsStore::Open(dir_);
    ASSERT_TRUE(store);
    const std::optional<engine::json::Tree> record = engine::json::Tree::Parse(store->GetString("data"));
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["coins"].AsInt(-1), race.coins);
    EXPECT_EQ((*record)["score"].AsInt(-1), race.score);
    if (c.track < 6) {
        const int unlocked = (*record)["environments"].At(size_t(c.environment))["tracks"].At(size_t(c.track))["isUnlocked"].AsInt(-1);
        EXPECT_EQ(unlocked, race.place <= 3 ? 1 : 0) << "track " << c.track + 1 << " after place " << race.place;
    }
}

const TrackRun kTrackRuns[] = {{"forest:1", 0, 1}, {"forest:2", 0, 2}, {"forest:3", 0, 3}, {"forest:4", 0, 4},
                               {"forest:5", 0, 5}, {"forest:6", 0, 6}, {"desert:1", 1, 1}, {"desert:2", 1, 2},
                               {"desert:3", 1, 3}, {"desert:4", 1, 4}, {"desert:5", 1, 5}, {"desert:6", 1, 6}};

INSTANTIATE_TEST_SUITE_P(Tracks, RaceOnEveryTrack, ::testing::ValuesIn(kTrackRuns),
                         [](const ::testing::TestParamInfo<TrackRun>& info) {
                             std::string name = info.param.race;
                             name[name.find(':')] = '_';
                             return name;
                         });

TEST_F(BuggyCli, TheSameSeedReplaysTheSameRace) {
    const std::string args = "--headless --race desert:1 --laps 1 --autopilot --seed 3 --data-dir ";
    RunResult first = RunBuggy(args + dir_.string());
    RunResult again = RunBuggy(args + dir_.string() + "-2");
    std::error_code ec;
    std::filesystem::remove_all(dir_.string() + "-2", ec);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // Every car's time to the hundredth, in finishing order.
    const std::string finish = LineWith(first.output, "Race finished at ");
    ASSERT_FALSE(finish.empty()) << first.output;
    EXPECT_EQ(LineWith(again.output, "Race finished at "), finish);
    const RaceOutput a = ParseRace(first.output), b = ParseRace(again.output);
    EXPECT_EQ(a.rows.size(), 5u);
    EXPECT_EQ(b.rows, a.rows);
    EXPECT_FALSE(a.summary.empty());
    EXPECT_EQ(b.summary, a.summary);
}

// Without the autopilot the player's buggy gets no input; the AI cars still race, and the one
// sent after the player's car may shove it along, so where the player ends up is not fixed.
TEST_F(BuggyCli, WithoutTheAutopilotNobodyDrivesThePlayersBuggy) {
    RunResult r = RunBuggy("--headless --race forest:2 --laps 1 --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const RaceOutput race = ParseRace(r.output);
    ASSERT_EQ(race.rows.size(), 5u) << r.output;
    EXPECT_EQ(std::count_if(race.rows.begin(), race.rows.end(), [](const std::string& row) { return row.find("(you)") != std::string::npos; }), 1);
    EXPECT_EQ(race.summary.rfind("{\"finished\":", 0), 0u) << race.summary;
    EXPECT_EQ(r.output.find("Autopilot"), std::string::npos);
}

// --buggy races another buggy for this run only: the stored selections (buggy and track) are
// what they were, though the finish saves the record and flushes the store.
TEST_F(BuggyCli, ARaceChosenOnTheCommandLineLeavesTheStoredSelectionsAsTheyWere) {
    {
        auto store = engine::PrefsStore::Open(dir_);
        ASSERT_TRUE(store);
        store->SetInt("BuggiesSeleted", 1);
        store->SetInt("SelectedTrack", 3);
        ASSERT_TRUE(store->Save());
    }
    RunResult r = RunBuggy("--headless --race forest:2 --buggy 2 --laps 1 --autopilot --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("GameData save: "), std::string::npos) << "the finish saved: " << r.output;
    auto store = engine::PrefsStore::Open(dir_);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("BuggiesSeleted", -1), 1);
    EXPECT_EQ(store->GetInt("SelectedTrack", -1), 3);
}

// A fresh record's first race freezes for its tutorial hints, which nobody taps here: the run
// either gets its 20 s of game time or ends at the frame cap and says why.
TEST_F(BuggyCli, SecondsAreGameTimeAndAFrozenGameStopsAtTheFrameCap) {
    RunResult r = RunBuggy("--headless --scene desert_01 --seconds 20 --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string stopped = LineWith(r.output, "Stopped after ");
    ASSERT_FALSE(stopped.empty()) << r.output;
    const double gameTime = std::atof(stopped.c_str() + stopped.find('(') + 1);
    const bool capped = r.output.find("Stopped at the frame cap of 2400 frames") != std::string::npos;
    if (capped) {
        EXPECT_NE(r.output.find("the game is frozen (time scale 0)"), std::string::npos) << r.output;
        EXPECT_NE(stopped.find("after 2400 frames"), std::string::npos) << stopped;
    } else {
        EXPECT_NEAR(gameTime, 20.0, 0.02) << r.output;
    }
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
    RunResult r = RunBuggy("--headless --race desert:2 --laps 1 --autopilot --data-dir " + dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Save record: score 0, coins 1200"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("{\"finished\":true"), std::string::npos) << r.output;
}

// The race job stores the record after the payout and says whether that worked. When the store
// cannot be written the job still reports the race, but as not saved, with status 1 and a line
// saying the coins were not stored; what is in the store is the record from before the race.
class FailedSave : public BuggyCli {
protected:
    void SetUp() override {
        BuggyCli::SetUp();
        // A data folder that has been used: its record is stored, so the race is the first write.
        RunResult first = RunBuggy("--headless --frames 1 --data-dir " + dir_.string());
        ASSERT_EQ(first.exitCode, 0) << first.output;
    }
    RunResult Race(const std::function<void()>& inChild = {}) {
        return buggytest::RunBuggyDirect(
            {"--headless", "--race", "forest:1", "--laps", "1", "--autopilot", "--seed", "7", "--data-dir", dir_.string()},
            inChild);
    }
    void ExpectNotSaved(const RunResult& r) {
        EXPECT_EQ(r.exitCode, 1) << r.output;
        const RaceOutput race = ParseRace(r.output);
        EXPECT_EQ(race.summary.rfind("{\"finished\":true,", 0), 0u) << r.output;
        EXPECT_NE(race.summary.find(",\"saved\":false}"), std::string::npos) << race.summary;
        EXPECT_NE(r.output.find("\nbuggy: the record could not be saved to " + (dir_ / "prefs.db").string() +
                                ": the coins and score above were not stored\n"),
                  std::string::npos)
            << r.output;
        auto store = engine::PrefsStore::Open(dir_);
        ASSERT_TRUE(store);
        const std::optional<engine::json::Tree> record = engine::json::Tree::Parse(store->GetString("data"));
        ASSERT_TRUE(record);
        EXPECT_EQ((*record)["score"].AsInt(-1), 0) << "the race's score is not in the store";
    }
};

// A full disk, as the write limit of the process: no file may grow, so no save can be written.
// (A permission bit would not stop a test run as root.) A reader of the store keeps its shared
// files open, so that opening the store needs no write.
TEST_F(FailedSave, AFullDiskIsReportedAsNotSaved) {
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    RunResult r = Race([] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    });
    sqlite3_close(reader);
    ExpectNotSaved(r);
}

// Another program holds the store's write lock for the whole race.
TEST_F(FailedSave, AStoreLockedByAnotherProgramIsReportedAsNotSaved) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunResult r = Race();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ExpectNotSaved(r);
}

// The pause screen's Restart, pressed by the input script a few seconds into the race: the job
// follows the new race to its finish, which is raced as asked (one lap, the autopilot driving).
TEST_F(BuggyCli, ARestartedRaceIsFollowedToItsFinishWithTheJobsOptions) {
    const std::filesystem::path script = dir_ / "restart.txt";
    std::filesystem::create_directories(dir_);
    std::ofstream(script) << "10.0 click RaceScenePart(Clone)/GlobalCarManager/RaceHud/PauseButton\n"
                             "10.5 click RaceScenePart(Clone)/GlobalCarManager/RaceScreens/PauseScreen/SinglePlayerPause/Restart\n";
    RunResult r = RunBuggy("--headless --race forest:1 --laps 1 --autopilot --seed 7 --input-script " + script.string() +
                           " --data-dir " + (dir_ / "data").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t first = r.output.find("Scene loaded: ForestBeachEnv");
    ASSERT_NE(first, std::string::npos) << r.output;
    ASSERT_NE(r.output.find("Scene loaded: ForestBeachEnv", first + 1), std::string::npos) << "restarted: " << r.output;
    const RaceOutput race = ParseRace(r.output);
    ASSERT_EQ(race.rows.size(), 5u) << r.output;
    EXPECT_EQ(race.summary.rfind("{\"finished\":true,", 0), 0u) << r.output;
    for (const std::string& row : race.rows) {
        if (row.find("(you)") == std::string::npos) continue;
        // One lap: the time is the best lap. Driven: well inside the minutes an undriven car
        // takes to be shoved round.
        const size_t time = row.find("  time ") + 7;
        EXPECT_EQ(row.substr(time, 5), row.substr(row.find("best lap ") + 9, 5)) << row;
        EXPECT_LT(row.substr(time, 5), "02:00") << row;
    }
}

}  // namespace
