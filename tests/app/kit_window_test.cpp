// The kit's touch-controls scene in the window, drawn off screen with Mesa's software OpenGL:
// one finger turns the wheel, another holds the throttle. The picture is kept under
// <build>/artefacts/kit/ for a look.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "run_buggy.h"

namespace {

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
};

bool Red(const std::array<int, 3>& c) { return c[0] > 180 && c[1] < 110 && c[2] < 110; }

TEST(KitTouchControlsWindow, AFingerTurnsTheWheelAndAnotherHoldsTheThrottle) {
    std::random_device rd;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("buggy-kit-touch-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "touch.txt";
    // The wheel's centre is at (192, 150) from the bottom-left; this finger is 60 degrees to the
    // right of straight up. The second finger is on the throttle.
    std::ofstream(script) << "0.50 touch down 262 190\n0.60 touch down 1125 157 1\n";
    const std::filesystem::path artefacts = std::filesystem::path(BUGGY_ARTEFACT_DIR) / "kit";
    std::filesystem::create_directories(artefacts);
    const std::string png = (artefacts / "touch_controls.png").string();
    std::filesystem::remove(png);
    const buggytest::RunResult r = buggytest::RunBuggy(
        "--scene KitTouchControls --input-script " + script.string() + " --screenshot " + png +
            " --screenshot-at 1.5 --data-dir " + dir.string(),
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture p = Picture::Load(png);
    ASSERT_EQ(p.width, 1280) << r.output;

    // The wheel's red marker has turned from the top of the rim to about 60 degrees right.
    int turned = 0, atTop = 0;
    for (int y = 520; y < 560; ++y) {
        for (int x = 230; x < 275; ++x) turned += Red(p.At(x, y)) ? 1 : 0;
    }
    for (int y = 472; y < 505; ++y) {
        for (int x = 183; x < 202; ++x) atTop += Red(p.At(x, y)) ? 1 : 0;
    }
    EXPECT_GT(turned, 100);
    EXPECT_EQ(atTop, 0);
    // The held throttle is drawn at full strength.
    const auto throttle = p.At(1125, 600);
    EXPECT_GT(throttle[1], 180);
    EXPECT_LT(throttle[0], 100);
}

}  // namespace
