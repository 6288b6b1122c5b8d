// Putting stranded AI buggies back on the road: when a car counts as stranded, and where it goes.
#include <cmath>
#include <optional>
#include <vector>

#include "ai_fixture.h"
#include "cars/ai/ai_put_back.h"
#include "cars/traps/bomb.h"
#include "cars/traps/ice_shot.h"
#include "cars/traps/oil_spill.h"
#include "race/racer_register.h"

namespace aitest {
namespace {

using cars::Strand;
using cars::StrandClock;
using cars::StrandSample;

// ---- the rule ----

struct Phase {
    float seconds;
    StrandSample sample;
};

struct RuleCase {
    const char* name;
    std::vector<Phase> phases;
    Strand expected;
    // Seconds from the first phase's start to the frame the car counts as stranded.
    float at = 0.0f;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

StrandSample Racing(float speed, float offRoad = 0.0f) { return {true, false, speed, offRoad}; }
StrandSample Held(float speed = 0.0f, float offRoad = 0.0f) { return {true, true, speed, offRoad}; }
StrandSample Gated(float speed = 0.0f) { return {false, false, speed, 0.0f}; }

class StrandRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StrandRule, CountsAsStrandedOnlyWhenTheRuleSays) {
    const RuleCase& c = GetParam();
    StrandClock clock;
    float t = 0.0f;
    std::optional<std::pair<Strand, float>> first;
    for (const Phase& phase : c.phases) {
        const int frames = int(std::lround(phase.seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            t += kStep;
            const Strand s = clock.Update(phase.sample, kStep);
            if (s != Strand::None && !first) first = {s, t};
        }
    }
    if (c.expected == Strand::None) {
        EXPECT_FALSE(first) << "stranded after " << first->second << " s";
        return;
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first, c.expected);
    EXPECT_NEAR(first->second, c.at, 1.5f * kStep);  // summed frame times fall a hair short
}

// The ramp of a car pulling away: 0 to 12 m/s over 2 s, in steps of 0.5 s.
std::vector<Phase> PullAway() {
    std::vector<Phase> phases;
    for (int i = 0; i < 4; ++i) phases.push_back({0.5f, Racing(3.0f * float(i + 1))});
    return phases;
}

std::vector<Phase> Then(std::vector<Phase> a, const std::vector<Phase>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrandRule,
    ::testing::Values(
        RuleCase{"slow on the grid before the start, then pulling away", Then({{30.0f, Gated()}}, PullAway()), Strand::None},
        RuleCase{"standing still for five seconds of racing", {{4.0f, Racing(0.0f)}, {2.0f, Racing(0.0f)}}, Strand::Slow, 5.0f},
        RuleCase{"backing slowly the whole time", {{6.0f, Racing(-4.0f)}}, Strand::Slow, 5.0f},
        RuleCase{"crawling, then a burst of speed, then crawling again",
                 {{4.5f, Racing(2.0f)}, {0.2f, Racing(6.0f)}, {4.5f, Racing(2.0f)}}, Strand::None},
        RuleCase{"frozen in an ice block for eight seconds", {{8.0f, Held()}}, Strand::None},
        RuleCase{"still after the ice block melts: the count starts when it melts",
                 {{8.0f, Held()}, {6.0f, Racing(0.0f)}}, Strand::Slow, 13.0f},
        RuleCase{"thrown off the road by a blast, flying off it the whole time",
                 {{3.6f, Held(0.0f, 40.0f)}, {9.0f, Racing(12.0f, 40.0f)}}, Strand::None},
        RuleCase{"landed far off the road and driving about there",
                 {{3.6f, Held(0.0f, 40.0f)}, {12.0f, Racing(12.0f, 40.0f)}}, Strand::OffRoad, 13.6f},
        RuleCase{"wide on a bend, down the shoulder but near the road", {{60.0f, Racing(15.0f, 15.0f)}}, Strand::None},
        RuleCase{"off the road and back before ten seconds, twice",
                 {{9.0f, Racing(15.0f, 30.0f)}, {1.0f, Racing(15.0f, 2.0f)}, {9.0f, Racing(15.0f, 30.0f)}}, Strand::None},
        RuleCase{"finished and parked beyond the line", {{60.0f, Gated(0.0f)}}, Strand::None}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return "case" + std::to_string(info.index); });

// ---- a car in a scene ----

// A straight road along +x: distance points every 10 m at the road's height, and an AI car with
// the parts the put-back reads. No gravity, so the car stays where a test puts it.
class PutBackTest : public AiTest {
protected:
    static constexpr int kPoints = 20;
    static constexpr float kSpacing = 10.0f;

    void SetUp() override {
        AiTest::SetUp();
        Build([&](Scene& s) {
            manager = &s.Create("_RaceManager").AddComponent<Velomark::Race_Manager>();
            GameObject& container = s.Create("_DistanceContainer");
            for (int i = 0; i < kPoints; ++i) {
                GameObject& p = s.Create(i < 10 ? "0" + std::to_string(i) : std::to_string(i));
                p.transform().SetParent(&container.transform(), false);
                p.transform().SetPosition(Vector3(kSpacing * float(i), 0.7f, 0.0f));
                points.emplace_back(&p.transform());
            }
            GameObject& car = s.Create("AI_Car1");
            car.SetTag("AI");
            car.transform().SetPositionAndRotation(OnRoad(3.4f), Quaternion::Euler(0.0f, 90.0f, 0.0f));
            auto& b = car.AddComponent<Rigidbody>();
            b.SetMass(400.0f);
            b.SetUseGravity(false);
            handling = &car.AddComponent<vehicleHandling>();
            reg = &car.AddComponent<Velomark::Racer_Register>();
            reg->RacerName = "AI Player 3";
            GameObject& ice = s.Create("IceCube");
            ice.transform().SetParent(&car.transform(), false);
            iceBlock = &ice.AddComponent<cars::IceCubeTrap>();
            ice.SetActive(false);
            handling->IceCube = ice;
            blast = &car.AddComponent<cars::BombEffect>();
            blast->isAiCar = true;
            blast->rigid = b;
            oil = &car.AddComponent<cars::AICarSpillEffect>();
            putBack = &car.AddComponent<cars::AiPutBack>();
            body = &b;
        });
        Step();
        reg->DistanceArray = points;
        reg->IsRacerStarted = true;  // past the start line
        Step(20);                    // the register finds its place on the road
        manager->IsRaceStarted = true;
    }

    // A point on the road `at` distance points along it, `across` metres to its side.
    static Vector3 OnRoad(float at, float across = 0.0f) { return Vector3(kSpacing * at, 0.7f, across); }
    Transform& car() { return body->transform(); }
    // Where a put-back to distance point i stands the car.
    bool StandsAt(int i) {
        const Vector3 expected = points[size_t(i)]->position() + Vector3(0.0f, cars::AiPutBack::kRaise, 0.0f);
        return Vector3::Distance(car().position(), expected) < 1e-3f;
    }
    // Frames until the first put-back, or nullopt within `seconds`.
    std::optional<float> RunUntilPutBack(float seconds) {
        const int before = putBack->putBacks();
        for (float t = 0.0f; t < seconds; t += kStep) {
            Step();
            if (putBack->putBacks() != before) return t + kStep;
        }
        return std::nullopt;
    }

    Ref<Velomark::Race_Manager> manager;
    Ref<Rigidbody> body;
    Ref<vehicleHandling> handling;
    Ref<Velomark::Racer_Register> reg;
    Ref<cars::IceCubeTrap> iceBlock;
    Ref<cars::BombEffect> blast;
    Ref<cars::AICarSpillEffect> oil;
    Ref<cars::AiPutBack> putBack;
    Velomark::TransformRefs points;
};

TEST_F(PutBackTest, AStuckCarGoesBackToThePointBehindItsProgressFacingAlongTheRoadAtRestOnItsLap) {
    reg->GamerCurrentLap = 2;
    car().SetRotation(Quaternion::Euler(0.0f, 90.0f, 180.0f));  // on its roof
    const int progress = reg->CurrentDistancePointIndex;
    ASSERT_EQ(progress, 4) << "the register follows the car on the road";

    const std::optional<float> at = RunUntilPutBack(8.0f);
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at, StrandClock().rule.stuckSeconds, 2.0f * kStep);
    EXPECT_TRUE(StandsAt(progress - 1)) << car().position().ToString();
    EXPECT_LT(Vector3::Angle(car().forward(), Vector3(1.0f, 0.0f, 0.0f)), 0.1f) << "facing the next point";
    EXPECT_LT(Vector3::Angle(car().up(), Vector3::up()), 0.1f) << "wheels down";
    EXPECT_LT(body->velocity().magnitude(), 1e-4f);
    EXPECT_LT(body->angularVelocity().magnitude(), 1e-4f);
    EXPECT_EQ(reg->GamerCurrentLap, 2);
    Step(30);
    EXPECT_EQ(reg->GamerCurrentLap, 2);
    EXPECT_EQ(reg->CurrentDistancePointIndex, progress) << "progress goes on from where the car stands";
}

TEST_F(PutBackTest, ACarInAnIceBlockStaysUntilTheBlockMeltsAndGetsItsFullTimeAfterwards) {
    iceBlock->Freeze();
    ASSERT_TRUE(iceBlock->gameObject().activeSelf());
    const std::optional<float> at = RunUntilPutBack(20.0f);
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at, cars::IceCubeTrap::kThawSeconds + StrandClock().rule.stuckSeconds, 3.0f * kStep);
}

TEST_F(PutBackTest, ACarSpinningOnOilIsLeftToItsSpinUntilTheLastQueuedCallEndsIt) {
    oil->OilSpill = true;
    body->SetKinematic(true);  // the spin's torques would move it; the hold is what is tested
    std::optional<float> heldUntil;
    const std::optional<float> at = [&]() -> std::optional<float> {
        for (float t = 0.0f; t < 20.0f; t += kStep) {
            Step();
            if (!heldUntil && !putBack->HeldByTrap()) heldUntil = t + kStep;
            if (putBack->putBacks() > 0) return t + kStep;
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(heldUntil);
    EXPECT_GT(*heldUntil, 4.0f) << "both phases, with the calls queued during the first";
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at, *heldUntil + StrandClock().rule.stuckSeconds, 3.0f * kStep);
}

TEST_F(PutBackTest, ABlastRunsItsWholeCourseBeforeTheCarIsPutBack) {
    blast->Value = true;  // what the bomb's blast on an AI car sets
    float highest = 0.0f;
    std::optional<float> heldUntil;
    std::optional<float> at;
    for (float t = 0.0f; t < 20.0f && !at; t += kStep) {
        Step();
        highest = std::max(highest, car().position().y);
        if (!heldUntil && !putBack->HeldByTrap()) heldUntil = t + kStep;
        if (putBack->putBacks() > 0) at = t + kStep;
    }
    EXPECT_GT(highest, 20.0f) << "the blast lifts the car";
    ASSERT_TRUE(heldUntil);
    // 1.8 s of lift, then the velocity-zeroing calls queued during it keep arriving for 1.8 s.
    EXPECT_NEAR(*heldUntil, 2.0f * cars::BombEffect::kAiLiftSeconds, 3.0f * kStep);
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at, *heldUntil + StrandClock().rule.stuckSeconds, 3.0f * kStep);
    EXPECT_TRUE(StandsAt(3)) << "behind the progress it had on the road: " << car().position().ToString();
}

TEST_F(PutBackTest, ACarDrivingAboutFarOffTheRoadGoesBackWhereItLeftTheRoadNotWhereItsRegisterDrifted) {
    Step(20);
    const int progress = reg->CurrentDistancePointIndex;
    // Landed 30 m off the road beside point 15, driving along it at 12 m/s: never slow, but the
    // register now takes the nearest distance point for its progress.
    car().SetPosition(OnRoad(15.0f, 30.0f));
    body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f));
    std::optional<float> at;
    for (float t = 0.0f; t < 15.0f && !at; t += kStep) {
        // Round and round on the spot, fast.
        body->SetVelocity(car().forward() * 12.0f);
        car().SetPosition(OnRoad(15.0f, 30.0f));
        Step();
        if (putBack->putBacks() > 0) at = t + kStep;
    }
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at, StrandClock().rule.offRoadSeconds, 3.0f * kStep);
    EXPECT_TRUE(StandsAt(progress - 1)) << car().position().ToString();
    Step(30);
    EXPECT_EQ(reg->CurrentDistancePointIndex, progress) << "not the point it drifted to off the road";
}

TEST_F(PutBackTest, ACarThrownOffAfterCrossingTheLineGoesBackToTheLineNotToTheEndOfTheLapItFinished) {
    car().SetPosition(OnRoad(18.5f));
    Step(20);
    ASSERT_GE(reg->CurrentDistancePointIndex, 18);
    car().SetPosition(OnRoad(10.0f, 40.0f));
    ++reg->GamerCurrentLap;  // crossed the line, then was blown off before meeting the road again
    const std::optional<float> at = RunUntilPutBack(8.0f);
    ASSERT_TRUE(at);
    EXPECT_TRUE(StandsAt(0)) << car().position().ToString();
}

TEST_F(PutBackTest, NothingHappensBeforeTheStartOrAfterTheCarFinished) {
    manager->IsRaceStarted = false;
    EXPECT_FALSE(RunUntilPutBack(12.0f));
    manager->IsRaceStarted = true;
    reg->RacerDetail->SetRacerFinished(true);
    reg->IsRacerFinished = true;
    EXPECT_FALSE(RunUntilPutBack(12.0f));
}

TEST_F(PutBackTest, ATrackWithoutDistancePointsLeavesTheCarWhereItIs) {
    reg->DistanceArray.clear();
    const Vector3 before = car().position();
    EXPECT_FALSE(putBack->PutBack("stuck"));
    EXPECT_EQ(car().position(), before);
}

}  // namespace
}  // namespace aitest
