// Whole headless races with the autopilot in the player's seat: no car stands still for more than
// 15 s before the player's finish, and every AI car finishes. One race per test case, so ctest
// runs them side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "run_buggy.h"

namespace {

struct RaceCase {
    const char* race;  // ENV:TRACK
    int seed;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.race << " seed " << c.seed; }

// The rest of the last line holding the marker.
std::string LineAfter(const std::string& text, const std::string& marker) {
    const size_t at = text.rfind(marker);
    if (at == std::string::npos) return {};
    const size_t from = at + marker.size();
    return text.substr(from, text.find('\n', from) - from);
}

class RivalsNeverStrand : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RivalsNeverStrand, NoCarStandsStillBeforeThePlayersFinishAndEveryRivalFinishes) {
    const RaceCase& c = GetParam();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("buggy-rivals-" + std::to_string(std::random_device{}()));
    const buggytest::RunResult r = buggytest::RunBuggy(std::string("--headless --race ") + c.race + " --autopilot --seed " +
                                                       std::to_string(c.seed) + " --data-dir " + dir.string());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // "AI Player 2 0.0 s, Player 3.2 s, ..."
    const std::string standstill = LineAfter(r.output, "Longest standstill before the finish: ");
    ASSERT_FALSE(standstill.empty()) << r.output;
    std::istringstream parts(standstill);
    int racers = 0;
    for (std::string part; std::getline(parts, part, ',');) {
        const size_t end = part.rfind(" s");
        const size_t space = part.rfind(' ', end - 1);
        ASSERT_NE(space, std::string::npos) << standstill;
        ++racers;
        EXPECT_LE(std::atof(part.c_str() + space + 1), 15.0) << "stood still:" << part;
    }
    EXPECT_EQ(racers, 5) << standstill;

    // Standings rows: "3. AI Player 1  time --:--  best lap ..." for a car that did not finish.
    std::istringstream lines(r.output);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 4 || line[0] < '1' || line[0] > '9' || line.compare(1, 2, ". ") != 0 ||
            line.find("  time ") == std::string::npos)
            continue;
        ++rows;
        EXPECT_EQ(line.find("time --:--"), std::string::npos) << "did not finish: " << line;
    }
    EXPECT_EQ(rows, 5) << r.output;
}

// Seeds away from the benchmark sweep's (101 onwards).
INSTANTIATE_TEST_SUITE_P(Races, RivalsNeverStrand,
                         ::testing::Values(RaceCase{"forest:1", 1}, RaceCase{"forest:3", 2}, RaceCase{"forest:5", 3},
                                           RaceCase{"desert:1", 2}, RaceCase{"desert:2", 1}, RaceCase{"desert:6", 3}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) {
                             std::string name = info.param.race;
                             for (char& ch : name)
                                 if (ch == ':') ch = '_';
                             return name + "_seed" + std::to_string(info.param.seed);
                         });

}  // namespace
