// The race interface: the countdown texts of an offline race, the online start texts, the hide
// routine that brings in the power-up panel, and the window flags the race manager sets.
#include <map>
#include <set>

#include "hud_fixture.h"

namespace hudtest {
namespace {

// Checks the race interface in two settings: driven by a real race manager through an offline
// countdown, and alone in a small scene where the test makes the calls itself. The first samples
// the countdown text on successive frames and then follows the timers that hide it and bring in
// the power-up panel. The second covers the online texts, the window flags behind the IQTXUI
// interface and the return to the main menu.
class RaceUITest : public HudTest {};

TEST_F(RaceUITest, TheOfflineCountdownReadsReadyThenTheCountsThenGoAndMakesWayForThePowerUps) {
    // The tutorial setting changes just the early texts: with 0, counts 5 and 4 read "Ready!",
    // with 1 they stay blank. From 3 down both cases read the same.
    struct Case {
        int tutorial;
        const char* early;  // what 5 and 4 read
    };
    for (const Case& c : {Case{0, "Ready!"}, Case{1, ""}}) {
        SCOPED_TRACE(c.tutorial);
        // Both cases run inside one test, so the statics left by the first must be cleared before
        // the second.
        racetest::ResetRaceStatics();
        Prefs::SetInt("tutorial", c.tutorial);
        engine::testing::World world(0.02f);
        RaceHudOptions options;
        options.audio = false;
        options.tutorial = false;
        RaceHud hud;
        Race_Manager& m = LoadHudRace(world, hud, options);
        GameObject& panel = GameObject::Create("PowerUps");
        panel.SetActive(false);
        hud.ui->powerups = &panel;

        // Collects the distinct texts seen during each count. Comparing with a one-element set
        // proves that the text did not change, even for a single frame, while that count lasted.
        std::map<int, std::set<std::string>> shown;
        float goAt = -1.0f;
        ASSERT_TRUE(world.RunUntil(
            [&] {
                const Text& text = *hud.ui->countdownText;
                if (!m.IsRaceReady) return false;  // before the first frame
                shown[m.CurrentCount].insert(text.text);
                // The guard on goAt keeps the first frame that showed "GO!"; later frames would
                // move the time on.
                if (goAt < 0.0f && text.text == "GO!") goAt = Time::time();
                return m.IsRaceStarted;
            },
            6.0f));
        EXPECT_EQ(shown[5], std::set<std::string>{c.early});
        EXPECT_EQ(shown[4], std::set<std::string>{c.early});
        EXPECT_EQ(shown[3], std::set<std::string>{"3"});
        EXPECT_EQ(shown[2], std::set<std::string>{"2"});
        EXPECT_EQ(shown[1], std::set<std::string>{"1"});
        EXPECT_EQ(shown[0], std::set<std::string>{"GO!"});
        EXPECT_NEAR(goAt, 4.6f, 0.05f) << "five steps of 0.92 s at 0.02 s frames";

        // The waits add up from the start of the race, about a frame after "GO!": 1.9 s is just
        // short of the 2 s limit, 2.1 s is past it, and 3.1 s is past the 3 s of the panel.
        world.RunFor(1.9f);
        EXPECT_TRUE(hud.ui->countdownText->enabled());
        world.RunFor(0.2f);
        EXPECT_FALSE(hud.ui->countdownText->enabled()) << "the text goes 2 s after GO!";
        EXPECT_FALSE(panel.activeSelf());
        world.RunFor(1.0f);
        EXPECT_TRUE(panel.activeSelf()) << "the trap buttons come 3 s after GO!";
    }
}

// Holds a Race_UI with a countdown text and a hidden panel but no race manager, so nothing else
// changes the interface. Load must run before a test uses ui or panel, and both belong to the
// world passed in.
class RaceUIAloneTest : public HudTest {
protected:
    Race_UI* ui = nullptr;
    GameObject* panel = nullptr;

    void Load(engine::testing::World& world) {
        world.AddScene("UI", [](Scene&) {
            GameObject& o = GameObject::Create("_RaceManager");
            auto& raceUi = o.AddComponent<Race_UI>();
            raceUi.countdownText = &GameObject::Create("Countdown").AddComponent<Text>();
            GameObject& powerUps = GameObject::Create("PowerUps");
            powerUps.SetActive(false);
            raceUi.powerups = &powerUps;
        });
        // An empty scene is enough to give LoadMainMenu a target.
        world.AddScene("MainMenu", [](Scene&) {});
        world.Load("UI");
        ui = FindObjectOfType<Race_UI>();
        panel = UI::Find("PowerUps");
    }
};

TEST_F(RaceUIAloneTest, OnlineTheStartGateWritesReadyAndGoAndTheFrameUpdateLeavesThemBe) {
    Constants::isMultiplayerSelected = true;
    engine::testing::World world;
    Load(world);
    // Offline, a count of 0 reads "GO!". "Ready!" surviving a second of frames shows that the
    // frame update does not write the text in multiplayer.
    ui->SetCurrentCount(0.0f);
    ui->SetMultiplayerReadyText();
    world.RunFor(1.0f);
    EXPECT_EQ(ui->countdownText->text, "Ready!");
    ui->SetMulitplayerCounterText();
    world.Step();
    EXPECT_EQ(ui->countdownText->text, "GO!!");
    world.RunFor(2.05f);
    EXPECT_FALSE(ui->countdownText->enabled());
    world.RunFor(1.0f);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(RaceUIAloneTest, TheWindowFlagsRecordWhatTheRaceManagerAsks) {
    engine::testing::World world;
    Load(world);
    Interfaces::IQTXUI& iface = *ui;
    EXPECT_TRUE(ui->ShowTimeWindow);
    EXPECT_TRUE(ui->ShowPlacementWindow);

    iface.SetShowCountdownWindow(true);
    EXPECT_TRUE(iface.ShowCountdownWindow());
    iface.SetShowCountdownWindow(false);
    EXPECT_FALSE(iface.ShowCountdownWindow());

    // With the image style the setter switches a different flag, while the getter still reports
    // the character countdown, which was turned off above.
    ui->CountdownWindowStyle = eCountdownWindowStyle::Images;
    iface.SetShowCountdownWindow(true);
    EXPECT_TRUE(ui->ShowImageCountdownWindow);
    EXPECT_FALSE(iface.ShowCountdownWindow()) << "the getter reads the character countdown";
    iface.SetShowCountdownWindow(false);
    EXPECT_TRUE(ui->ShowImageCountdownWindow) << "the image countdown goes on a timer";
    world.RunFor(1.05f);
    EXPECT_FALSE(ui->ShowImageCountdownWindow);

    iface.SetShowWrongWayWindow(true);
    EXPECT_TRUE(iface.ShowWrongWayWindow());
    iface.SetCurrentCount(3.0f);
    EXPECT_FLOAT_EQ(iface.CurrentCount(), 3.0f);

    iface.RaceFinished("Circuit");
    EXPECT_TRUE(ui->ShowResults);
    EXPECT_FALSE(ui->ShowTimeWindow);
    EXPECT_FALSE(ui->ShowPlacementWindow);
    EXPECT_FALSE(ui->ShowCheckpointTimerWindow);
}

TEST_F(RaceUIAloneTest, LoadMainMenuLetsTimeRunAndLoadsTheMenu) {
    engine::testing::World world;
    Load(world);
    // Stopped after loading, as in a paused race; without the reset the menu would open with time
    // standing still.
    Time::SetTimeScale(0.0f);
    ui->LoadMainMenu();
    world.Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(world.ActiveSceneName(), "MainMenu");
}

}  // namespace
}  // namespace hudtest
