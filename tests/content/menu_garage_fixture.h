#pragma once
// The menu scene in a fresh runtime with its own data folder, for the garage and driver screens:
// open them as the main selection's buttons do, and restart the program in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "frontend/menu_manager.h"
#include "platform/core/testing/world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

inline constexpr const char* kGaragePanel = "MenuCanvas/Buggy_Selection/";
inline constexpr const char* kDriverPanel = "MenuCanvas/Character_Selection/";

class MenuGarageFixture {
protected:
    // Long enough for a screen's intro and the camera's flight to end.
    static constexpr float kSettle = 1.6f;

    void OpenStore() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-menu-garage-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        ResetStatics();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
    }
    void CloseStore() {
        world_.reset();
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void ResetStatics() {
        engine::Prefs::ResetForTests();
        GameData::ResetForTests();
        Constants::ResetForTests();
        GlobalVariables::ResetForTests();
        CentralVariables::ResetForTests();
        RewardProperties::ResetForTests();
        GameManager::ResetForTests();
        SoundManager::ResetForTests();
    }
    // A run of the game, in the menu scene.
    void StartMenu() {
        world_.reset();
        world_ = std::make_unique<engine::testing::World>(1.0f / 60.0f);
        content::RegisterContent(world_->runtime());
        ASSERT_TRUE(world_->Load("MainMenuScene"));
        world_->Step();
        hub_ = engine::FindObjectOfType<Velomark::MenuManager>();
        ASSERT_TRUE(hub_);
    }
    // The program ends (the store keeps what it holds) and starts again in the menu.
    void Restart() {
        world_.reset();
        engine::Prefs::Shutdown();
        ResetStatics();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
        StartMenu();
    }
    // The way a player goes: main menu, single player, the main selection, then the screen.
    void ToMainSelection() {
        hub_->OpenMainMenuScreen();
        hub_->OpenPlayerMode();
        hub_->OpenMainSelectionScreen(false);
    }
    void OpenGarage() {
        ToMainSelection();
        hub_->OpenBuggySelectionPanel();
        world_->RunFor(kSettle);
    }
    void OpenDrivers() {
        ToMainSelection();
        hub_->OpenCharacterSelectionPanel();
        world_->RunFor(kSettle);
    }
    bool Click(const std::string& path) {
        const bool pressed = engine::UI::Click(path);
        world_->Step();
        return pressed;
    }
    static std::string Read(const std::string& path) { return engine::UI::ReadText(path); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::testing::World> world_;
    Velomark::MenuManager* hub_ = nullptr;
};
