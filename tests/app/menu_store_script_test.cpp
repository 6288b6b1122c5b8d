// The coin store played through the game's own input scripts, as a player would: from a fresh
// data folder into the menu, a trap bought, and the game started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/json/tree.h"
#include "platform/prefs/prefs.h"
#include "run_buggy.h"

namespace {

using buggytest::RunBuggy;
using buggytest::RunResult;

class MenuStoreScript : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-store-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RunResult Play(const std::string& name, const std::string& script) {
        const std::filesystem::path file = dir_ / name;
        std::ofstream(file) << script;
        return RunBuggy("--headless --seconds 9 --input-script " + file.string() + " --data-dir " + (dir_ / "data").string());
    }
    // The stored record's member, as the next start reads it.
    int Stored(const std::string& member) {
        auto store = engine::PrefsStore::Open(dir_ / "data");
        if (!store) return -1;
        const auto tree = engine::json::Tree::Parse(store->GetString("data"));
        return tree && tree->Has(member) ? (*tree)[member].AsInt(-1) : -1;
    }
    std::filesystem::path dir_;
};

// From the start-up's login choice the player goes on offline to the main menu and the store.
constexpr const char* kToTheTraps =
    "3.0 click MenuCanvas/Main_Login_Panel/Offline_Icon\n"
    "5.0 click MenuCanvas/Main_Menu/StoreIcon\n"
    "5.5 click MenuCanvas/StoreSreen/TrapsTab/Inactive\n";

TEST_F(MenuStoreScript, ATrapBoughtInTheStoreIsKeptAfterARestart) {
    RunResult first = Play("buy.txt", std::string(kToTheTraps) +
                                          "6.0 click MenuCanvas/StoreSreen/PowerupsPanel/Bomb/BuyButton\n"
                                          "6.5 click Popup/Box/OkButton\n"
                                          "7.0 click MenuCanvas/StoreSreen/CloseButton\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Stored("trapBomb"), 1) << first.output;
    EXPECT_EQ(Stored("coins"), 1150);

    // Started again: the bomb is held, so its buy button is gone and pressing where it was buys
    // nothing; the closing save keeps the balance.
    RunResult second = Play("again.txt", std::string(kToTheTraps) +
                                             "6.0 click MenuCanvas/StoreSreen/PowerupsPanel/Bomb/BuyButton\n"
                                             "6.5 click Popup/Box/OkButton\n"
                                             "7.0 click MenuCanvas/StoreSreen/CloseButton\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Stored("trapBomb"), 1);
    EXPECT_EQ(Stored("coins"), 1150) << second.output;
}

}  // namespace
