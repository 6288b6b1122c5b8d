// The store, the advert panel and the settings as the player sees them, drawn off screen at the
// two ends of the window sizes the game is played at. Every control lies inside the window and
// big enough to press; the PNGs are kept under <build>/artefacts/menu/.
#include <cstdlib>
#include <filesystem>

#include "frontend/store_ui.h"
#include "frontend_fixture.h"
#include "platform/ads/stand_in_ads.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "content/scenes/scene_list.h"
#include "frontend/menu_manager.h"

namespace {

using namespace engine;

// Uses the build directory when the variable is set and not empty, otherwise the system's
// temporary directory. Creating folders that already exist is no error, so every picture can ask
// for them.
std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base / "artefacts" / "menu");
    return (base / "artefacts" / "menu" / name).string();
}

struct Size {
    int width, height;
};
// Serves as the test's name suffix and the picture's file suffix, so a failing test and its PNG
// are easy to match; it uses only letters and digits, as test names require.
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class StorePictures : public FrontendTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.vsync = false;
        ASSERT_TRUE(window_.Open(options)) << window_.error();
        renderer_ = std::make_unique<ViewRenderer>(window_);
        ASSERT_TRUE(renderer_->ok());
        engine::ads::StandInAds::Options ads;
        ads.placements = {Velomark::AdsManager::kPlacementId};
        standIn_ = std::make_shared<engine::ads::StandInAds>(ads);
        engine::ads::Ads::Use(standIn_);
        content::RegisterContent(world().runtime());
        ASSERT_TRUE(world().Load("MainMenuScene"));
        world().RunFor(1.0f);
        // A plain pointer into the loaded scene, valid only while that scene stays loaded; each
        // test gets it anew here.
        hub_ = FindObjectOfType<Velomark::MenuManager>();
        ASSERT_TRUE(hub_);
    }
    // The renderer goes before the window it draws into. The screen size is shared by the whole
    // program, so it is put back to 1280 by 720 for tests that run later.
    void TearDown() override {
        renderer_.reset();
        window_.Close();
        Screen::SetSize(1280, 720);
        FrontendTest::TearDown();
    }
    // Draws a frame itself, so the picture shows the state after the latest step. At 800 by 600,
    // store_coins becomes store_coins_800x600.png.
    void Shot(const std::string& file) {
        renderer_->Render();
        renderer_->Finish();
        EXPECT_TRUE(renderer_->Screenshot(ArtefactPath(file + "_" + Name(GetParam()) + ".png")));
    }
    // Every listed object is on screen whole, and at least that many pixels each way.
    void ExpectInsideAndPressable(const std::vector<std::string>& paths, float minimum) {
        const float w = float(GetParam().width), h = float(GetParam().height);
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            GameObject* o = UI::Find(path);
            // A hidden control fails here, before its rectangle is measured; being active in the
            // hierarchy also requires each of its parents to be active.
            ASSERT_TRUE(o && o->activeInHierarchy());
            Rect r;
            ASSERT_TRUE(ScreenRectOf(*o, r));
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            // Half a pixel of slack lets a control scaled to the very edge pass despite rounding.
            EXPECT_LE(r.x + r.width, w + 0.5f);
            EXPECT_LE(r.y + r.height, h + 0.5f);
            EXPECT_GE(r.width, minimum);
            // Height needs only half the minimum: with 40, a button 40 pixels wide and 20 high
            // passes.
            EXPECT_GE(r.height, minimum * 0.5f);
        }
    }

    Window window_;
    std::unique_ptr<ViewRenderer> renderer_;
    std::shared_ptr<engine::ads::StandInAds> standIn_;
    Velomark::MenuManager* hub_ = nullptr;
};

// The menu scene's paths.
const std::string kMenuStore = "MenuCanvas/StoreSreen";
const std::string kMenuTraps = kMenuStore + "/PowerupsPanel";
const std::string kMenuSettings = "MenuCanvas/Settings_Panel";

TEST_P(StorePictures, TheStoreItsTrapsTheConfirmationAndTheAdvert) {
    // One held oil trap makes the OilSpill card show its badge in place of the buy button, so the
    // traps picture has both kinds of card. It is set before the store opens.
    GameData::data().trapOil = 1;
    hub_->OpenStoreScreen();
    world().RunFor(1.2f);  // the advert has loaded
    Shot("store_coins");
    ExpectInsideAndPressable({kMenuStore + "/CloseButton", kMenuStore + "/Coins",
                              kMenuStore + "/CoinsPanel/AdButton", kMenuStore + "/OtherTab/Inactive"},
                             40.0f);
    ASSERT_TRUE(UI::Click(kMenuStore + "/TrapsTab/Inactive"));
    world().Step();
    Shot("store_traps");
    ExpectInsideAndPressable({kMenuTraps + "/SpikeTrap/BuyButton", kMenuTraps + "/OilSpill/Badge",
                              kMenuTraps + "/IceShot/BuyButton"},
                             40.0f);
    ASSERT_TRUE(UI::Click(kMenuTraps + "/Bomb/BuyButton"));
    world().Step();
    Shot("store_confirm");
    ExpectInsideAndPressable({"Popup/Box/OkButton", "Popup/Box/CancelButton"}, 40.0f);
    // The answer buys the bomb for 50 coins and closes the popup, so the tabs behind it can be
    // pressed again.
    ASSERT_TRUE(UI::Click("Popup/Box/OkButton"));

    ASSERT_TRUE(UI::Click(kMenuStore + "/CoinsTab/Inactive"));
    ASSERT_TRUE(UI::Click(kMenuStore + "/CoinsPanel/AdButton"));
    // Three seconds in, the advert is still running, so its countdown is on screen along with the
    // close button.
    world().RunFor(3.0f);
    Shot("advert");
    ExpectInsideAndPressable({"AdvertPanel/Screen/CloseButton", "AdvertPanel/Screen/Countdown"}, 40.0f);
    // Brings the running time to 15.1 seconds, after which closing the advert pays its 50 coins.
    // Together with the bomb's price the balance ends where it began.
    world().RunFor(12.1f);
    Shot("advert_earned");
    ASSERT_TRUE(UI::Click("AdvertPanel/Screen/CloseButton"));
    world().Step();
    EXPECT_EQ(UI::ReadText(kMenuStore + "/Coins"), "1200");  // 1200 - 50 + 50
}

TEST_P(StorePictures, TheSettings) {
    GameData::EnsureInitialized();
    // Set after the initialisation, which could otherwise replace it, and before the panel opens,
    // so the picture shows the music switch in its off position.
    GameData::isMusic = false;
    hub_->OpenSettingsScreen();
    world().Step();
    Shot("settings");
    ExpectInsideAndPressable({kMenuSettings + "/BackButton", kMenuSettings + "/Controls/Option0",
                              kMenuSettings + "/Controls/Option2", kMenuSettings + "/Sound/SoundSwitch",
                              kMenuSettings + "/Sound/MusicSwitch"},
                             40.0f);
}

// A wide window and a narrower, 4:3 one; each test runs once for either size, with a new window
// and scene.
INSTANTIATE_TEST_SUITE_P(Window, StorePictures, ::testing::Values(Size{1280, 720}, Size{800, 600}),
                         [](const ::testing::TestParamInfo<Size>& info) { return Name(info.param); });

}  // namespace
