// The garage and driver screens as built for the menu, driven by their buttons' paths and by an
// input script, headless: what a player buys and upgrades, and what a restart keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "content/scenes/menu_garage_stock.h"
#include "core/game_data.h"
#include "frontend/buggy_rotation.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/input/input_script.h"
#include "platform/prefs/prefs.h"
#include "showroom_scene.h"

using namespace engine;

namespace {

constexpr const char* kGarage = "Canvas/Buggy_Selection/";
constexpr const char* kDrivers = "Canvas/Character_Selection/";

class GarageScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("buggy-garage-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        ResetStatics();
        ASSERT_TRUE(Prefs::Open(dir_));
        Start();
    }
    void TearDown() override {
        world_.reset();
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void ResetStatics() {
        Prefs::ResetForTests();
        GameData::ResetForTests();
        Constants::ResetForTests();
        RewardProperties::ResetForTests();
    }
    // A run of the game: a fresh runtime in the showroom.
    void Start() {
        world_.reset();
        world_ = std::make_unique<engine::testing::World>(1.0f / 60.0f);
        world_->AddScene("Showroom", BuildShowroom);
        ASSERT_TRUE(world_->Load("Showroom"));
        world_->Step();
        hub_ = FindObjectOfType<ShowroomHub>();
        ASSERT_TRUE(hub_);
    }
    // The program ends (the store keeps what it holds) and starts again.
    void Restart() {
        world_.reset();
        Prefs::Shutdown();
        ResetStatics();
        ASSERT_TRUE(Prefs::Open(dir_));
        Start();
    }
    void Play(const std::string& text) {
        std::string error;
        std::optional<InputScript> script = ParseInputScript(text, error);
        ASSERT_TRUE(script) << error;
        InputScriptPlayer& player = InputScriptPlayer::Current();
        player.onClick = [](const std::string& path) { EXPECT_TRUE(UI::Click(path)) << path; };
        player.Play(*script);
        world_->RunUntil([&] { return !player.playing(); }, 30.0f);
        world_->Step();
    }
    std::string Read(const std::string& path) { return UI::ReadText(path); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::testing::World> world_;
    ShowroomHub* hub_ = nullptr;
};

TEST_F(GarageScreensTest, AScriptedPlayerBuysAndUpgradesBuggyZeroAndARestartAfterTheSaveKeepsIt) {
    const content::GarageStock& stock = content::GarageStock::Game();
    const int price = stock.buggies[0].price;
    const int upgrade = std::stoi(stock.levels[0].label);
    ASSERT_GT(1200, price + upgrade) << "a new player can afford the first buggy and its first upgrade";

    hub_->OpenGarage();
    world_->Step();
    EXPECT_EQ(Read(std::string(kGarage) + "BuyButtonLock/Buy/CostText"), std::to_string(price));
    Play("0.2 click Canvas/Buggy_Selection/BuyButtonLock/Buy\n"
         "0.6 click Canvas/Buggy_Selection/UpgradeBtn\n"
         "1.0 click Canvas/Buggy_Selection/Back\n");
    EXPECT_EQ(hub_->backs, 1);
    const int left = 1200 - price - upgrade;
    EXPECT_EQ(RewardProperties::Instance().Coin(), left);
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUpgrade(0), 1);

    // The menu's save point (backing out of the environment selection) stores the record.
    GameData::data().Save();
    Restart();
    hub_->OpenGarage();
    world_->Step();
    EXPECT_EQ(Read(std::string(kGarage) + "Coins/Count"), std::to_string(left));
    EXPECT_EQ(Read(std::string(kGarage) + "UpgradeBtn/UpgradeText"), stock.levels[1].label);
    EXPECT_EQ(Read(std::string(kGarage) + "Stats/AccPercent"), "+" + std::to_string(stock.levels[1].percent));
    EXPECT_EQ(Read(std::string(kGarage) + "BuyButtonUnlock/Select/Label"), "SELECTED");
    EXPECT_TRUE(UI::Find("GarageBuggy0/BullBar")->activeSelf()) << "the showroom model wears its level";
}

TEST_F(GarageScreensTest, WithoutASaveARestartForgetsThePurchaseButTheFirstRunSetUpIsKept) {
    hub_->OpenGarage();
    world_->Step();
    ASSERT_TRUE(UI::Click(std::string(kGarage) + "BuyButtonLock/Buy"));
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUnlock(0), 1);
    Restart();
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUnlock(0), 0);
    EXPECT_EQ(RewardProperties::Instance().Coin(), 1200);
    EXPECT_FLOAT_EQ(GameData::data().vehicles[2].speed.val, content::GarageStock::Game().buggies[2].speed)
        << "the set-up saved its showroom stats";
}

TEST_F(GarageScreensTest, TheArrowsWalkTheCarouselAndOnlyItsBuggyAnswersTheFinger) {
    hub_->OpenGarage();
    world_->Step();
    ASSERT_TRUE(UI::Click(std::string(kGarage) + "PreviousBuggy"));
    EXPECT_EQ(hub_->screens.garage->BuggyPos, 3);
    EXPECT_EQ(Read(std::string(kGarage) + "BuyButtonLock/Buy/CostText"), std::to_string(content::GarageStock::Game().buggies[3].price));
    EXPECT_FALSE(UI::Find(std::string(kGarage) + "UpgradeBtn")->activeSelf());
    ASSERT_TRUE(UI::Click(std::string(kGarage) + "NextBuggy"));
    ASSERT_TRUE(UI::Click(std::string(kGarage) + "NextBuggy"));
    EXPECT_EQ(hub_->screens.garage->BuggyPos, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hub_->screens.garage->buggyRotation[static_cast<size_t>(i)]->gestureRegistered(), i == 1) << i;
    }
}

TEST_F(GarageScreensTest, TheDriverScreenSellsASkinAndChoosesTheDriver) {
    RewardProperties::Instance().SetCoin(500);
    hub_->OpenDrivers();
    world_->Step();
    const content::GarageStock& stock = content::GarageStock::Game();
    ASSERT_TRUE(UI::Click(std::string(kDrivers) + "SwitchDriver"));
    ASSERT_TRUE(UI::Click(std::string(kDrivers) + "Skins/Skin1"));
    EXPECT_EQ(Read(std::string(kDrivers) + "BuyButtonLock/Buy/LockText"), std::to_string(stock.girlSkins[1]));
    ASSERT_TRUE(UI::Click(std::string(kDrivers) + "BuyButtonLock/Buy"));
    EXPECT_EQ(RewardProperties::Instance().GetGirlSkin(1), 1);
    EXPECT_EQ(RewardProperties::Instance().GetCharacterSelected(), 1);
    EXPECT_EQ(RewardProperties::Instance().Coin(), 500 - stock.girlSkins[1]);
    EXPECT_EQ(Read(std::string(kDrivers) + "BuyButtonUnlock/Select/Label"), "SELECTED");
    EXPECT_EQ(hub_->screens.drivers->GirlMeshRendrer->sharedMaterial(), hub_->screens.drivers->GirlSkins[1]);
}

TEST(GarageStock, TheGamesFileReadsAndBadFilesNameTheirField) {
    engine::json::FieldError error;
    ASSERT_TRUE(content::GarageStock::LoadFile(std::filesystem::path(BUGGY_CONTENT_DIR) / "frontend" / "garage.json", &error))
        << error.ToString();
    const std::string good =
        R"({"buggies":[{"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3},{"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3},)"
        R"({"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3},{"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3}],)"
        R"("levels":[{"label":"1","percent":0},{"label":"2","percent":1},{"label":"3","percent":2},{"label":"4","percent":3},{"label":"MAX","percent":4}],)"
        R"("skins":{"boy":[1,2,3,4],"girl":[1,2,3,4]}})";
    ASSERT_TRUE(content::GarageStock::Parse(good, "g.json", &error)) << error.ToString();
    struct Case {
        std::string from, to, field;
    };
    const Case cases[] = {
        {R"("acceleration":0.3)", R"("acceleration":1.3)", "buggies[0].acceleration"},
        {R"("price":1,)", R"("price":-1,)", "buggies[0].price"},
        {R"("label":"3")", R"("label":"FREE")", "levels[2].label"},
        {R"({"label":"MAX","percent":4})", "", "levels"},
        {R"("girl":[1,2,3,4])", R"("girl":[1,2,3.5,4])", "skins.girl[2]"},
        {R"("skins")", R"("skinz")", ""},
    };
    for (const Case& c : cases) {
        std::string text = good;
        text.replace(text.find(c.from), c.from.size(), c.to);
        if (c.to.empty()) text.replace(text.find(",]"), 2, "]");
        SCOPED_TRACE(c.field);
        EXPECT_FALSE(content::GarageStock::Parse(text, "g.json", &error));
        if (!c.field.empty()) {
            EXPECT_EQ(error.field, c.field) << error.ToString();
        }
    }
}

}  // namespace
