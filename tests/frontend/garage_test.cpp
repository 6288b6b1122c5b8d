/*
 * Drives the garage the way a player would, through opening the panel, buying, upgrading,
 * selecting and stepping the carousel, and then checks the stored record, the preferences and the
 * visible widgets against each other. The fixture loads the rig's scene with the panel closed. A
 * test normally writes its record first and opens the panel afterwards, because opening is when
 * the garage reads the record. The tests that loop over cases rebuild the record on each pass so
 * that one case does not feed the next. The price rules are also tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/shop_rules.h"
#include "frontend_fixture.h"
#include "garage_rig.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

class GarageTest : public FrontendTest {
protected:
    // The base set-up has to run first, because the world is used right after it. The builder
    // refills rig whenever the scene loads, so the references belong to the objects of the latest
    // load.
    void SetUp() override {
        FrontendTest::SetUp();
        world().AddScene("Garage", [this](Scene& s) { rig = GarageRig::Build(s); });
        ASSERT_TRUE(world().Load("Garage"));
        world().Step();
    }
    // The step after the switch lets a frame run, so the assertions see the garage after its
    // opening work.
    void Open() {
        rig.panel->SetActive(true);
        world().Step();
    }
    void Close() {
        rig.panel->SetActive(false);
        world().Step();
    }
    // A record with buggy `owned` bought at `level`, acceleration at `acc`, and `coins` coins.
    void Own(int owned, int level, float acc, int coins) {
        RewardProperties& p = RewardProperties::Instance();
        p.SetBuggyUnlock(owned, 1);
        p.SetBuggyUpgrade(owned, level);
        p.SetBuggyAcc(owned, acc);
        // The green value is stored one acceleration increment above the plain one and is not
        // capped here: 0.82 gives 1.001.
        p.SetBuggyGreenAcc(owned, acc + 0.181f);
        p.SetBuggyStrength(owned, 0.4f);
        p.SetBuggyHandling(owned, 0.5f);
        p.SetCoin(coins);
        p.SetBuggySelected(owned);
        // Marks the first-run set-up as done, so opening keeps this record. A test that wants a
        // device without the mark deletes the key after calling this.
        Prefs::SetInt(UpdateBarValues::kFirstTimeKey, 1);
    }
    // A loose text outside the panel. It lets a test offer any price, since buying and upgrading
    // read the price from the text they are handed.
    static Ref<Text> Label(const std::string& s) {
        Text& t = GameObject::Create("Label").AddComponent<Text>();
        t.text = s;
        return t;
    }
    GarageRig rig;
};

TEST(ShopRules, PriceLabelsAndTheStrictCoinTest) {
    struct Case {
        const char* label;
        std::optional<int> price;
    };
    // Spaces around the digits are accepted but not between them, and a sign is refused even when
    // it is a plus. 2147483647 is the largest 32-bit int, so the next number up has to yield no
    // price instead of wrapping round.
    const Case cases[] = {{"500", 500}, {" 99 ", 99}, {"0", 0}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
                          {"", std::nullopt}, {"MAX", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt},
                          {"1.5", std::nullopt}, {"5 0", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(Velomark::ParsePrice(c.label), c.price) << "'" << c.label << "'";
    // The first argument is the purse, the second the price. Equality is refused, so even a price
    // of 0 cannot be met with 0 coins.
    EXPECT_FALSE(Velomark::CanAffordStrictly(100, 100));
    EXPECT_TRUE(Velomark::CanAffordStrictly(100, 99));
    EXPECT_FALSE(Velomark::CanAffordStrictly(0, 0));
}

TEST_F(GarageTest, AFreshRecordIsSetUpLockedWithTheShowroomStatsAndSavedAtOnce) {
    Open();
    Restart(/*keepScene=*/true);  // what the first-run set-up saved is what a restart finds
    const GameData::Data& d = GameData::data();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.vehicles[i].isUnlocked, 0);
        EXPECT_EQ(d.vehicles[i].upgraded, 0);
        EXPECT_FLOAT_EQ(d.vehicles[i].acceleration.val, GarageRig::kAcc[i]);
        // The strength bar's values end up in the record's speed field. nextVal is the green bar,
        // one increment higher: buggy 0 stores 0.45 + 0.12175 = 0.57175.
        EXPECT_FLOAT_EQ(d.vehicles[i].speed.nextVal, GarageRig::kSpeed[i] + 0.12175f);
        EXPECT_FLOAT_EQ(d.vehicles[i].handling.val, GarageRig::kHandle[i]);
    }
    EXPECT_EQ(Prefs::GetInt("FirstTime"), 1);
    EXPECT_EQ(d.coins, 1200);
}

TEST_F(GarageTest, BuyingTheFirstBuggyUnlocksAndSelectsItAndTheNextOpeningKeepsIt) {
    Open();
    // Nothing is owned yet, so the garage shows buggy 0 as locked: the buy group is visible and
    // the upgrade button is hidden.
    EXPECT_EQ(rig.garage->BuggyPos, 0);
    EXPECT_EQ(rig.hub->_buggyPos, 0);
    EXPECT_TRUE(rig.buyGroup->activeSelf());
    EXPECT_FALSE(rig.upgradeButton->activeSelf());
    EXPECT_EQ(rig.cost->text, "500");
    EXPECT_EQ(rig.coins->text, "1200");

    // The price comes from the text passed in, here the on-screen "500", so 1200 coins become 700.
    rig.garage->OnBuyBuggy(rig.cost);
    RewardProperties& p = RewardProperties::Instance();
    EXPECT_EQ(p.GetBuggyUnlock(0), 1);
    EXPECT_EQ(p.GetBuggySelected(), 0);
    EXPECT_EQ(p.Coin(), 700);
    EXPECT_EQ(rig.coins->text, "700");
    EXPECT_FALSE(rig.buyGroup->activeSelf());
    EXPECT_TRUE(rig.selectGroup->activeSelf());
    EXPECT_TRUE(rig.upgradeButton->activeSelf());
    EXPECT_EQ(rig.selected->text, "SELECTED");

    // The first upgrade costs 500 as well, which the remaining 700 covers. It gives the record a
    // level above 0 that the next opening could lose.
    rig.garage->OnUpgradeCar(rig.upgradeLabel);
    Close();
    Open();
    // The set-up leaves every buggy locked at level 0, so a second run would show up here as a 0.
    EXPECT_EQ(p.GetBuggyUnlock(0), 1) << "no second set-up";
    EXPECT_EQ(p.GetBuggyUpgrade(0), 1);
    EXPECT_TRUE(rig.spoilers[0]->activeSelf()) << "the model shows its stored level";
}

TEST_F(GarageTest, APurchaseOfAnotherBuggyIsNeverWipedByTheFirstRunSetUp) {
    struct Case {
        const char* name;
        bool firstTimeStored;
    };
    // The second case is a record brought from another device: this data folder never ran the set-up.
    for (const Case& c : {Case{"this device", true}, Case{"a new device", false}}) {
        SCOPED_TRACE(c.name);
        // Preferences and record are both cleared, since the first-run mark and the selected buggy
        // would otherwise carry over from the first case.
        Prefs::DeleteAll();
        GameData::ReplaceData(std::make_unique<GameData::Data>(GameData::Data::Blank{}));
        Own(2, 3, 0.82f, 4000);
        // Has to come after Own, which writes the key. What remains is an owned buggy with no sign
        // that the set-up ever ran.
        if (!c.firstTimeStored) Prefs::DeleteKey(UpdateBarValues::kFirstTimeKey);
        Open();
        const GameData::Data& d = GameData::data();
        EXPECT_EQ(d.vehicles[2].isUnlocked, 1);
        EXPECT_EQ(d.vehicles[2].upgraded, 3);
        EXPECT_FLOAT_EQ(d.vehicles[2].acceleration.val, 0.82f);
        EXPECT_EQ(d.coins, 4000);
        EXPECT_EQ(rig.garage->BuggyPos, 2) << "the carousel lands on the selected buggy";
        EXPECT_EQ(rig.hub->_buggyPos, 2);
        // The bar takes the stored 0.82, not the showroom 0.28 of buggy 2. Level 3 then picks
        // "2000" and "+30" from the per-level lists.
        EXPECT_FLOAT_EQ(rig.acc->fillAmount(), 0.82f);
        EXPECT_EQ(rig.upgradeLabel->text, "2000");
        EXPECT_EQ(rig.percentAcc->text, "+30");
        EXPECT_TRUE(rig.spoilers[2]->activeSelf());
        Close();
    }
}

TEST_F(GarageTest, AStoredSelectionOutsideTheGaragesBuggiesOpensOnTheFirst) {
    Own(1, 0, 0.35f, 1200);
    for (int stored : {9, -1}) {
        SCOPED_TRACE(stored);
        // Written straight to the preference after Own, which selected buggy 1. The value 9 lies
        // past the last buggy and -1 before the first.
        Prefs::SetInt(RewardProperties::BuggiesSelected, stored);
        Open();
        // The fallback is buggy 0 even though buggy 1 is the one owned, hence the price label
        // "500" from the first entry.
        EXPECT_EQ(rig.garage->BuggyPos, 0);
        EXPECT_EQ(rig.hub->_buggyPos, 0);
        EXPECT_EQ(rig.cost->text, "500");
        Close();
    }
}

TEST_F(GarageTest, TheStrictCoinTestForBuyingAndUpgrading) {
    struct Case {
        const char* name;
        bool upgrade;  // else buy buggy 1
        int coins;
        std::string label;
        bool done;
    };
    // Labels are chosen for each case and need not match the price on screen. Each price is tried
    // one coin either side of the limit: 1500 coins fail against 1500, while 1501 pass and leave
    // 1.
    const Case cases[] = {
        {"buy with exactly the price", false, 1500, "1500", false},
        {"buy with one coin more", false, 1501, "1500", true},
        {"buy with less", false, 100, "1500", false},
        {"buy with a label that is no price", false, 9999, "FREE", false},
        {"upgrade with exactly the price", true, 100, "100", false},
        {"upgrade with one coin more", true, 100, "99", true},
        {"upgrade with a negative label", true, 100, "-50", false},
        {"upgrade at the top label", true, 100000, "MAX", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::ReplaceData(std::make_unique<GameData::Data>(GameData::Data::Blank{}));
        Own(1, 0, 0.35f, c.coins);
        // Own unlocks the buggy it selects. Locking it again keeps it selected, so the garage
        // still opens on buggy 1 with something to buy.
        if (!c.upgrade) RewardProperties::Instance().SetBuggyUnlock(1, 0);
        Open();
        // Taken after opening, so a difference can only come from the purchase and not from what
        // the opening itself writes.
        const std::string before = GameData::data().ToJson();
        if (c.upgrade) {
            rig.garage->OnUpgradeCar(Label(c.label));
        } else {
            rig.garage->OnBuyBuggy(Label(c.label));
        }
        if (!c.done) {
            EXPECT_EQ(GameData::data().ToJson(), before) << "a refused purchase changes nothing";
            continue;
        }
        EXPECT_EQ(RewardProperties::Instance().Coin(), c.coins - std::stoi(c.label));
        EXPECT_EQ(rig.coins->text, std::to_string(c.coins - std::stoi(c.label)));
        const RewardProperties& p = RewardProperties::Instance();
        // Both kinds of success end at 1: the upgrade goes from level 0 to 1, and the unlock flag
        // from 0 to 1.
        EXPECT_EQ(c.upgrade ? p.GetBuggyUpgrade(1) : p.GetBuggyUnlock(1), 1);
        Close();
    }
}

TEST_F(GarageTest, EachUpgradeRaisesTheBarsAndLabelsUpToTheTopLevelAndNoFurther) {
    // Own also stores 0.4 for strength and 0.5 for handling, which are the starting values of the
    // running sums below.
    Own(0, 0, 0.30f, 100000);
    Open();
    struct Step {
        int level;
        const char* label;  // the upgrade button's label after it
        const char* percent;
        bool full;
    };
    // The four prices are 500, 1000, 1500 and 2000, so 95000 coins remain. The label in each row
    // is the price of the following step, and "MAX" when there is none.
    const Step steps[] = {{1, "1000", "+10", false}, {2, "1500", "+20", false}, {3, "2000", "+30", false}, {4, "MAX", "+40", true}};
    float acc = 0.30f, speed = 0.4f, handle = 0.5f;
    int coins = 100000;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        // Read before the press, because a successful upgrade rewrites this same label with the
        // next price.
        const int price = std::stoi(rig.upgradeLabel->text);
        rig.garage->OnUpgradeCar(rig.upgradeLabel);
        coins -= price;
        // Acceleration runs 0.481, 0.662, 0.843 and then 1.024, capped to 1. Speed ends at 0.887
        // and handling at 0.868, so only acceleration fills up, on the same step that reaches the
        // top level.
        acc = std::min(1.0f, acc + 0.181f);
        speed = std::min(1.0f, speed + 0.12175f);
        handle = std::min(1.0f, handle + 0.092f);
        const GameData::Data& d = GameData::data();
        EXPECT_EQ(d.vehicles[0].upgraded, s.level);
        // Repeated float additions may differ in the last digits, so the sums are compared within
        // a tolerance.
        EXPECT_NEAR(d.vehicles[0].acceleration.val, acc, 1e-5f);
        EXPECT_NEAR(rig.acc->fillAmount(), acc, 1e-5f);
        EXPECT_NEAR(d.vehicles[0].speed.val, speed, 1e-5f);
        EXPECT_NEAR(d.vehicles[0].handling.val, handle, 1e-5f);
        EXPECT_LE(d.vehicles[0].acceleration.nextVal, 1.0f) << "a green bar never stores more than 1";
        EXPECT_NEAR(rig.garage->AccBarValue[0], acc, 1e-5f);
        EXPECT_EQ(rig.upgradeLabel->text, s.label);
        EXPECT_EQ(rig.percentAcc->text, s.percent);
        EXPECT_EQ(rig.stage->sprite, rig.stageSprites[static_cast<size_t>(s.level)]);
        EXPECT_EQ(d.coins, coins);
        EXPECT_EQ(rig.upgradedMarker->activeSelf(), s.full);
        // The full mark is a preference of its own, with the buggy's index at the end of the key.
        // The default of 0 covers the steps before it is written.
        EXPECT_EQ(Prefs::GetInt("BuggyFullUpgraded0", 0), s.full ? 1 : 0);
    }
    // The top level: refused in code, whatever the label says.
    rig.upgradeLabel->text = "10";
    // The label now asks for 10 and 95000 coins are left, so money cannot be the reason for the
    // refusal; only the level can.
    const std::string before = GameData::data().ToJson();
    rig.garage->OnUpgradeCar(rig.upgradeLabel);
    EXPECT_EQ(GameData::data().ToJson(), before);
    EXPECT_FLOAT_EQ(rig.acc->fillAmount(), 1.0f);
}

TEST_F(GarageTest, TheBarThatReachesFullMarksTheBuggyWhicheverLevelItIs) {
    struct Case {
        float acc;
        bool full;
    };
    // One increment of 0.181 decides it: 0.819 reaches 1.000, 0.818 stops at 0.999, and 0.95 would
    // reach 1.131 but is stored as at most 1.
    for (const Case& c : {Case{0.819f, true}, Case{0.818f, false}, Case{0.95f, true}}) {
        SCOPED_TRACE(c.acc);
        // Clears the full mark left by the previous pass, which would otherwise make the 0.818
        // case read 1.
        Prefs::DeleteAll();
        GameData::ReplaceData(std::make_unique<GameData::Data>(GameData::Data::Blank{}));
        // Starts at level 1, so the upgrade reaches only level 2. A full mark therefore comes from
        // the bar and not from the top level.
        Own(3, 1, c.acc, 5000);
        Open();
        rig.garage->OnUpgradeCar(rig.upgradeLabel);
        EXPECT_EQ(rig.upgradedMarker->activeSelf(), c.full);
        EXPECT_EQ(Prefs::GetInt("BuggyFullUpgraded3", 0), c.full ? 1 : 0);
        EXPECT_LE(GameData::data().vehicles[3].acceleration.val, 1.0f);
        Close();
    }
}

TEST_F(GarageTest, TheCarouselOnALockedBuggyShowsItsShowroomBarsAndPrice) {
    Own(0, 2, 0.66f, 3000);
    Open();
    EXPECT_FLOAT_EQ(rig.acc->fillAmount(), 0.66f);
    EXPECT_EQ(rig.selected->text, "SELECTED");
    // Stepping back from index 0 wraps round to 3.
    rig.hub->SelectforwardBuggy(-1);  // back from the first: the fourth
    EXPECT_EQ(rig.garage->BuggyPos, 3);
    EXPECT_FLOAT_EQ(rig.acc->fillAmount(), GarageRig::kAcc[3]);
    // Buggy 3 is locked, so its bars come from the rig's lists: the green handling bar shows 0.60
    // + 0.092 = 0.692.
    EXPECT_FLOAT_EQ(rig.handleGreen->fillAmount(), GarageRig::kHandle[3] + 0.092f);
    EXPECT_EQ(rig.cost->text, "5000");
    EXPECT_TRUE(rig.buyGroup->activeSelf());
    EXPECT_FALSE(rig.selectGroup->activeSelf());
    EXPECT_FALSE(rig.upgradeButton->activeSelf());
    EXPECT_EQ(rig.upgradeLabel->text, "500");

    RewardProperties::Instance().SetBuggyUnlock(3, 1);
    // The unlock above went straight into the record, which does not redraw the garage. A step of
    // 0 stays on buggy 3 and refreshes what is shown.
    rig.hub->SelectforwardBuggy(0);
    EXPECT_EQ(rig.selected->text, "SELECT") << "owned but not the selected one";
    rig.garage->OnSelectBuggy();
    EXPECT_EQ(RewardProperties::Instance().GetBuggySelected(), 3);
    EXPECT_EQ(rig.selected->text, "SELECTED");
}

TEST_F(GarageTest, OnlyTheShownBuggyTurnsUnderTheFingerFiveTimesTheSweep) {
    // Puts the screen's centre at (400, 300), the point that the finger positions below circle
    // around.
    Screen::SetSize(800, 600);
    Own(0, 0, 0.3f, 1200);
    Open();
    rig.hub->SelectforwardBuggy(2);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rig.rotations[i]->gestureRegistered(), i == 2) << i;

    // A quarter turn clockwise about the screen's centre, in ten-degree moves.
    InputState& in = InputState::Current();
    auto at = [](float deg) {
        // The angle is negated so that growing degrees run clockwise with y pointing up: 0 gives
        // (600, 300) and 90 gives (400, 100).
        const float a = -deg * 3.14159265f / 180.0f;
        return Vector2(400.0f + 200.0f * std::cos(a), 300.0f + 200.0f * std::sin(a));
    };
    const int finger = in.BeginTouch(at(0.0f));
    world().Step();
    // Nine moves with a frame after each, so the sweep reaches the rotation as small angles
    // instead of one jump.
    for (float d = 10.0f; d <= 90.0f; d += 10.0f) {
        in.MoveTouch(finger, at(d));
        world().Step();
    }
    in.EndTouch(finger, at(90.0f));
    world().Step();
    // Five times the 90 degree sweep is 450, which is one full turn and 90 more, so the Euler
    // angle reads 90.
    EXPECT_NEAR(rig.models[2]->transform().localEulerAngles().y, 90.0f, 0.1f);  // 450 degrees
    EXPECT_FALSE(rig.hints[2]->activeSelf()) << "the hint goes at the first turn";
    for (size_t i : {0u, 1u, 3u}) {
        EXPECT_NEAR(rig.models[i]->transform().localEulerAngles().y, 0.0f, 1e-3f) << i;
        EXPECT_TRUE(rig.hints[i]->activeSelf());
    }
    Close();
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(rig.rotations[i]->gestureRegistered()) << "the garage left";
    // The screen size is static and outlives the test, so it is set back for the tests that
    // follow.
    Screen::SetSize(1280, 720);
}

TEST_F(GarageTest, AnUpgradeSurvivesARestartOnlyOnceTheRecordIsSaved) {
    Own(0, 0, 0.3f, 1200);
    // Saves the starting point, so the restart below has a record with level 0 and 1200 coins to
    // fall back to.
    GameData::data().Save();
    Open();
    rig.garage->OnUpgradeCar(rig.upgradeLabel);
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUpgrade(0), 1);
    Close();
    Restart(/*keepScene=*/true);
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUpgrade(0), 0) << "nothing in the garage saves";
    EXPECT_EQ(RewardProperties::Instance().Coin(), 1200);

    Open();  // the set-up does not run again: buggy 0 is owned
    rig.garage->OnUpgradeCar(rig.upgradeLabel);
    GameData::data().Save();  // the menu's save point
    Restart(/*keepScene=*/true);
    EXPECT_EQ(RewardProperties::Instance().GetBuggyUpgrade(0), 1);
    // Only the second upgrade counts: 1200 - 500 = 700. Had the lost one been kept as well, the
    // purse would be lower.
    EXPECT_EQ(RewardProperties::Instance().Coin(), 700);
}

TEST_F(GarageTest, PartsShownForEachLevel) {
    // Works on buggy 1's parts directly with the panel closed, since applying a level needs no
    // open garage.
    VehiclePartsUpgradeMenu& parts = *rig.garage->vehicleParts[1];
    GameObject& cage = GameObject::Create("Cage");
    GameObject& bare = GameObject::Create("BareFrame");
    // The cage starts hidden and the frame visible, the reverse of what level 4 asks for, so both
    // of its lists have a visible effect.
    cage.SetActive(false);
    parts.vehiclePartsToUpgrade[3].partsToEnable.push_back(cage);
    parts.vehiclePartsToUpgrade[3].partsToDisable.push_back(bare);
    parts.UpgradeParts(4);
    EXPECT_TRUE(cage.activeSelf());
    EXPECT_FALSE(bare.activeSelf());
    parts.UpgradeParts(0);  // undoes the fourth entry
    EXPECT_FALSE(cage.activeSelf());
    EXPECT_TRUE(bare.activeSelf());
    EXPECT_FALSE(rig.spoilers[1]->activeSelf());
    parts.UpgradeParts(7);  // no entry: nothing changes
    EXPECT_FALSE(cage.activeSelf());
    // Leaves only the entries for levels 1 and 2, so the level 4 entry that level 0 undid before
    // is gone.
    parts.vehiclePartsToUpgrade.resize(2);
    parts.UpgradeParts(0);  // too few entries for level 0: a warning, no crash
    EXPECT_TRUE(bare.activeSelf());
}

}  // namespace
