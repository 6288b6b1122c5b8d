// A player near the top of the coin and score range: the finish pays and scores without wrapping,
// however many coins were picked up.
#include <climits>

#include "race/finish_panel.h"
#include "race/finish_rewards.h"
#include "race_fixture.h"

namespace racetest {
namespace {

// First place in the main table pays 10 on top of the coins picked up, so INT_MAX - 11 comes to
// INT_MAX - 1 and still fits, while INT_MAX - 10 lands exactly on the limit and INT_MAX is held
// there. The text shows the two parts unadded, so it needs no limit.
TEST(FinishCeiling, PlaceRewardsAndScoreGainsStopAtTheLargestInt) {
    struct Case {
        FinishRewardTable table;
        int place;
        int picked;  // coins picked up in the race
        // nullptr stands for no text at all; both sides of the comparison then read "-".
        const char* rewardText;
        int credited;
    };
    const Case cases[] = {
        {FinishRewardTable::Main, 1, INT_MAX, "10 + 2147483647", INT_MAX},
        {FinishRewardTable::Main, 1, INT_MAX - 10, "10 + 2147483637", INT_MAX},
        {FinishRewardTable::Main, 1, INT_MAX - 11, "10 + 2147483636", INT_MAX - 1},
        {FinishRewardTable::Desert, 2, INT_MAX - 1, "6 + 2147483646", INT_MAX},
        {FinishRewardTable::Main, 3, INT_MAX, "2 + 2147483647", INT_MAX},
        {FinishRewardTable::Main, 7, INT_MAX, "2147483647", INT_MAX},
        {FinishRewardTable::Desert, 7, INT_MAX, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place) + ", " + std::to_string(c.picked) + " picked up");
        const PlaceReward reward = RewardForPlace(c.table, c.place, c.picked);
        EXPECT_EQ(reward.rewardText.value_or("-"), c.rewardText ? c.rewardText : "-");
        EXPECT_EQ(reward.credited, c.credited);
        EXPECT_EQ(reward.coins, c.credited);
    }
    // 35 - 5 + 5 x (coins + track): the largest coin rewards score the largest gain, not a negative one.
    EXPECT_EQ(ScoreGain(1, INT_MAX, 5), INT_MAX);
    // Five times INT_MAX / 5 is 2147483645 and still fits; adding the 30 for first place is what
    // passes the limit.
    EXPECT_EQ(ScoreGain(1, INT_MAX / 5, 0), INT_MAX);
    // An ordinary gain: 35 - 5 x 4 + 5 x (7 + 2) = 60.
    EXPECT_EQ(ScoreGain(4, 7, 2), 60);
}

class FinishCeilingTest : public RaceTest {};

TEST_F(FinishCeilingTest, PayingAPlaceToAFullPurseKeepsTheLargestBalance) {
    struct Case {
        int balance;
        int credited;
        int after;
    };
    // INT_MAX - 14 + 13 stays one coin short of full, so a balance clamped too early shows up
    // there.
    const Case cases[] = {
        {INT_MAX, 13, INT_MAX},
        {INT_MAX - 13, 13, INT_MAX},
        {INT_MAX - 14, 13, INT_MAX - 1},
        {1200, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
    };
    engine::testing::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.credited));
        GameData::data().coins = c.balance;
        PlaceReward reward;
        reward.credited = c.credited;
        MissingWidgets widgets("FinishCeilingTest");
        PayPlace(reward, {}, {}, {}, widgets);
        EXPECT_EQ(RewardProperties::Instance().Coin(), c.after);
    }
    GameData::data().Save();
    // This reads the balance left by the last case, so a case added at the end must also finish at
    // INT_MAX.
    EXPECT_NE(Prefs::GetString(GameData::DATAKEY).find("\"coins\":2147483647"), std::string::npos)
        << "the full purse is stored as it is";
}

}  // namespace
}  // namespace racetest
