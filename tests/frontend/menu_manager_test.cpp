// The menu hub: every screen change of its table, the arrivals in the menu scene, the garage
// carousel and the driver switch, the join code, the save point and the loading routine.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/frontend/menu_fixture.h"

namespace {

using namespace engine;
using Velomark::MenuManager;

// Fixture for the hub tests. The menu keeps much of its state in statics (Constants,
// GlobalVariables, GameData), which outlive a World, so they are reset before and after each test;
// otherwise a login flag or join code left by one test would change the next one's arrival.
class MenuHub : public ::testing::Test {
protected:
    void SetUp() override {
        menutest::ResetStatics();
        world_.AddScene("MiniMenu", menutest::BuildMiniMenu);
    }
    void TearDown() override { menutest::ResetStatics(); }

    // Loads the mini menu as a later arrival (the first one of a run waits for the start-up).
    MenuManager& Open() {
        // The flag has to be down before the scene loads. While it is up, the arrival opens no
        // panel and waits for the start-up. The single step afterwards lets the hub start and open
        // its main menu.
        Constants::showLogin = false;
        EXPECT_TRUE(world_.Load("MiniMenu"));
        world_.Step();
        return menutest::Hub();
    }
    GameObject& Camera() { return *GameObject::Find("Camera"); }
    // PanelFields pairs a name with a pointer to a hub member, so the panels are read without
    // naming them here. activeSelf is the panel's own switch, whatever its parents are. Returning
    // a set lets one comparison report both a missing and a surplus panel, in no particular order.
    std::set<std::string> ActivePanels(MenuManager& hub) {
        std::set<std::string> on;
        for (const menutest::Field& f : menutest::PanelFields()) {
            if ((hub.*f.second)->activeSelf()) on.insert(f.first);
        }
        return on;
    }

    engine::testing::World world_;
};

// One row of the table below. hidden and shown are differences from a state in which every panel
// is active, so a panel in neither list must still be active after the call. call is a
// std::function so that plain member pointers and the lambda for the screen that takes an argument
// fit in the same column.
struct Change {
    const char* operation;
    std::function<void(MenuManager&)> call;
    const char* pose;  // empty: the camera stays
    std::vector<std::string> hidden;
    std::vector<std::string> shown;
};

// Runs the rows in sequence on one hub. Each pass restores panels, camera and sound state first,
// so a failure in one row does not spill into the next. The stored mode is not restored between
// rows, and the last two checks rely on that.
TEST_F(MenuHub, EveryScreenChangeClicksFliesHidesAndShowsAsItsTableRowSays) {
    MenuManager& hub = Open();
    // The first main menu of a scene leaves the camera alone, but the first row expects a flight
    // to MainMenu_Pos. Setting the flag by hand keeps that row independent of what the arrival
    // did.
    hub.isFirstTime = false;
    // The friend race and the global race close the same five panels, so both rows share this
    // list.
    const std::vector<std::string> toEnvOrModes = {"Main_Menu", "Environment_Selection", "Player_Mode_Multiplayer",
                                                   "Main_Selection", "Racing_Mode_Main"};
    const std::vector<Change> table = {
        {"OpenMainMenuScreen", &MenuManager::OpenMainMenuScreen, "MainMenu_Pos",
         {"Player_Mode_Main", "Main_Login_Panel", "Settings_Panel", "Racing_Mode_Main"}, {"Main_Menu"}},
        {"OpenLoginScreen", &MenuManager::OpenLoginScreen, "", {"Main_Menu", "Login_Panel", "Register_Panel"},
         {"Main_Login_Panel"}},
        {"Login", &MenuManager::Login, "", {"Main_Login_Panel"}, {"Login_Panel"}},
        {"Register", &MenuManager::Register, "", {"Main_Login_Panel"}, {"Register_Panel"}},
        {"OpenSettingsScreen", &MenuManager::OpenSettingsScreen, "", {"Main_Menu"}, {"Settings_Panel"}},
        {"OpenStoreScreen", &MenuManager::OpenStoreScreen, "", {"Main_Menu"}, {"StoreSreen"}},
        {"OpenLeaderboard", &MenuManager::OpenLeaderboard, "", {"Main_Menu"}, {}},
        {"OpenPlayerMode", &MenuManager::OpenPlayerMode, "Player_Main_Mode_Pos",
         {"Main_Menu", "Environment_Selection", "Player_Mode_Multiplayer", "Main_Selection"}, {"Player_Mode_Main"}},
        {"OpenMultiPlayerMode", &MenuManager::OpenMultiPlayerMode, "", {"Player_Mode_Main"}, {"Player_Mode_Multiplayer"}},
        {"OpenRacingMode", &MenuManager::OpenRacingMode, "Player_Main_Mode_Pos",
         {"Main_Menu", "Environment_Selection", "Player_Mode_Multiplayer", "Main_Selection", "RaceWithScreen_Mode_Main",
          "Global_Racing_Mode_Main"},
         {"Racing_Mode_Main"}},
        {"OpenRaceWithFriendMode", &MenuManager::OpenRaceWithFriendMode, "Player_MultiPlayer_Mode_Pos", toEnvOrModes,
         {"RaceWithScreen_Mode_Main"}},
        {"OpenGlobalRaceMode", &MenuManager::OpenGlobalRaceMode, "Player_MultiPlayer_Mode_Pos", toEnvOrModes,
         {"Global_Racing_Mode_Main"}},
        {"OpenMainSelectionScreen", [](MenuManager& m) { m.OpenMainSelectionScreen(true); }, "Main_Selection_Pos",
         {"Environment_Selection", "Track_Selection", "Track_SelectionDesert", "Buggy_Selection", "Character_Selection",
          "Weapon_Selection", "Player_Mode_Main"},
         {"Main_Selection"}},
        {"OpenEnvironmentSelectionScreen", &MenuManager::OpenEnvironmentSelectionScreen, "Environment_Selection_Pos",
         {"Player_Mode_Main", "Main_Selection", "Track_Selection", "Track_SelectionDesert", "Racing_Mode_Main"},
         {"Environment_Selection"}},
        {"OpenTrackSelection", &MenuManager::OpenTrackSelection, "Track_Selection_Pos",
         {"Main_Selection", "Environment_Selection"}, {"Track_Selection"}},
        {"OpenTrackSelectionDesert", &MenuManager::OpenTrackSelectionDesert, "Track_Selection_Pos",
         {"Main_Selection", "Environment_Selection"}, {"Track_SelectionDesert"}},
        {"OpenBuggySelectionPanel", &MenuManager::OpenBuggySelectionPanel, "Buggy_Selection_One_Pos", {"Main_Selection"},
         {"Buggy_Selection"}},
        {"OpenCharacterSelectionPanel", &MenuManager::OpenCharacterSelectionPanel, "Character_Selection_Two_Pos",
         {"Main_Selection"}, {"Character_Selection"}},
        {"OpenWeaponSelectionPanel", &MenuManager::OpenWeaponSelectionPanel, "Weapon_Selection_Pos", {"Main_Selection"},
         {"Weapon_Selection"}},
    };
    for (const Change& c : table) {
        SCOPED_TRACE(c.operation);
        // With every panel on, a call that fails to hide something is noticed, whichever row ran
        // before.
        for (const menutest::Field& f : menutest::PanelFields()) (hub.*f.second)->SetActive(true);
        // A flight left over from the previous row would keep moving the camera after it is put
        // back, so it is stopped before the position is set. Zero is then the reference for rows
        // with an empty pose.
        Tween::Stop(Camera());
        Camera().transform().SetPosition(Vector3::zero());
        // BACK is a value the calls are not expected to leave behind, so finding CLICK afterwards
        // shows that this very call set it.
        GameManager::Instance().SetSoundState(GameManager::SoundState::BACK);

        c.call(hub);
        EXPECT_EQ(GameManager::Instance().GetSoundState(), GameManager::SoundState::CLICK);
        // Start from all panels, take away the hidden ones, then add the shown ones. For Login the
        // result is every panel except Main_Login_Panel; Login_Panel is already in the set, and
        // inserting it again changes nothing.
        std::set<std::string> expected;
        for (const menutest::Field& f : menutest::PanelFields()) expected.insert(f.first);
        for (const std::string& h : c.hidden) expected.erase(h);
        for (const std::string& s : c.shown) expected.insert(s);
        EXPECT_EQ(ActivePanels(hub), expected);

        // The flight needs time to finish; 0.6 s is enough for it. Testing the first character of
        // pose tells an empty string from a name, and an empty one means the camera must still be
        // at zero.
        world_.RunFor(0.6f);
        const Vector3 want = *c.pose ? GameObject::Find(c.pose)->transform().position() : Vector3::zero();
        EXPECT_LT(Vector3::Distance(Camera().transform().position(), want), 1e-3f) << (*c.pose ? c.pose : "stays");
    }
    // Only the OpenMainSelectionScreen row passes a mode, and it passes true. The six rows after
    // it must leave the value alone, both in the static and in the hub's own copy.
    EXPECT_TRUE(Constants::isMultiplayerSelected) << "the main selection stores the mode it was opened with";
    EXPECT_TRUE(hub.isMultiplayerSelected);
}

// Loads the scene directly and not through Open, which would put showLogin down and skip the case
// under test.
TEST_F(MenuHub, TheFirstArrivalOfARunWaitsForTheStartUpAndEveryLaterOneOpensTheMainMenu) {
    ASSERT_TRUE(Constants::showLogin) << "a run starts with the login still to show";
    ASSERT_TRUE(world_.Load("MiniMenu"));
    world_.Step();
    // The first arrival uses the flag up. That is what makes the second load below take the other
    // path.
    EXPECT_FALSE(Constants::showLogin);
    EXPECT_TRUE(ActivePanels(menutest::Hub()).empty()) << "no screen opens by itself";
    AudioSource* music = SoundManager::Instance().GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, SoundManager::Instance().MainMenuBGSound);

    // The statics are deliberately not reset here. The second load finds showLogin already false,
    // as on a return from a race, and one step is enough to open the main menu.
    ASSERT_TRUE(world_.Load("MiniMenu"));
    world_.Step();
    EXPECT_EQ(ActivePanels(menutest::Hub()), std::set<std::string>{"Main_Menu"});
}

TEST_F(MenuHub, TheFirstMainMenuOfASceneLeavesTheCameraWhereTheScenePutIt) {
    MenuManager& hub = Open();
    world_.RunFor(0.6f);
    // Exact equality is right here, because the camera must not have been moved at all. After the
    // second main menu it has flown, so that position is compared with a tolerance.
    EXPECT_EQ(Camera().transform().position(), Vector3::zero()) << "the arrival's own main menu does not fly";
    hub.OpenMainMenuScreen();
    world_.RunFor(0.6f);
    EXPECT_LT(Vector3::Distance(Camera().transform().position(), hub.MainMenu_Pos->transform().position()), 1e-3f);
}

// Stands in for the garage's bars. It is a Behaviour so that it can sit on a game object, and it
// implements IGarageBars so that GetInterface finds it there. Both calls write into one list,
// which therefore keeps their order as well as their arguments.
class FakeBars : public Behaviour, public Velomark::IGarageBars {
public:
    std::vector<std::string> calls;
    void ResetValues(int b) override { calls.push_back("reset " + std::to_string(b)); }
    void SetBuggyPosition(int b) override { calls.push_back("show " + std::to_string(b)); }
};

// Positions run from 0 to 3 and the step is added with wrap-around: 3 + 1 gives 0 and 0 - 1 gives
// 3. The other two rows are plain steps inside the range, and together the four rows land on each
// of the four camera poses once.
TEST_F(MenuHub, TheGarageCarouselWrapsOverFourBuggiesAndShowsEachOnesBars) {
    MenuManager& hub = Open();
    GameObject& barsObject = GameObject::Create("Bars");
    auto& bars = barsObject.AddComponent<FakeBars>();
    hub.Bar_Values = barsObject.GetInterface<Velomark::IGarageBars>();
    struct Step {
        int from;
        int val;
        int to;
        const char* pose;
    };
    for (const Step& s : {Step{3, 1, 0, "Buggy_Selection_One_Pos"}, Step{0, -1, 3, "Buggy_Selection_Four_Pos"},
                          Step{1, 1, 2, "Buggy_Selection_Three_Pos"}, Step{2, -1, 1, "Buggy_Selection_Two_Pos"}}) {
        SCOPED_TRACE(std::to_string(s.from) + " by " + std::to_string(s.val));
        // The start position is written directly, so no row depends on where the one before it
        // ended.
        hub._buggyPos = s.from;
        bars.calls.clear();
        // The backward call takes a negative step and is given -1 as it stands. The sign in the
        // row picks the method and is also part of the argument.
        if (s.val > 0) {
            hub.SelectforwardBuggy(s.val);
        } else {
            hub.SelectbackwardBuggy(s.val);
        }
        EXPECT_EQ(hub._buggyPos, s.to);
        // The whole list is compared, so a repeated or extra call fails too. The bars must be
        // reset first and shown second, both with the new position and not the old one.
        EXPECT_EQ(bars.calls, (std::vector<std::string>{"reset " + std::to_string(s.to), "show " + std::to_string(s.to)}));
        world_.RunFor(0.6f);
        EXPECT_LT(Vector3::Distance(Camera().transform().position(), GameObject::Find(s.pose)->transform().position()), 1e-3f);
    }
}

// The flag, and not the argument, picks the pose. The first switch flies to pose one and raises
// the flag, the next flies to pose two and lowers it. The odd arguments 7 and 0 show that the
// number has no say.
TEST_F(MenuHub, TheDriverSwitchAlternatesItsTwoPosesAndOpeningTheScreenLeavesItsFlag) {
    MenuManager& hub = Open();
    const Vector3 one = hub.Character_Selection_One_Pos->transform().position();
    const Vector3 two = hub.Character_Selection_Two_Pos->transform().position();
    hub.SelectNextCharacter(7);
    world_.RunFor(0.6f);
    EXPECT_EQ(Camera().transform().position(), one);
    EXPECT_TRUE(hub._charFlag);
    // Opening the screen flies to pose two but leaves the flag raised. The switch that follows
    // therefore goes to pose two again, where the camera already is, and only then lowers the
    // flag.
    hub.OpenCharacterSelectionPanel();
    world_.RunFor(0.6f);
    EXPECT_EQ(Camera().transform().position(), two);
    EXPECT_TRUE(hub._charFlag);
    hub.SelectNextCharacter(0);
    world_.RunFor(0.6f);
    EXPECT_EQ(Camera().transform().position(), two);
    EXPECT_FALSE(hub._charFlag);
}

// The length is counted in characters and must be exactly six. The refused codes cover one too
// few, one too many, none at all, and five with a space among them.
TEST_F(MenuHub, AJoinCodeOfOtherThanSixCharactersIsRefusedAndSixStartThePrivateJoin) {
    for (const char* bad : {"12345", "1234567", "", "ab cd"}) {
        SCOPED_TRACE(bad);
        // A pass can set the join code and mode flags, which are static and survive a reload.
        // Without this reset a later code could be judged by what an earlier one left.
        menutest::ResetStatics();
        MenuManager& hub = Open();
        hub.RaceMultiplayerPrivateJoin(bad);
        EXPECT_TRUE(hub.eneterCodeInvalidText->activeSelf());
        EXPECT_FALSE(hub.LoadingPanel->activeSelf());
        EXPECT_FALSE(Constants::isPrivateModeSelected);
        EXPECT_EQ(Constants::joinCode, "");
    }
    // The second code is seven bytes but six characters, since its first two bytes form one UTF-8
    // character; counting bytes would refuse it. The literal is split because a hex escape takes
    // in every hex digit after it, and the b would otherwise become part of the escape.
    for (const char* good : {"123456", "\xC3\xA9" "bcdef"}) {
        SCOPED_TRACE(good);
        menutest::ResetStatics();
        MenuManager& hub = Open();
        // The message is shown and the forest flag raised beforehand, so that the join can be seen
        // to clear both. They might be off already in a new scene.
        hub.eneterCodeInvalidText->SetActive(true);
        GlobalVariables::FORREST_SCENE_SELECTED = true;
        hub.RaceMultiplayerPrivateJoin(good);
        EXPECT_FALSE(hub.eneterCodeInvalidText->activeSelf());
        EXPECT_TRUE(hub.LoadingPanel->activeSelf());
        EXPECT_EQ(Constants::joinCode, good);
        EXPECT_TRUE(Constants::isMultiplayerSelected);
        EXPECT_TRUE(Constants::isPrivateModeSelected);
        EXPECT_TRUE(hub.isMultiplayerSelected);
        EXPECT_FALSE(GlobalVariables::FORREST_SCENE_SELECTED);
    }
}

TEST_F(MenuHub, BackingOutOfTheEnvironmentOrModeSelectionIsTheMenusSavePoint) {
    MenuManager& hub = Open();
    // Taken after the arrival, so anything the loading itself stored is already in it.
    const std::string stored = Prefs::GetString(GameData::DATAKEY);
    // Changes only the record in memory. From here on, any save would alter the stored text, which
    // makes an unwanted one visible.
    GameData::data().coins = 777;
    hub.OpenEnvironmentSelectionScreen();
    hub.OpenTrackSelection();
    hub.OpenMainSelectionScreen(false);
    EXPECT_EQ(Prefs::GetString(GameData::DATAKEY), stored) << "other screen changes save nothing";
    hub.OnBackFromEnvAndMultiModeSelection();
    // The stored text is searched for the coins entry instead of being compared whole, so other
    // fields of the record can change without breaking this test.
    EXPECT_NE(Prefs::GetString(GameData::DATAKEY).find("\"coins\":777"), std::string::npos);
    EXPECT_TRUE(hub.Main_Selection->activeSelf());
}

// SceneToLoad is static and gets all its inputs as arguments, so the table needs no scene and no
// hub.
TEST_F(MenuHub, TheSceneToLoadFollowsEnvironmentTrackAndMode) {
    struct Case {
        int environment;
        int trackNo;
        bool online;
        bool privateRoom;
        const char* scene;
        bool async;
        bool day;
    };
    // Offline, tracks 0 to 2 are day and 3 to 5 are night; rows 2 and 3 sit on either side of that
    // border in both environments. Online, the connection scene is chosen whatever the environment
    // and track, and it is not loaded asynchronously.
    const Case cases[] = {
        {0, 0, false, false, "ForestBeachEnvLoader", true, true},
        {0, 2, false, false, "ForestBeachEnvLoader", true, true},
        {0, 3, false, false, "ForestBeachEnvNightNew", true, false},
        {0, 5, false, false, "ForestBeachEnvNightNew", true, false},
        {1, 0, false, false, "desert_01", true, true},
        {1, 2, false, false, "desert_01", true, true},
        {1, 3, false, false, "desert_02night", true, false},
        {1, 5, false, false, "desert_02night", true, false},
        {0, 4, true, false, "MultiplayerConnectionScene", false, true},
        {1, 1, true, true, "PrivateMultiplayerConnectionScene", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.environment) + ":" + std::to_string(c.trackNo));
        // Set again for each row. The online row with track 4 still expects day, although the same
        // track offline would be a night one.
        GameData::isDay = true;
        const MenuManager::LoadTarget t = MenuManager::SceneToLoad(c.environment, c.trackNo, c.online, c.privateRoom);
        EXPECT_EQ(t.scene, c.scene);
        EXPECT_EQ(t.async, c.async);
        EXPECT_EQ(t.isDay, c.day);
    }
}

// Race: the tracks go, the loading panel comes, the music stops; half a second later the race
// scene loads behind the bar, chosen through the race selection.
TEST_F(MenuHub, RaceLoadsTheChosenRaceSceneBehindTheLoadingBar) {
    struct Case {
        int environment;
        int trackNo;
        const char* scene;
        bool day;
    };
    // One day and one night track for each environment, so all four race scenes are loaded once.
    for (const Case& c : {Case{0, 0, "ForestBeachEnvLoader", true}, Case{0, 4, "ForestBeachEnvNightNew", false},
                          Case{1, 1, "desert_01", true}, Case{1, 5, "desert_02night", false}}) {
        SCOPED_TRACE(c.scene);
        menutest::ResetStatics();
        // Each case gets a world of its own, in which only the menu and the expected race scene
        // are registered. The race scene's builder is empty, because just its name and its arrival
        // are checked.
        engine::testing::World world;
        world.AddScene("MiniMenu", menutest::BuildMiniMenu);
        world.AddScene(c.scene, [](Scene&) {});
        Constants::showLogin = false;
        ASSERT_TRUE(world.Load("MiniMenu"));
        world.Step();
        MenuManager& hub = menutest::Hub();
        // The bar has to be in place before Race is called, since the loading routine writes its
        // fill as the load proceeds. It starts empty so that it cannot be ahead of the load.
        GameObject& bar = GameObject::Create("Bar");
        bar.transform().SetParent(&hub.LoadingPanel->transform());
        hub.LoadingBar = &bar.AddComponent<Image>();
        hub.LoadingBar->SetFillAmount(0.0f);
        hub.Track_Selection->SetActive(true);
        hub.Track_SelectionDesert->SetActive(true);
        GameData::selectedEnvironment = c.environment;
        GameData::trackNo = c.trackNo;

        hub.Race();
        // Checked before any frame runs: the panels change and the music stops inside the call
        // itself, and just the loading waits.
        EXPECT_FALSE(hub.Track_Selection->activeSelf());
        EXPECT_FALSE(hub.Track_SelectionDesert->activeSelf());
        EXPECT_TRUE(hub.LoadingPanel->activeSelf());
        EXPECT_FALSE(SoundManager::Instance().GetComponent<AudioSource>()->isPlaying()) << "the menu music stops";

        // 0.45 s lies just short of the half second. The next wait of up to 0.2 s then covers the
        // moment at which the load must begin.
        world.RunFor(0.45f);
        EXPECT_EQ(world.ActiveSceneName(), "MiniMenu") << "the routine waits half a second";
        // The hub goes away with the menu scene once the race scene takes over. The Ref turns
        // false at that point, whereas the plain reference hub must no longer be used.
        Ref<MenuManager> alive = &hub;
        ASSERT_TRUE(world.RunUntil([&] { return alive && alive->async; }, 0.2f)) << "the load starts after the wait";
        // A shared copy keeps the operation alive after the hub is gone, so it can still be asked
        // whether it finished.
        std::shared_ptr<AsyncOperation> load = hub.async;
        EXPECT_FALSE(load->isDone());
        // Between frames the bar shows what the load reported on the last one.
        ASSERT_TRUE(world.RunUntil([&] {
            if (alive) {
                EXPECT_LE(alive->LoadingBar->fillAmount(), load->progress());
            }
            return world.ActiveSceneName() == c.scene;
        }, 2.0f));
        EXPECT_TRUE(load->isDone());
        EXPECT_EQ(GameData::isDay, c.day);
        ASSERT_NE(core::SelectedRace(), nullptr);
        // trackNo counts from zero and the key from one: environment 0 with trackNo 4 must give
        // "forest:5".
        EXPECT_EQ(core::SelectedRace()->Key(),
                  std::string(c.environment == 0 ? "forest:" : "desert:") + std::to_string(c.trackNo + 1));
    }
}

}  // namespace
