// The game in its window, drawn off screen with Mesa's software OpenGL: screenshots of a race by
// day and at night are real pictures with the HUD on them, and the window's own bad inputs (no
// display, a bad input script line) stop the run with one line.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"
#include "run_buggy.h"

namespace {

using buggytest::RunBuggy;
using buggytest::RunResult;

constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Picture Load(const std::string& path) {
        Picture p;
        int channels = 0;
        if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3)) {
            p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
            stbi_image_free(data);
        }
        return p;
    }
    // Mean colour of a box, x and y from the top-left.
    std::array<double, 3> Mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
                for (int c = 0; c < 3; ++c) sum[size_t(c)] += rgb[at + size_t(c)];
                ++n;
            }
        }
        for (double& v : sum) v /= std::max(n, 1);
        return sum;
    }
    // Pixels of a box that differ from a colour by more than `by` (summed over the channels).
    int CountFarFrom(int x0, int y0, int x1, int y1, const std::array<double, 3>& colour, double by) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
                double d = 0.0;
                for (int c = 0; c < 3; ++c) d += std::abs(double(rgb[at + size_t(c)]) - colour[size_t(c)]);
                n += d > by ? 1 : 0;
            }
        }
        return n;
    }
    int DistinctColours() const {
        std::vector<unsigned> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 97) seen.push_back(unsigned(rgb[i]) << 16 | unsigned(rgb[i + 1]) << 8 | rgb[i + 2]);
        std::sort(seen.begin(), seen.end());
        return int(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
};

double Difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class BuggyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-window-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

std::filesystem::path ArtefactDir() {
    const std::filesystem::path dir = std::filesystem::path(BUGGY_ARTEFACT_DIR) / "race";
    std::filesystem::create_directories(dir);
    return dir;
}

struct ShotCase {
    const char* race;
    const char* file;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.race << " -> " << c.file; }

class RaceScreenshot : public BuggyWindow, public ::testing::WithParamInterface<ShotCase> {};

// Three seconds after the start, with the autopilot driving; kept under build/ for a look.
TEST_P(RaceScreenshot, IsARealPictureWithTheHudOnTop) {
    const ShotCase& c = GetParam();
    const std::string png = (ArtefactDir() / c.file).string();
    std::filesystem::remove(png);
    RunResult r = RunBuggy(std::string("--race ") + c.race + " --autopilot --seed 1 --screenshot " + png +
                               " --screenshot-at 8 --data-dir " + (dir_ / "data").string(),
                           kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture p = Picture::Load(png);
    ASSERT_EQ(p.width, 1280) << r.output;
    ASSERT_EQ(p.height, 720);
    EXPECT_GT(p.DistinctColours(), 50) << "not one colour";
    // The place text ("3/5") at the top left stands out from the sky beside it: its strokes
    // are pixels far from the sky's colour, where the open sky beside it has none.
    // (The sky is sampled between the progress bar and the lap text, above the trees.)
    // The race's weather (snow flakes, dust) drifts through that sky too, so the text must stand
    // out well beyond what the weather leaves there.
    const auto sky = p.Mean(900, 60, 1080, 100);
    const int text = p.CountFarFrom(90, 25, 190, 95, sky, 90.0);
    const int weather = p.CountFarFrom(900, 60, 1080, 100, sky, 90.0);
    EXPECT_GT(text, 200) << "sky " << sky[0] << "," << sky[1] << "," << sky[2];
    EXPECT_GT(text, 2 * weather) << "text " << text << ", weather in the open sky " << weather;
    // The lower half, where the track and the cars are, is not the sky's colour (a dust storm
    // brings the two closest).
    EXPECT_GT(Difference(p.Mean(0, 400, 1280, 720), sky), 15.0);
}

INSTANTIATE_TEST_SUITE_P(Race, RaceScreenshot,
                         ::testing::Values(ShotCase{"forest:1", "forest_day.png"}, ShotCase{"desert:6", "desert_night.png"}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             return std::string(info.param.race).substr(0, 6);
                         });

TEST_F(BuggyWindow, WithoutADisplayTheWindowSaysToUseHeadless) {
    RunResult r = RunBuggy("--race forest:1 --data-dir " + (dir_ / "data").string(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST_F(BuggyWindow, ABadInputScriptLineStopsTheRunNamingTheLine) {
    const std::filesystem::path script = dir_ / "input.txt";
    std::ofstream(script) << "# steer left, then nonsense\n0.5 key down Left\n1.0 key up Left\n1.5 jump high\n";
    for (const char* mode : {"--headless --seconds 3", "--seconds 3"}) {
        SCOPED_TRACE(mode);
        RunResult r = RunBuggy(std::string(mode) + " --input-script " + script.string() + " --data-dir " + (dir_ / "data").string(),
                               kOffscreen);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("line 4"), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

// The pause key stops the race and the pause screen's Resume button starts it again: the input
// script's clocks run on while the game is paused, so the screenshot at 7 s of game time comes
// only after the resume, some 90 frames later than it would without the pause.
TEST_F(BuggyWindow, ThePauseKeyStopsTheRaceAndResumeStartsItAgain) {
    const std::filesystem::path script = dir_ / "pause.txt";
    std::ofstream(script) << "6.0 key down P\n6.05 key up P\n"
                             "7.5 click RaceScenePart(Clone)/GlobalCarManager/RaceScreens/PauseScreen/SinglePlayerPause/Resume\n";
    const std::string png = (dir_ / "after.png").string();
    RunResult r = RunBuggy("--race forest:2 --autopilot --seed 1 --input-script " + script.string() + " --screenshot " + png +
                               " --screenshot-at 7 --frames 1500 --data-dir " + (dir_ / "data").string(),
                           kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(png)) << r.output;
    const size_t at = r.output.rfind("Window: ");
    const size_t frames = at == std::string::npos ? 0 : size_t(std::atol(r.output.c_str() + r.output.find(": ", at) + 2));
    // 7 s at 60 frames a second is 420 frames; the pause holds game time for about 1.5 s more.
    EXPECT_GT(frames, 500u) << r.output;
    EXPECT_LT(frames, 560u) << r.output;
}

// The window races the buggy asked for on this run only, as the headless job does.
TEST_F(BuggyWindow, ARaceChosenOnTheCommandLineLeavesTheStoredBuggyAsItWas) {
    const std::filesystem::path data = dir_ / "data";
    {
        auto store = engine::PrefsStore::Open(data);
        ASSERT_TRUE(store);
        store->SetInt("BuggiesSeleted", 1);
        ASSERT_TRUE(store->Save());
    }
    RunResult r = RunBuggy("--race forest:2 --buggy 2 --frames 30 --data-dir " + data.string(), kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Window: 30 frames"), std::string::npos) << r.output;
    auto store = engine::PrefsStore::Open(data);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("BuggiesSeleted", -1), 1);
    EXPECT_FALSE(store->HasKey("SelectedTrack"));
}

// A new player's first race, played only by position: a finger and the mouse tap through the
// hint that freezes the start, the keys steer and brake, the on-screen pause button pauses and a
// finger on Resume resumes; a tap mid-screen every second (on nothing else) closes the hint of
// the first power-up box, which freezes the race until it is tapped; once the player is through,
// the end panel's Main menu button (clicked every few seconds where it will be) leads to the
// menu. The buggy drives on by itself, and the track puts it back when it strands, so the few
// key presses need not be a good line.
TEST_F(BuggyWindow, ANewPlayerPlaysAOneLapRaceByTouchMouseAndKeys) {
    const std::filesystem::path script = dir_ / "play.txt";
    {
        // Lines by time, as the script reads them.
        std::multimap<double, std::string> lines = {
            {1.3, "touch down 640 160"}, {1.4, "touch up 640 160"},  // the hint's three pages
            {1.8, "mouse move 640 160"}, {1.9, "mouse down 0"}, {2.0, "mouse up 0"}, {2.4, "mouse click 640 160"},
            {8.0, "key down Left"}, {8.4, "key up Left"}, {12.0, "key down Right"}, {12.3, "key up Right"},  // steer
            {14.0, "key down Down"}, {14.5, "key up Down"},  // and brake
            {20.0, "mouse click 1230 560"}, {22.0, "touch down 640 460"}, {22.1, "touch up 640 460"},  // pause, Resume
        };
        for (int t = 3; t <= 58; ++t)  // the first power-up's hint, whenever it shows
            if (t < 19 || t > 23) lines.emplace(t + 0.5, "mouse click 640 300");
        for (int t = 60; t <= 290; t += 5) lines.emplace(t, "mouse click 770 150");  // the end panel's Main menu
        std::ofstream out(script);
        for (const auto& [t, line] : lines) out << t << " " << line << "\n";
    }
    const std::string data = (dir_ / "data").string();
    constexpr double kFrameTime = 0.05;
    constexpr int kFrames = 6000;
    RunResult r = RunBuggy("--race forest:3 --laps 1 --seed 1 --frame-time 0.05 --frames " + std::to_string(kFrames) +
                               " --input-script " + script.string() + " --data-dir " + data,
                           kOffscreen);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t finished = r.output.find("Race finished at ");
    ASSERT_NE(finished, std::string::npos) << r.output;
    const std::string standings = r.output.substr(finished, r.output.find('\n', finished) - finished);
    EXPECT_NE(standings.find(". Player "), std::string::npos) << standings;
    EXPECT_EQ(standings.find("Player racing"), std::string::npos) << "the player is through: " << standings;
    EXPECT_NE(r.output.find("Scene loaded: MainMenuScene", finished), std::string::npos) << "the end panel's button";

    // Game time stood still for the hint (until about 2.4 s), the pause (20 s to 22.1 s) and
    // the power-up hint (until the next tap, at most a second).
    const size_t at = r.output.rfind("Window: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    const double gameTime = std::atof(r.output.c_str() + r.output.find("frames, ", at) + 8);
    const double frozen = kFrames * kFrameTime - gameTime;
    EXPECT_GT(frozen, 3.0) << r.output.substr(at);
    EXPECT_LT(frozen, 5.0) << r.output.substr(at);

    // The record's hints were tapped through: the next race is not frozen for them, so its game
    // time reaches 2 s (and the screenshot is taken) well inside 60 frames.
    const std::string png = (dir_ / "again.png").string();
    RunResult again = RunBuggy("--race forest:3 --frame-time 0.05 --frames 60 --screenshot " + png +
                                   " --screenshot-at 2 --data-dir " + data,
                               kOffscreen);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_TRUE(std::filesystem::exists(png)) << again.output;
}

// The input script pauses the race before the screenshot's time, and nothing resumes it: game
// time stands still, so the run ends at the frame cap (twice the frames the time takes) and says
// the shot was not taken, with status 1. --seconds in the window ends the same way, as done.
TEST_F(BuggyWindow, ARunThatCannotReachItsTimeEndsAtTheFrameCap) {
    const std::filesystem::path script = dir_ / "pause.txt";
    std::ofstream(script) << "3.0 key down P\n3.05 key up P\n";
    const std::string png = (dir_ / "never.png").string();
    const std::string common = "--race forest:1 --autopilot --seed 1 --frame-time 0.05 --input-script " + script.string() +
                               " --data-dir " + (dir_ / "data").string();
    RunResult shot = RunBuggy(common + " --screenshot " + png + " --screenshot-at 8", std::string(kOffscreen) + " timeout 300");
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_NE(shot.output.find("buggy: the screenshot at 8 s was not taken: the run stopped at the frame cap of 320 frames"),
              std::string::npos)
        << shot.output;

    RunResult seconds = RunBuggy(common + " --seconds 8", std::string(kOffscreen) + " timeout 300");
    EXPECT_EQ(seconds.exitCode, 0) << seconds.output;
    EXPECT_NE(seconds.output.find("Window: 320 frames"), std::string::npos) << seconds.output;
}

TEST_F(BuggyWindow, AScreenshotNeedsTheWindow) {
    RunResult r = RunBuggy("--headless --screenshot " + (dir_ / "x.png").string() + " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

}  // namespace
