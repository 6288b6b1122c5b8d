/*
 * Exercises the player's progress at the points where it can go wrong: slot numbering, defaults,
 * refused indices, coin arithmetic and survival across a restart. RewardProperties is the way in
 * for most of it, and its effects are read back from the GameData record or from the preference
 * store beneath it. These are shared singletons, so a change made through one is visible through
 * the others at once, while reaching the disk is a separate step. The last tests cover
 * GlobalVariables, which looks up network views and keeps a list of handled request ids.
 */
#include <climits>

#include "core_fixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

using ProgressionTest = CoreTest;

TEST_F(ProgressionTest, TrackNumbersCountFromOne) {
    engine::testing::World world;
    RewardProperties& r = RewardProperties::Instance();
    // Callers count tracks from 1 and the record counts from 0, so track 2 lands in tracks[1] and
    // desert track 6 in tracks[5] of the second environment.
    r.SetUnlockTrack(2, 1);
    EXPECT_EQ(GameData::data().environments[0].tracks[1].isUnlocked, 1);
    EXPECT_EQ(r.GetUnlockTrack(2), 1);
    EXPECT_EQ(r.GetUnlockTrack(1), 0);
    r.SetUnlockDesertTrack(6, 1);
    EXPECT_EQ(GameData::data().environments[1].tracks[5].isUnlocked, 1);
}

TEST_F(ProgressionTest, SelectionsDefaultWithoutCreatingKeys) {
    engine::testing::World world;
    RewardProperties& r = RewardProperties::Instance();
    EXPECT_EQ(r.GetBuggySelected(), 0);
    EXPECT_EQ(r.GetCharacterSelected(), 0);
    EXPECT_EQ(r.GetTrackSelected(), 1);
    EXPECT_EQ(r.GetDesertTrackSelected(), 1);
    // Reading a default must not store it, or a player who never chose would look like one who
    // did. The key has to match the stored spelling exactly.
    EXPECT_FALSE(engine::Prefs::HasKey("BuggiesSeleted"));
    r.SetBuggySelected(3);
    EXPECT_EQ(engine::Prefs::GetInt("BuggiesSeleted"), 3);
}

TEST_F(ProgressionTest, IndicesOutsideTheRecordAreRefusedAndWriteNothing) {
    engine::testing::World world;
    RewardProperties& r = RewardProperties::Instance();
    // Comparing the whole record as JSON catches a stray write to a neighbouring slot as well as
    // one to the slot addressed.
    const std::string before = GameData::data().ToJson();
    LogCapture log;
    r.SetBuggyUnlock(4, 1);
    r.SetBuggyAcc(-1, 5.0f);
    r.SetBoySkin(4, 1);
    r.SetUnlockTrack(0, 1);
    r.SetUnlockDesertTrack(7, 1);
    // A refused read answers 0 and warns too, which makes six warnings: five setters and this
    // getter.
    EXPECT_EQ(r.GetBuggyUpgrade(9), 0);
    EXPECT_EQ(GameData::data().ToJson(), before);
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
}

TEST_F(ProgressionTest, ACoinChangeNeedsASaveToSurviveARestart) {
    {
        engine::testing::World world;
        // Without a save this change is lost, so the next block finds the starting balance of 1200
        // and not 10.
        RewardProperties::Instance().SetCoin(10);
    }
    Restart();
    {
        engine::testing::World world;
        RewardProperties::ResetForTests();
        EXPECT_EQ(RewardProperties::Instance().Coin(), 1200);
        RewardProperties::Instance().SetCoin(10);
        GameData::data().Save();
    }
    Restart();
    engine::testing::World world;
    RewardProperties::ResetForTests();
    EXPECT_EQ(RewardProperties::Instance().Coin(), 10);
}

// AddCoin clamps instead of wrapping: INT_MAX - 5 plus 13 gives INT_MAX, and 5 minus 9 gives 0. A
// balance already below zero is not lifted by a spend, so -7 stays -7, but a credit counts from
// it: -7 plus 10 gives 3.
TEST_F(ProgressionTest, CoinCreditsAndSpendsStopAtTheEndsOfTheBalance) {
    engine::testing::World world;
    RewardProperties& r = RewardProperties::Instance();
    struct Case {
        int balance;
        int delta;
        int after;
    };
    const Case cases[] = {
        {INT_MAX, 1, INT_MAX},          {INT_MAX - 5, 13, INT_MAX},    {INT_MAX - 13, 13, INT_MAX},
        {INT_MAX - 14, 13, INT_MAX - 1}, {1200, INT_MAX, INT_MAX},      {5, -3, 2},
        {5, -9, 0},                     {0, INT_MIN, 0},               {INT_MAX, INT_MIN, 0},
        {-7, -1, -7},                   {-7, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.delta));
        r.SetCoin(c.balance);
        r.AddCoin(c.delta);
        EXPECT_EQ(r.Coin(), c.after);
    }
}

// A purchase needs a balance of at least the price, so 50 buys at 50 and leaves 0. A negative
// price succeeds but must not credit the buyer; subtracting -1 from INT_MAX would also overflow.
TEST_F(ProgressionTest, BuyingKeepsItsRuleAtTheEndsOfTheBalance) {
    struct Case {
        int balance;
        int price;
        bool bought;
        int after;
    };
    const Case cases[] = {
        {INT_MAX, INT_MAX, true, 0}, {INT_MAX - 1, INT_MAX, false, INT_MAX - 1}, {0, 1, false, 0},
        {50, 50, true, 0},           {INT_MAX, -1, true, INT_MAX},               {INT_MAX, INT_MIN, true, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " buying at " + std::to_string(c.price));
        GameData::Data& d = GameData::data();
        d.coins = c.balance;
        EXPECT_EQ(d.Buy(c.price), c.bought);
        EXPECT_EQ(d.coins, c.after);
    }
}

TEST_F(ProgressionTest, UnusedPreferencesAreCreatedWithTheirInitialValue) {
    engine::testing::World world;
    RewardProperties& r = RewardProperties::Instance();
    EXPECT_FALSE(engine::Prefs::HasKey("Nitro"));
    // Unlike the selection getters, this read stores its initial value.
    EXPECT_EQ(r.GetNitro(), 1);
    EXPECT_TRUE(engine::Prefs::HasKey("Nitro"));
    EXPECT_FALSE(r.IsFbLoggedIn());
    EXPECT_EQ(r.GetBuggyUpgradeText(2), 500);
}

TEST_F(ProgressionTest, ViewIdLookupFindsTheFirstMatchOrNothing) {
    engine::testing::World world;
    auto& a = engine::GameObject::Create("a").AddComponent<engine::NetworkView>();
    auto& b = engine::GameObject::Create("b").AddComponent<engine::NetworkView>();
    a.viewId = 1001;
    b.viewId = 1001;
    EXPECT_NE(GlobalVariables::FindGameObjectByViewId(1001), nullptr);
    EXPECT_EQ(GlobalVariables::FindGameObjectByViewId(2002), nullptr);
    engine::Destroy(a.gameObject());
    engine::Destroy(b.gameObject());
    // The step lets the destruction finish before the id is looked up again.
    world.Step();
    EXPECT_EQ(GlobalVariables::FindGameObjectByViewId(1001), nullptr);
}

TEST_F(ProgressionTest, HandledAppRequestsRoundTripInOrder) {
    GlobalVariables::GetFacebookAppRequests();
    ASSERT_TRUE(GlobalVariables::FacebookAppRequests.has_value());
    EXPECT_TRUE(GlobalVariables::FacebookAppRequests->empty());
    GlobalVariables::FacebookAppRequests = std::vector<std::string>{"req-2", "req-1"};
    GlobalVariables::SaveFacebookAppRequests();
    EXPECT_EQ(engine::Prefs::GetString("FacebookAppRequests"), "[\"req-2\",\"req-1\"]");
    // Emptying the optional proves that the next load takes the list from the stored text and not
    // from memory.
    GlobalVariables::FacebookAppRequests.reset();
    GlobalVariables::GetFacebookAppRequests();
    EXPECT_EQ(*GlobalVariables::FacebookAppRequests, (std::vector<std::string>{"req-2", "req-1"}));
    // Unreadable text replaces the two ids already loaded with an empty list, not with an unset
    // optional.
    engine::Prefs::SetString("FacebookAppRequests", "{broken");
    GlobalVariables::GetFacebookAppRequests();
    EXPECT_TRUE(GlobalVariables::FacebookAppRequests->empty());
}

}  // namespace
