// The animator model: parameters by name, triggers that stay set until used, the log of fired
// triggers, and the names a controller declares.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/testing/world.h"

using namespace engine;

namespace {

// Gives each test a loaded scene with one animator in it. The world advances in steps of 0.02 s,
// and the animator pointer is valid only as long as this object lives.
struct AnimatorWorld {
    AnimatorWorld() {
        world.AddScene("A", [](Scene&) {});
        world.Load("A");
        animator = &GameObject::Create("Figure").AddComponent<Animator>();
    }
    engine::testing::World world{0.02f};
    Animator* animator = nullptr;
};

TEST(AnimatorTest, TriggersStaySetUntilUsedOrResetAndEveryFiringIsLogged) {
    AnimatorWorld w;
    Animator& a = *w.animator;
    a.SetTrigger("isWin");
    w.world.RunFor(0.5f);
    a.SetTrigger("isWin");
    a.SetTrigger("isLose");
    EXPECT_TRUE(a.IsTriggerSet("isWin"));
    // isWin was fired twice, but a trigger is either set or not, so one use clears it and the
    // second attempt fails.
    EXPECT_TRUE(a.ConsumeTrigger("isWin"));
    EXPECT_FALSE(a.ConsumeTrigger("isWin"));
    a.ResetTrigger("isLose");
    EXPECT_FALSE(a.IsTriggerSet("isLose"));
    // The log keeps all three firings, including the repeated one; using or resetting a trigger
    // removes nothing from it.
    ASSERT_EQ(a.firedTriggers().size(), 3u);
    EXPECT_EQ(a.FiredCount("isWin"), 2);
    EXPECT_FLOAT_EQ(a.firedTriggers()[0].time, 0.0f);
    // The tolerance is slightly more than one 0.02 s step, since the run may end a step early or
    // late.
    EXPECT_NEAR(a.firedTriggers()[1].time, 0.5f, 0.021f);
    EXPECT_GT(a.firedTriggers()[1].frame, a.firedTriggers()[0].frame);

    // Disabled, it still records what it is asked (the state machine sees it when back on).
    a.SetEnabled(false);
    a.SetTrigger("isStill");
    EXPECT_EQ(a.FiredCount("isStill"), 1);
}

TEST(AnimatorTest, ParametersKeepTheirValuesByNameAndUnknownOnesReadAsDefaults) {
    AnimatorWorld w;
    Animator& a = *w.animator;
    a.SetBool("grounded", true);
    a.SetFloat("speed", 12.5f);
    a.SetInteger("level", 3);
    EXPECT_TRUE(a.GetBool("grounded"));
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 12.5f);
    EXPECT_EQ(a.GetInteger("level"), 3);
    // Reading a name that was never set gives false or zero instead of failing.
    EXPECT_FALSE(a.GetBool("other"));
    EXPECT_FLOAT_EQ(a.GetFloat("other"), 0.0f);
    EXPECT_EQ(a.GetInteger("other"), 0);
}

TEST(AnimatorTest, ADeclaredControllerRefusesOtherNamesWithOneWarningEach) {
    AnimatorWorld w;
    Animator& a = *w.animator;
    a.DeclareTrigger("isLookAround");
    a.DeclareParameter("speed");
    LogCapture log;
    // Differs from the declared name only in the small "a" of "around", which is enough to refuse
    // it.
    a.SetTrigger("isLookaround");
    a.SetTrigger("isLookaround");
    a.SetFloat("Speed", 1.0f);
    a.SetTrigger("isLookAround");
    a.SetFloat("speed", 2.0f);
    // Two names were refused, "isLookaround" and "Speed"; the repeated call adds no second
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Refused triggers stay out of the log, so only the correctly spelled one is in it.
    EXPECT_EQ(a.firedTriggers().size(), 1u);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 2.0f);
}

TEST(AnimatorTest, StateIdentifiersAreStableAndDistinct) {
    EXPECT_EQ(Animator::StringToHash("Base Layer.Still"), Animator::StringToHash("Base Layer.Still"));
    EXPECT_NE(Animator::StringToHash("Base Layer.Still"), Animator::StringToHash("Base Layer.Win"));
    // FNV-1a of the empty text.
    EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("")), 2166136261u);
}

}  // namespace
