// The menu as the player sees it, drawn off screen at both ends of the window sizes the game is
// played at: the main menu and the island's track screen, every button inside the window and
// big enough to read and to press. The PNGs are kept under <build>/artefacts/menu/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/scene_list.h"
#include "platform/ui/ui.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using namespace engine;

// Uses the build directory from the environment, or the system's temporary directory when the
// variable is unset or empty. Creating the folders is harmless when they already exist, so each
// picture can ask for its path anew.
std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base / "artefacts" / "menu");
    return (base / "artefacts" / "menu" / name).string();
}

struct Size {
    int width, height;
};
// Serves as the file name's ending and as the name of the test instance. The latter may hold only
// letters, digits and underscores, which a form such as 800x600 respects.
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class MenuPictures : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        // SDL reads this when its video side starts, so it must be set before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        menutest::ResetStatics();
        WindowOptions options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.vsync = false;
        ASSERT_TRUE(window_.Open(options)) << window_.error();
        renderer_ = std::make_unique<ViewRenderer>(window_);
        ASSERT_TRUE(renderer_->ok());
        content::RegisterContent(world_.runtime());
        Constants::showLogin = false;
        ASSERT_TRUE(world_.Load("MainMenuScene"));
    }
    void TearDown() override {
        // The renderer was built on the window and has to go before the window closes. The screen
        // size is shared by later tests, so it is put back as well.
        renderer_.reset();
        window_.Close();
        Screen::SetSize(1280, 720);
        menutest::ResetStatics();
    }

    void Shoot(const std::string& file) {
        // The frame is drawn and finished before the screenshot reads it.
        renderer_->Render();
        renderer_->Finish();
        EXPECT_TRUE(renderer_->Screenshot(ArtefactPath(file + "_" + Name(GetParam()) + ".png")));
    }

    // Every button shown under the panel lies inside the window, with room for its caption.
    void ExpectButtonsReadable(const std::string& panel) {
        const float w = float(GetParam().width), h = float(GetParam().height);
        // Counts the buttons examined. Without it, a wrong panel path would match nothing and the
        // checks would pass on an empty set.
        int seen = 0;
        Runtime::Current().ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy() || !o.GetComponent<Button>()) return;
            // A prefix test on the full path. Track_Selection is also the beginning of
            // Track_SelectionDesert; the active check above keeps the screen that is hidden out of
            // the count.
            if (PathOf(o.transform()).rfind(panel, 0) != 0) return;
            ++seen;
            SCOPED_TRACE(o.name());
            Rect r;
            // Inside the lambda a failed assertion leaves just this one button, and the walk goes
            // on to the next.
            ASSERT_TRUE(ScreenRectOf(o, r));
            // Half a pixel of slack at each edge allows for rounding when the layout is scaled.
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.x + r.width, w + 0.5f);
            EXPECT_LE(r.y + r.height, h + 0.5f);
            EXPECT_GE(r.height, 36.0f) << "tall enough to press";
        });
        EXPECT_GT(seen, 3);
    }

    static std::string PathOf(const Transform& t) {
        return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name() : t.gameObject().name();
    }

    Window window_;
    std::unique_ptr<ViewRenderer> renderer_;
    engine::testing::World world_{1.0f / 30.0f};
};

TEST_P(MenuPictures, TheMainMenuAndTheTrackScreenFitTheWindow) {
    world_.RunFor(3.0f);
    Shoot("main_menu");
    ExpectButtonsReadable("MenuCanvas/Main_Menu");

    // The way a player goes there.
    for (const char* step : {"MenuCanvas/Main_Menu/RacingModeButton", "MenuCanvas/Player_Mode_Main/Mode_Single",
                             "MenuCanvas/Main_Selection/Next_Button", "MenuCanvas/Environment_Selection/ForestEnvironment"}) {
        // Each click needs the screen opened by the one before, so the wait lets the flight and
        // the intro finish first.
        ASSERT_TRUE(UI::Click(step)) << step;
        world_.RunFor(1.5f);
    }
    // The next button stays hidden until an open tile is chosen. Choosing one puts that button
    // into the picture and among those measured.
    ASSERT_TRUE(UI::Click("MenuCanvas/Track_Selection/Track1"));
    world_.RunFor(1.0f);
    Shoot("track_selection");
    ExpectButtonsReadable("MenuCanvas/Track_Selection");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuPictures, ::testing::Values(Size{800, 600}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) { return Name(i.param); });

}  // namespace
