// A whole race of kinematic test cars on the fixture track: the physics triggers count the laps
// and the standings come out in the order of the cars' speeds.
#include "race_fixture.h"

namespace racetest {
namespace {

TEST_F(RaceTest, FiveCarsAtDifferentSpeedsFinishThreeLapsInTheOrderOfTheirSpeeds) {
    engine::testing::World world(0.02f);
    // Grid order differs from speed order; the player is the slowest, so the race ends with it.
    struct Entry {
        const char* path;
        float speed;
        const char* tag;
    };
    const Entry entries[] = {{"car/ai0", 20.0f, "AI"}, {"car/ai1", 29.0f, "AI"}, {"car/ai2", 23.0f, "AI"},
                             {"car/ai3", 26.0f, "AI"}, {"car/player", 16.0f, "Player"}};
    for (const Entry& e : entries) {
        world.AddTemplate(e.path, StandInCar({e.speed, e.tag, std::string(e.path)}));
    }
    TestTrackOptions options;
    options.spawnPoints = 5;
    Race_Manager& m = LoadRace(
        world,
        [](Race_Manager& rm, TestTrack&) {
            rm.RaceLaps = 3;
            rm.RacePlayers = 5;
            rm.PlayerSpawnPosition = 3;
            rm.TimerCountdownFrom = 5;
            rm.DistancePointDensity = 40.0f;
            rm.StopRaceOnPlayerFinish = true;
            rm.AiSpawnOrder = eAISpawnOrder::Order;
            rm.AiNamingMode = eAINamingMode::FromRacerRegister;
            rm.AIRacerPrefab = {Template{"car/ai0"}, Template{"car/ai1"}, Template{"car/ai2"}, Template{"car/ai3"}};
            rm.HumanRacerPrefab = Template{"car/player"};
        },
        options);

    world.RunFor(4.0f);
    ASSERT_EQ(m.ListRacers.size(), 5u);
    EXPECT_FALSE(m.IsRaceStarted);
    for (const auto& r : m.ListRacers) EXPECT_EQ(r->RacerLap(), 1.0) << "nobody moves before the start";

    ASSERT_TRUE(world.RunUntil([&] { return m.IsRaceFinished; }, 150.0f)) << "the player should finish";
    world.Step();

    const std::vector<std::string> byName = [&] {
        std::vector<std::string> names;
        for (const auto& r : m.ListRacers) names.push_back(r->RacerName());
        return names;
    }();
    EXPECT_EQ(byName, (std::vector<std::string>{"car/ai1", "car/ai3", "car/ai2", "car/ai0", "car/player"}));
    EXPECT_EQ(Places(m.ListRacers), (std::vector<float>{1, 2, 3, 4, 5}));
    float previousTotal = 0.0f;
    for (const auto& r : m.ListRacers) {
        SCOPED_TRACE(r->RacerName());
        EXPECT_TRUE(r->RacerFinished());
        EXPECT_FALSE(r->RacerDestroyed());
        EXPECT_EQ(r->RacerLap(), 4.0);
        ASSERT_EQ(r->RacerLapTimes().size(), 3u);
        EXPECT_GT(r->RacerTotalTime(), previousTotal);
        previousTotal = r->RacerTotalTime();
        // Laps 2 and 3 run finish line to finish line, so they match; lap 1 also covers the grid.
        EXPECT_NEAR(r->RacerLapTimes()[1], r->RacerLapTimes()[2], 0.25f);
        EXPECT_NEAR(r->RacerBestTime(), std::min({r->RacerLapTimes()[0], r->RacerLapTimes()[1], r->RacerLapTimes()[2]}),
                    1e-4f);
        float sum = 0.0f;
        for (float t : r->RacerLapTimes()) sum += t;
        EXPECT_NEAR(sum, r->RacerTotalTime(), 1e-3f);
        // Trigger contacts with other cars and the gates record checkpoint passes only.
        ASSERT_TRUE(r->RacerSectorSpeedAndTime().has_value());
        EXPECT_EQ(r->RacerSectorSpeedAndTime()->size(), 6u) << "two checkpoints a lap";
    }
    EXPECT_EQ(UI(m)->finishedRaceType, "Sprint");
    EXPECT_EQ(m.RaceActiveLap, 3) << "the player's lap stops rising at the finish";
    EXPECT_GT(m.TimePlayerBest, 0.0f);
}

}  // namespace
}  // namespace racetest
