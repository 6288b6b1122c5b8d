/*
 * Plays scene changes in a simulated World: splash to menu, the forest loader's choices, and the
 * race gate both offline and online, along with the screen fade and the music list. Tests of real
 * scenes register the game's content on their World before loading, while others add small scenes
 * of their own. Choices held in statics or preferences are set before the load so that the loaders
 * find them, and a few steps then let the change finish.
 */
#include "content/scenes/scene_list.h"
#include "core/scene_flow.h"
#include "core_fixture.h"
#include "platform/ui/gui.h"

using namespace engine;

namespace {

// Takes the place of the race manager and counts its starts.
class FakeRace : public Behaviour {
public:
    int starts = 0;
    void StartRace() { ++starts; }
    // Lists StartRace by name, which lets the gate start the race without knowing this type.
    static void Methods(MethodTable<FakeRace>& m) { m.Add("StartRace", &FakeRace::StartRace); }
};

class SceneFlowTest : public CoreTest {
protected:
    // Registration goes to one World's runtime, so a test that makes a World per case has to
    // repeat it.
    void Register(engine::testing::World& world) { content::RegisterContent(world.runtime()); }
};

TEST_F(SceneFlowTest, BootShowsForOneSecondThenTheMenuReplacesIt) {
    engine::testing::World world;
    Register(world);
    LogCapture log;
    world.Load("Splash");
    // Stops just short of one second; the next run brings the total to 1.03 s, just past it.
    world.RunFor(0.98f);
    EXPECT_EQ(world.ActiveSceneName(), "Splash");
    world.RunFor(0.05f);
    EXPECT_EQ(world.ActiveSceneName(), "MainMenuScene");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Scene loaded: MainMenuScene (build index 1)"));
}

TEST_F(SceneFlowTest, ForestLoaderPicksTheDayTrackSceneAndIgnoresNightTracks) {
    struct Case {
        int track;
        const char* expected;
    };
    // Tracks 1 to 3 each lead to their own scene. Track 4 has none here, so the loader itself
    // stays active.
    for (const Case& c : {Case{1, "ForestBeachEnv"}, Case{2, "ForestBeachEnvTrack2"}, Case{3, "ForestBeachEnvTrack3"},
                          Case{4, "ForestBeachEnvLoader"}}) {
        engine::testing::World world;
        Register(world);
        GlobalVariables::FORREST_SCENE_SELECTED = true;
        Prefs::SetInt("SelectedTrack", c.track);
        world.Load("ForestBeachEnvLoader");
        world.Step(2);
        EXPECT_EQ(world.ActiveSceneName(), c.expected) << c.track;
    }
}

TEST_F(SceneFlowTest, ForestLoaderSendsOnlinePlayersToTheirLobby) {
    // The multiplayer flag is on in both rounds; the private flag alone decides the lobby.
    for (bool privateRoom : {false, true}) {
        engine::testing::World world;
        Register(world);
        Constants::isMultiplayerSelected = true;
        Constants::isPrivateModeSelected = privateRoom;
        world.Load("ForestBeachEnvLoader");
        world.Step(2);
        EXPECT_EQ(world.ActiveSceneName(),
                  privateRoom ? "PrivateMultiplayerConnectionScene" : "MultiplayerConnectionScene");
    }
}

TEST_F(SceneFlowTest, FadeGoesFromBlackToClearInASecondAndNeverAgainOnceDone) {
    engine::testing::World world;
    world.AddScene("A", 0, [](Scene& s) {
        GameObject& f = s.Create("Fade");
        f.AddComponent<ScreenFade>().theTexture = Texture::Solid("t");
        // The fade object has to live on into scene B, or the empty frame there would prove
        // nothing about a restart.
        DontDestroyOnLoad(f);
    });
    world.AddScene("B", 1, [](Scene&) {});
    world.Load("A");
    world.Step();
    ASSERT_EQ(GUI::LastFrame().size(), 1u);
    // One step lasts 1/60 s, so the fade has already lost that much: 1 - 1/60 is about 0.983.
    EXPECT_NEAR(GUI::LastFrame()[0].color.a, 1.0f - 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(GUI::LastFrame()[0].depth, -1);
    EXPECT_FLOAT_EQ(GUI::LastFrame()[0].rect.width, float(Screen::width()));
    world.RunFor(0.5f);
    EXPECT_NEAR(GUI::LastFrame()[0].color.a, 0.5f - 1.0f / 60.0f, 0.02f);
    world.RunFor(1.0f);
    ASSERT_EQ(GUI::LastFrame().size(), 1u);
    EXPECT_FLOAT_EQ(GUI::LastFrame()[0].color.a, 0.0f);  // still drawn, clear, until 3 s
    // By now about 3.5 s have passed in all, beyond the point where drawing stops.
    world.RunFor(2.0f);
    EXPECT_TRUE(GUI::LastFrame().empty());
    world.Load("B");
    world.RunFor(0.5f);
    EXPECT_TRUE(GUI::LastFrame().empty());
}

TEST_F(SceneFlowTest, OfflineRaceGateHidesTheLoadingScreenAndStartsTheRace) {
    engine::testing::World world;
    GameObject& loading = GameObject::Create("Loading");
    FakeRace& race = GameObject::Create("_RaceManager").AddComponent<FakeRace>();
    GameObject& gateObject = GameObject::Create("Gate");
    // Adding a component to an active object would run its startup hooks at once, before the
    // fields below are set. The object is therefore switched on only when the gate is complete.
    gateObject.SetActive(false);
    LoadMultiplayerScene& gate = gateObject.AddComponent<LoadMultiplayerScene>();
    gate.m_LoadingScreen = loading;
    gate.m_raceManager = race;
    gateObject.SetActive(true);
    world.Step();
    EXPECT_EQ(race.starts, 1);
    EXPECT_FALSE(loading.activeSelf());

    LogCapture log;
    // This gate is active from the start and has no fields set, so it must warn and carry on
    // without a race manager.
    GameObject::Create("Gate2").AddComponent<LoadMultiplayerScene>();
    world.Step();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "LoadMultiplayerScene: no race manager is set; the race was not started"));
}

TEST_F(SceneFlowTest, OnlineRaceGateSwapsTheSceneAndCarriesItsObject) {
    engine::testing::World world;
    world.AddScene("Race", 0, [](Scene& s) {
        GameObject& carried = s.Create("Carried");
        GameObject& loading = s.Create("Loading");
        GameObject& g = s.Create("Gate");
        auto& gate = g.AddComponent<LoadMultiplayerScene>();
        gate.m_Scene = "OnlineRace";
        gate.m_MyGameObject = carried;
        gate.m_LoadingScreen = loading;
    });
    world.AddScene("OnlineRace", 1, [](Scene& s) { s.Create("OnlineThing"); });
    Constants::isMultiplayerSelected = true;
    world.Load("Race");
    // Loading the new scene, moving the object and dropping the old scene take several frames;
    // eight steps leave room for them.
    world.Step(8);
    EXPECT_EQ(world.ActiveSceneName(), "OnlineRace");
    // Only the new scene remains. "Carried" was moved into it, while "Loading" went away with the
    // old one.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    ASSERT_NE(GameObject::Find("Carried"), nullptr);
    EXPECT_EQ(GameObject::Find("Carried")->scene().name(), "OnlineRace");
    EXPECT_EQ(GameObject::Find("Loading"), nullptr);
}

TEST_F(SceneFlowTest, MusicListAdvancesInOrderOrAtRandom) {
    AudioData data;
    for (int i = 0; i < 3; ++i) data.music.push_back(AudioClip::Create("m" + std::to_string(i), 1.0f));
    // Index 2 is the last of three clips, so the next step in order wraps around to 0.
    data.currentAudioTrack = 2;
    data.AdvanceTrack();
    EXPECT_EQ(data.currentAudioTrack, 0);
    data.musicSelection = AudioData::MusicSelection::Random;
    // Fifty draws check only that the index stays within 0 to 2; repeats are allowed, and the
    // first one outside ends the test.
    for (int i = 0; i < 50; ++i) {
        data.AdvanceTrack();
        ASSERT_GE(data.currentAudioTrack, 0);
        ASSERT_LT(data.currentAudioTrack, 3);
    }
}

}  // namespace
