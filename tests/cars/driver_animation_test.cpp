// The driver figure's trigger sequences.
#include "cars/character_animation.h"
#include "platform/anim/animator.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

using DriverAnimTest = CarsTest;

// Holds a world of its own with one figure in it. The world is declared first and so is destroyed
// last, after the two references into it.
struct Figure {
    Figure() : world(kStep) {
        world.AddScene("Figure", [](Scene&) {});
        world.Load("Figure");
        world.AddTemplate("Test/Figure", [](GameObject& root) {
            root.SetName("Character");
            root.AddComponent<Animator>();
            root.AddComponent<CharacterAnimationController>();
        });
        GameObject* o = Instantiate(Resources::LoadTemplate("Test/Figure"));
        animator = o->GetComponent<Animator>();
        controller = o->GetComponent<CharacterAnimationController>();
    }
    std::vector<float> Times() const {
        std::vector<float> t;
        for (const auto& f : animator->firedTriggers()) t.push_back(f.time);
        return t;
    }
    engine::testing::World world;
    Ref<Animator> animator;
    Ref<CharacterAnimationController> controller;
};

TEST_F(DriverAnimTest, TheIdleSequenceLooksAroundAtOnceAndThreeAndSixSecondsLater) {
    Figure f;
    // Seven seconds cover the last expected look at 6 s. The tolerance grows with the waits behind
    // each time: two frames at 3 s, four at 6 s.
    f.world.RunFor(7.0f);
    const std::vector<float> times = f.Times();
    ASSERT_EQ(times.size(), 4u);
    EXPECT_FLOAT_EQ(times[0], 0.0f);
    EXPECT_NEAR(times[1], 3.0f, 2 * kStep + 1e-3f);
    EXPECT_FLOAT_EQ(times[2], times[1]) << "the race sequence starts with a look too";
    EXPECT_NEAR(times[3], 6.0f, 4 * kStep + 1e-3f);
    for (const auto& fired : f.animator->firedTriggers()) EXPECT_EQ(fired.name, "isLookAround");
    EXPECT_EQ(f.controller->_currentTrigger, CharacterAnimationController::Triggers::isLookAround);
}

TEST_F(DriverAnimTest, BoostsInQuickSuccessionEachLookAroundOnePointOneSecondsAfterTheirStart) {
    Figure f;
    f.world.RunFor(7.0f);
    // Drops the four looks of the start-up sequences, so the log holds boost looks only.
    f.animator->ClearLog();
    const float start = Time::time();
    f.controller->PlayBoostAniamtions();
    f.world.RunFor(0.5f);
    // The second boost comes 0.5 s in, before the first one has looked around at 1.1 s, so the two
    // sequences overlap; the second look is due at 0.5 + 1.1 = 1.6 s.
    f.controller->PlayBoostAniamtions();
    f.world.RunFor(1.5f);
    const std::vector<float> times = f.Times();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0] - start, 1.1f, 3 * kStep + 1e-3f);
    EXPECT_NEAR(times[1] - start, 1.6f, 3 * kStep + 1e-3f);
}

TEST_F(DriverAnimTest, EveryTriggerFiresUnderItsOwnNameAndAFigureWithoutAnimatorIsSkipped) {
    Figure f;
    f.animator->ClearLog();
    using T = CharacterAnimationController::Triggers;
    // The casts run through the values 0 to 9, so the enum and kTriggerNames must keep the same
    // order.
    for (int i = 0; i < 10; ++i) f.controller->SetAnimationTrigger(static_cast<T>(i));
    ASSERT_EQ(f.animator->firedTriggers().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.animator->firedTriggers()[size_t(i)].name, CharacterAnimationController::kTriggerNames[size_t(i)]);

    Destroy(f.animator.Get());
    f.world.Step();
    LogCapture log;
    f.controller->SetAnimationTrigger(T::isWin);
    // The trigger is recorded even though there is no animator to play it.
    EXPECT_EQ(f.controller->_currentTrigger, T::isWin);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no animator"));
}

}  // namespace
}  // namespace carstest
