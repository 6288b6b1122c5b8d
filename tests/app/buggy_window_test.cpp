// The game in its window, drawn off screen with Mesa's software OpenGL: screenshots of a race by
// day and at night are real pictures with the HUD on them, and the window's own bad inputs (no
// display, a bad input script line) stop the run with one line.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    const auto sky = p.Mean(900, 60, 1080, 100);
    EXPECT_GT(p.CountFarFrom(90, 25, 190, 95, sky, 90.0), 200) << "sky " << sky[0] << "," << sky[1] << "," << sky[2];
    EXPECT_LT(p.CountFarFrom(900, 60, 1080, 100, sky, 90.0), 50);
    // The lower half, where the track and the cars are, is not the sky's colour.
    EXPECT_GT(Difference(p.Mean(0, 400, 1280, 720), sky), 25.0);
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

TEST_F(BuggyWindow, AScreenshotNeedsTheWindow) {
    RunResult r = RunBuggy("--headless --screenshot " + (dir_ / "x.png").string() + " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

}  // namespace
