// Race frames with the scenery in view, drawn off screen with Mesa's software OpenGL, by day and
// at night in each environment's weathers: the crowd cheering at the start, snow or rain in
// front of the camera, the dust storm's brown sky, and the running light strings at night. The
// pictures are kept under <build>/artefacts/scenery/ for a look. The run's seed picks the
// weather, and each case checks the log to be sure it got the one it draws.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "run_buggy.h"

namespace {

using buggytest::RunBuggy;
using buggytest::RunResult;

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
    std::array<int, 3> At(int x, int y) const {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        }
        return n;
    }
    std::array<double, 3> Mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto c = At(x, y);
                for (int k = 0; k < 3; ++k) sum[size_t(k)] += c[size_t(k)];
            }
        }
        const double n = double(x1 - x0) * double(y1 - y0);
        return {sum[0] / n, sum[1] / n, sum[2] / n};
    }
};

// Shirts of the crowd's brightest colours: red, yellow, purple and blue.
bool Shirt(const std::array<int, 3>& c) {
    const bool red = c[0] > 150 && c[1] < 70 && c[2] < 70;
    const bool yellow = c[0] > 170 && c[1] > 140 && c[2] < 60;
    const bool purple = c[0] > 90 && c[2] > 110 && c[1] < 60;
    const bool blue = c[2] > 130 && c[0] < 70 && c[1] < 110;
    return red || yellow || purple || blue;
}
// A lit bulb of the light strings: warm yellow, red or blue, bright against the night.
bool Bulb(const std::array<int, 3>& c) {
    const bool yellow = c[0] > 200 && c[1] > 160 && c[2] < 130;
    const bool red = c[0] > 200 && c[1] < 110 && c[2] < 110;
    const bool blue = c[2] > 200 && c[0] < 140;
    return yellow || red || blue;
}

class SceneryWindow : public ::testing::Test {
protected:
    // Races `race` with `seed` and takes the frame at 6 s (the crowd and the birds in view).
    Picture Shoot(const std::string& race, int seed, const std::string& name, const std::string& weatherLine) {
        std::random_device rd;
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("buggy-scenery-" + std::to_string(rd()));
        const std::filesystem::path artefacts = std::filesystem::path(BUGGY_ARTEFACT_DIR) / "scenery";
        std::filesystem::create_directories(artefacts);
        const std::string png = (artefacts / (name + ".png")).string();
        std::filesystem::remove(png);
        const RunResult r = RunBuggy("--race " + race + " --autopilot --seed " + std::to_string(seed) + " --screenshot " + png +
                                         " --screenshot-at 6 --data-dir " + dir.string(),
                                     "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(weatherLine), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Scenery of '"), std::string::npos) << r.output;
        Picture p = Picture::Load(png);
        EXPECT_EQ(p.width, 1280) << r.output;
        EXPECT_EQ(p.height, 720);
        return p;
    }
};

TEST_F(SceneryWindow, ByDayOnTheIslandTheCrowdCheersInTheSnow) {
    const Picture p = Shoot("forest:1", 1, "island_day_snow", "Weather: snow by day");
    if (p.width != 1280) return;
    const int left = p.Count(0, 200, 330, 420, Shirt), right = p.Count(950, 200, 1280, 420, Shirt);
    EXPECT_GT(left, 25) << left;
    EXPECT_GT(right, 25) << right;
    // Flakes: pure white dots over the sky and the trees, where nothing else is that white.
    const int flakes = p.Count(200, 90, 1100, 250, [](const auto& c) { return c[0] > 245 && c[1] > 245 && c[2] > 245; });
    EXPECT_GT(flakes, 30) << flakes;
}

TEST_F(SceneryWindow, AtNightOnTheIslandTheLightStringsRunInTheRain) {
    const Picture p = Shoot("forest:4", 9, "island_night_rain", "Weather: rain at night");
    if (p.width != 1280) return;
    const int bulbs = p.Count(0, 60, 1280, 300, Bulb);
    EXPECT_GT(bulbs, 40) << bulbs;
    // Rain streaks: pale grey-blue lines over the dark road and verges.
    const int streaks = p.Count(0, 380, 1280, 560, [](const auto& c) { return c[2] > 110 && c[0] > 90 && c[2] >= c[0]; });
    EXPECT_GT(streaks, 400) << streaks;
}

TEST_F(SceneryWindow, ByDayInTheDesertADustStormBrownsTheSky) {
    const Picture p = Shoot("desert:1", 1, "desert_day_dust", "Weather: dust storm by day");
    if (p.width != 1280) return;
    const auto sky = p.Mean(400, 100, 900, 180);
    EXPECT_GT(sky[0] - sky[2], 40.0) << sky[0] << "," << sky[1] << "," << sky[2];
    const int left = p.Count(0, 200, 330, 420, Shirt), right = p.Count(950, 200, 1280, 420, Shirt);
    EXPECT_GT(left + right, 60) << left << " + " << right;
}

TEST_F(SceneryWindow, AtNightInTheDesertTheStartStraightIsLitUnderAClearSky) {
    const Picture p = Shoot("desert:4", 3, "desert_night_clear", "Weather: clear sky at night");
    if (p.width != 1280) return;
    const int bulbs = p.Count(0, 60, 1280, 300, Bulb);
    EXPECT_GT(bulbs, 40) << bulbs;
    const auto sky = p.Mean(400, 60, 900, 120);
    EXPECT_LT(sky[0] + sky[1] + sky[2], 200.0);
}

}  // namespace
