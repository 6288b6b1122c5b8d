// The race screen as the player sees it, drawn off screen (SDL's offscreen driver, Mesa's
// software GL) at the two window sizes the game is played in: every thumb button and the pause
// button show their pictures inside the window, the pause screen, and the end panel growing in
// and at rest. The PNGs are kept under <build>/artefacts/hud/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "race/finish_manual.h"
#include "race/hud/pause_screen.h"
#include "race/race_manager.h"
#include "race/race_seams.h"

namespace {

using namespace engine;

std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base / "artefacts" / "hud");
    return (base / "artefacts" / "hud" / name).string();
}

void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    Physics::ResetForTests();
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // The colour at a point given in window pixels from the bottom-left, as UI rects are.
    Color At(float x, float yUp) const {
        const int px = std::clamp(int(x), 0, width - 1), py = std::clamp(height - 1 - int(yUp), 0, height - 1);
        const size_t i = (size_t(py) * size_t(width) + size_t(px)) * 4;
        return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f);
    }
};

bool Whitish(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool Yellowish(const Color& c) { return c.r > 0.8f && c.g > 0.65f && c.b < 0.45f; }
bool Reddish(const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }

struct Size {
    int width, height;
};
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class HudPictures : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ResetStatics();
        // Past the first-run tutorials, so the race runs without waiting for them.
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
        WindowOptions options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.vsync = false;
        ASSERT_TRUE(window_.Open(options)) << window_.error();
        renderer_ = std::make_unique<ViewRenderer>(window_);
        ASSERT_TRUE(renderer_->ok());
        content::RegisterContent(world_.runtime());
        GameData::trackNo = 0;
        ASSERT_TRUE(world_.Load("ForestBeachEnv"));
    }
    void TearDown() override {
        renderer_.reset();
        window_.Close();
        Screen::SetSize(1280, 720);
        ResetStatics();
    }

    Picture Render(const std::string& file) {
        renderer_->Render();
        renderer_->Finish();
        Picture p;
        p.rgba = renderer_->ReadPixels(p.width, p.height);
        EXPECT_TRUE(renderer_->Screenshot(ArtefactPath(file + "_" + Name(GetParam()) + ".png")));
        return p;
    }

    static GameObject& Find(const std::string& name) {
        GameObject* o = nullptr;
        Runtime::Current().ForEachObject([&](GameObject& g) {
            if (!o && g.activeInHierarchy() && g.name() == name) o = &g;
        });
        if (!o) throw std::runtime_error("no active object " + name);
        return *o;
    }
    // The rect of a button's picture, in window pixels from the bottom-left.
    static Rect IconRect(const std::string& button) {
        GameObject& b = Find(button);
        const Transform* icon = b.transform().Find("Icon");
        Graphic* g = icon ? icon->gameObject().GetComponent<Image>() : b.GetComponent<Image>();
        return g ? g->ScreenRect() : Rect();
    }

    Window window_;
    std::unique_ptr<ViewRenderer> renderer_;
    engine::testing::World world_{0.02f};
};

TEST_P(HudPictures, EveryButtonShowsItsPictureInsideTheWindow) {
    world_.RunFor(6.0f);
    const Picture p = Render("hud");
    const float w = float(p.width), h = float(p.height);
    struct Expect {
        const char* button;
        float u, v;  // a point of the picture, as a share of its rect from the bottom-left
        bool (*looks)(const Color&);
    };
    const Expect expects[] = {
        {"LeftButton", 0.6f, 0.5f, Whitish},   // the arrow's shaft
        {"RightButton", 0.4f, 0.5f, Whitish},
        {"BrakeButton", 0.5f, 0.5f, Whitish},  // the bar across the sign...
        {"BrakeButton", 0.5f, 0.75f, Reddish},  // ...and the sign around it
        {"NitroButton", 0.45f, 0.5f, Yellowish},
        {"PauseButton", 0.34f, 0.5f, Whitish},  // a bar of the pause sign
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.button);
        const Rect r = IconRect(e.button);
        ASSERT_GT(r.width, 30.0f) << "big enough to read and to press";
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, w);
        EXPECT_LE(r.y + r.height, h);
        const Color c = p.At(r.x + r.width * e.u, r.y + r.height * e.v);
        EXPECT_TRUE(e.looks(c)) << "colour " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_P(HudPictures, ThePauseScreenAndTheEndPanelAsItGrowsInAndAtRest) {
    world_.RunFor(6.0f);
    FindObjectOfType<Velomark::DesertUIManager>()->PauseGame();
    world_.Step();
    const Picture paused = Render("pause");
    // The dim cover reaches every edge of the window, whatever its shape.
    for (const auto& [x, y] : {std::pair{2.0f, 2.0f}, std::pair{float(paused.width) - 2.0f, float(paused.height) - 2.0f}}) {
        const Color c = paused.At(x, y);
        EXPECT_LT(c.r + c.g + c.b, 0.9f) << "undimmed at " << x << ", " << y;
    }
    FindObjectOfType<Velomark::DesertUIManager>()->ResumeGame();

    Velomark::GameFinishManual* handler = FindObjectOfType<Velomark::GameFinishManual>();
    ASSERT_TRUE(handler);
    handler->StartCoroutine("EndAfterDelay");
    world_.RunFor(1.16f);
    GameObject& panel = Find("FinishPanel");
    const float growing = panel.transform().localScale().x;
    EXPECT_GT(growing, 0.1f);
    EXPECT_LT(growing, 0.99f);
    Render("end_panel_growing");
    world_.RunFor(0.6f);
    EXPECT_EQ(panel.transform().localScale(), Vector3::one());
    // The stars a place in the first three earns.
    for (const char* star : {"Star1", "Star2", "Star3"}) panel.transform().Find(star)->gameObject().GetComponent<Image>()->SetEnabled(true);
    const Picture p = Render("end_panel");
    const Rect r = panel.GetComponent<Image>()->ScreenRect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, float(p.width) + 0.5f) << "the whole panel fits the window";
    const Rect star = panel.transform().Find("Star2")->gameObject().GetComponent<Image>()->ScreenRect();
    EXPECT_TRUE(Yellowish(p.At(star.x + star.width * 0.5f, star.y + star.height * 0.5f)));
    EXPECT_FALSE(Yellowish(p.At(star.x + star.width * 0.05f, star.y + star.height * 0.95f))) << "a star, not a square";
}

INSTANTIATE_TEST_SUITE_P(Window, HudPictures, ::testing::Values(Size{1280, 720}, Size{800, 600}),
                         [](const ::testing::TestParamInfo<Size>& info) { return Name(info.param); });

}  // namespace
