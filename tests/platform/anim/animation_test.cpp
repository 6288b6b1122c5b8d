// Clips by name: playing poses the figure's parts, cross-fades blend two clips over the fade and
// hold a clip that is already playing, queued clips follow a clip that plays once, and names or
// parts a figure does not have are logged and skipped.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/animation.h"
#include "platform/core/log.h"
#include "platform/core/testing/world.h"

using namespace engine;

namespace {

// Builds a clip with the same value at both ends, so it gives one pose at any time. The angle a
// test measures then depends on the blend weights alone and not on where the clip is.
std::shared_ptr<AnimationClip> Hold(const std::string& name, const std::string& path, AnimatedProperty p, float value,
                                    AnimationClip::Wrap wrap = AnimationClip::Wrap::Loop, float length = 1.0f) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrap = wrap;
    c->tracks.push_back({path, p, AnimationCurve{Keyframe(0.0f, value), Keyframe(length, value)}});
    return c;
}

// A root with one child, "Arm", and two looping clips that hold the arm at 90 and at 0 degrees.
// The distance between them makes a blend easy to read as an angle.
struct Figure {
    Figure() {
        world.AddScene("A", [](Scene&) {});
        world.Load("A");
        GameObject& root = GameObject::Create("Figure");
        root.transform().SetPosition(Vector3(5, 2, 0));
        GameObject& arm = GameObject::Create("Arm");
        arm.transform().SetParent(&root.transform(), false);
        // Set after parenting, so this is the offset from the root. It should stay untouched, as
        // the clips turn the arm but do not move it.
        arm.transform().SetLocalPosition(Vector3(0.3f, 1.4f, 0));
        this->arm = &arm.transform();
        anim = &root.AddComponent<Animation>();
        anim->AddClip(Hold("up", "Arm", AnimatedProperty::RotationZ, 90.0f));
        anim->AddClip(Hold("down", "Arm", AnimatedProperty::RotationZ, 0.0f));
    }
    float ArmZ() const {
        float z = arm->localEulerAngles().z;
        // Folds angles above 180 into negative ones. A tiny turn below zero may read as 359.999,
        // which would fail a check against 0, and becomes -0.001 here.
        return z > 180.0f ? z - 360.0f : z;
    }
    // Declared first so that the world exists when the constructor body creates objects in it.
    engine::testing::World world{0.02f};
    Animation* anim = nullptr;
    Transform* arm = nullptr;
};

TEST(AnimationTest, PlayPosesThePartAndCrossFadeBlendsOverTheFade) {
    Figure f;
    EXPECT_EQ(f.anim->GetClipCount(), 2);
    EXPECT_EQ(f.anim->ClipNames(), (std::vector<std::string>{"up", "down"}));
    ASSERT_TRUE(f.anim->Play("up"));
    // No Sample call comes before this: Play itself sets the pose.
    EXPECT_NEAR(f.ArmZ(), 90.0f, 1e-3f);
    // Parts not named by a clip keep their pose.
    EXPECT_EQ(f.arm->localPosition(), Vector3(0.3f, 1.4f, 0));

    ASSERT_TRUE(f.anim->CrossFade("down", 0.5f));
    EXPECT_EQ(f.anim->currentClip(), "down");
    // Half of the 0.5 s fade, so both weights are 0.5 and the arm stands at 0.5 * 90 + 0.5 * 0 =
    // 45 degrees.
    f.anim->Sample(0.25f);
    EXPECT_NEAR(f.anim->Weight("down"), 0.5f, 1e-4f);
    EXPECT_NEAR(f.anim->Weight("up"), 0.5f, 1e-4f);
    EXPECT_NEAR(f.ArmZ(), 45.0f, 1e-2f);
    // Brings the total to 0.55 s, past the end of the fade, where the old clip stops and the new
    // one has full weight.
    f.anim->Sample(0.3f);
    EXPECT_FALSE(f.anim->IsPlaying("up"));
    EXPECT_NEAR(f.anim->Weight("down"), 1.0f, 1e-6f);
    EXPECT_NEAR(f.ArmZ(), 0.0f, 1e-3f);
}

TEST(AnimationTest, CrossFadingToThePlayingClipEveryFrameHoldsItWithoutRestarting) {
    Figure f;
    f.anim->Play("up");
    for (int i = 0; i < 30; ++i) {
        f.anim->CrossFade("up", 0.3f);
        f.anim->Sample(0.02f);
    }
    // 30 samples of 0.02 s make 0.6 s. If each call restarted the clip, its time would never get
    // beyond 0.02 s.
    EXPECT_NEAR(f.anim->TimeOf("up"), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(f.anim->Weight("up"), 1.0f);
}

TEST(AnimationTest, TheFrameAdvancesClipsAndAQueuedClipFollowsOneThatPlaysOnce) {
    Figure f;
    f.anim->AddClip(Hold("wave", "Arm", AnimatedProperty::RotationZ, 150.0f, AnimationClip::Wrap::Once, 0.4f));
    f.anim->Play("wave");
    f.anim->PlayQueued("down");
    EXPECT_EQ(f.anim->currentClip(), "wave");
    // The clip lasts 0.4 s: at 0.3 s it still plays, and at 0.5 s the queued one has taken over.
    f.world.RunFor(0.3f);
    EXPECT_EQ(f.anim->currentClip(), "wave");
    f.world.RunFor(0.2f);
    EXPECT_EQ(f.anim->currentClip(), "down");
    EXPECT_NEAR(f.ArmZ(), 0.0f, 1e-3f);
    // With nothing playing, a queued clip starts at once.
    f.anim->Stop();
    f.anim->PlayQueued("up");
    EXPECT_TRUE(f.anim->IsPlaying("up"));
}

TEST(AnimationTest, UnknownClipsAndMissingPartsAreLoggedAndSkipped) {
    Figure f;
    LogCapture log;
    EXPECT_FALSE(f.anim->CrossFade("dance", 0.3f));
    EXPECT_FALSE(f.anim->Play("dance"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // once per name
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no clip named 'dance'"));
    EXPECT_FALSE(f.anim->isPlaying());

    f.anim->AddClip(Hold("tail", "Tail", AnimatedProperty::RotationY, 20.0f));
    // Play succeeds although the figure has no "Tail". A missing part costs a warning, not the
    // whole clip.
    ASSERT_TRUE(f.anim->Play("tail"));
    f.anim->Sample(0.1f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "moves 'Tail', which the figure does not have"));
    // A clip without a name is refused.
    auto nameless = Hold("", "Arm", AnimatedProperty::RotationZ, 1.0f);
    f.anim->AddClip(nameless);
    // "up", "down" and "tail": the nameless clip was not added.
    EXPECT_EQ(f.anim->GetClipCount(), 3);
}

}  // namespace
