// A race frame with the pick-ups, drawn off screen with Mesa's software OpenGL: the power-up
// boxes and a coin row on the road ahead, and the HUD's trap buttons with their icons and the
// stock the record holds. The picture is kept under <build>/artefacts/race/ for a look.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"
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
};

bool Gold(const std::array<int, 3>& c) { return c[0] > 190 && c[1] > 140 && c[2] < 110; }

TEST(PickUpsWindow, TheRoadAheadShowsBoxesAndCoinsAndTheHudTheStockedTrapButtons) {
    std::random_device rd;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("buggy-pickups-" + std::to_string(rd()));
    {
        auto store = engine::PrefsStore::Open(dir);
        ASSERT_TRUE(store);
        store->SetString("data", R"({"trapButton":2,"trapOil":3,"trapBomb":1,"trapIce":2})");
        ASSERT_TRUE(store->Save());
    }
    const std::filesystem::path artefacts = std::filesystem::path(BUGGY_ARTEFACT_DIR) / "race";
    std::filesystem::create_directories(artefacts);
    const std::string png = (artefacts / "pickups.png").string();
    std::filesystem::remove(png);
    // At 14 s the first row of boxes and a coin row lie just ahead of the player's buggy.
    RunResult r = RunBuggy("--race forest:1 --autopilot --seed 1 --screenshot " + png + " --screenshot-at 14 --data-dir " +
                               dir.string(),
                           "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture p = Picture::Load(png);
    ASSERT_EQ(p.width, 1280) << r.output;
    ASSERT_EQ(p.height, 720);

    // The glowing crates and the gold coins on the road ahead.
    EXPECT_GT(p.Count(400, 200, 880, 320, Gold), 200);
    // The trap buttons down the left side, top to bottom bomb, ice, spikes, oil: the bomb's
    // black ball, the ice crystal's pale blue, the stock figures in yellow on their badges.
    const auto bomb = p.At(50, 215);
    EXPECT_LT(bomb[0] + bomb[1] + bomb[2], 120) << bomb[0] << "," << bomb[1] << "," << bomb[2];
    const auto ice = p.At(55, 300);
    EXPECT_GT(ice[2], 180);
    EXPECT_GT(ice[2], ice[0] + 30);
    for (int button = 0; button < 4; ++button) {
        SCOPED_TRACE(button);
        const int y = 237 + 95 * button;
        EXPECT_GT(p.Count(68, y - 12, 98, y + 12, [](const auto& c) { return c[0] > 200 && c[1] > 200 && c[2] < 90; }), 10);
    }
}

}  // namespace
