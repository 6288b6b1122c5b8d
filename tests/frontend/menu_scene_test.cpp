// The game's own menu scene: the start-up hand-off reaches the login choice screen, its offline
// button the main menu with the record's coins, and the track screens open the tiles the record
// has unlocked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/scene_list.h"
#include "frontend/track_lock.h"
#include "platform/ui/ui.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using namespace engine;
using Velomark::MenuManager;

// Works on the game's registered content instead of the mini menu. showLogin keeps its reset
// value, so a test that wants to arrive at the main menu must lower it before loading.
class MenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        menutest::ResetStatics();
        content::RegisterContent(world_.runtime());
    }
    void TearDown() override { menutest::ResetStatics(); }
    engine::testing::World world_;
};

TEST_F(MenuScene, TheFirstArrivalReachesTheLoginChoiceAndItsOfflineButtonTheMainMenu) {
    // Written before the load, so that the label has this amount to show when the main menu opens.
    GameData::data().coins = 4321;
    ASSERT_TRUE(world_.Load("MainMenuScene"));
    // The hand-off takes more than a single step, hence two seconds here against two steps on the
    // return from a race below.
    world_.RunFor(2.0f);
    GameObject* choice = UI::Find("MenuCanvas/Main_Login_Panel");
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->activeSelf()) << "signed out: the login choice screen";
    // Find also returns objects that are switched off, so a hidden panel is checked through
    // activeSelf and not by a null result.
    EXPECT_FALSE(UI::Find("MenuCanvas/Main_Menu")->activeSelf());

    ASSERT_TRUE(UI::Click("MenuCanvas/Main_Login_Panel/Offline_Icon"));
    world_.RunFor(2.0f);
    EXPECT_TRUE(UI::Find("MenuCanvas/Main_Menu")->activeSelf());
    EXPECT_FALSE(choice->activeSelf());
    EXPECT_EQ(UI::ReadText("MenuCanvas/Main_Menu/CoinsButton/Label"), "4321");

    // Back from a race: the main menu at once, and the hand-off stays out of it.
    ASSERT_TRUE(world_.Load("MainMenuScene"));
    // The panels are looked up again after this load, because choice belonged to the scene that
    // was replaced.
    world_.Step(2);
    EXPECT_TRUE(UI::Find("MenuCanvas/Main_Menu")->activeSelf());
    EXPECT_FALSE(UI::Find("MenuCanvas/Main_Login_Panel")->activeSelf());
}

TEST_F(MenuScene, TheTrackScreensOpenTheTilesTheRecordUnlocked) {
    GameData::Data& d = GameData::data();
    // The record counts environments and tracks from zero and the tiles count from one, so
    // tracks[1] is tile Track2. Both entries are set before the load, so the tiles can read them.
    // Track 1 needs no entry to be open.
    d.environments[0].tracks[1].isUnlocked = 1;  // forest track 2
    d.environments[1].tracks[4].isUnlocked = 1;  // desert track 5
    Constants::showLogin = false;
    ASSERT_TRUE(world_.Load("MainMenuScene"));
    world_.Step();
    MenuManager& hub = menutest::Hub();
    struct Screen {
        const char* path;
        int environment;
        std::vector<int> open;
    };
    for (const Screen& s : {Screen{"MenuCanvas/Track_Selection", 0, {1, 2}}, Screen{"MenuCanvas/Track_SelectionDesert", 1, {1, 5}}}) {
        SCOPED_TRACE(s.path);
        // Each environment has its own selection call and its own track screen.
        if (s.environment == 0) {
            hub.SelectForestEnvironment(0);
        } else {
            hub.SelectDesertEnvironment(1);
        }
        world_.RunFor(1.5f);
        for (int track = 1; track <= 6; ++track) {
            const std::string tile = std::string(s.path) + "/Track" + std::to_string(track);
            const bool open = std::find(s.open.begin(), s.open.end(), track) != s.open.end();
            EXPECT_EQ(UI::Find(tile)->GetComponent<Velomark::TrackSelectionLockController>()->IsLocked, !open) << track;
            GameObject* padlock = UI::Find(tile + "/Lock");
            // A tile may have no padlock object, so the picture is checked only where there is
            // one. The lock state itself is checked for all six tiles.
            if (padlock) {
                EXPECT_EQ(padlock->activeSelf(), !open) << track;
            }
        }
        const std::string race = std::string(s.path) + "/Next_Button";
        EXPECT_FALSE(UI::Find(race)->activeSelf()) << "no tile chosen yet";
        // Tile 3 is locked on both screens. Clicking it must raise the message and leave the race
        // button hidden; the message is closed before an open tile is clicked.
        ASSERT_TRUE(UI::Click(std::string(s.path) + "/Track3"));  // locked
        EXPECT_FALSE(UI::Find(race)->activeSelf());
        EXPECT_TRUE(UI::Find(std::string(s.path) + "/UnlockMessage")->activeSelf());
        ASSERT_TRUE(UI::Click(std::string(s.path) + "/UnlockMessage/OK"));
        // Takes the last open tile, the one unlocked through the record: tile 2 gives trackNo 1
        // and tile 5 gives trackNo 4.
        ASSERT_TRUE(UI::Click(std::string(s.path) + "/Track" + std::to_string(s.open.back())));
        EXPECT_EQ(GameData::trackNo, s.open.back() - 1);
        world_.RunFor(1.0f);
        EXPECT_TRUE(UI::Find(race)->activeSelf());
        // Goes back to the environment selection, so the second pass starts from the screen a
        // player would choose from.
        hub.OpenEnvironmentSelectionScreen();
        world_.RunFor(1.0f);
    }
}

}  // namespace
