// The kit AI's coefficient files, its throttle, brake and steering, the escape offset and the
// kit car's gearbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cars/kit/kit_ai_setup.h"
#include "cars/kit/kit_engine_model.h"
#include "cars/kit/kit_route.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace {

using namespace Velomark::AI;
using engine::LogLevel;

// Feeds the kit AI's and the kit engine's functions tables of inputs with results worked out by
// hand. Only the tests on this fixture read real files, so only they point the resource store at
// the content directory; the others pass text or plain values straight in. The escape state and
// the engine model remember earlier calls, so the order of calls in their tests is part of what is
// tested.
class KitAiFiles : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(std::filesystem::path(BUGGY_CONTENT_DIR) / "resources"); }
};

TEST_F(KitAiFiles, EachLevelLoadsItsFile) {
    struct Case {
        eAIProLevel level;
        float speed, soft, hard, escape;
    };
    for (const Case& c : {Case{eAIProLevel::Novice, 1.2f, -0.15f, -0.35f, 0.8f},
                          Case{eAIProLevel::Intermediate, 1.0f, -0.1f, -0.3f, 1.2f},
                          Case{eAIProLevel::Pro, 0.8f, -0.05f, -0.25f, 1.6f}}) {
        // Fresh for each level, so a value that a file failed to set can't be left over from the
        // level before.
        AiCoefficients k;
        engine::LogCapture log;
        EXPECT_EQ(LoadAiConfiguration(AiSetupFileForLevel(c.level), k), AiSetupResult::Applied);
        EXPECT_FLOAT_EQ(k.AISpeedFactor, c.speed);
        EXPECT_FLOAT_EQ(k.AISoftBrakeFactor, c.soft);
        EXPECT_FLOAT_EQ(k.AIHardBrakeFactor, c.hard);
        EXPECT_FLOAT_EQ(k.AIEscapeFactor, c.escape);
        EXPECT_TRUE(k.ObstacleAvoidingEnabled);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(KitAiSetup, BadFilesChangeNothing) {
    // Numbers are written as text and the flag as a bare boolean; the cases below show that
    // swapping either form is refused. Speed 2.0 and avoidance 0.1 differ from the defaults 1.0
    // and 0.06, so an applied file can be told from a refused one.
    const std::string good =
        R"({"seperation_factor":"1","collision_avoid_factor":"0.1","speed_factor":"2.0","steer_factor":"1",)"
        R"("escape_factor":"1","softbrake_factor":"-0.2","hardbrake_factor":"-0.4","dedection_radius":"5",)"
        R"("dedection_frequency":"0.3","collision_avoid_angle":"12","collision_avoid_time":"1","forward_sensor_distance":"10",)"
        R"("forward_sensor_angle":"7","side_sensor_distance":"10","side_sensor_angle":"30","wall_sensor_distance":"1",)"
        R"("enable_obstacle_avoid":false,"obstacle_dedection_distance":"12","obstacle_avoid_factor":"0.3"})";
    // Replaces the first match. The text looked for must occur in the good file, or
    // std::string::replace throws out_of_range.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        std::string text;
        AiSetupResult result;
        int errors;
        const char* why;
    };
    // Text that is empty or has no seperation_factor is passed over silently, while a file that
    // has it but can't be read whole logs one error.
    for (const Case& c : {Case{good, AiSetupResult::Applied, 0, "good"},
                          Case{with(R"("dedection_radius":"5")", R"("dedection_radius":5)"), AiSetupResult::Invalid, 1, "bare number"},
                          Case{with(R"("obstacle_avoid_factor":"0.3")", R"("obstacle_avoid_factor":"x")"), AiSetupResult::Invalid, 1, "last value bad"},
                          Case{with(R"("enable_obstacle_avoid":false)", R"("enable_obstacle_avoid":"false")"), AiSetupResult::Invalid, 1, "flag as text"},
                          Case{with(R"("seperation_factor":"1",)", ""), AiSetupResult::Ignored, 0, "no seperation_factor"},
                          Case{"", AiSetupResult::Ignored, 0, "empty"},
                          Case{"{oops", AiSetupResult::Invalid, 1, "not JSON"}}) {
        // A capture per case starts the error count at zero.
        engine::LogCapture log;
        AiCoefficients k;
        EXPECT_EQ(ApplyAiSetup(c.text, "t", k), c.result) << c.why;
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.why;
        if (c.errors) {
            EXPECT_TRUE(log.HasContaining(LogLevel::Error, "INVALID AI CONFIG FILE!")) << c.why;
        }
        // Only a whole good file changes anything; a bad last value leaves even the first ones.
        EXPECT_FLOAT_EQ(k.AISpeedFactor, c.result == AiSetupResult::Applied ? 2.0f : 1.0f) << c.why;
        EXPECT_FLOAT_EQ(k.CollisionAvoidFactor, c.result == AiSetupResult::Applied ? 0.1f : 0.06f) << c.why;
    }
}

TEST(KitAiRoute, ThrottleAndBrake) {
    const engine::Vector3 ahead{0, 0, 10};
    const engine::Vector3 diagonal{6, 0, 8};
    struct Case {
        ThrottleInput in;
        float pro, basic;
        bool braking;
        const char* why;
    };
    // The diagonal target has length 10, so its forward part is 0.8 and the steering costs 0.3.
    // The pro driver scales only that cost, 0.8 - 0.3 * 1.2 = 0.44, while the basic one scales the
    // whole, (0.8 - 0.3) * 1.5 = 0.75. Above a limit the brake factor itself is returned as the
    // throttle. A soft limit of 0 switches off the hard one as well.
    for (const Case& c : {
             Case{{ahead, 0, false, 50, 0, 0}, 1.0f, 1.5f, false, "straight on, no limits"},
             Case{{diagonal, 0.6f, false, 50, 0, 0}, 0.8f - 0.3f * 1.2f, (0.8f - 0.3f) * 1.5f, false, "steering costs throttle"},
             Case{{ahead, 0, false, 90, 80, 120}, -0.15f, -0.15f, true, "over the soft limit"},
             Case{{ahead, 0, false, 130, 80, 120}, -0.35f, -0.35f, true, "over the hard limit"},
             Case{{ahead, 0, false, 130, 0, 120}, 1.0f, 1.0f * 1.5f, false, "no soft limit, no braking"},
             Case{{ahead, 0, true, 10, 0, 0}, -1.0f, -1.0f, false, "reversing"},
             Case{{ahead, 1.5f, false, 130, 80, 120}, 0.0f, 0.0f, false, "full lock: no throttle, no braking"},
         }) {
        const ThrottleResult pro = ProThrottle(c.in, 1.2f, -0.15f, -0.35f);
        EXPECT_NEAR(pro.throttle, c.pro, 1e-5f) << c.why;
        EXPECT_EQ(pro.braking, c.braking) << c.why;
        const ThrottleResult basic = BasicThrottle(c.in, 1.5f, -0.15f, -0.35f);
        EXPECT_NEAR(basic.throttle, c.basic, 1e-5f) << c.why;
    }
    EXPECT_FLOAT_EQ(SteerToward({6, 0, 8}), 0.6f);
    // The result is the sideways part over the length, -3 / 5, so a target behind the car steers
    // by its side alone.
    EXPECT_FLOAT_EQ(SteerToward({-3, 0, -4}), -0.6f);
    // A zero vector has no direction and must give 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(SteerToward({0, 0, 0}), 0.0f);
}

TEST(KitAiRoute, EscapeKeepsToOneSide) {
    // Takes the place of the draw and returns the lower end of the range, which makes the result
    // repeatable.
    auto low = [](float lo, float) { return lo; };
    // Carried into the second call below, where the side chosen first decides the outcome.
    EscapeState s;
    // The first waypoint takes the car's own offset within the road.
    EXPECT_FLOAT_EQ(ThinkNewEscapePoint(3, 2, 0, 1.5f, 1, s, low), 1.5f);
    EXPECT_EQ(s.current, eAIRoadPosition::Left);
    EXPECT_EQ(s.old, eAIRoadPosition::Left);
    // Later the car may not switch to the right: the offset stays on the left.
    const float next = ThinkNewEscapePoint(3, 2, 4, -1.0f, 1, s, low);
    EXPECT_EQ(s.current, eAIRoadPosition::Left);
    // Positive offsets lie on the left, so the sign alone shows that the car's own -1.0 was not
    // followed.
    EXPECT_GT(next, 0);
    // Too far out at the first waypoint: drawn within the road instead.
    EscapeState r;
    // A new state has no side to keep to, so this draw may land on the right.
    EXPECT_FLOAT_EQ(ThinkNewEscapePoint(3, 2, 0, -5.0f, 1, r, low), -0.2f);
    EXPECT_EQ(r.current, eAIRoadPosition::Right);
}

TEST(KitEngine, GearsFollowTheRevs) {
    using Velomark::Cars::KitEngineModel;
    KitEngineModel e;
    EXPECT_EQ(e.gear(), 1);
    e.UpdateRPM(0, 0);
    EXPECT_FLOAT_EQ(e.rpm(), e.tuning().idleRPM);
    // Wheel speed is turned into revs through the gear's ratio and the final drive: 6500 / (3.2 *
    // 3.4) is about 597, which first gear turns back into 6500, enough to shift up.
    e.UpdateRPM(6500 / (3.2f * 3.4f), 1);
    e.ShiftGears(false);
    EXPECT_EQ(e.gear(), 2);
    // Uses second gear's ratio, because the model is in second by now; with first gear's the revs
    // would not come out at 1000.
    e.UpdateRPM(1000 / (2.1f * 3.4f), 0);
    e.ShiftGears(false);
    EXPECT_EQ(e.gear(), 1);
    // The reverse request goes from first straight to -1, without stopping in neutral.
    e.ShiftGears(true);
    EXPECT_EQ(e.gear(), -1);
    EXPECT_LT(e.WheelTorque(1), 0);
    e.SetGear(0);
    EXPECT_FLOAT_EQ(e.WheelTorque(1), 0);
    // A gear past the last is clamped to the last one, just as the revs below are clamped to their
    // maximum.
    e.SetGear(99);
    EXPECT_EQ(e.gear(), e.GearCount());
    e.UpdateRPM(1e6f, 1);
    EXPECT_FLOAT_EQ(e.rpm(), e.tuning().maxRPM);
}

}  // namespace
