// The HUD builder in a whole race of kinematic cars: what it puts on the race manager, the texts
// and bars during the race, the pause buttons by path and the first-race tutorial freeze.
#include "hud_fixture.h"

namespace hudtest {
namespace {

// Loads a race scene with its HUD through LoadHudRace, steps a simulated world at 0.02 s a frame
// and reads the outcome from the HUD texts and bars, the time scale and the pause flag. Buttons
// are clicked by scene path, so the tests also pin the names in the hierarchy. The fixture turns
// the tutorial off, and the tutorial test turns it back on before the scene is loaded.
class RaceHudBuilderTest : public HudTest {
protected:
    // Not the first race unless a test says so: no tutorial over the HUD.
    void SetUp() override {
        HudTest::SetUp();
        // Set after the base set-up, so nothing done there to the prefs can overwrite it.
        Prefs::SetInt("tutorial", 0);
    }
};

TEST_F(RaceHudBuilderTest, TheBuiltHudFollowsAFiveCarRace) {
    engine::testing::World world(0.02f);
    RaceHud hud;
    Race_Manager& m = LoadHudRace(world, hud);
    world.Step();
    EXPECT_EQ(m.GameUIComponent.component(), hud.ui.Get());
    EXPECT_EQ(m.GameAudioComponent.component(), hud.audio.Get());
    ASSERT_NE(GameObject::Find("_GameCamera/audiosource_background"), nullptr);

    ASSERT_TRUE(world.RunUntil([&] { return m.IsRaceStarted; }, 6.0f));
    world.RunFor(10.0f);
    const HUD_Script& h = *hud.hud;
    // One bar and one avatar per opponent: five cars less the player.
    EXPECT_EQ(h.listOfOpponentProgressBars.size(), 4u);
    EXPECT_EQ(h.carAvatarsList.size(), 4u);
    EXPECT_EQ(TextOf(h.Total_Place), "/ 5");
    EXPECT_EQ(TextOf(h.Total_Lap), "/ 3");
    EXPECT_EQ(TextOf(h.Current_Lap), "1");
    EXPECT_EQ(TextOf(h.Player_Place), "5") << "the player's car is the slowest";
    EXPECT_GT(h.progressBar2->value(), 0.0f);
    for (const auto& bar : h.listOfOpponentProgressBars) {
        EXPECT_GT(bar.slider->value(), h.progressBar2->value()) << bar.racerDetail->RacerName() << " is ahead";
        EXPECT_TRUE(HandleImage(bar.slider.Get())->enabled());
    }
    EXPECT_FALSE(h.WrongWay_Text->gameObject().activeSelf());
}

TEST_F(RaceHudBuilderTest, ThePauseButtonAndTheResumeButtonWorkByPath) {
    engine::testing::World world(0.02f);
    RaceHud hud;
    LoadHudRace(world, hud);
    world.Step();
    LogCapture quiet;
    // The click must fail here; 1.1 s later the same path works, because the cover has gone by
    // then.
    EXPECT_FALSE(UI::Click("RacePresentation/RaceHud/PauseButton")) << "the loading cover is over it";
    world.RunFor(1.1f);
    ASSERT_TRUE(UI::Click("RacePresentation/RaceHud/PauseButton"));
    world.Step();
    EXPECT_TRUE(GlobalVariables::isPause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(UI::Find("RacePresentation/RaceScreens/PauseScreen/MultiplayerPause")->activeSelf());
    // The click is handled although the time scale is 0, so resuming does not depend on game time
    // moving.
    ASSERT_TRUE(UI::Click("RacePresentation/RaceScreens/PauseScreen/SinglePlayerPause/Resume"));
    world.Step();
    EXPECT_FALSE(GlobalVariables::isPause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RaceHudBuilderTest, TheFirstRaceWaitsForTheTutorialsLastPage) {
    Prefs::SetInt("tutorial", 1);
    engine::testing::World world(0.02f);
    RaceHud hud;
    Race_Manager& m = LoadHudRace(world, hud);
    world.RunFor(1.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // The count is compared with itself, not with a fixed number, so the test holds wherever the
    // freeze catches the countdown.
    const int frozenAt = m.CurrentCount;
    world.RunFor(5.0f);
    EXPECT_EQ(m.CurrentCount, frozenAt) << "the countdown waits";
    // Three clicks go through the pages; the last one closes the tutorial, hides the button and
    // lets time run again.
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(UI::Click("RacePresentation/RaceHud/HudTutorial/NextButton")) << page;
        world.Step();
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(UI::Find("RacePresentation/RaceHud/HudTutorial/NextButton")->activeSelf());
    EXPECT_TRUE(world.RunUntil([&] { return m.IsRaceStarted; }, 6.0f));
}

}  // namespace
}  // namespace hudtest
