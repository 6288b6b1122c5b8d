// The road of one race through the menus, in process, from a fresh data folder: the boot screen,
// the login choice, the main menu, single player, the island, track 1, the race driven by the
// autopilot to its finish, the end panel's way home, and the main menu again showing the coins
// the stored record holds. The taps come from an input script, read as --input-script reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/buggy/input_script_file.h"
#include "app/buggy/race_job.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/race_selection.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "platform/core/testing/world.h"
#include "platform/json/tree.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "race/race_manager.h"
#include "race/race_seams.h"

namespace {

using namespace engine;

// Runs before and after the test, because these singletons and statics outlive a single test in
// the process. A selected race, a cached record or an open store left by an earlier test would
// otherwise decide what this one starts from.
void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    GameManager::ResetForTests();
    SoundManager::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Velomark::OnlineRaceLink::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    Physics::ResetForTests();
    core::ClearSelectedRace();
}

class MenuRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-menu-road-" + std::to_string(rd()));
        // A fatal failure here skips the test body, but TearDown still runs, so cleanup has to
        // cope with a store that did not open.
        ASSERT_TRUE(Prefs::Open(dir_));
    }
    void TearDown() override {
        // Zero means the test stopped before registering a listener, so there is nothing to
        // remove.
        if (listener_) SceneManager::RemoveSceneLoaded(listener_);
        // The store is shut down before its folder is deleted below.
        Prefs::Shutdown();
        ResetStatics();
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of the teardown.
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    int listener_ = 0;
};

TEST_F(MenuRoad, BootMenuRaceAndBackShowTheStoredCoins) {
    engine::testing::World world;
    content::RegisterContent(world.runtime());
    GameData::EnsureInitialized();
    std::optional<InputScript> script = app::ReadInputScriptFile(BUGGY_MENU_ROAD_SCRIPT);
    ASSERT_TRUE(script);
    app::PlayInputScript(std::move(*script));
    listener_ = app::PutAutopilotInMenuRaces();
    ASSERT_TRUE(content::LoadFirstScene(world.runtime(), ""));

    bool raced = false, home = false;
    std::string raceScene;
    // The cap of 36,000 steps makes a road that gets stuck end in the assertions below instead of
    // looping forever.
    for (int frame = 0; frame < 60 * 600 && !home; ++frame) {
        world.Step();
        app::TapThroughTutorial();
        const std::string scene = world.ActiveSceneName();
        // Once set, `raced` stays set. The main menu is also passed on the way to the race, so
        // without it the loop would stop there, before any race.
        if (core::RaceCatalogue::Game().IsRaceScene(scene)) {
            raced = true;
            raceScene = scene;
        }
        // The menu may be absent, or present but hidden behind another panel, so both are checked
        // before it counts as home.
        const GameObject* menu = UI::Find("MenuCanvas/Main_Menu");
        home = raced && scene == "MainMenuScene" && menu && menu->activeInHierarchy();
    }
    ASSERT_TRUE(raced) << "a race scene was reached";
    EXPECT_EQ(raceScene, "ForestBeachEnv") << "the island's first track by day";
    ASSERT_TRUE(home) << "back in the main menu after the race";
    ASSERT_NE(core::SelectedRace(), nullptr);
    EXPECT_EQ(core::SelectedRace()->Key(), "forest:1");
    EXPECT_EQ(RewardProperties::Instance().GetBuggySelected(), 0);
    EXPECT_GT(GameData::data().score, 0) << "the race's score was paid";

    // The loop stops on the first frame the menu is active, so the label gets two more seconds
    // before it is read.
    world.RunFor(2.0f);
    const std::string shown = UI::ReadText("MenuCanvas/Main_Menu/CoinsButton/Label");
    EXPECT_EQ(shown, std::to_string(GameData::data().coins));
    std::string error;
    const auto stored = json::Tree::Parse(Prefs::GetString(GameData::DATAKEY), &error);
    ASSERT_TRUE(stored) << error;
    // A record without coins reads as -1. The label is thus compared with both the balance in
    // memory and the one in the store, and all three must agree.
    EXPECT_EQ(shown, std::to_string((*stored)["coins"].AsInt(-1))) << "what the menu shows is what was stored";
}

}  // namespace
