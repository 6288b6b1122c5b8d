// The buggy driver: what its ray sensors make of the things around it, when it reverses, and how
// it steers along its route.
#include <cmath>

#include "ai_fixture.h"
#include "cars/car_layers.h"

namespace aitest {
namespace {

// The car stands at (0, 1, 0) facing +z. Its forward rays run from z = 5 to z = 10 at x = 0 and
// x = +-5, the slanted ones 30 degrees outwards from (+-5, 1, 5), the sideways ones from (+-5, 1, 0)
// out to x = +-10.
struct SensorCase {
    const char* name;
    std::function<void(Scene&)> place;
    int flag;
    float steering;  // the driver's steering input after one frame; 0.25 is the input left alone
    bool reversing;
};

void PrintTo(const SensorCase& c, std::ostream* os) { *os << c.name; }

class AiSensorTable : public AiTest, public ::testing::WithParamInterface<SensorCase> {};

TEST_P(AiSensorTable, SteersBrakesOrReversesForWhatTheRaysSee) {
    const SensorCase& c = GetParam();
    AiCar ai;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        c.place(s);
    });
    ai.car->_SteeringInput(0.25f);
    Step();
    EXPECT_EQ(ai.driver->flag, c.flag);
    EXPECT_NEAR(ai.car->_SteeringInput(), c.steering, 1e-4f);
    EXPECT_EQ(ai.driver->reversing, c.reversing);
    Step();
    EXPECT_EQ(ai.car->_AccelerationInput(), c.reversing ? -1.0f : 1.0f) << "the throttle follows a frame later";
}

Rigidbody& OtherAiCar(Scene& s, const Vector3& at) { return CarBody(s, "Other AI car", "AI", "AI", at); }

INSTANTIATE_TEST_SUITE_P(
    Obstacles, AiSensorTable,
    ::testing::Values(
        SensorCase{"NothingInReach", [](Scene&) {}, 0, 0.25f, false},
        // Its normal points straight back (x = 0), which picks +1, mirrored by the reversal.
        SensorCase{"AnotherAiCarSevenMetresAhead", [](Scene& s) { OtherAiCar(s, {0, 1, 7}); }, 1, -10.0f, true},
        SensorCase{"ThePlayersCarSevenMetresAhead", [](Scene& s) { PlayerCar(s, {0, 1, 7}); }, 0, 0.25f, false},
        SensorCase{"ThePlayersCarAsTheTemplatesTagIt", [](Scene& s) { TemplatePlayerCar(s, {0, 1, 7}); }, 0, 0.25f,
                   false},
        SensorCase{"WallAheadFacingLeftOfTheCar", [](Scene& s) { Box(s, "wall", {0, 1, 7}, {2, 2, 2}, 30.0f); }, 1,
                   10.0f, true},
        SensorCase{"WallAheadFacingRightOfTheCar", [](Scene& s) { Box(s, "wall", {0, 1, 7}, {2, 2, 2}, -30.0f); }, 1,
                   -10.0f, true},
        SensorCase{"PostAheadRight", [](Scene& s) { Box(s, "post", {5, 1, 7}, {1, 2, 1}); }, 1, -10.0f, false},
        SensorCase{"PostAheadLeft", [](Scene& s) { Box(s, "post", {-5, 1, 7}, {1, 2, 1}); }, 1, 10.0f, false},
        SensorCase{"PostSeenOnlyByTheSlantedRightRay", [](Scene& s) { Box(s, "post", {7, 1, 8.5f}, {1, 2, 1}); },
                   1, -5.0f, false},
        SensorCase{"PostSeenOnlyByTheSlantedLeftRay", [](Scene& s) { Box(s, "post", {-7, 1, 8.5f}, {1, 2, 1}); },
                   1, 5.0f, false},
        // A piece of a blast's debris, as big as a wall: the drivers do not swerve for debris.
        SensorCase{"DebrisAhead", [](Scene& s) { Box(s, "debris", {0, 1, 7}, {2, 2, 2}).SetLayer(cars::kLayerDebris); }, 0,
                   0.25f, false},
        SensorCase{"PostBesideOnTheRight", [](Scene& s) { Box(s, "post", {8, 1, 0}, {1, 2, 1}); }, 1, -5.0f, false},
        SensorCase{"PostBesideOnTheLeft", [](Scene& s) { Box(s, "post", {-8, 1, 0}, {1, 2, 1}); }, 1, 5.0f, false},
        // Ground rising 20 degrees ahead (the flat at the foot of a dune seen from its slope):
        // somewhere to drive, not a wall. A 60-degree bank is an obstacle.
        SensorCase{"GentleRiseUnderTheCentreRay",
                   [](Scene& s) {
                       Box(s, "rise", {0, 0, 8}, {2, 2, 8}).transform().SetRotation(Quaternion::Euler(-20.0f, 0.0f, 0.0f));
                   },
                   0, 0.25f, false},
        SensorCase{"SteepBankUnderTheCentreRay",
                   [](Scene& s) {
                       // Turned a little, so its normal leans to -x: -1, mirrored by the reversal.
                       Box(s, "bank", {0, 0, 8}, {2, 2, 8}).transform().SetRotation(Quaternion::Euler(-60.0f, 20.0f, 0.0f));
                   },
                   1, 10.0f, true},
        // Left and right cancel out, so the normal ray decides, mirrored.
        SensorCase{"WallStraightAcross", [](Scene& s) { Box(s, "wall", {0, 1, 7.5f}, {30, 2, 1}); }, 3, -10.0f,
                   true},
        // The straight right ray meets the player's car, so the slanted one is never cast.
        SensorCase{"PlayersCarAheadRightHidesThePostBehindIt",
                   [](Scene& s) {
                       PlayerCar(s, {5, 1, 8}, {1, 1, 1});
                       Box(s, "post", {7, 1, 8.5f}, {1, 2, 1});
                   },
                   0, 0.25f, false},
        // A car ahead reverses the driver, which mirrors the side post's -0.5.
        SensorCase{"CarAheadAndPostOnTheRight",
                   [](Scene& s) {
                       OtherAiCar(s, {0, 1, 7});
                       Box(s, "post", {8, 1, 0}, {1, 2, 1});
                   },
                   2, 5.0f, true},
        // Pick-ups sit on the ignore-ray-cast layer; the sensors must not swerve for them.
        SensorCase{"PickUpOnTheIgnoreRaycastLayer",
                   [](Scene& s) {
                       GameObject& box = Box(s, "box", {0, 1, 7}, {2, 2, 2});
                       box.GetComponent<BoxCollider>()->SetTrigger(true);
                       box.SetLayer(kLayerIgnoreRaycast);
                   },
                   0, 0.25f, false}),
    [](const ::testing::TestParamInfo<SensorCase>& info) { return std::string(info.param.name); });

TEST_F(AiTest, TheCarsOwnCollidersNeverBlockItsSensors) {
    AiCar ai;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        // The centre ray pulled back to start behind the car, so that it runs through the car's
        // own box.
        ai.driver->frontSensorStartPoint = -3.0f;
    });
    ai.car->_SteeringInput(0.25f);
    Step();
    EXPECT_EQ(ai.driver->flag, 0);
    EXPECT_FALSE(ai.driver->reversing);
}

// ---- reversing ----

// The throttle of every frame for a while, and the runs of equal values in it.
struct Run {
    float value;
    int frames;
};
std::vector<Run> Runs(const std::vector<float>& samples) {
    std::vector<Run> runs;
    for (float v : samples) {
        if (runs.empty() || runs.back().value != v) runs.push_back({v, 0});
        ++runs.back().frames;
    }
    return runs;
}

TEST_F(AiTest, ACrawlingCarWithNothingAheadReversesForTheWholePeriodThenDrivesOn) {
    // Nose on a wall: the wall lies between the car's origin and where its centre ray starts,
    // so no ray sees it and only the crawl rule gets the car out.
    AiCar ai;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        Box(s, "wall", {0, 1, 2.5f}, {10, 2, 1});
    });
    std::vector<float> throttle;
    for (int i = 0; i < 500; ++i) {
        Step();
        throttle.push_back(ai.car->_AccelerationInput());
    }
    const auto runs = Runs(throttle);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0].value, 1.0f);
    EXPECT_NEAR(runs[0].frames * kStep, 2.0f, 2.5f * kStep) << "2 s of crawling before the first reversal";
    EXPECT_EQ(runs[1].value, -1.0f);
    EXPECT_NEAR(runs[1].frames * kStep, 1.5f, 2.5f * kStep) << "the reversal lasts reverFor, not one frame";
    EXPECT_EQ(runs[2].value, 1.0f);
    EXPECT_NEAR(runs[2].frames * kStep, 2.0f, 2.5f * kStep);
    EXPECT_EQ(runs[3].value, -1.0f);
    EXPECT_NEAR(runs[3].frames * kStep, 3.0f, 2.5f * kStep) << "still caught on the same spot: backs off twice as long";
}

TEST_F(AiTest, CrawlReversalsLengthenOnlyWhileTheCarIsCaughtOnTheSameSpot) {
    AiCar ai;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        Box(s, "wall", {0, 1, 2.5f}, {10, 2, 1});
        Box(s, "far wall", {0, 1, 32.5f}, {10, 2, 1});
    });
    const auto reversals = [&](int frames) {
        std::vector<float> throttle;
        for (int i = 0; i < frames; ++i) {
            Step();
            throttle.push_back(ai.car->_AccelerationInput());
        }
        std::vector<float> seconds;
        for (const auto& r : Runs(throttle))
            if (r.value < 0.0f) seconds.push_back(r.frames * kStep);
        return seconds;
    };
    // Caught for good: the periods grow to four times reverFor and stay there.
    const std::vector<float> caught = reversals(1700);
    ASSERT_GE(caught.size(), 5u);
    const float expected[] = {1.5f, 3.0f, 4.5f, 6.0f, 6.0f};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(caught[i], expected[i], 2.5f * kStep) << "reversal " << i;

    // Once a reversal is over, the car is taken to another wall: a plain period again.
    while (ai.car->_AccelerationInput() < 0.0f) Step();
    ai.body->transform().SetPosition({0, 1, 30});
    const std::vector<float> elsewhere = reversals(250);
    ASSERT_GE(elsewhere.size(), 1u);
    EXPECT_NEAR(elsewhere[0], 1.5f, 2.5f * kStep);
}

// Backing out of a wedge, the wheels turn away from the path, so the nose swings toward it.
TEST_F(AiTest, ACrawlReversalSteersAwayFromThePathAndForwardSteersBack) {
    AiCar ai;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        Box(s, "wall", {0, 1, 2.5f}, {10, 2, 1});
    });
    ai.route->path.corners = {Vector3(0, 1, 0), Vector3(10, 1, 10)};
    ai.route->target = Ref<Transform>();
    float forwardSteer = 0.0f, reverseSteer = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Step();
        ai.route->path.corners = {Vector3(0, 1, 0), Vector3(10, 1, 10)};
        (ai.car->_AccelerationInput() < 0.0f ? reverseSteer : forwardSteer) = ai.car->_SteeringInput();
    }
    EXPECT_GT(forwardSteer, 0.0f) << "toward the path on its right";
    EXPECT_LT(reverseSteer, 0.0f);
    EXPECT_NEAR(reverseSteer, -forwardSteer, 1e-4f);
}

TEST_F(AiTest, AnObstacleUnderTheCentreRayKeepsTheCarReversingUntilItGoes) {
    AiCar ai;
    Ref<GameObject> blocker;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        blocker = &CarBody(s, "Other AI car", "AI", "AI", {0, 1, 7}).gameObject();
    });
    int reversingFrames = 0;
    const int frames = 200;
    for (int i = 0; i < frames; ++i) {
        Step();
        if (ai.car->_AccelerationInput() == -1.0f) ++reversingFrames;
    }
    // Each 1.5 s period ends with one forward frame before the centre ray starts the next.
    EXPECT_GE(reversingFrames, frames - 4);
    Destroy(blocker.Get());
    Step(3);
    EXPECT_FALSE(ai.driver->reversing);
    EXPECT_EQ(ai.car->_AccelerationInput(), 1.0f);
}

// Reverse torque is about half the forward torque, so a small rise behind a car with a fence
// under its centre ray can hold it reversing on the spot; after 6 s with less than 0.5 m made it
// drives forward for one reverFor instead. A car that does back away keeps reversing.
TEST_F(AiTest, AReversalThatMakesNoHeadwayGivesWayToDrivingForwardForAPeriod) {
    struct Case {
        const char* name;
        float backPerFrame;  // m the test moves the car and its blocker back each frame
        bool drivesOut;
    };
    for (const Case& c : {Case{"HeldOnTheSpot", 0.0f, true}, Case{"CreepingBackUnderTheLimit", 0.0015f, true},
                          Case{"BackingAway", 0.01f, false}}) {
        SCOPED_TRACE(c.name);
        AiCar ai;
        Ref<GameObject> blocker;
        Build([&](Scene& s) {
            ai = StillAiCar(s);
            blocker = &CarBody(s, "Other AI car", "AI", "AI", {0, 1, 7}).gameObject();
        });
        std::vector<float> throttle;
        for (int i = 0; i < 500; ++i) {
            const Vector3 back(0.0f, 0.0f, -c.backPerFrame * float(i));
            ai.root->transform().SetPosition(Vector3(0.0f, 1.0f, 0.0f) + back);
            blocker->transform().SetPosition(Vector3(0.0f, 1.0f, 7.0f) + back);
            Step();
            throttle.push_back(ai.car->_AccelerationInput());
        }
        int firstForwardRun = -1;
        float longestForward = 0.0f;
        int frame = 0;
        for (const auto& r : Runs(throttle)) {
            if (r.value > 0.0f && frame > 0) {
                longestForward = std::max(longestForward, r.frames * kStep);
                if (r.frames > 1 && firstForwardRun < 0) firstForwardRun = frame;
            }
            frame += r.frames;
        }
        if (c.drivesOut) {
            EXPECT_NEAR(longestForward, 1.5f, 4.0f * kStep) << "one reverFor forward, centre ray or not";
            EXPECT_NEAR(firstForwardRun * kStep, 6.0f, 0.2f) << "after 6 s of reversing";
            EXPECT_EQ(throttle.back(), -1.0f) << "the centre ray reverses it again afterwards";
        } else {
            EXPECT_LE(longestForward, 2.0f * kStep) << "only the one frame that ends each period";
        }
    }
}

// Rocking against something the centre ray loses and finds again, the car only ever reverses for
// a moment; crawling forward across those moments still starts the long reversal that frees it.
TEST_F(AiTest, ACarWhoseCentreRayFlickersStillBacksOffForAWholePeriod) {
    AiCar ai;
    Ref<GameObject> blocker;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        blocker = &Box(s, "post", {0, 1, 7}, {2, 2, 2});
    });
    std::vector<float> throttle;
    for (int i = 0; i < 400; ++i) {
        // Seen for 0.2 s, lost for 0.2 s.
        blocker->SetActive((i / 10) % 2 == 0);
        Step();
        throttle.push_back(ai.car->_AccelerationInput());
    }
    float longest = 0.0f;
    for (const auto& r : Runs(throttle))
        if (r.value < 0.0f) longest = std::max(longest, r.frames * kStep);
    EXPECT_NEAR(longest, 1.5f, 2.5f * kStep) << "a whole reverFor, not the moments the ray sees the post";
}

TEST_F(AiTest, AboveTheTopSpeedTheThrottleKeepsItsLastValue) {
    AiCar ai;
    Build([&](Scene& s) { ai = StillAiCar(s); });
    ai.car->MAXvehicleSpeed = -1.0f;  // standing still is then above it
    ai.car->_AccelerationInput(0.4f);
    Step(5);
    EXPECT_EQ(ai.car->_AccelerationInput(), 0.4f);
    ai.car->MAXvehicleSpeed = 30.0f;
    Step();
    EXPECT_EQ(ai.car->_AccelerationInput(), 1.0f);
}

// ---- steering along the route ----

struct SteerCase {
    const char* name;
    float yaw;  // the car's heading
    Vector3 corner;
    float steering;
};

void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class PathSteering : public AiTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(PathSteering, HeadsForTheSecondCornerInTheCarsOwnAxes) {
    const SteerCase& c = GetParam();
    AiCar ai;
    Build([&](Scene& s) { ai = StillAiCar(s, {0, 1, 0}, Quaternion::Euler(0, c.yaw, 0)); });
    // No target: the calculator keeps the route it was given.
    ai.route->path.corners = {Vector3(0, 1, 0), c.corner, Vector3(50, 1, 50)};
    Step();
    EXPECT_NEAR(ai.car->_SteeringInput(), c.steering, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Corners, PathSteering,
                         ::testing::Values(SteerCase{"AheadRight", 0, {10, 1, 10}, 15.0f * std::sqrt(0.5f)},
                                           SteerCase{"AheadLeft", 0, {-10, 1, 10}, -15.0f * std::sqrt(0.5f)},
                                           SteerCase{"StraightAhead", 0, {0, 1, 20}, 0.0f},
                                           SteerCase{"FullRight", 0, {20, 1, 0}, 15.0f},
                                           SteerCase{"BehindRight", 0, {10, 1, -10}, 15.0f * std::sqrt(0.5f)},
                                           SteerCase{"AheadOfACarFacingEast", 90, {20, 1, 0}, 0.0f},
                                           SteerCase{"LeftOfACarFacingEast", 90, {0, 1, 20}, -15.0f}),
                         [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST_F(AiTest, OffTheRoadTheCarHeadsBackOntoItSlantingForward) {
    // The road-only mesh starts the path at the road's nearest point, 10 m to the right; corner 1
    // lies 40 m along the road. Heading for it the car would run beside the road; it aims at
    // the road 10 m along instead, 45 degrees to its right.
    AiCar ai;
    Build([&](Scene& s) { ai = StillAiCar(s, {0, 1, 0}); });
    ai.route->path.corners = {Vector3(10, 1, 0), Vector3(10, 1, 40)};
    Step();
    EXPECT_NEAR(ai.car->_SteeringInput(), 15.0f * std::sqrt(0.5f), 1e-3f);

    // On the road the path starts at the car and corner 1 is the aim, as ever.
    ai.route->path.corners = {Vector3(3, 1, 0), Vector3(10, 1, 40)};
    Step();
    EXPECT_NEAR(ai.car->_SteeringInput(), 15.0f * 10.0f / std::sqrt(1700.0f), 1e-3f);
}

TEST_F(AiTest, WithoutATwoCornerRouteTheLastSteeringStandsAndTheCarStillDrives) {
    AiCar ai;
    Build([&](Scene& s) { ai = StillAiCar(s); });
    for (const std::vector<Vector3>& corners : {std::vector<Vector3>{}, std::vector<Vector3>{Vector3(5, 1, 5)}}) {
        ai.route->path.corners = corners;
        ai.car->_SteeringInput(0.25f);
        Step();
        EXPECT_EQ(ai.car->_SteeringInput(), 0.25f) << corners.size() << " corners";
        EXPECT_EQ(ai.car->_AccelerationInput(), 1.0f);
    }
    Destroy(ai.route.Get());
    Step();
    ai.car->_SteeringInput(0.25f);
    Step();
    EXPECT_EQ(ai.car->_SteeringInput(), 0.25f) << "no route at all";
    EXPECT_EQ(ai.car->_AccelerationInput(), 1.0f);
}

TEST_F(AiTest, ADriverWithoutACarOrBodyIsIdleAndSaysSoOnce) {
    LogCapture log;
    Ref<JX_AI_Helper> driver;
    Build([&](Scene& s) {
        GameObject& lone = s.Create("lone driver");
        driver = &lone.AddComponent<JX_AI_Helper>();
    });
    Step(10);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    int warnings = 0;
    for (const auto& e : log.Entries()) warnings += e.text.find("JX_AI_Helper") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 2) << "one line for the missing car, one for the missing body";
}

// ---- the route itself ----

// An L of two 8 m wide corridors: north along x in [0, 8] up to z = 40, then east along
// z in [32, 40] to x = 40; and an island far away.
std::unique_ptr<NavMesh> LWithIsland() {
    return Ground().Quad(0, 0, 8, 40).Quad(8, 32, 40, 40).Quad(100, 100, 120, 120).Build();
}

TEST_F(AiTest, TheRouteFollowsItsTargetEveryFrameAndKeepsTheLastPathWhenTheTargetGoes) {
    AiCar ai;
    Ref<GameObject> goal;
    Build([&](Scene& s) {
        ASSERT_TRUE(Navigation::SetSceneMesh(s, LWithIsland()));
        ai = StillAiCar(s, {4, 1, 4});
        goal = &s.Create("goal");
        goal->transform().SetPosition({36, 0, 36});
        ai.route->target = &goal->transform();
    });
    Step();
    const auto& corners = ai.route->path.corners;
    ASSERT_GE(corners.size(), 3u) << "the route turns the corner of the L";
    EXPECT_LT(Vector3::Distance(corners.front(), {4, 0, 4}), 0.5f);
    EXPECT_LT(Vector3::Distance(corners.back(), {36, 0, 36}), 0.5f);
    EXPECT_GT(ai.car->_SteeringInput(), 0.0f) << "the corner is ahead and to the right";

    goal->transform().SetPosition({4, 0, 30});
    Step();
    ASSERT_EQ(corners.size(), 2u) << "recomputed for the target's new place";
    EXPECT_LT(Vector3::Distance(corners.back(), {4, 0, 30}), 0.5f);

    Destroy(goal.Get());
    Step(2);
    ASSERT_EQ(corners.size(), 2u) << "no target: the last path stays";
    EXPECT_LT(Vector3::Distance(corners.back(), {4, 0, 30}), 0.5f);
}

TEST_F(AiTest, AnUnreachableTargetGivesNoCornersAndTheCarHoldsItsSteering) {
    AiCar ai;
    Ref<GameObject> goal;
    Build([&](Scene& s) {
        ASSERT_TRUE(Navigation::SetSceneMesh(s, LWithIsland()));
        ai = StillAiCar(s, {4, 1, 4});
        goal = &s.Create("goal");
        goal->transform().SetPosition({36, 0, 36});
        ai.route->target = &goal->transform();
    });
    Step();
    const float steering = ai.car->_SteeringInput();
    for (const Vector3& unreachable : {Vector3(110, 0, 110), Vector3(60, 0, 4)}) {
        goal->transform().SetPosition(unreachable);
        Step();
        EXPECT_TRUE(ai.route->path.corners.empty()) << "target at " << unreachable;
        EXPECT_EQ(ai.car->_SteeringInput(), steering);
    }
}

}  // namespace
}  // namespace aitest
