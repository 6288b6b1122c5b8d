// The garage and the driver screen as the player sees them, drawn off screen (SDL's offscreen
// driver, Mesa's software GL) at the smallest and the largest window the game supports: every
// button and label inside the window, the bars showing their fill and the next upgrade's green
// share. The PNGs are kept under <build>/artefacts/garage/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/prefs/prefs.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "content/scenes/scene_list.h"
#include "frontend/player_customization.h"
#include "frontend/update_bar_values.h"
#include "menu_garage_fixture.h"
#include "platform/render/camera.h"

namespace {

using namespace engine;

// An unset or empty BUGGY_TEST_BINARY_DIR falls back to the system's temporary directory. The
// folders are made on every call, which does no harm when they already exist, so a picture can be
// written straight to the returned path.
std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base / "artefacts" / "garage");
    return (base / "artefacts" / "garage" / name).string();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // Takes a point as ScreenRect gives it, with y counted up from the bottom, while the rows are
    // stored from the top, hence the flip. In a 1280x720 picture At(840, 120) reads row 719 - 120
    // = 599, so byte (599 * 1280 + 840) * 4 = 3070240. Points outside are clamped to the nearest
    // edge pixel, so the picture must not be empty. Alpha is not read: the colour comes back
    // opaque.
    Color At(float x, float yUp) const {
        const int px = std::clamp(int(x), 0, width - 1), py = std::clamp(height - 1 - int(yUp), 0, height - 1);
        const size_t i = (size_t(py) * size_t(width) + size_t(px)) * 4;
        return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f);
    }
};

// The three colour tests exclude one another: orange needs red above 0.8 where green needs it
// below 0.45, and either one's minimum already adds up to more than the 0.6 that dark allows. A
// sample from the wrong part of a bar therefore cannot pass by accident.
bool Orange(const Color& c) { return c.r > 0.8f && c.g > 0.35f && c.g < 0.7f && c.b < 0.3f; }
bool Green(const Color& c) { return c.g > 0.6f && c.r < 0.45f && c.b < 0.5f; }
bool Dark(const Color& c) { return c.r + c.g + c.b < 0.6f; }

struct Size {
    int width, height;
};
// Used both in the PNG names and as the suffix of the test names. gtest accepts only letters,
// digits and underscores there and wants each suffix unique, so keep to a form like 800x600.
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class GaragePictures : public ::testing::TestWithParam<Size>, protected MenuGarageFixture {
protected:
    void SetUp() override {
        // Must come before the window opens, since SDL reads the variable when its video side
        // starts. The last argument replaces a value already set, so a developer's own desktop is
        // not used.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        OpenStore();
        WindowOptions options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.vsync = false;
        ASSERT_TRUE(window_.Open(options)) << window_.error();
        renderer_ = std::make_unique<ViewRenderer>(window_);
        ASSERT_TRUE(renderer_->ok());
        StartMenu();
    }
    // Also runs when an assertion in SetUp has failed, so renderer_ may still be null here. The
    // renderer was built on window_ and goes before the window closes. The screen size is static
    // and would otherwise carry over to the next test in the process.
    void TearDown() override {
        CloseStore();
        renderer_.reset();
        window_.Close();
        Screen::SetSize(1280, 720);
    }

    Picture Render(const std::string& file) {
        renderer_->Render();
        renderer_->Finish();
        Picture p;
        // ReadPixels fills in width and height as well as returning the bytes; ExpectInside and At
        // depend on both.
        p.rgba = renderer_->ReadPixels(p.width, p.height);
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(renderer_->Screenshot(ArtefactPath(file + "_" + Name(GetParam()) + ".png")));
        return p;
    }
    // Every active graphic under the panel lies inside the window.
    void ExpectInside(GameObject& panel, const Picture& p) {
        std::vector<Graphic*> graphics;
        // A std::function, so that the lambda can call itself. An inactive object ends the walk
        // for its whole subtree, so hidden buttons are not measured.
        std::function<void(Transform&)> walk = [&](Transform& t) {
            if (!t.gameObject().activeSelf()) return;
            for (Graphic* g : t.gameObject().GetComponents<Graphic>()) graphics.push_back(g);
            for (int i = 0; i < t.childCount(); ++i) walk(t.GetChild(i));
        };
        walk(panel.transform());
        // With an inactive panel the walk finds nothing and the loop below would pass without
        // checking anything.
        ASSERT_FALSE(graphics.empty());
        for (Graphic* g : graphics) {
            const Rect r = g->ScreenRect();
            EXPECT_GE(r.x, -0.5f) << g->name();
            EXPECT_GE(r.y, -0.5f) << g->name();
            EXPECT_LE(r.x + r.width, float(p.width) + 0.5f) << g->name();
            EXPECT_LE(r.y + r.height, float(p.height) + 0.5f) << g->name();
        }
    }

    // Declared before renderer_, so that it is destroyed after it.
    Window window_;
    std::unique_ptr<ViewRenderer> renderer_;
};

TEST_P(GaragePictures, TheGarageShowsItsBarsButtonsAndBuggyInsideTheWindow) {
    RewardProperties& p = RewardProperties::Instance();
    p.SetCoin(3200);
    OpenGarage();
    // Bought and upgraded twice, so the bars, the green share and the level pips all show.
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Buttons/BuyButtonLock/Buy"));
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Buttons/UpgradeBtn"));
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Buttons/UpgradeBtn"));
    const Picture pic = Render("garage");
    GameObject& panel = *hub_->Buggy_Selection;
    ExpectInside(panel, pic);
    Velomark::UpdateBarValues& garage = *FindObjectOfType<Velomark::UpdateBarValues>(true);

    // The green bar's fill is measured from the left end like the orange one, not added to it.
    // Each sample is the middle of one stretch: with a fill of 0.4 and a green of 0.6 they lie at
    // 0.2, 0.5 and 0.8 of the width.
    Image& bar = *garage.AccBar;
    const Rect r = bar.ScreenRect();
    const float fill = bar.fillAmount(), green = garage.AccGreenBar->fillAmount();
    ASSERT_GT(r.width, 120.0f) << "a bar long enough to read";
    const float y = r.y + r.height * 0.5f;
    EXPECT_TRUE(Orange(pic.At(r.x + r.width * fill * 0.5f, y)));
    const Color preview = pic.At(r.x + r.width * (fill + green) * 0.5f, y);
    EXPECT_TRUE(Green(preview)) << preview.r << " " << preview.g << " " << preview.b;
    EXPECT_TRUE(Dark(pic.At(r.x + r.width * (green + 1.0f) * 0.5f, y)));

    // The buggy stands in the open middle of the screen, not under the stats card.
    const Rect card = UI::Find(std::string(kGaragePanel) + "Stats")->GetComponent<Image>()->ScreenRect();
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    const Vector3 buggy = camera->WorldToScreenPoint(UI::Find("MenuWorld/Showcase/ShowcaseBuggy0")->transform().position() + Vector3(0.0f, 0.8f, 0.0f));
    EXPECT_GT(buggy.x, card.x + card.width);
    EXPECT_LT(buggy.x, float(pic.width));
    // A point behind the camera can also project to a place inside the window, so x alone does not
    // prove that the buggy is seen.
    EXPECT_GT(buggy.z, 0.0f) << "in front of the camera";

    // A buggy still for sale: its price on the buy button, no upgrade offered.
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Arrows/NextBuggy"));
    world_->RunFor(kSettle);
    const Picture locked = Render("garage_for_sale");
    ExpectInside(panel, locked);
    const Rect buy = UI::Find(std::string(kGaragePanel) + "Buttons/BuyButtonLock/Buy")->GetComponent<Image>()->ScreenRect();
    // Sampled 4 pixels in from the left edge, to read the button's own colour rather than text
    // over its middle.
    EXPECT_TRUE(Orange(locked.At(buy.x + 4.0f, buy.y + buy.height * 0.5f)));
}

TEST_P(GaragePictures, TheDriverScreenShowsTheSkinsAndTheBuyButtonInsideTheWindow) {
    OpenDrivers();
    ASSERT_TRUE(Click(std::string(kDriverPanel) + "Skins/Skin2"));
    const Picture pic = Render("drivers");
    ExpectInside(*hub_->Character_Selection, pic);
    // The boy's third suit is the green one; its swatch is the third thumbnail.
    const Rect thumb = FindObjectOfType<Velomark::PlayerCustomization>(true)->SkinsImage[2]->ScreenRect();
    // Stricter on red and blue than Green() but content with a darker green.
    const Color swatch = pic.At(thumb.x + thumb.width * 0.5f, thumb.y + thumb.height * 0.5f);
    EXPECT_TRUE(swatch.g > 0.5f && swatch.b < 0.4f && swatch.r < 0.3f) << swatch.r << " " << swatch.g << " " << swatch.b;
}

// Two tests at three sizes make six runs, each with its own window and its own set of PNGs.
// 800x600 is the one 4:3 shape among them.
INSTANTIATE_TEST_SUITE_P(Window, GaragePictures, ::testing::Values(Size{1280, 720}, Size{800, 600}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) { return Name(info.param); });

}  // namespace
