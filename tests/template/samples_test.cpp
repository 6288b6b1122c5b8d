// The sample pause menu and the demo start screen, driven by keys and mouse clicks.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/testing/world.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "template/samples/pause_menu.h"
#include "template/samples/start_screen.h"

namespace {

using namespace engine;
using engine::testing::World;

// The pause flag, the time scale and the screen size are global, so every fixture test starts from
// the same values, whatever ran before it.
class SamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        AudioListener::pause = false;
        Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        // A test may end with the menu still open, as the options and credits one does. Without
        // this reset the next test in the process could start with time stopped.
        AudioListener::pause = false;
        Time::SetTimeScale(1.0f);
    }
    // A left click at a point in interface pixels (top-left origin).
    void Click(float x, float y) {
        InputState& in = InputState::Current();
        // Mouse positions count y from the bottom, so the given y is flipped: 360 stays 360, and
        // 645 becomes 75. The 720 must match the height set in SetUp.
        in.SetMousePosition(Vector2(x, 720.0f - y));
        in.SetMouseButton(0, true);
        // One frame runs with the button down and one with it up, so the interface sees both
        // halves of the click.
        world.Step();
        in.SetMouseButton(0, false);
        world.Step();
    }
    void Press(KeyCode key) {
        InputState::Current().PressKey(key);
        world.Step();
        InputState::Current().ReleaseKey(key);
        world.Step();
    }
    World world;
};

class PauseMenuTest : public SamplesTest {
protected:
    void SetUp() override {
        SamplesTest::SetUp();
        // The loader runs again on each load, so after a restart menu and start point at the new
        // scene's objects.
        world.AddScene("Race", [this](Scene&) {
            ++loads;
            GameObject& startObject = GameObject::Create("Start");
            startObject.SetActive(false);
            menu = &GameObject::Create("Menu").AddComponent<Velomark::PauseMenu>();
            menu->start = &startObject;
            start = &startObject;
        });
        ASSERT_TRUE(world.Load("Race"));
        world.RunFor(0.5f);
    }
    Velomark::PauseMenu* menu = nullptr;
    GameObject* start = nullptr;
    int loads = 0;
};

TEST_F(PauseMenuTest, EscapePausesTimeAndAudioAndResumesThem) {
    Press(KeyCode::Escape);
    EXPECT_EQ(menu->currentPage, Velomark::PauseMenu::Page::Main);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause);
    bool continueShown = false;
    for (const auto& c : GUI::LastFrame()) continueShown = continueShown || c.text == "Continue";
    EXPECT_TRUE(continueShown);

    // The menu still has to answer keys while the time scale is zero, or the game could not be
    // resumed.
    Press(KeyCode::Escape);
    EXPECT_EQ(menu->currentPage, Velomark::PauseMenu::Page::None);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause);
}

TEST_F(PauseMenuTest, RestartReloadsTheSceneWithTheAudioGoingAgain) {
    Press(KeyCode::Escape);
    // Without this check the later one for playing audio would pass even if the menu had never
    // paused it.
    ASSERT_TRUE(AudioListener::pause);
    // The main page's buttons are 200 x 50 in a centred 200 x 250 area; Restart is the third.
    Click(640.0f, 235.0f + 125.0f);
    world.Step();
    // One load comes from SetUp and the second from the restart.
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, OptionsAndCreditsGoBackToTheMainPage) {
    Press(KeyCode::Escape);
    // The area's top is (720 - 250) / 2 = 235, and the fourth button spans 150 to 200 in it, so
    // 175 is its middle.
    Click(640.0f, 235.0f + 175.0f);  // Options
    EXPECT_EQ(menu->currentPage, Velomark::PauseMenu::Page::Options);
    Press(KeyCode::Escape);
    EXPECT_EQ(menu->currentPage, Velomark::PauseMenu::Page::Main);
    Click(640.0f, 235.0f + 225.0f);  // Credits
    EXPECT_EQ(menu->currentPage, Velomark::PauseMenu::Page::Credits);
    Click(70.0f, 720.0f - 100.0f + 25.0f);  // Back
    EXPECT_EQ(menu->currentPage, Velomark::PauseMenu::Page::Main);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(StartScreenTest, APictureButtonLoadsItsDemoRace) {
    Screen::SetSize(1280, 720);
    World world;
    Velomark::StartScreen* screen = nullptr;
    std::string loaded;
    world.AddScene("Start", [&](Scene&) { screen = &GameObject::Create("Start").AddComponent<Velomark::StartScreen>(); });
    // All five races are registered, so a wrong picture shows up as a wrong name. The name is
    // captured by value because the loop variable changes.
    for (const char* name : {"Demo-Sprint", "Demo-Circuit", "Demo-TimeAttack", "Demo-KNockout", "Demo-SpeedTrap"}) {
        world.AddScene(name, [&loaded, name](Scene&) { loaded = name; });
    }
    ASSERT_TRUE(world.Load("Start"));
    world.Step();
    LogCapture log;
    // The group starts at (1280 / 5 - 100, 300); the third picture is at x 320 in it.
    InputState& in = InputState::Current();
    in.SetMousePosition(Vector2(156.0f + 320.0f + 75.0f, 720.0f - 375.0f));
    in.SetMouseButton(0, true);
    world.Step();
    in.SetMouseButton(0, false);
    world.Step();
    // Read this before the next steps: the start screen may not outlive the race's load.
    EXPECT_TRUE(screen->isLoading);
    world.Step(5);
    EXPECT_EQ(loaded, "Demo-TimeAttack");
    EXPECT_TRUE(log.Has(LogLevel::Info, "Loading complete"));
}

}  // namespace
