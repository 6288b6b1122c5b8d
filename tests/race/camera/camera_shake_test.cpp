// The shake on request: one routine at a time, a fade over the duration, and every request as
// strong as the configured amount however the previous shake faded.
#include "platform/core/testing/world.h"
#include "race/camera/camera_shake.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using engine::testing::World;

CameraShake& LoadShake(World& world, bool debugMode = false) {
    world.AddScene("Shake", [=](Scene&) {
        auto& shake = GameObject::Create("MainCamera").AddComponent<CameraShake>();
        shake.debugMode = debugMode;
    });
    world.Load("Shake");
    return *FindObjectOfType<CameraShake>(true);
}

float Turned(const CameraShake& shake) {
    return Quaternion::Angle(shake.transform().localRotation(), Quaternion::identity());
}

TEST(CameraShake, AShakeFadesOverAboutFourSecondsAndLeavesTheRotationLevel) {
    World world;
    CameraShake& shake = LoadShake(world);
    shake.ShakeCamera();
    world.Step();
    EXPECT_TRUE(shake.isRunning);
    EXPECT_GT(Turned(shake), 0.0f);
    // 0.5 s left shrinking by a sixtieth a frame reaches 0.01 after 233 frames.
    world.Step(231);
    EXPECT_TRUE(shake.isRunning);
    EXPECT_LT(shake.currentShakeAmount, 0.03f);
    world.Step(2);
    EXPECT_FALSE(shake.isRunning);
    EXPECT_EQ(shake.transform().localRotation(), Quaternion::identity());
}

TEST(CameraShake, EveryShakeStartsAtTheConfiguredStrength) {
    World world;
    CameraShake& shake = LoadShake(world);
    shake.shakeAmount = 2.0f;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        shake.ShakeCamera();
        EXPECT_EQ(shake.startAmount, 2.0f);
        EXPECT_EQ(shake.currentShakeAmount, 2.0f);
        ASSERT_TRUE(world.RunUntil([&] { return !shake.isRunning; }, 10.0f));
        EXPECT_EQ(shake.shakeAmount, 2.0f) << "the configured amount does not fade";
    }
}

TEST(CameraShake, ASecondRequestDuringAShakeRestartsItInTheSameRoutine) {
    World world;
    CameraShake& shake = LoadShake(world);
    shake.ShakeCamera();
    world.Step(60);
    ASSERT_LT(shake.shakeDuration, 0.3f);
    shake.ShakeCamera();
    EXPECT_EQ(shake.shakeDuration, 0.5f);
    EXPECT_EQ(shake.startAmount, shake.shakeAmount);
    world.Step();
    // Two routines would take the frame's share twice.
    EXPECT_FLOAT_EQ(shake.shakeDuration, 0.5f * (1.0f - 1.0f / 60.0f));
}

TEST(CameraShake, ARequestWithAmountAndDurationRaisesTheShake) {
    World world;
    CameraShake& shake = LoadShake(world);
    // Idle: on top of the configured strength, and the duration left.
    shake.ShakeCamera(2.0f, 1.0f);
    EXPECT_EQ(shake.startAmount, 3.0f);
    EXPECT_EQ(shake.startDuration, 1.5f);
    world.Step(30);
    const float running = shake.currentShakeAmount;
    const float left = shake.shakeDuration;
    // Running: on top of what is left of it.
    shake.ShakeCamera(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(shake.startAmount, running + 0.5f);
    EXPECT_FLOAT_EQ(shake.shakeDuration, left + 0.25f);
    EXPECT_EQ(shake.shakeAmount, 1.0f);

    LogCapture log;
    shake.ShakeCamera(std::nanf(""), 1.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "is not a shake"));
    EXPECT_FLOAT_EQ(shake.startAmount, running + 0.5f);
}

TEST(CameraShake, SwitchingTheObjectOffEndsTheShakeSoTheNextOneRuns) {
    World world;
    CameraShake& shake = LoadShake(world);
    shake.ShakeCamera();
    world.Step(10);
    shake.gameObject().SetActive(false);
    EXPECT_FALSE(shake.isRunning);
    EXPECT_EQ(shake.transform().localRotation(), Quaternion::identity());
    shake.gameObject().SetActive(true);
    shake.ShakeCamera();
    world.Step();
    EXPECT_TRUE(shake.isRunning);
    EXPECT_GT(Turned(shake), 0.0f);
}

TEST(CameraShake, DebugModeShakesOnceAtStart) {
    World world;
    CameraShake& shake = LoadShake(world, true);
    world.Step();
    EXPECT_TRUE(shake.isRunning);
    EXPECT_EQ(shake.startAmount, shake.shakeAmount);
}

TEST(CameraShake, SmoothModeMovesOnlyPartOfTheWayTowardsTheShake) {
    // The same seed gives both worlds the same first shake.
    auto firstTurn = [](bool smooth) {
        World world;
        CameraShake& shake = LoadShake(world);
        shake.smooth = smooth;
        shake.ShakeCamera();
        world.Step();
        return Turned(shake);
    };
    const float hard = firstTurn(false);
    const float soft = firstTurn(true);
    ASSERT_GT(hard, 0.0f);
    // frame time × smoothAmount = 1/12 of the way.
    EXPECT_NEAR(soft, hard / 12.0f, hard * 0.01f);
}

}  // namespace
