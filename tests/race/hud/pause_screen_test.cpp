// The pause screen's operations: the loading cover, the first-race freeze, pause and resume,
// restart, the ways back to the menu and quitting.
#include "hud_fixture.h"

namespace hudtest {
namespace {

// Records each request as a word in call order, so a test compares the whole sequence at once:
// {"disconnect", "release"} matches only if the disconnect came first and nothing was asked twice.
class FakeExits : public IRaceExits {
public:
    std::vector<std::string> calls;
    void DisconnectOnline() override { calls.push_back("disconnect"); }
    void ReleaseUnusedResources() override { calls.push_back("release"); }
    void QuitApplication() override { calls.push_back("quit"); }
};

// How far the tutorial is when the loading cover lifts: absent from the scene, still on its page,
// or clicked through at half a second, before the cover goes.
enum class Tutorial { None, Showing, FinishedEarly };

class PauseScreenTest : public HudTest {
protected:
    DesertUIManager* screens = nullptr;
    // Stays null when the scene was built without a tutorial, so only a test that asked Load for
    // one may call through it.
    HudTutorial* tutorial = nullptr;

    // The preference and the done key are set before the scene loads, so the new screens find them
    // from their first frame. With FinishedEarly, Load also uses up half a second of the world's
    // time, which adds to what the test runs afterwards.
    void Load(engine::testing::World& world, int tutorialPref = 0, Tutorial withTutorial = Tutorial::None) {
        Prefs::SetInt("tutorial", tutorialPref);
        Prefs::DeleteKey(HudTutorial::kDoneKey);  // each load is a record whose race hints are still to come
        // The ways out load these scenes by name. Empty ones are enough, because the tests only
        // compare the name of the active scene.
        for (const char* name : {"MainMenuScene", "MainMenu", "MultiplayerConnectionScene",
                                 "PrivateMultiplayerConnectionScene"}) {
            world.AddScene(name, [](Scene&) {});
        }
        // The world keeps this builder and runs it again when an offline restart loads Race, after
        // Load has returned. The tutorial choice is therefore captured by value; a reference to
        // the parameter would dangle by then.
        world.AddScene("Race", [withTutorial](Scene&) {
            auto hidden = [](const char* name, GameObject* parent = nullptr) {
                GameObject& o = GameObject::Create(name);
                if (parent) o.transform().SetParent(&parent->transform(), false);
                o.SetActive(false);
                return &o;
            };
            auto& ui = GameObject::Create("Screens").AddComponent<DesertUIManager>();
            GameObject* pause = hidden("PauseScreen");
            ui.Pause_Screen = pause;
            ui.singlePlayerPause = hidden("SinglePlayerPause", pause);
            ui.multiplayerPause = hidden("MultiplayerPause", pause);
            ui.loading_screen = hidden("LoadingScreen");
            if (withTutorial != Tutorial::None) {
                auto& t = GameObject::Create("HudTutorial").AddComponent<HudTutorial>();
                // With a single page, one call of Next is already the last page and ends the
                // tutorial.
                t.msgs.emplace_back(hidden("Page1"));
                t.nextBtn = hidden("NextButton");
                t.blank = hidden("Blank");
                t.black = hidden("Black");
            }
        });
        world.Load("Race");
        screens = FindObjectOfType<DesertUIManager>();
        tutorial = FindObjectOfType<HudTutorial>();
        if (withTutorial == Tutorial::FinishedEarly && tutorial) {
            world.RunFor(0.5f);
            tutorial->Next();
        }
    }
    // Reads the object's own flag, not its parents', so the two pause contents can be told apart
    // whether or not the screen around them is on. A null reference counts as not shown.
    bool Shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
};

TEST_F(PauseScreenTest, TheLoadingCoverShowsForTheFirstSecondOfGameTime) {
    engine::testing::World world;
    Load(world);
    EXPECT_TRUE(Shown(screens->loading_screen));
    // 0.95 s is just short of the one-second mark and 0.95 + 0.1 = 1.05 s just past it, which
    // keeps both checks clear of the exact frame on which the cover goes.
    world.RunFor(0.95f);
    EXPECT_TRUE(Shown(screens->loading_screen));
    world.RunFor(0.1f);
    EXPECT_FALSE(Shown(screens->loading_screen));
}

TEST_F(PauseScreenTest, TheLoadingCoverWaitsWhileTimeIsFrozen) {
    engine::testing::World world;
    Load(world);
    Time::SetTimeScale(0.0f);
    // Two seconds would be more than enough if the cover counted real time. At scale 0 no game
    // time passes, so it has to stay.
    world.RunFor(2.0f);
    EXPECT_TRUE(Shown(screens->loading_screen));
}

TEST_F(PauseScreenTest, TheFirstRaceFreezesOnlyOfflineAndOnlyWhileATutorialWillLiftIt) {
    struct Case {
        const char* what;
        int tutorialPref;
        bool online;
        Tutorial tutorial;
        bool frozen;
    };
    // Each later row changes exactly one condition of the first, so a row that fails points at the
    // condition that was not respected.
    const Case cases[] = {
        {"first race with the tutorial showing", 1, false, Tutorial::Showing, true},
        {"a later race", 0, false, Tutorial::Showing, false},
        {"first race online", 1, true, Tutorial::Showing, false},
        {"first race with no tutorial in the scene", 1, false, Tutorial::None, false},
        {"tutorial already read through in the first second", 1, false, Tutorial::FinishedEarly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Constants::isMultiplayerSelected = c.online;
        engine::testing::World world;
        Load(world, c.tutorialPref, c.tutorial);
        world.RunFor(1.05f);
        EXPECT_FALSE(Shown(screens->loading_screen));
        EXPECT_FLOAT_EQ(Time::timeScale(), c.frozen ? 0.0f : 1.0f);
        if (c.frozen) {
            // The world keeps stepping at scale 0. Three more seconds without a change show that
            // the freeze does not run out by itself and that the call of Next below is what lifts
            // it.
            world.RunFor(3.0f);
            EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "frozen until the tutorial ends";
            tutorial->Next();
            EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        }
    }
}

TEST_F(PauseScreenTest, PausePressedTwicePausesOnceWithTheContentOfTheRaceModeAndResumeLetsTimeRun) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Constants::isMultiplayerSelected = online;
        engine::testing::World world;
        Load(world);
        // Gets past the loading cover's first second, so the pause is tried in the running race.
        world.RunFor(1.1f);
        screens->PauseGame();
        Time::SetTimeScale(0.5f);  // a second press must not put the pause back
        screens->PauseGame();
        // Pausing sets 0 and resuming sets 1, so an untouched 0.5 proves that the second call did
        // not write the time scale at all.
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
        EXPECT_TRUE(GlobalVariables::isPause);
        EXPECT_TRUE(Shown(screens->Pause_Screen));
        EXPECT_EQ(Shown(screens->multiplayerPause), online);
        EXPECT_EQ(Shown(screens->singlePlayerPause), !online);

        screens->ResumeGame();
        // Resuming sets full speed; it does not keep the 0.5 that was in force just before.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(GlobalVariables::isPause);
        EXPECT_FALSE(Shown(screens->Pause_Screen));
    }
}

// A pause during the first-race freeze must not start the race under the tutorial's pages; one
// before the freeze (under the loading cover) must not stop the freeze from coming.
TEST_F(PauseScreenTest, AResumeGoesBackToTheFirstRaceFreezeUntilTheTutorialsLastPage) {
    engine::testing::World world;
    Load(world, 1, Tutorial::Showing);
    world.RunFor(0.5f);
    screens->PauseGame();
    screens->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "before the freeze";
    // 0.5 + 0.6 = 1.1 s of game time. The early pause used up none of it, because the world was
    // not stepped between pause and resume.
    world.RunFor(0.6f);
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the freeze came";

    screens->PauseGame();
    EXPECT_TRUE(Shown(screens->Pause_Screen));
    screens->ResumeGame();
    EXPECT_FALSE(Shown(screens->Pause_Screen));
    EXPECT_FALSE(GlobalVariables::isPause);
    // The resume closes the screen and clears the flag but leaves the scale at 0, since the
    // tutorial's page is still unread. The same call after Next gives 1.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "still waiting for the tutorial";
    EXPECT_TRUE(tutorial->WillRun());

    tutorial->Next();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    screens->PauseGame();
    screens->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "after the tutorial a resume lets time run";
}

TEST_F(PauseScreenTest, PauseAfterTheRaceEndedDoesNothing) {
    engine::testing::World world;
    Load(world);
    // The flag alone has to block the pause. Scale, pause flag and screen are all checked, because
    // a half-refused pause could freeze time with no screen to resume from.
    GlobalVariables::isGameEnd = true;
    screens->PauseGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GlobalVariables::isPause);
    EXPECT_FALSE(Shown(screens->Pause_Screen));
}

TEST_F(PauseScreenTest, TheOnlinePauseOnlyShowsTheScreen) {
    engine::testing::World world;
    Load(world);
    // Unlike PauseGame, this leaves the time scale and the pause flag alone, so the race runs on
    // behind the screen.
    screens->PauseGameOnline();
    EXPECT_TRUE(Shown(screens->Pause_Screen));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GlobalVariables::isPause);
}

TEST_F(PauseScreenTest, EveryWayOutLetsTimeRunAndLoadsItsScene) {
    struct Case {
        const char* method;  // by name, as the buttons call it
        const char* what;
        bool online;
        bool privateRoom;
        const char* scene;
        bool coverShown;
        // Expected requests to the exits, in order; an empty list means this way out must make
        // none.
        std::vector<std::string> exits;
    };
    // A restart picks its scene from the two mode flags. GoToMainMenuScene disconnects only when
    // online and releases in both modes, while the desert variant does neither even online.
    const Case cases[] = {
        {"RestartGame", "restart offline", false, false, "Race", false, {}},
        {"RestartGame", "restart private", true, true, "PrivateMultiplayerConnectionScene", false, {}},
        {"RestartGame", "restart public", true, false, "MultiplayerConnectionScene", false, {}},
        {"GoToMainMenu", "menu, online", true, false, "MainMenu", false, {}},
        {"GoToMainMenuScene", "menu scene offline", false, false, "MainMenuScene", true, {"release"}},
        {"GoToMainMenuScene", "menu scene online", true, false, "MainMenuScene", true,
         {"disconnect", "release"}},
        {"GoToMainMenuSceneDesert", "desert menu scene, online", true, false, "MainMenuScene", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share static race state, so it is reset first. The mode flags are set after
        // that, so the reset cannot overwrite them.
        racetest::ResetRaceStatics();
        Constants::isMultiplayerSelected = c.online;
        Constants::isPrivateModeSelected = c.privateRoom;
        auto exits = std::make_shared<FakeExits>();
        RaceExitsLink::Set(exits);
        engine::testing::World world;
        Load(world);
        world.RunFor(1.1f);
        screens->PauseGame();
        ASSERT_TRUE(screens->CallMethod(c.method));
        // The old scene's screens are read before the step below, after which the new scene is the
        // active one.
        EXPECT_EQ(Shown(screens->loading_screen), c.coverShown);
        // The time scale is global: left at the pause's 0, it would freeze the scene being loaded.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        if (std::string(c.method) == "RestartGame") {
            EXPECT_FALSE(GlobalVariables::isPause);
        }
        world.Step();
        EXPECT_EQ(world.ActiveSceneName(), c.scene);
        EXPECT_EQ(exits->calls, c.exits);
    }
}

TEST_F(PauseScreenTest, TheWayHomeDropsTheSceneSurvivingObjectAndTheDesertWayKeepsIt) {
    for (bool desert : {false, true}) {
        SCOPED_TRACE(desert ? "desert" : "main");
        engine::testing::World world;
        Load(world);
        GameObject& keeper = GameObject::Create("Keeper");
        keeper.AddComponent<DontDestroy>();
        world.Step();
        desert ? screens->GoToMainMenuSceneDesert() : screens->GoToMainMenuScene();
        world.Step(2);
        EXPECT_EQ(world.ActiveSceneName(), "MainMenuScene");
        // Whether the object can still be found in the new scene tells if it survived: it must
        // after the desert way and must not after the main one.
        EXPECT_EQ(GameObject::Find("Keeper") != nullptr, desert);
    }
}

TEST_F(PauseScreenTest, QuitAsksTheApplicationAndWithoutOneSaysSo) {
    engine::testing::World world;
    Load(world);
    LogCapture log;
    // Needs the exits link to be empty at this point. With nobody to ask, the request has to show
    // up as a warning; once the fake is linked, the same call reaches it.
    screens->QuitGame();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "quitting is not possible here"));
    auto exits = std::make_shared<FakeExits>();
    RaceExitsLink::Set(exits);
    screens->QuitGame();
    EXPECT_EQ(exits->calls, std::vector<std::string>{"quit"});
}

}  // namespace
}  // namespace hudtest
