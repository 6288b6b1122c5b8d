// Birds that cross the sky once and crowds that keep changing what they do.
#include <cmath>
#include <memory>
#include <set>

#include "platform/anim/animation.h"
#include "platform/tween/tween.h"
#include "scenery/life/birds_movement.h"
#include "scenery/life/crowd_animation.h"
#include "scenery/life/scenery_random.h"
#include "scenery_fixture.h"

namespace scenerytest {
namespace {

using Velomark::BirdsMovement;
using Velomark::RandomCrowdAnimation;
using Velomark::SceneryRandom;

using BirdsTest = SceneryTest;
using CrowdTest = SceneryTest;

// Each seed gives its own flight time, so the range and the whole-second rule are tried on several
// draws, and every bound below is worked out from the time actually drawn.
TEST_F(BirdsTest, AFlockFliesToItsDestinationInAWholeNumberOfSecondsFrom20To29AndIsGone) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        SceneryRandom::InitState(seed);
        GameObject& flock = Make("Flock", Vector3(0, 40, 0));
        // The flock destroys itself at the end of its flight. The Ref turns false then, whereas
        // the plain references to flock and bird must no longer be used.
        Ref<GameObject> ref(&flock);
        auto& bird = flock.AddComponent<BirdsMovement>();
        bird.finalPos = Vector3(300, 40, 100);
        // The start point is taken as soon as the component is added, before any frame has run, so
        // the flock has to be placed first.
        EXPECT_EQ(bird.initPos, Vector3(0, 40, 0));
        world.Step();
        const float t = bird.timeToAnimate;
        EXPECT_GE(t, 20.0f);
        EXPECT_LE(t, 29.0f);
        EXPECT_EQ(t, std::floor(t));
        // Linear: halfway through its time it is halfway there.
        world.RunFor(t * 0.5f - kFrame);
        // 300 * kFrame / t is the distance flown along x in one frame; the half metre on top
        // allows for rounding.
        EXPECT_NEAR(flock.transform().position().x, 150.0f, 300.0f * kFrame / t + 0.5f);
        world.RunFor(t * 0.5f + 2.0f * kFrame);
        EXPECT_FALSE(ref) << "destroyed by the flight's completion call";
    }
}

TEST_F(CrowdTest, AFigureWithoutClipsNeverChangesAndOneWithoutAnAnimationSaysSo) {
    GameObject& still = Make("Still");
    auto& anim = still.AddComponent<Animation>();
    auto& crowd = still.AddComponent<RandomCrowdAnimation>();
    // Twenty seconds is more than twice the longest wait of 9 s, so a change would have shown by
    // now.
    world.RunFor(20.0f);
    EXPECT_FALSE(crowd.StartRandomizing);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(crowd.NextAnimName, "idle");

    LogCapture log;
    GameObject& bare = Make("Bare");
    auto& lost = bare.AddComponent<RandomCrowdAnimation>();
    world.RunFor(11.0f);
    EXPECT_FALSE(lost.StartRandomizing);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "RandomCrowdAnimation on 'Bare': no animation component"));
}

TEST_F(CrowdTest, AFigureCrossFadesToARandomClipEvery5To9WholeSeconds) {
    // A fixed seed makes the draws repeatable, which the check that all three clips turn up
    // depends on.
    SceneryRandom::InitState(11);
    GameObject& fan = Make("Fan");
    auto& anim = fan.AddComponent<Animation>();
    for (const char* name : {"idle", "cheer", "wave"}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        anim.AddClip(clip);
    }
    auto& crowd = fan.AddComponent<RandomCrowdAnimation>();
    world.Step();
    ASSERT_TRUE(crowd.StartRandomizing);
    EXPECT_EQ(crowd.AnimationNames, (std::vector<std::string>{"idle", "cheer", "wave"}));
    // The timer starts at 0, so the first clip is chosen on the first frame.
    EXPECT_EQ(anim.currentClip(), crowd.NextAnimName);
    std::set<std::string> seen;
    int changes = 0;
    float sinceChange = 0.0f;
    // wait keeps the full length drawn, while timer keeps the previous frame's value. The timer
    // only falls between choices, so a rise marks a new draw.
    float wait = crowd.intTimer;
    float timer = crowd.intTimer;
    for (int frame = 0; frame < 50 * 120; ++frame) {
        world.Step();
        sinceChange += kFrame;
        if (crowd.intTimer > timer) {
            // The last wait ran out (within a frame) and a new one, 5 to 9 whole seconds, begins.
            EXPECT_NEAR(sinceChange, wait, kFrame * 1.01f);
            EXPECT_GE(crowd.intTimer, 5.0f);
            EXPECT_LE(crowd.intTimer, 9.0f);
            EXPECT_EQ(crowd.intTimer, std::floor(crowd.intTimer));
            EXPECT_EQ(anim.currentClip(), crowd.NextAnimName);
            seen.insert(crowd.NextAnimName);
            ++changes;
            sinceChange = 0.0f;
            wait = crowd.intTimer;
        }
        timer = crowd.intTimer;
    }
    // With 120 s of frames, waits of 9 s give at least 120 / 9 - 1 = 12 changes, in whole numbers,
    // and waits of 5 s at most 120 / 5 + 1 = 25.
    EXPECT_GE(changes, 120 / 9 - 1);
    EXPECT_LE(changes, 120 / 5 + 1);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace scenerytest
