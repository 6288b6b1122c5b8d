// The garage and driver screens of the menu scene, driven by their buttons' paths and by an input
// script, headless: what a player buys and upgrades, and what a restart keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "content/scenes/menu_garage_stock.h"
#include "frontend/buggy_rotation.h"
#include "frontend/player_customization.h"
#include "frontend/update_bar_values.h"
#include "menu_garage_fixture.h"
#include "platform/input/input_script.h"

using namespace engine;

namespace {

// world_ and hub_ come from the fixture, and BootAndPlay replaces both. References into the scene,
// such as the one Garage() returns, must be fetched again after that.
class GarageScreensTest : public ::testing::Test, protected MenuGarageFixture {
protected:
    void SetUp() override {
        OpenStore();
        StartMenu();
    }
    void TearDown() override { CloseStore(); }

    // Runs a script to its end in simulated time and then lets the scene settle, so the caller can
    // read the screen at once. A script has to fit into the 30 seconds given here. A parse error
    // ends only this helper: the test is marked failed, but the caller goes on.
    void Play(const std::string& text) {
        std::string error;
        std::optional<InputScript> script = ParseInputScript(text, error);
        ASSERT_TRUE(script) << error;
        InputScriptPlayer& player = InputScriptPlayer::Current();
        // The script player only reports a click's path; this handler does the clicking. A path
        // that cannot be clicked fails the test without stopping the script.
        player.onClick = [](const std::string& path) { EXPECT_TRUE(UI::Click(path)) << path; };
        player.Play(*script);
        world_->RunUntil([&] { return !player.playing(); }, 30.0f);
        world_->RunFor(kSettle);
    }
    // A run from the boot screen, as the game starts, with the script's taps.
    void BootAndPlay(const char* file) {
        // Destroyed explicitly, because assigning the new world further down would build it before
        // the old one was gone. It also goes before the singletons its objects may use are reset.
        // Prefs are not reset here, so what an earlier run saved is there for this one.
        world_.reset();
        // A program that starts: its first menu waits for the start-up hand-off.
        Constants::ResetForTests();
        RewardProperties::ResetForTests();
        GameManager::ResetForTests();
        SoundManager::ResetForTests();
        world_ = std::make_unique<engine::testing::World>(1.0f / 60.0f);
        content::RegisterContent(world_->runtime());
        GameData::EnsureInitialized();
        ASSERT_TRUE(content::LoadFirstScene(world_->runtime(), ""));
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        // istreambuf_iterator does not skip white space, so the line breaks that separate the
        // script's steps survive.
        Play(std::string(std::istreambuf_iterator<char>(in), {}));
        // The old hub_ pointed into the world destroyed above. It is looked up after the script,
        // whose taps lead from the boot screen to the menu.
        hub_ = FindObjectOfType<Velomark::MenuManager>();
    }
    // The true asks for inactive objects too, which lets the arrows test still reach the garage
    // after Back. The menu scene must be loaded, since the result is dereferenced unchecked.
    static Velomark::UpdateBarValues& Garage() { return *FindObjectOfType<Velomark::UpdateBarValues>(true); }
};

TEST_F(GarageScreensTest, AScriptedPlayerBuysTurnsAndUpgradesBuggyZeroAndARestartAfterTheSavePointKeepsIt) {
    const content::GarageStock& stock = content::GarageStock::Game();
    const int price = stock.buggies[0].price;
    // A level's label is the price of the step up from it, kept as text. The last level says MAX,
    // which stoi would throw on, so only lower levels can be read this way.
    const int upgrade = std::stoi(stock.levels[0].label);
    ASSERT_GT(1200, price + upgrade) << "a new player can afford the first buggy and its first upgrade";

    OpenGarage();
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Buttons/BuyButtonLock/Buy/CostText"), std::to_string(price));
    // Read before the script plays, as the starting point for the drag. The drag moves 80 pixels
    // to the right, and the check afterwards accepts a turn either way as long as it exceeds 10
    // degrees.
    const float yaw = UI::Find("MenuWorld/Showcase/ShowcaseBuggy0")->transform().eulerAngles().y;
    // Buy, turn the buggy with a drag below the middle of the screen, upgrade, and go back.
    Play("0.2 click MenuCanvas/Buggy_Selection/Buttons/BuyButtonLock/Buy\n"
         "0.5 touch down 840 120\n"
         "0.55 touch move 880 125\n"
         "0.6 touch move 920 135\n"
         "0.65 touch up 920 135\n"
         "0.9 click MenuCanvas/Buggy_Selection/Buttons/UpgradeBtn\n"
         "1.3 click MenuCanvas/Buggy_Selection/Back\n");
    EXPECT_TRUE(UI::Find("MenuCanvas/Main_Selection")->activeSelf()) << "back at the main selection";
    EXPECT_GT(std::fabs(UI::Find("MenuWorld/Showcase/ShowcaseBuggy0")->transform().eulerAngles().y - yaw), 10.0f) << "the drag turned it";
    // Worked out from the stock file and not written as a number, so the game's prices can be
    // changed without touching the test.
    const int left = 1200 - price - upgrade;
    EXPECT_EQ(RewardProperties::Instance().Coin(), left);
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUpgrade(0), 1);

    // The menu's save point: backing out of the environment selection.
    hub_->OnBackFromEnvAndMultiModeSelection();
    // Everything checked from here on has come back from the save. Without the back step above,
    // the purchase would be lost, as the test without a save point shows.
    Restart();
    OpenGarage();
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Coins/Count"), std::to_string(left));
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Buttons/UpgradeBtn/UpgradeText"), stock.levels[1].label);
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Stats/AccPercent"), "+" + std::to_string(stock.levels[1].percent));
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Buttons/BuyButtonUnlock/Select/Label"), "SELECTED");
    EXPECT_TRUE(UI::Find("MenuWorld/Showcase/ShowcaseBuggy0/Body/BullBar")->activeSelf()) << "the showcase buggy wears its level";
}

TEST_F(GarageScreensTest, FromTheBootScreenAPlayerUpgradesBuggyZeroAndTheNextRunShowsItKept) {
    const content::GarageStock& stock = content::GarageStock::Game();
    const int left = 1200 - stock.buggies[0].price - std::stoi(stock.levels[0].label);
    BootAndPlay(BUGGY_GARAGE_ROAD_SCRIPT);
    EXPECT_TRUE(UI::Find("MenuCanvas/Main_Selection")->activeSelf()) << "backed out to the main selection";
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUpgrade(0), 1);

    // The upgrade is checked straight after the restart and again after a second boot, which tells
    // a failure to save from a failure to show it.
    Restart();
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUpgrade(0), 1) << "the environment screen's back saved it";
    BootAndPlay(BUGGY_GARAGE_VISIT_SCRIPT);
    ASSERT_TRUE(UI::Find("MenuCanvas/Buggy_Selection")->activeSelf());
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Coins/Count"), std::to_string(left));
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Buttons/UpgradeBtn/UpgradeText"), stock.levels[1].label);
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Stats/AccPercent"), "+" + std::to_string(stock.levels[1].percent));
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Buttons/BuyButtonUnlock/Select/Label"), "SELECTED");
}

TEST_F(GarageScreensTest, WithoutASavePointARestartForgetsThePurchaseButTheFirstRunSetUpIsKept) {
    OpenGarage();
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Buttons/BuyButtonLock/Buy"));
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUnlock(0), 1);
    Restart();
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUnlock(0), 0);
    // The coins spent come back together with the lock, so the player is never left having paid
    // for nothing. The speed check below shows that the restart did read a store and not simply
    // start from an empty one.
    EXPECT_EQ(RewardProperties::Instance().Coin(), 1200);
    EXPECT_FLOAT_EQ(GameData::data().vehicles[2].speed.val, content::GarageStock::Game().buggies[2].speed)
        << "the set-up saved its showroom stats";
}

TEST_F(GarageScreensTest, TheArrowsWalkTheCarouselAndOnlyItsBuggyAnswersTheFinger) {
    OpenGarage();
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Arrows/PreviousBuggy"));
    // Previous from buggy 0 wraps round to 3, and two steps forward then go 3, 0, 1. The garage
    // and the menu hub each keep a position, and the two must agree.
    EXPECT_EQ(Garage().BuggyPos, 3);
    EXPECT_EQ(hub_->_buggyPos, 3);
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Buttons/BuyButtonLock/Buy/CostText"),
              std::to_string(content::GarageStock::Game().buggies[3].price));
    EXPECT_FALSE(UI::Find(std::string(kGaragePanel) + "Buttons/UpgradeBtn")->activeSelf());
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Arrows/NextBuggy"));
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Arrows/NextBuggy"));
    EXPECT_EQ(Garage().BuggyPos, 1);
    // Exactly one buggy may listen for drags, or one finger would turn several. After Back none
    // may, so that a drag on another screen leaves the showcase alone.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Garage().buggyRotation[static_cast<size_t>(i)]->gestureRegistered(), i == 1) << i;
    ASSERT_TRUE(Click(std::string(kGaragePanel) + "Back"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Garage().buggyRotation[static_cast<size_t>(i)]->gestureRegistered()) << i;
}

TEST_F(GarageScreensTest, TheGarageOpensOnTheSelectedBuggyWithTheCameraAtItsPose) {
    RewardProperties& p = RewardProperties::Instance();
    // These values have to be in place before OpenGarage, since the test is about the buggy the
    // screen opens on.
    p.SetBuggyUnlock(2, 1);
    p.SetBuggySelected(2);
    Prefs::SetInt(Velomark::UpdateBarValues::kFirstTimeKey, 1);
    OpenGarage();
    EXPECT_EQ(Garage().BuggyPos, 2);
    EXPECT_EQ(Read(std::string(kGaragePanel) + "Buttons/BuyButtonUnlock/Select/Label"), "SELECTED");
    const Vector3 camera = UI::Find("MenuCamera")->transform().position();
    EXPECT_LT((camera - hub_->Buggy_Selection_Three_Pos->transform().position()).magnitude(), 0.01f);
    // The buggy stands ahead of that pose, in the camera's view.
    const Vector3 toBuggy = UI::Find("MenuWorld/Showcase/ShowcaseBuggy2")->transform().position() - camera;
    // Both vectors have length one, so the dot product is the cosine of the angle between them:
    // above 0.9 means within about 26 degrees of the view direction, whatever the distance.
    EXPECT_GT(Vector3::Dot(toBuggy.normalized(), UI::Find("MenuCamera")->transform().forward()), 0.9f);
}

TEST_F(GarageScreensTest, TheDriverScreenSellsASkinAndChoosesTheDriver) {
    RewardProperties::Instance().SetCoin(500);
    OpenDrivers();
    const content::GarageStock& stock = content::GarageStock::Game();
    ASSERT_TRUE(Click(std::string(kDriverPanel) + "SwitchDriver"));
    EXPECT_TRUE(hub_->_charFlag) << "the camera flew to the other driver";
    ASSERT_TRUE(Click(std::string(kDriverPanel) + "Skins/Skin1"));
    EXPECT_EQ(Read(std::string(kDriverPanel) + "Buttons/BuyButtonLock/Buy/LockText"), std::to_string(stock.girlSkins[1]));
    ASSERT_TRUE(Click(std::string(kDriverPanel) + "Buttons/BuyButtonLock/Buy"));
    EXPECT_EQ(RewardProperties::Instance().GetGirlSkin(1), 1);
    // Select was not clicked: buying the girl's skin also makes her the chosen driver.
    EXPECT_EQ(RewardProperties::Instance().GetCharacterSelected(), 1);
    EXPECT_EQ(RewardProperties::Instance().Coin(), 500 - stock.girlSkins[1]);
    EXPECT_EQ(Read(std::string(kDriverPanel) + "Buttons/BuyButtonUnlock/Select/Label"), "SELECTED");
    const auto* shop = FindObjectOfType<Velomark::PlayerCustomization>(true);
    // Compares the material objects themselves, so a copy that merely looks the same would fail.
    EXPECT_EQ(shop->GirlMeshRendrer->sharedMaterial(), shop->GirlSkins[1]);
}

TEST(GarageStock, TheGamesFileReadsAndBadFilesNameTheirField) {
    engine::json::FieldError error;
    ASSERT_TRUE(content::GarageStock::LoadFile(std::filesystem::path(BUGGY_CONTENT_DIR) / "frontend" / "garage.json", &error))
        << error.ToString();
    // The smallest text that Parse accepts here, with four buggies, five levels and four skins for
    // each driver. Every case below is this text with one edit, so whatever is rejected is due to
    // that edit.
    const std::string good =
        R"({"buggies":[{"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3},{"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3},)"
        R"({"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3},{"price":1,"acceleration":0.3,"speed":0.3,"handling":0.3}],)"
        R"("levels":[{"label":"1","percent":0},{"label":"2","percent":1},{"label":"3","percent":2},{"label":"4","percent":3},{"label":"MAX","percent":4}],)"
        R"("skins":{"boy":[1,2,3,4],"girl":[1,2,3,4]}})";
    ASSERT_TRUE(content::GarageStock::Parse(good, "g.json", &error)) << error.ToString();
    struct Case {
        std::string from, to, field;
    };
    // Each edit hits the first match only, which is why the buggy cases expect index 0. The whole
    // number 3 becomes 3.5 to show that skin prices take no fractions. An empty field means that
    // only the rejection is checked, not the name.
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
        // The text to replace must occur in the good text exactly as written, spacing included:
        // when find has no match, replace throws.
        text.replace(text.find(c.from), c.from.size(), c.to);
        // Taking out the last level leaves a comma before the closing bracket. It is removed too,
        // so that the text is still valid JSON and gets rejected for having four levels, not for
        // its syntax.
        if (c.to.empty()) text.replace(text.find(",]"), 2, "]");
        SCOPED_TRACE(c.field);
        EXPECT_FALSE(content::GarageStock::Parse(text, "g.json", &error));
        if (!c.field.empty()) {
            EXPECT_EQ(error.field, c.field) << error.ToString();
        }
    }
}

}  // namespace
