#pragma once
// Each test starts with clean statics, its own data folder and a fresh runtime stepping 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/prefs/prefs.h"

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("buggy-frontend-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        ResetStatics();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
    }
    void TearDown() override {
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A restart: the store keeps what is pending (as at a clean exit), the statics start over,
    // and the record is read again from what was saved.
    void Restart() {
        engine::Prefs::Shutdown();
        GameData::ResetForTests();
        RewardProperties::ResetForTests();
        ASSERT_TRUE(engine::Prefs::Open(dir_));
    }
    static void ResetStatics() {
        engine::Prefs::ResetForTests();
        GameData::ResetForTests();
        Constants::ResetForTests();
        GlobalVariables::ResetForTests();
        RewardProperties::ResetForTests();
    }
    std::filesystem::path dir_;
    engine::testing::World world_;
};
