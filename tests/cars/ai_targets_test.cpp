// Target switching: who each AI car drives toward, the pursuit of the player's car, and cars
// that are destroyed during the race.
#include <algorithm>
#include <map>

#include "ai_fixture.h"
#include "cars/ai/random_target_switcher.h"

namespace aitest {
namespace {

class TargetTest : public AiTest {
protected:
    // Cars in scene order from a pattern: 'P' the player's car, 'Q' the player's car tagged as
    // the buggy templates tag it, 'A' an AI car with a route.
    void Field(const std::string& pattern) {
        Build([&](Scene& s) {
            int ai = 0;
            for (char c : pattern) {
                const bool player = c == 'P' || c == 'Q';
                GameObject& car = s.Create(player ? std::string(1, c) : "A" + std::to_string(++ai));
                car.SetTag(c == 'P' ? Constants::TAG_PLAYER_CAR : c == 'Q' ? "Player" : Constants::TAG_AI_CAR);
                if (c == 'Q') {
                    GameObject& shell = s.Create("Shell");
                    shell.transform().SetParent(&car.transform(), false);
                    shell.SetTag(Constants::TAG_PLAYER_CAR);
                }
                auto& handling = car.AddComponent<vehicleHandling>();
                cars[car.name()] = &car;
                if (!player) routes[car.name()] = &car.AddComponent<JX_AI_NavMeshPathCalculator>();
                handlings.emplace_back(&handling);
            }
            waypoint = &s.Create("waypoint").transform();
            switcher = &s.Create("switcher").AddComponent<RandomTargetSwitcher>();
            for (auto& h : handlings) h->randomargetSwitcher = switcher;
        });
    }

    // The name of the car (or object) a route leads to, "" for none.
    std::string TargetOf(const std::string& car) {
        const Transform* t = routes.at(car)->target.Get();
        return t ? t->gameObject().name() : "";
    }
    bool SomeonePursuesThePlayer() {
        return std::any_of(routes.begin(), routes.end(), [&](auto& r) { return TargetOf(r.first) == "P"; });
    }
    // Past the 1 s start and the frames a pass may wait for.
    void FirstPass() { world.RunFor(1.1f); }

    std::map<std::string, Ref<GameObject>> cars;
    std::map<std::string, Ref<JX_AI_NavMeshPathCalculator>> routes;
    std::vector<Ref<vehicleHandling>> handlings;
    Ref<Transform> waypoint;
    Ref<RandomTargetSwitcher> switcher;
};

class TargetFirstPassOrders : public TargetTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TargetFirstPassOrders, EveryAiCarTargetsAnotherCarAndOnePursuesThePlayer) {
    Field(GetParam());
    world.RunFor(0.9f);
    for (auto& [name, route] : routes) EXPECT_EQ(TargetOf(name), "") << "nothing before the first second";
    FirstPass();
    for (auto& [name, route] : routes) {
        const std::string target = TargetOf(name);
        EXPECT_NE(target, "") << name;
        EXPECT_NE(target, name) << name << " never drives toward itself";
        EXPECT_NE(target, "waypoint") << name;
    }
    EXPECT_TRUE(SomeonePursuesThePlayer());
    EXPECT_EQ(switcher->Targets.size(), 3u);
    EXPECT_EQ(switcher->AI_Cars_Path_Calculator.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(SceneOrders, TargetFirstPassOrders, ::testing::Values("PAA", "AAP", "APA"));

TEST_F(TargetTest, RoundRobinHandsOutTheCarsInFindOrder) {
    Field("PAAA");
    FirstPass();
    EXPECT_EQ(TargetOf("A1"), "P");
    EXPECT_EQ(TargetOf("A2"), "A1");
    EXPECT_EQ(TargetOf("A3"), "A2");
    EXPECT_EQ(switcher->targetIndex, 3);
}

TEST_F(TargetTest, ACarDrivingTowardThePlayersRootCountsAsItsPursuer) {
    Field("QAA");
    FirstPass();
    EXPECT_EQ(TargetOf("A1"), "Q");
    EXPECT_EQ(TargetOf("A2"), "A1") << "no second pursuer is drawn";
}

TEST_F(TargetTest, AWaypointTargetIsKeptWhileSomeoneElsePursuesThePlayer) {
    Field("PAA");
    routes["A1"]->target = waypoint;
    FirstPass();
    EXPECT_EQ(TargetOf("A1"), "waypoint");
    EXPECT_EQ(TargetOf("A2"), "P");
}

TEST_F(TargetTest, ALoneAiCarBecomesThePursuerWheneverNobodyPursues) {
    Field("PA");
    routes["A1"]->target = waypoint;
    FirstPass();
    EXPECT_EQ(TargetOf("A1"), "P") << "chosen although it had a waypoint";

    routes["A1"]->target = waypoint;
    world.RunFor(29.5f);
    EXPECT_EQ(TargetOf("A1"), "waypoint") << "kept until the next pass, 30 s after the first";
    world.RunFor(1.0f);
    EXPECT_EQ(TargetOf("A1"), "P");
}

TEST_F(TargetTest, WithoutAPlayersCarNoPursuerIsAssigned) {
    Field("AA");
    FirstPass();
    EXPECT_EQ(TargetOf("A1"), "A2");
    EXPECT_EQ(TargetOf("A2"), "A1");
}

TEST_F(TargetTest, ALoneAiCarWithNoOtherCarDoesNotChaseItself) {
    Field("A");
    FirstPass();
    world.RunFor(0.5f);
    EXPECT_EQ(TargetOf("A1"), "");
    LogCapture log;
    world.RunFor(30.0f);
    EXPECT_EQ(TargetOf("A1"), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TargetTest, DestroyedCarsLeaveTheListsOnTheNextPass) {
    Field("PAAA");
    FirstPass();
    ASSERT_EQ(TargetOf("A3"), "A2");

    // A destroyed car reports itself at once but goes 2 s later: the pass it starts still sees it.
    handlings[2]->DestroyCar();  // A2
    world.RunFor(0.1f);
    EXPECT_EQ(switcher->Targets.size(), 4u);
    world.RunFor(2.5f);
    ASSERT_FALSE(cars["A2"]) << "gone";
    EXPECT_EQ(TargetOf("A3"), "") << "its target went with it";

    // The next pass, here started by another destroyed car, drops it and re-targets A3.
    handlings[1]->DestroyCar();  // A1
    world.RunFor(0.1f);
    EXPECT_EQ(switcher->Targets.size(), 3u);
    EXPECT_EQ(switcher->AI_Cars_Path_Calculator.size(), 2u);
    const std::string target = TargetOf("A3");
    EXPECT_NE(target, "");
    EXPECT_NE(target, "A2");
    EXPECT_NE(target, "A3");

    // And without any further destruction the 30 s pass drops A1 once it has gone.
    world.RunFor(31.0f);
    EXPECT_EQ(switcher->Targets.size(), 2u);
    EXPECT_EQ(switcher->AI_Cars_Path_Calculator.size(), 1u);
    EXPECT_EQ(TargetOf("A3"), "P");
}

}  // namespace
}  // namespace aitest
