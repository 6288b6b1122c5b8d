// Tweens stepped by the frame loop: timing, delay, loops, completion calls by name, the time
// scale, the newest tween of a kind winning, and targets that go away mid-tween.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/testing/world.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

// Runs tweens in a small world that steps 0.02 s a frame and compares positions, scales and
// callback counts with values worked out by hand. TweenWorld supplies a target to animate and a
// separate handler object, whose Listener counts completions and keeps the values it is handed.
// Tweens find those methods by the names registered in Methods. Linear easing keeps the arithmetic
// plain: progress is elapsed time over duration, so Step(25) is half of a one-second tween.
class Listener : public Behaviour {
public:
    int done = 0;
    std::vector<float> pitches;
    void Done() { ++done; }
    void SetPitch(float p) { pitches.push_back(p); }
    // A name given as onComplete or as a value callback is looked up among these entries; one not
    // added here, such as "NoSuchMethod", ends in a warning.
    static void Methods(MethodTable<Listener>& m) {
        m.Add("Done", &Listener::Done);
        m.Add("SetPitch", &Listener::SetPitch);
    }
};

// Built anew in each test, and in each pass of the loop test, so no tween or count carries over.
struct TweenWorld {
    TweenWorld() {
        world.AddScene("A", [](Scene&) {});
        world.Load("A");
        target = &GameObject::Create("Target");
        notify = &GameObject::Create("Handler");
        listener = &notify->AddComponent<Listener>();
    }
    TweenOptions Linear(float time) const {
        TweenOptions o;
        o.time = time;
        o.ease = Ease::Linear;
        return o;
    }
    // The frame length sets every step count in these tests: 50 steps make one second.
    engine::testing::World world{0.02f};
    GameObject* target = nullptr;
    GameObject* notify = nullptr;
    Listener* listener = nullptr;
};

float ScaleX(const GameObject& o) { return o.transform().localScale().x; }
float PosX(const GameObject& o) { return o.transform().position().x; }

TEST(TweenTest, AScaleReachesItsValueOnTimeAndCallsItsCompletionOnceOnTheNamedObject) {
    TweenWorld w;
    // Starting from zero makes the scale equal to the progress, about 0.286 after 0.2 s of 0.7 s.
    w.target->transform().SetLocalScale(Vector3::zero());
    TweenOptions o = w.Linear(0.7f);
    o.onComplete = "Done";
    o.onCompleteTarget = *w.notify;
    const TweenId id = Tween::ScaleTo(*w.target, Vector3::one(), o);

    w.world.Step(10);  // 0.2 s
    EXPECT_NEAR(ScaleX(*w.target), 0.2f / 0.7f, 1e-4f);
    w.world.Step(24);  // 0.68 s
    // After 34 frames the tween is one frame short, so neither the full value nor the completion
    // may have arrived.
    EXPECT_LT(ScaleX(*w.target), 1.0f);
    EXPECT_EQ(w.listener->done, 0);
    EXPECT_TRUE(Tween::IsRunning(id));
    w.world.Step(1);  // 0.7 s
    // Compared exactly, so the last frame has to land on the end value itself and not on a rounded
    // interpolation.
    EXPECT_EQ(w.target->transform().localScale(), Vector3::one());
    EXPECT_EQ(w.listener->done, 1);
    EXPECT_FALSE(Tween::IsRunning(id));
    w.world.Step(50);
    EXPECT_EQ(w.listener->done, 1);
}

TEST(TweenTest, ADelayHoldsTheStartAndTheStartValueIsTakenWhenTheTweenBegins) {
    TweenWorld w;
    TweenOptions o = w.Linear(1.0f);
    o.delay = 0.5f;
    Tween::MoveTo(*w.target, Vector3{10, 0, 0}, o);
    w.world.Step(20);  // 0.4 s: still waiting, so a move made meanwhile is where it starts from
    EXPECT_FLOAT_EQ(PosX(*w.target), 0.0f);
    // Had the start been taken at launch, the half-way point would be 5; starting from 4 it is 4 +
    // 0.5 * 6 = 7.
    w.target->transform().SetPosition(Vector3{4, 0, 0});
    w.world.Step(30);  // 1.0 s: half way from 4 to 10
    EXPECT_NEAR(PosX(*w.target), 7.0f, 1e-3f);
    w.world.Step(25);  // 1.5 s
    EXPECT_FLOAT_EQ(PosX(*w.target), 10.0f);
}

TEST(TweenTest, LoopsStartOverOrTurnBackAndCallTheirCompletionAtTheEndOfEveryRun) {
    struct Case {
        TweenLoop loop;
        float at1_25, at2_0;
    };
    // At 2.0 s a loop stands at the end of its second run and still shows 1, not the restart
    // value, while a ping-pong has come back to 0.
    for (const Case c : {Case{TweenLoop::Loop, 0.25f, 1.0f}, Case{TweenLoop::PingPong, 0.75f, 0.0f}}) {
        TweenWorld w;
        TweenOptions o = w.Linear(1.0f);
        o.loop = c.loop;
        o.onComplete = "Done";
        o.onCompleteTarget = *w.notify;
        Tween::MoveTo(*w.target, Vector3{1, 0, 0}, o);
        w.world.Step(50);
        EXPECT_FLOAT_EQ(PosX(*w.target), 1.0f);
        w.world.Step(13);  // 1.26 s
        // Thirteen frames end at 1.26 s, not 1.25 s, so the expected value moves by 0.01 in the
        // direction of travel: 0.26 for the loop, 0.74 on the way back.
        EXPECT_NEAR(PosX(*w.target), c.at1_25 + (c.loop == TweenLoop::Loop ? 0.01f : -0.01f), 1e-3f);
        w.world.Step(37);  // 2.0 s
        EXPECT_NEAR(PosX(*w.target), c.at2_0, 1e-4f);
        EXPECT_EQ(w.listener->done, 2);
        // Three more seconds add three runs, taking the count from 2 to 5.
        w.world.Step(150);  // 5.0 s: still going
        EXPECT_EQ(w.listener->done, 5);
        EXPECT_TRUE(Tween::IsTweening(*w.target));
    }
}

TEST(TweenTest, ALoopWaitsItsDelayBeforeEveryRun) {
    TweenWorld w;
    TweenOptions o = w.Linear(1.0f);
    // Each run takes 0.5 s of waiting and 1 s of movement, so the second one starts moving at 2.0
    // s.
    o.delay = 0.5f;
    o.loop = TweenLoop::PingPong;
    Tween::MoveTo(*w.target, Vector3{1, 0, 0}, o);
    w.world.Step(75);  // 1.5 s: first run done
    EXPECT_FLOAT_EQ(PosX(*w.target), 1.0f);
    w.world.Step(25);  // 2.0 s: resting at the far end through the second delay
    EXPECT_FLOAT_EQ(PosX(*w.target), 1.0f);
    w.world.Step(25);  // 2.5 s: half way back
    EXPECT_NEAR(PosX(*w.target), 0.5f, 1e-3f);
}

TEST(TweenTest, ATargetDestroyedMidTweenEndsItQuietlyWithoutItsCompletion) {
    TweenWorld w;
    LogCapture log;
    TweenOptions o = w.Linear(1.0f);
    o.onComplete = "Done";
    o.onCompleteTarget = *w.notify;
    const TweenId id = Tween::ScaleTo(*w.target, Vector3{2, 2, 2}, o);
    float last = -1.0f;
    // A value tween changes nothing on the target, yet it is tied to the target's life just the
    // same; last shows whether its callback still runs.
    const TweenId value = Tween::ValueTo(*w.target, 0.0f, 1.0f, w.Linear(1.0f), [&](float v) { last = v; });
    w.world.Step(10);
    engine::Destroy(*w.target);
    // One frame passes before the value is noted, so the check is that nothing arrives once the
    // destruction has been handled.
    w.world.Step(1);
    const float seen = last;
    w.world.Step(60);
    EXPECT_FALSE(Tween::IsRunning(id));
    EXPECT_FALSE(Tween::IsRunning(value));
    EXPECT_EQ(w.listener->done, 0);
    EXPECT_FLOAT_EQ(last, seen);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST(TweenTest, ACompletionWhoseObjectIsGoneIsDroppedQuietly) {
    TweenWorld w;
    LogCapture log;
    TweenOptions o = w.Linear(0.2f);
    o.onComplete = "Done";
    o.onCompleteTarget = *w.notify;
    Tween::ScaleTo(*w.target, Vector3{2, 2, 2}, o);
    // Only the receiver goes away; the target's own tween must still reach 2.
    engine::Destroy(*w.notify);
    w.world.Step(20);
    EXPECT_EQ(ScaleX(*w.target), 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST(TweenTest, ACompletionGoesToTheTweenedObjectWhenNoOtherIsNamedAndAnUnknownNameIsLogged) {
    TweenWorld w;
    // A second Listener on the target, so the two counts show which object received the call.
    Listener& own = w.target->AddComponent<Listener>();
    TweenOptions o = w.Linear(0.1f);
    o.onComplete = "Done";
    Tween::MoveTo(*w.target, Vector3{1, 0, 0}, o);
    w.world.Step(5);
    EXPECT_EQ(own.done, 1);
    EXPECT_EQ(w.listener->done, 0);

    // Opened after the first tween has ended, so the warning can come only from the unknown name.
    LogCapture log;
    o.onComplete = "NoSuchMethod";
    Tween::MoveTo(*w.target, Vector3{2, 0, 0}, o);
    w.world.Step(5);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "NoSuchMethod")) << "a completion nobody answers is a data fault";
}

TEST(TweenTest, StoppingByTargetLeavesItWhereItStoodWithoutTheCompletion) {
    TweenWorld w;
    TweenOptions o = w.Linear(1.0f);
    o.onComplete = "Done";
    o.onCompleteTarget = *w.notify;
    Tween::MoveTo(*w.target, Vector3{1, 0, 0}, o);
    // Both tweens share one completion, so the zero count below covers the movement and the scale
    // together.
    Tween::ScaleTo(*w.target, Vector3{3, 3, 3}, o);
    GameObject& other = GameObject::Create("Other");
    Tween::MoveTo(other, Vector3{1, 0, 0}, w.Linear(1.0f));
    w.world.Step(25);
    // Stopped at 0.5 s, with x half way to 1 and the scale at 1 + 0.5 * 2 = 2. Every kind of tween
    // on this object ends, while the one on the other object goes on.
    Tween::Stop(*w.target);
    EXPECT_FALSE(Tween::IsTweening(*w.target));
    EXPECT_TRUE(Tween::IsTweening(other));
    w.world.Step(50);
    EXPECT_NEAR(PosX(*w.target), 0.5f, 1e-4f);
    EXPECT_NEAR(ScaleX(*w.target), 2.0f, 1e-3f);
    EXPECT_EQ(w.listener->done, 0);
    EXPECT_FLOAT_EQ(PosX(other), 1.0f);
}

TEST(TweenTest, AtTimeScaleZeroOnlyTweensOnRealTimeMove) {
    TweenWorld w;
    GameObject& menu = GameObject::Create("Menu");
    TweenOptions real = w.Linear(0.5f);
    real.ignoreTimeScale = true;
    Tween::ScaleTo(menu, Vector3{2, 2, 2}, real);
    Tween::ScaleTo(*w.target, Vector3{2, 2, 2}, w.Linear(0.5f));
    Time::SetTimeScale(0.0f);
    // Half a second of real time: the whole length of the menu's tween, and no time at all for the
    // scaled one.
    w.world.Step(25);
    EXPECT_FLOAT_EQ(ScaleX(menu), 2.0f);
    EXPECT_FLOAT_EQ(ScaleX(*w.target), 1.0f);
    Time::SetTimeScale(1.0f);
    // The scaled tween needs its full 0.5 s from here, as none of the frozen frames counted
    // towards it.
    w.world.Step(25);
    EXPECT_FLOAT_EQ(ScaleX(*w.target), 2.0f);
}

TEST(TweenTest, TheNewestTweenOfAKindTakesOverWhileOtherKindsRunOn) {
    TweenWorld w;
    // A press effect released before its grow ended: the shrink must win at once.
    Tween::ScaleTo(*w.target, Vector3{1.15f, 1.15f, 1.15f}, w.Linear(0.15f));
    Tween::MoveTo(*w.target, Vector3{0, 5, 0}, w.Linear(0.3f));
    w.world.Step(4);
    Tween::ScaleTo(*w.target, Vector3::one(), w.Linear(0.15f));
    // Long enough for both the shrink and the move to end. A grow still running beside the shrink
    // could leave the scale off 1.
    w.world.Step(20);
    EXPECT_FLOAT_EQ(ScaleX(*w.target), 1.0f);
    EXPECT_FLOAT_EQ(w.target->transform().position().y, 5.0f);
}

TEST(TweenTest, ASpeedSetsTheTimeFromTheDistance) {
    TweenWorld w;
    TweenOptions o = w.Linear(99.0f);
    // The speed overrides the 99 s given above: 10 units at 5 a second take 2 s, so 50 frames
    // cover half the way.
    o.speed = 5.0f;
    Tween::MoveTo(*w.target, Vector3{0, 0, 10}, o);
    w.world.Step(50);
    EXPECT_NEAR(w.target->transform().position().z, 5.0f, 1e-3f);
    w.world.Step(50);
    EXPECT_FLOAT_EQ(w.target->transform().position().z, 10.0f);
    EXPECT_FALSE(Tween::IsTweening(*w.target));
}

TEST(TweenTest, AValueTweenHandsEveryStepToItsCallbackAndEndsOnItsLastValue) {
    TweenWorld w;
    std::vector<float> seen;
    Tween::ValueTo(*w.notify, 0.5f, 0.0f, w.Linear(1.2f), [&](float v) { seen.push_back(v); });
    // A second value tween on the same object does not replace the first, unlike two moves or two
    // scales: both run to the end and must yield identical lists.
    Tween::ValueTo(*w.notify, 0.5f, 0.0f, w.Linear(1.2f), "SetPitch");
    w.world.Step(30);
    ASSERT_FALSE(seen.empty());
    // 0.6 s of 1.2 s is half way from 0.5 down to 0.
    EXPECT_NEAR(seen.back(), 0.25f, 1e-4f);
    w.world.Step(40);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f);
    // Values may repeat but never rise; starting at 1 gives each entry a predecessor to compare
    // with.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    EXPECT_EQ(w.listener->pitches, seen) << "by name, the same values reach the method";
}

TEST(TweenTest, RotationsGoTheShorterWayAndByCountsWholeTurns) {
    TweenWorld w;
    w.target->transform().SetLocalEulerAngles(Vector3{0, 350, 0});
    TweenOptions o = w.Linear(1.0f);
    o.local = true;
    Tween::RotateTo(*w.target, Vector3{0, 10, 0}, o);
    w.world.Step(25);
    // From 350 to 10 the short way is 20 degrees through 0, so half way is 0; the long way would
    // be at 180. DeltaAngle is used because 359.99 and 0.01 are both close enough.
    EXPECT_NEAR(Mathf::DeltaAngle(w.target->transform().localEulerAngles().y, 0.0f), 0.0f, 1e-2f);
    w.world.Step(25);
    EXPECT_NEAR(w.target->transform().localEulerAngles().y, 10.0f, 1e-2f);

    GameObject& wheel = GameObject::Create("Wheel");
    // By reads a rotation in whole turns: 0.25 is 90 degrees, so 45 at the half. For scale it
    // multiplies, so (2, 3, 4) on a scale of one ends at exactly that, where adding would give (3,
    // 4, 5).
    Tween::Launch(wheel, TweenKind::Rotate, TweenMethod::By, Vector3{0, 0.25f, 0}, w.Linear(1.0f));
    Tween::Launch(wheel, TweenKind::Scale, TweenMethod::By, Vector3{2, 3, 4}, w.Linear(1.0f));
    w.world.Step(25);
    EXPECT_NEAR(wheel.transform().eulerAngles().y, 45.0f, 1e-2f);
    w.world.Step(25);
    EXPECT_NEAR(wheel.transform().eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_EQ(wheel.transform().localScale(), (Vector3{2, 3, 4}));
}

TEST(TweenTest, FromStartsAtTheGivenValueAndEndsWhereTheObjectWas) {
    TweenWorld w;
    w.target->transform().SetPosition(Vector3{3, 0, 0});
    // The given value is the start and the current position becomes the end, so the path is 6
    // units long and the first frame covers a fiftieth of it, 0.12.
    Tween::MoveFrom(*w.target, Vector3{-3, 0, 0}, w.Linear(1.0f));
    w.world.Step(1);
    EXPECT_NEAR(PosX(*w.target), -3.0f + 6.0f * 0.02f, 1e-4f);
    w.world.Step(49);
    EXPECT_FLOAT_EQ(PosX(*w.target), 3.0f);
}

TEST(TweenTest, ASwitchedOffTargetHoldsItsTweenUntilItIsBackOn) {
    TweenWorld w;
    Tween::MoveTo(*w.target, Vector3{1, 0, 0}, w.Linear(1.0f));
    w.world.Step(25);
    w.target->SetActive(false);
    // Two seconds pass, twice the tween's length, and none of it may count while the target is
    // off.
    w.world.Step(100);
    w.target->SetActive(true);
    // Read before the next frame, so switching the object back on must not itself move it.
    EXPECT_NEAR(PosX(*w.target), 0.5f, 1e-4f);
    w.world.Step(25);
    EXPECT_FLOAT_EQ(PosX(*w.target), 1.0f);
}

TEST(TweenTest, NamesFromSceneDataAndTimesThatAreNotNumbers) {
    EXPECT_EQ(TweenLoopFromName("pingPong"), TweenLoop::PingPong);
    EXPECT_EQ(TweenLoopFromName("none"), TweenLoop::None);
    EXPECT_EQ(TweenKindFromName("rotate"), TweenKind::Rotate);
    EXPECT_EQ(TweenMethodFromName("add"), TweenMethod::Add);
    EXPECT_EQ(TweenMethodFromName("update"), TweenMethod::Update);
    // Lookups are case-sensitive, and "value" is not accepted as a kind even though value tweens
    // exist in code.
    EXPECT_FALSE(TweenLoopFromName("PingPong"));
    EXPECT_FALSE(TweenKindFromName("value"));

    TweenWorld w;
    LogCapture log;
    // Comparisons with NaN are false, so a plain test for elapsed time reaching the duration would
    // never succeed. The tween instead jumps to its end on the first frame, with a warning, and
    // ends even though a loop was asked for.
    TweenOptions o = w.Linear(std::nanf(""));
    o.loop = TweenLoop::Loop;
    Tween::MoveTo(*w.target, Vector3{1, 0, 0}, o);
    w.world.Step(1);
    EXPECT_FLOAT_EQ(PosX(*w.target), 1.0f);
    EXPECT_FALSE(Tween::IsTweening(*w.target));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "time"));
}

}  // namespace

namespace {

TEST(TweenTest, APausedTweenHoldsWhereItStandsAndRunsOnFromThereWhenResumed) {
    TweenWorld w;
    Tween::MoveTo(*w.target, Vector3{1, 0, 0}, w.Linear(1.0f));
    w.world.Step(25);
    EXPECT_NEAR(PosX(*w.target), 0.5f, 1e-4f);
    // Pausing holds the tween while the object itself stays active, and IsTweening goes on
    // reporting it.
    Tween::Pause(*w.target);
    w.world.Step(100);
    EXPECT_NEAR(PosX(*w.target), 0.5f, 1e-4f);
    EXPECT_TRUE(Tween::IsTweening(*w.target)) << "paused, not ended";
    Tween::Resume(*w.target);
    // Only the remaining half second is needed, so the 100 paused frames added nothing to the
    // elapsed time.
    w.world.Step(25);
    EXPECT_FLOAT_EQ(PosX(*w.target), 1.0f);
}

}  // namespace
