// Standings by the rule of the race type, the lap knock-out, the time-attack clock and the race end.
#include "race_fixture.h"

namespace racetest {
namespace {

class StandingsTest : public RaceTest {
protected:
    // A manager alone on an object, without a loaded race. These tests call the ranking methods
    // directly and never step the world, so the results come from those calls alone.
    Race_Manager& Bare() {
        GameObject& o = GameObject::Create("_RaceManager");
        return o.AddComponent<Race_Manager>();
    }
    engine::testing::World world;
};

TEST_F(StandingsTest, ByDistanceFinishedRacersKeepTheirPlacesAheadOfEveryoneElse) {
    struct Case {
        const char* what;
        // The arguments of Record are the ID, the remaining distance, whether the racer has
        // finished, whether it is out, and its standing from the frame before. The trailing ones
        // may be left off.
        RacerList racers;  // in list order before the ranking
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"nobody finished: least remaining distance first",
         {Record("a", 120), Record("b", 40), Record("c", 300)},
         {"b", "a", "c"}},
        {"the winner keeps first place",
         {Record("w", -500, true, false, 1), Record("a", 300), Record("b", 80)},
         {"w", "b", "a"}},
        {"a finisher behind an unfinished racer still goes ahead of it",
         {Record("a", 10, false, false, 1), Record("b", 20, false, false, 2), Record("f", 900, true, false, 3)},
         {"f", "a", "b"}},
        {"finishers keep their finishing order whatever their distances",
         {Record("a", 5, false, false, 3), Record("f2", -100, true, false, 2), Record("f1", 50, true, false, 1)},
         {"f1", "f2", "a"}},
        {"a racer out of the race goes behind those still racing",
         {Record("a", 50, false, false, 1), Record("x", 10, false, true, 2), Record("b", 90, false, false, 3)},
         {"a", "b", "x"}},
        {"equal distances keep the order of the frame before",
         {Record("p", 70), Record("q", 70), Record("r", 70)},
         {"p", "q", "r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Race_Manager& m = Bare();
        // Copies the list but not the records, which are shared pointers. The ranking reorders the
        // manager's list and leaves `racers` in its order, while the standings are written into
        // the shared records.
        m.ListRacers = c.racers;
        m.CalculateStandingsByDistance();
        const std::vector<std::string>& expected = c.order;
        EXPECT_EQ(Ids(m.ListRacers), expected);
        std::vector<float> places;
        for (size_t i = 0; i < expected.size(); ++i) places.push_back(float(i + 1));
        EXPECT_EQ(Places(m.ListRacers), places) << "no two racers share a place";
        // A second pass over unchanged records changes nothing.
        m.CalculateStandingsByDistance();
        EXPECT_EQ(Ids(m.ListRacers), expected);
    }
}

TEST_F(StandingsTest, EmptyListStaysEmptyAndNeverEndsTheRace) {
    Race_Manager& m = Bare();
    m.CalculateStandingsByDistance();
    m.CalculateStandingsByTotalHighSpeed();
    m.GetLastRacer();
    // Even with the race marked as started, an empty list does not end it here. A time attack
    // differs: the last test of this file ends one without racers when its budget runs out.
    m.IsRaceStarted = true;
    m.CheckIsRaceFinished();
    EXPECT_TRUE(m.ListRacers.empty());
    EXPECT_FALSE(m.IsRaceFinished);
}

// The same distance of 100 for everyone, so that distance cannot decide the order. Each speed
// becomes one sector of lap 1 with time 0, and an empty list leaves the record without sectors.
std::shared_ptr<Racer_Detail> Trap(const std::string& id, std::initializer_list<float> speeds) {
    auto r = Record(id, 100);
    for (float s : speeds) r->AddSectorSpeedAndTime({1, 0, s});
    return r;
}

TEST_F(StandingsTest, SpeedTrapRanksByHighestOrTotalSpeedOnceSomeoneHasOne) {
    Race_Manager& m = Bare();
    m.ListRacers = {Trap("a", {}), Trap("b", {}), Trap("c", {})};
    m.CalculateStandingsByTotalHighSpeed();
    m.CalculateStandingsByHighSpeed();
    EXPECT_EQ(Ids(m.ListRacers), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Places(m.ListRacers), (std::vector<float>{0, 0, 0})) << "no speed yet: nothing changes";

    // The highest speeds are 90, 150 and 60, which puts "burst" first. The totals are 270, 150 and
    // 120, which puts "steady" first, so the two rules give different winners from the same
    // records.
    m.ListRacers = {Trap("steady", {90, 90, 90}), Trap("burst", {150}), Trap("slow", {60, 60})};
    m.CalculateStandingsByHighSpeed();
    EXPECT_EQ(Ids(m.ListRacers), (std::vector<std::string>{"burst", "steady", "slow"}));
    m.CalculateStandingsByTotalHighSpeed();
    EXPECT_EQ(Ids(m.ListRacers), (std::vector<std::string>{"steady", "burst", "slow"}));
    EXPECT_EQ(Places(m.ListRacers), (std::vector<float>{1, 2, 3}));
}

// The knock-out takes two calls. The first stores the last racer's index in _lastI; a later one
// sees that the racer just ahead has begun a new lap, takes the stored racer out and sets _lastI
// back to -1.
TEST_F(StandingsTest, KnockOutTakesTheLastRacerOnceTheOneAheadStartsANewLap) {
    Race_Manager& m = Bare();
    m.KickLastRacerAfter2ndLast = true;
    m.TimeTotal = 42.0f;
    auto a = Record("a", 10), b = Record("b", 20), c = Record("c", 30);
    for (auto& r : {a, b, c}) r->SetRacerLap(1);
    m.ListRacers = {a, b, c};
    m.CalculateStandingsByDistance();
    m.GetLastRacer();
    EXPECT_EQ(m._lastI, 2);
    EXPECT_TRUE(m.LastRacerID.empty());

    b->SetRacerLap(2);  // the second-last starts lap 2
    m.GetLastRacer();
    EXPECT_EQ(m.LastRacerID, "c");
    EXPECT_EQ(m.LastRacerName, "racer c");
    EXPECT_TRUE(c->RacerFinished());
    EXPECT_TRUE(c->RacerDestroyed());
    // The total time is the manager's TimeTotal at the moment of the knock-out.
    EXPECT_EQ(c->RacerTotalTime(), 42.0f);
    EXPECT_EQ(m._lastI, -1);

    // The knocked-out racer stays last; the next candidate is the last one still racing.
    m.CalculateStandingsByDistance();
    EXPECT_EQ(Ids(m.ListRacers), (std::vector<std::string>{"a", "b", "c"}));
    m.GetLastRacer();
    // Index 2 now holds the racer already out, so the candidate is "b" at index 1.
    EXPECT_EQ(m._lastI, 1);

    // A candidate index past a list that shrank is dropped rather than read.
    m._lastI = 7;
    m.GetLastRacer();
    // The stale 7 is replaced in the same call by a fresh candidate, again "b".
    EXPECT_EQ(m._lastI, 1);
}

TEST_F(StandingsTest, WithoutKickingTheLastRacerStillRunningIsNamedEveryFrame) {
    Race_Manager& m = Bare();
    m.ListRacers = {Record("a", 10), Record("b", 20), Record("c", 30, false, true)};
    m.GetLastRacer();
    // "c" is last in the list but out of the race, so the name goes to the one before it. _lastI
    // stays at -1, as no candidate is stored in this mode.
    EXPECT_EQ(m.LastRacerID, "b");
    EXPECT_EQ(m._lastI, -1);
    m.ListRacers = {Record("solo", 10)};
    // Cleared because "b" from the call above would otherwise still be there and hide whether the
    // next call wrote a name.
    m.LastRacerID.clear();
    m.GetLastRacer();
    EXPECT_TRUE(m.LastRacerID.empty()) << "the leader is never the last racer";
}

// Race end ---------------------------------------------------------------------------------

class RaceEndTest : public RaceTest {
protected:
    // A started race without cars; records are injected by the test.
    Race_Manager& StartedRace(const Configure& extra = {}) {
        Race_Manager& m = LoadRace(world, [extra](Race_Manager& rm, TestTrack& t) {
            rm.TimerCountdownFrom = 0;
            if (extra) extra(rm, t);
        });
        world.Step();
        EXPECT_TRUE(m.IsRaceStarted);
        return m;
    }
    engine::testing::World world{0.02f};
};

TEST_F(RaceEndTest, StopOnPlayerFinishEndsTheRaceAndReportsItEveryFrame) {
    Race_Manager& m = StartedRace([](Race_Manager& rm, TestTrack&) { rm.StopRaceOnPlayerFinish = true; });
    auto player = Record("p", 100);
    player->SetIsPlayer(true);
    m.ListRacers = {Record("ai", 50), player};
    // Three frames with the player still racing show that the option alone does not end the race.
    world.Step(3);
    EXPECT_FALSE(m.IsRaceFinished);
    EXPECT_EQ(UI(m)->raceFinishedCalls, 0);

    LogCapture log;
    player->SetRacerFinished(true);
    world.Step();
    EXPECT_TRUE(m.IsRaceFinished);
    EXPECT_TRUE(m.isRaceFinishPushed);
    EXPECT_TRUE(log.Has(LogLevel::Info, "True"));
    world.Step(4);
    // One frame at the finish and four after it make five calls, so the interface is told in every
    // frame and not just once.
    EXPECT_EQ(UI(m)->raceFinishedCalls, 5);
    EXPECT_EQ(UI(m)->finishedRaceType, "Sprint");
    // Over is over, and the wrong-way message stays hidden from then on.
    player->SetRacerFinished(false);
    world.Step();
    EXPECT_TRUE(m.IsRaceFinished);
    m.ShowWrongWayForPlayer(true);
    EXPECT_FALSE(UI(m)->wrongWayWindow);
}

TEST_F(RaceEndTest, WithoutStopOnPlayerFinishAnyAiRacerKeepsTheRaceGoing) {
    Race_Manager& m = StartedRace();
    auto player = Record("p", 0, true);
    player->SetIsPlayer(true);
    // Both records are finished, yet the AI racer's presence in the list keeps the race open. It
    // ends when the player is the only one left.
    m.ListRacers = {player, Record("ai", 0, true)};
    world.Step(3);
    EXPECT_FALSE(m.IsRaceFinished);
    m.ListRacers = {player};
    world.Step();
    EXPECT_TRUE(m.IsRaceFinished);
    EXPECT_EQ(UI(m)->finishedRaceType, "Sprint");
}

TEST_F(RaceEndTest, RaceTypeNamesReachTheInterface) {
    struct Case {
        RaceTypeEnum type;
        const char* name;
    };
    // A value without a name of its own, such as 77, comes out as its number in text.
    for (const Case& c : {Case{RaceTypeEnum::Sprint, "Sprint"}, Case{RaceTypeEnum::Circuit, "Circuit"},
                          Case{RaceTypeEnum::TimeAttack, "TimeAttack"}, Case{RaceTypeEnum::LapKnockout, "LapKnockout"},
                          Case{RaceTypeEnum::Speedtrap, "Speedtrap"}, Case{static_cast<RaceTypeEnum>(77), "77"}}) {
        EXPECT_EQ(RaceTypeName(c.type), c.name);
    }
}

TEST_F(RaceEndTest, TimeAttackEndsWhenTheCheckpointBudgetRunsOut) {
    Race_Manager& m = StartedRace([](Race_Manager& rm, TestTrack&) {
        rm.RaceType = RaceTypeEnum::TimeAttack;
        rm.TimerCountdownFrom = 0;
    });
    // Budget 30 from the first checkpoint, as the fixture's items carry; the countdown adds its
    // seconds back, so with 5 of them the race would end 35 s after the scene loaded.
    EXPECT_TRUE(m.EnableCheckPointSystem);
    EXPECT_EQ(m.TimeTotalCheckPoint, 30.0f);
    // Changed only after the start, so it no longer delays the race and acts just on the end time:
    // 30 + 5 = 35 s.
    m.TimerCountdownFrom = 5;
    auto first = Record("first", 0), second = Record("second", 0);
    m.ListRacers = {first, second};
    ASSERT_TRUE(world.RunUntil([&] { return m.IsRaceFinished; }, 40.0f));
    // The tolerance of 0.03 leaves room for the one frame of 0.02 s by which the end can come
    // late.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 35.0f, 0.03f);
    EXPECT_TRUE(first->RacerFinished());
    // Only the leader is marked as finished. Both distances are 0, and equal distances keep the
    // list order, so "first" stays ahead.
    EXPECT_FALSE(second->RacerFinished());
    EXPECT_EQ(UI(m)->finishedRaceType, "TimeAttack");
}

TEST_F(RaceEndTest, CheckpointBonusExtendsTheTimeAttackAndAnEmptyRaceStillEnds) {
    Race_Manager& m = StartedRace([](Race_Manager& rm, TestTrack&) { rm.RaceType = RaceTypeEnum::TimeAttack; });
    CheckPointItem* item = GetChildTransforms(&m.CheckPoints->transform())[1]->GetComponent<CheckPointItem>();
    ASSERT_NE(item, nullptr);
    // Called directly on the manager, so the order in which a car has to pass the checkpoints
    // plays no part. The second item adds its 10 to the budget of 30.
    m.PlayerPassedCheckPoint(*item);
    EXPECT_EQ(m.TimeTotalCheckPoint, 40.0f);
    ASSERT_TRUE(world.RunUntil([&] { return m.IsRaceFinished; }, 45.0f));
    // There is no countdown to add here, so the race ends at the extended budget of 40 s itself.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 40.0f, 0.03f);
}

}  // namespace
}  // namespace racetest
