// The racer record's computed speeds, its comparers and the best-lap rule.
#include <cmath>
#include <limits>

#include "race_fixture.h"

namespace racetest {
namespace {

// Every reading shares the same first two values, so only the speed can make a difference. An
// empty list yields a record with no readings added.
std::shared_ptr<Racer_Detail> WithSpeeds(std::initializer_list<float> speeds) {
    auto r = std::make_shared<Racer_Detail>();
    for (float s : speeds) r->AddSectorSpeedAndTime({1, 0.0f, s});
    return r;
}

TEST(RacerRecord, SpeedsAreZeroWithoutCheckpointsAndSummedOverThem) {
    Racer_Detail none;
    EXPECT_FALSE(none.RacerSectorSpeedAndTime().has_value());
    EXPECT_EQ(none.RacerHighestSpeed(), 0.0f);
    EXPECT_EQ(none.RacerSumOfSpeeds(), 0.0f);

    // Here the list exists but holds nothing, unlike the unset list above; both must give 0.
    none.SetRacerSectorSpeedAndTime(std::vector<Racer_Detail::SectorSpeedAndTime>{});
    EXPECT_EQ(none.RacerHighestSpeed(), 0.0f);

    auto three = WithSpeeds({80.0f, 120.0f, 95.0f});
    EXPECT_EQ(three->RacerHighestSpeed(), 120.0f);
    EXPECT_EQ(three->RacerSumOfSpeeds(), 295.0f);

    // Reversing (a negative reading) never makes the highest speed negative.
    EXPECT_EQ(WithSpeeds({-5.0f})->RacerHighestSpeed(), 0.0f);
}

TEST(RacerRecord, ComparersOrderAsTheStandingsNeed) {
    auto near = Record("a", 40.0f);
    auto far = Record("b", 300.0f);
    EXPECT_LT(RacerComparer{}.Compare(*near, *far), 0);
    EXPECT_GT(RacerComparer{}.Compare(*far, *near), 0);
    EXPECT_LT(near->CompareTo(*far), 0);

    auto slow = WithSpeeds({50.0f, 60.0f, 70.0f});  // highest 70, sum 180
    auto fast = WithSpeeds({100.0f});               // highest 100, sum 100
    // Both speed comparers put the larger value first: 100 beats 70 on highest speed, 180 beats
    // 100 on the sum. The record's own CompareTo methods run the other way, smaller first, so
    // their signs are the reverse of the comparers'.
    EXPECT_LT(RacerComparerByHighSpeed{}.Compare(*fast, *slow), 0);
    EXPECT_LT(RacerComparerByTotalHighSpeed{}.Compare(*slow, *fast), 0);
    EXPECT_LT(fast->CompareToSpeedSum(*slow), 0);
    EXPECT_GT(fast->CompareToHighSpeed(*slow), 0);

    auto same = Record("c", 40.0f);
    EXPECT_EQ(RacerComparer{}.Compare(*near, *same), 0);
    EXPECT_EQ(RacerComparerByHighSpeed{}.Compare(*near, *same), 0);
    EXPECT_EQ(RacerComparerByTotalHighSpeed{}.Compare(*near, *same), 0);
}

// Plain < is false both ways for NaN, which would make it look equal to every number and break a
// sort. CompareFloat gives it one fixed place instead.
TEST(RacerRecord, NotANumberSortsBelowEveryNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_LT(CompareFloat(nan, -1e30f), 0);
    EXPECT_GT(CompareFloat(0.0f, nan), 0);
    EXPECT_EQ(CompareFloat(nan, nan), 0);
}

TEST(RacerRecord, BestLapIsTheSmallestCompletedLap) {
    Racer_Detail r;
    // The first lap sets the best time, 58.5 improves on it, and the slower 60 leaves it alone.
    for (auto [last, best] : {std::pair{62.0f, 62.0f}, {58.5f, 58.5f}, {60.0f, 58.5f}}) {
        r.SetRacerLastTime(last);
        r.UpdateBestLap();
        EXPECT_EQ(r.RacerBestTime(), best) << last;
    }
}

}  // namespace
}  // namespace racetest
