// Respawning the player's buggy (stuck, wrong way, out of bounds) and the water that restarts
// the race.
#include "ai_fixture.h"
#include "cars/ai/respawn.h"
#include "platform/net/network_view.h"
#include "platform/render/renderers.h"
#include "race/racer_register.h"

namespace aitest {
namespace {

// Steps the respawn and water components through small scenes and checks where the car ends up,
// which flags remain and what is sent to other players. The respawn tests share a fixture that
// builds a car and a row of distance points, runs one frame and then fills in the race record by
// hand; a test raises a stuck, wrong-way or out-of-bounds flag, steps, and compares the car with
// point 12. The water tests count how often the scene builder runs, so a restarted race shows up
// as another build. This recorder takes the place of the network sender and keeps method names and
// argument counts in call order.
class RecordingRemoteCalls : public Velomark::IRemoteCallSender {
public:
    void CallOthers(const NetworkView&, const std::string& method,
                    const std::vector<Velomark::RemoteArgument>& arguments) override {
        calls.push_back(method);
        argumentCounts.push_back(arguments.size());
    }
    std::vector<std::string> calls;
    std::vector<size_t> argumentCounts;
};

class RespawnTest : public AiTest {
protected:
    void SetUp() override {
        // Runs before the scene is built, so the components are created after the statics of an
        // earlier test have been cleared.
        AiTest::SetUp();
        Build([&](Scene& s) {
            GameObject& car = s.Create("Player car");
            car.SetTag(Constants::TAG_PLAYER_CAR);
            car.transform().SetPosition(kStart);
            auto& b = car.AddComponent<Rigidbody>();
            b.SetMass(1000.0f);
            // Nothing in this scene could hold the car up. With gravity it would fall away from
            // the respawn place, and the checks for rest and for a position within 1 mm would
            // fail.
            b.SetUseGravity(false);
            handling = &car.AddComponent<vehicleHandling>();
            reg = &car.AddComponent<Velomark::Racer_Register>();
            car.AddComponent<NetworkView>().viewId = 1001;
            for (const char* part : {"Chassis", "Driver"}) {
                GameObject& p = s.Create(part);
                p.transform().SetParent(&car.transform(), false);
                p.AddComponent<MeshFilter>();
                renderers.emplace_back(&p.AddComponent<MeshRenderer>());
            }
            GameObject& points = s.Create("_DistanceContainer");
            // Twenty points 10 m apart along x, turned 90 degrees: point 12 is at (120, 0.5, 40),
            // about 126 m from the start, so a car that merely drifts is not mistaken for a
            // respawned one.
            for (int i = 0; i < 20; ++i) {
                GameObject& p = s.Create(std::to_string(i));
                p.transform().SetParent(&points.transform(), false);
                p.transform().SetPositionAndRotation(Vector3(10.0f * float(i), 0.5f, 40.0f),
                                                     Quaternion::Euler(0, 90, 0));
                distancePoints.emplace_back(&p.transform());
            }
            GameObject& hubObject = s.Create("PlayerManager");
            hub = &hubObject.AddComponent<PlayerManagerScript>();
            // The respawn component is given no car here; it has to find it through this
            // reference.
            hub->Car = &car;
            respawn = &s.Create("_RaceManager").AddComponent<PlayerRespawn>();
            body = &b;
        });
        Step();  // the cars' first frame: the register and the respawn start
        // The race manager would have made the record and measured the points.
        reg->RacerDetail = std::make_shared<Velomark::Racer_Detail>();
        reg->DistanceArray = distancePoints;
        // Point 0 is really the nearest to the start. Naming point 12 shows that the respawn uses
        // the register's reference instead of searching for the nearest point itself.
        reg->ClosestDP = distancePoints[12];
        // The car is moving before each test, so a check that it is at rest afterwards proves that
        // the respawn stopped it.
        body->SetVelocity(Vector3(0, 0, 3));
    }
    // Valid only once SetUp has put a record into the register; before that the pointer may be
    // empty.
    Velomark::Racer_Detail& record() { return *reg->RacerDetail; }
    // True when the car is within 1 mm of (120, 2.5, 40), which is point 12 raised by 2 m, and has
    // the point's rotation.
    bool RespawnedAtPoint12() {
        const Transform& p = *distancePoints[12];
        return Vector3::Distance(body->transform().position(), p.position() + Vector3(0, 2, 0)) < 1e-3f &&
               body->transform().rotation() == p.rotation();
    }
    // Runs frames with the flag of `which` set for that long, then clears it.
    void FlagFor(bool wrongWay, float seconds) {
        // Rounded rather than truncated, because a float quotient can fall just short of a whole
        // number: 0.9 s is 45 frames and 1.1 s is 55.
        const int frames = int(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            // Raised again before every frame, so the flag stays up for the whole time even if a
            // respawn clears it midway.
            if (wrongWay) record().SetRacerWrongWay(true);
            else record().SetRacerOutOfBound(true);
            Step();
        }
        record().SetRacerWrongWay(false);
        record().SetRacerOutOfBound(false);
    }

    const Vector3 kStart{0.0f, 1.0f, 0.0f};
    Ref<Rigidbody> body;
    Ref<vehicleHandling> handling;
    Ref<Velomark::Racer_Register> reg;
    Ref<PlayerManagerScript> hub;
    Ref<PlayerRespawn> respawn;
    std::vector<Ref<MeshRenderer>> renderers;
    Velomark::TransformRefs distancePoints;
};

TEST_F(RespawnTest, AStuckCarStandsTwoMetresAboveTheClosestPointTurnedLikeItAndAtRest) {
    EXPECT_EQ(respawn->Car.Get(), &body->gameObject()) << "taken from the hub";
    handling->carStuck = true;
    Step();
    EXPECT_TRUE(RespawnedAtPoint12());
    EXPECT_FALSE(handling->carStuck);
    EXPECT_EQ(handling->vehicleSpeed, 0.0f);
    EXPECT_LT(body->velocity().magnitude(), 1e-4f);
    EXPECT_EQ(reg->CurrentDistancePointIndex, 12) << "the race progress goes on from the new place";
}

TEST_F(RespawnTest, AfterARespawnTheCarBlinksFourTimesAndEndsVisible) {
    handling->carStuck = true;
    std::vector<bool> shown;
    // 90 frames are 1.8 s, longer than the slowest blinking allowed below (1.55 s), so the last
    // sample is taken after it has ended.
    for (int i = 0; i < 90; ++i) {
        Step();
        shown.push_back(renderers[0]->enabled());
        EXPECT_EQ(renderers[0]->enabled(), renderers[1]->enabled());
    }
    int hidden = 0;
    int lastHiddenFrame = -1;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Counts the starts of hidden stretches, not hidden frames; a car already hidden in the
        // first sample counts as one start.
        if (!shown[i] && (i == 0 || shown[i - 1])) ++hidden;
        if (!shown[i]) lastHiddenFrame = int(i);
    }
    EXPECT_EQ(hidden, 4);
    // Seven waits of 0.2 s; each ends on the first frame at or past its time.
    const float lastSwitch = float(lastHiddenFrame + 1) * kStep;
    // Sample 0 is the first hidden frame, so this index times the step is the time from the first
    // hiding to the final showing. Half a frame of slack absorbs float rounding.
    EXPECT_GE(lastSwitch, 1.4f - 0.5f * kStep);
    // Each of the seven waits may overrun by up to one frame, which adds 7 frames; the other half
    // frame is again for rounding.
    EXPECT_LE(lastSwitch, 1.4f + 7.5f * kStep);
    EXPECT_TRUE(shown.back());
}

struct FlagCase {
    const char* name;
    bool wrongWay;  // else out of bounds
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class RespawnWrongWayOrOutOfBounds : public RespawnTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RespawnWrongWayOrOutOfBounds, RespawnsOnlyAfterAFullSecondFlaggedAndClearsTheFlags) {
    const bool wrongWay = GetParam().wrongWay;
    FlagFor(wrongWay, 0.9f);
    EXPECT_FALSE(RespawnedAtPoint12());
    // 0.2 s without a flag. The two flagged stretches add up to 1.8 s, so a timer that merely
    // paused here would respawn the car during the second one.
    Step(10);
    FlagFor(wrongWay, 0.9f);
    EXPECT_FALSE(RespawnedAtPoint12()) << "the timer starts again after the flag clears";

    const int frames = int(std::lround(1.1f / kStep));
    bool cleared = false;
    // Stops on the frame of the respawn. Another pass would raise the flag again and hide whether
    // the respawn had cleared it.
    for (int i = 0; i < frames && !RespawnedAtPoint12(); ++i) {
        if (wrongWay) record().SetRacerWrongWay(true);
        else record().SetRacerOutOfBound(true);
        Step();
        cleared = !record().RacerWrongWay() && !record().RacerOutOfBound();
    }
    EXPECT_TRUE(RespawnedAtPoint12());
    EXPECT_TRUE(cleared);
    EXPECT_EQ(reg->CurrentDistancePointIndex, 12);
}

INSTANTIATE_TEST_SUITE_P(Flags, RespawnWrongWayOrOutOfBounds,
                         ::testing::Values(FlagCase{"WrongWay", true}, FlagCase{"OutOfBounds", false}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(RespawnTest, AFinishedCarThatIsFlaggedIsLeftWhereItIs) {
    reg->IsRacerFinished = true;
    record().SetRacerWrongWay(true);
    // 2 s, twice the time that respawns a car still racing.
    Step(100);
    EXPECT_FALSE(RespawnedAtPoint12());
    EXPECT_TRUE(record().RacerWrongWay()) << "the flag is left alone";
}

TEST_F(RespawnTest, WithoutAClosestPointTheCarOnlyStopsAndBlinks) {
    // Both the list and the reference are emptied, so no point is left to respawn at.
    reg->DistanceArray.clear();
    reg->ClosestDP = nullptr;
    handling->carStuck = true;
    const Vector3 before = body->transform().position();
    Step();
    // At 3 m/s the car covers 0.06 m in one frame, so the tolerance allows that last bit of motion
    // but no jump.
    EXPECT_LT(Vector3::Distance(body->transform().position(), before), 0.1f) << "not moved";
    EXPECT_LT(body->velocity().magnitude(), 1e-4f);
    EXPECT_FALSE(renderers[0]->enabled());
    Step(80);
    EXPECT_TRUE(renderers[0]->enabled());
}

TEST_F(RespawnTest, OnceStoppedNothingRespawns) {
    respawn->stopRespawning = true;
    handling->carStuck = true;
    record().SetRacerOutOfBound(true);
    Step(100);
    EXPECT_FALSE(RespawnedAtPoint12());
    // The request is still pending, so the stop leaves it untouched rather than using it up
    // without moving the car.
    EXPECT_TRUE(handling->carStuck);
}

TEST_F(RespawnTest, OnlineOnlyAStuckRespawnIsAnnouncedAndExactlyOnce) {
    auto remote = std::make_shared<RecordingRemoteCalls>();
    Velomark::RemoteCallLink::Set(remote);
    Constants::isMultiplayerSelected = true;

    FlagFor(true, 1.1f);
    EXPECT_TRUE(RespawnedAtPoint12());
    EXPECT_TRUE(remote->calls.empty()) << "a wrong-way respawn sends nothing";

    // Moved back so that the next position check can't pass on the strength of the first respawn.
    body->transform().SetPosition(kStart);
    handling->carStuck = true;
    // One frame is enough to respawn; the other four would expose a call that is sent again every
    // frame.
    Step(5);
    EXPECT_TRUE(RespawnedAtPoint12());
    ASSERT_EQ(remote->calls, std::vector<std::string>{"Respawned"});
    EXPECT_EQ(remote->argumentCounts, std::vector<size_t>{0});
}

// ---- water ----

class RespawnWaterTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        // The builder runs on every load, so after a restart the references point into the new
        // scene and the count has gone up by one.
        world.AddScene("Lake", 7, [this](Scene& s) {
            ++builds;
            GameObject& water = s.Create("Water");
            water.transform().SetPosition({0, -0.5f, 0});
            water.AddComponent<BoxCollider>().size = {40, 1, 40};
            respawner = &water.AddComponent<ReSpawner>();
            GameObject& car = s.Create("car");
            // The water's top is at y = 0 and the car's box reaches down to 0.1, so the car falls
            // onto it in about 0.14 s.
            car.transform().SetPosition({0, 0.6f, 0});
            body = &car.AddComponent<Rigidbody>();
            body->SetMass(1000.0f);
            GameObject& shell = s.Create("shell");
            shell.transform().SetParent(&car.transform(), false);
            // The tag goes on the child that carries the collider, while the root with the body
            // stays untagged.
            shell.SetTag(carTag);
            shell.AddComponent<BoxCollider>().size = {2, 1, 3};
        });
        ASSERT_TRUE(world.Load("Lake"));
    }
    // Puts the car far outside the 40 m wide water, without gravity or speed, so that it stays
    // there.
    void LiftOut() {
        body->SetUseGravity(false);
        body->SetVelocity(Vector3::zero());
        body->transform().SetPosition({100, 10, 0});
    }

    std::string carTag = "RaceCar";
    int builds = 0;
    Ref<ReSpawner> respawner;
    Ref<Rigidbody> body;
};

TEST_F(RespawnWaterTest, ARaceCarThatStaysThreeSecondsRestartsTheRace) {
    world.RunFor(0.5f);
    EXPECT_TRUE(respawner->isInWater);
    EXPECT_TRUE(respawner->RespawnCheck);
    // 2.9 s in all, still short of three seconds in the water. The next second passes that mark,
    // but is too short for the rebuilt car to cause another restart.
    world.RunFor(2.4f);
    EXPECT_EQ(builds, 1);
    world.RunFor(1.0f);
    EXPECT_EQ(builds, 2) << "the scene was loaded again";
    EXPECT_EQ(world.ActiveSceneName(), "Lake");
}

TEST_F(RespawnWaterTest, ARaceCarThatGetsOutWithinThreeSecondsRestartsNothing) {
    world.RunFor(2.0f);
    LiftOut();
    world.RunFor(0.2f);
    EXPECT_FALSE(respawner->isInWater);
    EXPECT_FALSE(respawner->RespawnCheck);
    // Runs well past the moment when the restart would have come if leaving the water had not
    // cancelled it.
    world.RunFor(3.0f);
    EXPECT_EQ(builds, 1);
}

TEST_F(RespawnWaterTest, OtherObjectsInTheWaterRestartNothing) {
    // Rebuilt with an untagged car.
    carTag = "Untagged";
    // The tag is read while the scene is built, so the change takes effect only through a new
    // load. SetUp's load and this one make the two builds expected below.
    ASSERT_TRUE(world.Load("Lake"));
    world.RunFor(4.0f);
    EXPECT_FALSE(respawner->isInWater);
    EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace aitest
