// The self-contained AI car, the brake zones that slow it, and the small components around the
// AI buggies: the detector trigger and the push into the player's car.
#include "ai_fixture.h"
#include "cars/ai/ai_detectors.h"
#include "cars/ai/jx_ai_car_script.h"
#include "platform/physics/wheel_collider.h"

namespace aitest {
namespace {

// Handles to three components of one object, filled inside the Build callback and kept outside it
// so a test can read and move the car between steps.
struct ScriptCar {
    Ref<Rigidbody> body;
    Ref<JX_AI_CarScript> car;
    Ref<JX_AI_NavMeshPathCalculator> route;
};

// Stands still at `at` facing +z, with four wheels that its kinematic body never lets act.
ScriptCar StillScriptCar(Scene& s, const Vector3& at = {0, 1, 0}) {
    Rigidbody& body = CarBody(s, "Script car", "AI", "AI", at);
    GameObject& root = body.gameObject();
    ScriptCar out;
    out.body = &body;
    out.route = &root.AddComponent<JX_AI_NavMeshPathCalculator>();
    auto& car = root.AddComponent<JX_AI_CarScript>();
    car.pathCalculator = out.route;
    // Left is negative x and front is positive z. Entry i pairs with entry i of slots, so both
    // lists must keep the same order.
    const std::pair<const char*, Vector3> places[4] = {
        {"FL", {-0.8f, 0, 1.2f}}, {"FR", {0.8f, 0, 1.2f}}, {"RL", {-0.8f, 0, -1.2f}}, {"RR", {0.8f, 0, -1.2f}}};
    Ref<WheelCollider>* slots[4] = {&car.wheelFL, &car.wheelFR, &car.wheelRL, &car.wheelRR};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = s.Create(std::string("Wheel") + places[i].first);
        // Parented first, so the offset set next counts from the car: with the car at (30, 1, 7),
        // FL sits at (29.2, 1, 8.2).
        w.transform().SetParent(&root.transform(), false);
        w.transform().SetLocalPosition(places[i].second);
        *slots[i] = &w.AddComponent<WheelCollider>();
    }
    out.car = &car;
    return out;
}

struct RespawnCase {
    const char* name;
    Vector3 pathEnd;
    bool respawns;
};

void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }

class AiCarScriptRespawn : public AiTest, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(AiCarScriptRespawn, AfterFiveSlowSecondsGoesHalfASegmentBackUnlessNearlyThere) {
    ScriptCar sc;
    Build([&](Scene& s) { sc = StillScriptCar(s, {30, 1, 7}); });
    // Corners 0 and 1 are 10 m apart along +z, so half a segment back from corner 0 is (0, 0, -5).
    // The end at (0, 0, 5) is 5 m from both corners but about 30 m from the parked car, so the 15
    // m limit is not the car's own distance to the end.
    sc.route->path.corners = {Vector3(0, 0, 0), Vector3(0, 0, 10), GetParam().pathEnd};
    // Stops just short of five seconds to show that the car does not move early.
    world.RunFor(4.9f);
    EXPECT_EQ(sc.body->transform().position(), Vector3(30, 1, 7));
    world.RunFor(15.0f);
    if (GetParam().respawns) {
        EXPECT_LT(Vector3::Distance(sc.body->transform().position(), {0, 0, -5}), 1e-3f);
        EXPECT_LT(Vector3::Angle(sc.body->transform().forward(), Vector3::forward()), 0.1f) << "looking at corner 1";
    } else {
        EXPECT_EQ(sc.body->transform().position(), Vector3(30, 1, 7)) << "within 15 m of the end it stays";
    }
}

INSTANTIATE_TEST_SUITE_P(PathEnds, AiCarScriptRespawn,
                         ::testing::Values(RespawnCase{"FarAway", {0, 0, 50}, true},
                                           RespawnCase{"WithinFifteenMetres", {0, 0, 5}, false}),
                         [](const ::testing::TestParamInfo<RespawnCase>& info) { return std::string(info.param.name); });

TEST_F(AiTest, TheScriptCarBrakesForWhatIsAheadAndReversesOnlyFromCrawling) {
    ScriptCar sc;
    Ref<GameObject> blocker;
    Build([&](Scene& s) {
        sc = StillScriptCar(s);
        blocker = &CarBody(s, "Other AI car", "AI", "AI", {0, 1, 7}).gameObject();
    });
    // One step is enough to react to the car placed 7 m ahead. The rear brakes come on while the
    // motor torque stays at its maximum, so braking does not cut the drive.
    Step();
    EXPECT_EQ(sc.car->wheelRL->brakeTorque, sc.car->decellarationSpeed);
    EXPECT_EQ(sc.car->wheelRR->brakeTorque, sc.car->decellarationSpeed);
    EXPECT_FALSE(sc.car->reversing);
    EXPECT_EQ(sc.car->wheelRL->motorTorque, sc.car->maxTorque);
    EXPECT_NEAR(sc.car->wheelFL->steerAngle, 10.0f, 1e-4f) << "the normal ray's side, not mirrored";

    Destroy(blocker.Get());
    Step(2);
    EXPECT_EQ(sc.car->wheelRL->brakeTorque, 0.0f);
    // The kinematic body never gains speed, so it stays below 2 m/s throughout. A further step is
    // then given for the reversing flag to show as negative motor torque.
    world.RunFor(2.0f);
    EXPECT_TRUE(sc.car->reversing) << "2 s below 2 m/s";
    Step();
    EXPECT_EQ(sc.car->wheelRL->motorTorque, -sc.car->maxTorque);
}

// ---- brake zones ----

struct ZoneCase {
    const char* name;
    float minCarSpeed;
    bool brakes;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class AiBrakeZone : public AiTest, public ::testing::WithParamInterface<ZoneCase> {};

// Being inside sets isBreaking at either zone speed, while inSector and the brake torque also need
// the car to reach minCarSpeed. At 0 km/h, a minimum of 0 brakes with 500 and a minimum of 10
// leaves 0.
TEST_P(AiBrakeZone, BrakesTheRearWheelsFromItsSpeedAndLetsGoOnTheWayOut) {
    ScriptCar sc;
    Ref<JX_AI_BrakeZone> zone;
    Build([&](Scene& s) {
        sc = StillScriptCar(s);
        GameObject& z = Box(s, "zone", {0, 1, 0}, {10, 4, 10});
        z.GetComponent<BoxCollider>()->SetTrigger(true);
        zone = &z.AddComponent<JX_AI_BrakeZone>();
        zone->maxBreakTorque = 500.0f;
        zone->minCarSpeed = GetParam().minCarSpeed;  // the still car reads 0 km/h
    });
    Step(5);
    EXPECT_TRUE(sc.car->isBreaking);
    EXPECT_EQ(sc.car->inSector, GetParam().brakes);
    const float expected = GetParam().brakes ? 500.0f : 0.0f;
    EXPECT_EQ(sc.car->wheelRL->brakeTorque, expected) << "as the next physics step will apply it";
    EXPECT_EQ(sc.car->wheelRR->brakeTorque, expected);

    // This is a jump, not a drive, so the steps after it are needed for the zone to notice that
    // the car has left.
    sc.body->transform().SetPosition({40, 1, 0});
    Step(3);
    EXPECT_FALSE(sc.car->isBreaking);
    EXPECT_FALSE(sc.car->inSector);
    EXPECT_EQ(sc.car->wheelRL->brakeTorque, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AiBrakeZone,
                         ::testing::Values(ZoneCase{"AtTheZonesSpeed", 0.0f, true},
                                           ZoneCase{"BelowTheZonesSpeed", 10.0f, false}),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

// ---- detector and push ----

TEST_F(AiTest, TheDetectorMarksAiDriversWhileTheyAreInside) {
    AiCar ai;
    Build([&](Scene& s) {
        ai = StillAiCar(s);
        GameObject& z = Box(s, "detector", {0, 1, 0}, {10, 4, 10});
        z.GetComponent<BoxCollider>()->SetTrigger(true);
        z.AddComponent<AICarDetctor>();
    });
    Step(2);
    EXPECT_TRUE(ai.driver->reachedPlayerCar);
    // The flag follows presence and is not latched, so leaving has to clear it.
    ai.body->transform().SetPosition({40, 1, 0});
    Step(2);
    EXPECT_FALSE(ai.driver->reachedPlayerCar);
}

TEST_F(AiTest, AnAiCarRunningIntoThePlayersCarPushesItTenMetresPerSecondForward) {
    Ref<Rigidbody> ai, player;
    Build([&](Scene& s) {
        for (bool isAi : {true, false}) {
            Rigidbody& b = isAi ? CarBody(s, "AI car", "AI", "AI", {0, 1, 0}) : PlayerCar(s, {0, 1, 3.2f});
            // Contacts cannot move a kinematic body, so both cars become dynamic; gravity is off
            // to leave the hit and the push as what changes their speed.
            b.SetKinematic(false);
            b.SetUseGravity(false);
            (isAi ? ai : player) = &b;
        }
        ai->gameObject().AddComponent<AI_Collisions>();
    });
    ai->SetVelocity({0, 0, 2});
    const bool touched = world.RunUntil([&] { return player->velocity().z > 0.1f; }, 1.0f);
    ASSERT_TRUE(touched);
    Step();
    // The contact alone shares the AI car's 2 m/s; the push adds ten more.
    EXPECT_GT(player->velocity().z, 10.0f);
    // One push plus the contact's share comes to at most about 12 m/s. A second push would go past
    // 20, so this bound also shows that it was applied once.
    EXPECT_LT(player->velocity().z, 12.5f);
    EXPECT_NEAR(player->velocity().x, 0.0f, 0.1f);
}

}  // namespace
}  // namespace aitest
