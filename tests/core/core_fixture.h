/*
 * Opens the preference store in a private temporary folder and returns the game's static state to
 * its start on both sides of a test. Statics are cleared before the store opens and again before
 * the folder is deleted, while Restart reopens the same folder, so a test can check what reached
 * the disk.
 */
#pragma once
// Each test starts with clean statics and its own data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/game_data.h"
#include "core/race_selection.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "platform/core/testing/world.h"
#include "platform/net/network_view.h"
#include "platform/prefs/prefs.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The process id and a random number keep test processes running side by side apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("buggy-core-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        ResetStatics();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
    }
    void TearDown() override {
        ResetStatics();
        // With an error code, a failed removal does not throw.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A clean restart: the store saves what is pending and closes, and the statics start over.
    void Restart() {
        engine::Prefs::Shutdown();
        // Of the game's statics only GameData is reset here; the others cleared by ResetStatics
        // keep their values.
        GameData::ResetForTests();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
    }
    void ResetStatics() {
        engine::Prefs::ResetForTests();
        GameData::ResetForTests();
        Constants::ResetForTests();
        GlobalVariables::ResetForTests();
        CentralVariables::ResetForTests();
        RewardProperties::ResetForTests();
        GameManager::ResetForTests();
        SoundManager::ResetForTests();
        core::ClearSelectedRace();
    }
    std::filesystem::path dir_;
};
