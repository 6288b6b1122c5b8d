/*
 * These tests check when deferred work runs: calls invoked by name, messages sent by name,
 * coroutines and fixed steps. Small components count calls or record times, and a simulated World
 * advances frames, of 1/60 s unless a test passes its own length. Names reach methods through the
 * static Methods table of a class, so a method missing there cannot be invoked or messaged. Many
 * expectations depend on frame boundaries: a wait ends on a frame, not at its exact time, and the
 * margins and run lengths below allow for that.
 */
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"

using namespace engine;

namespace {

class Caller : public Behaviour {
public:
    int calls = 0;
    int lastArg = 0;
    std::vector<float> times;
    void Tick() {
        ++calls;
        times.push_back(Time::time());
    }
    void Take(int v) { lastArg = v; }
    // Cancels by name while that same call is running, so the scheduler must cope with its entry
    // going away in the middle of a call.
    void CancelSelf() {
        ++calls;
        CancelInvoke("CancelSelf");
    }
    static void Methods(MethodTable<Caller>& m) {
        m.Add("Tick", &Caller::Tick);
        m.Add("Take", &Caller::Take);
        m.Add("CancelSelf", &Caller::CancelSelf);
    }
};

class DerivedCaller : public Caller {
public:
    int extra = 0;
    void Extra() { ++extra; }
    static void Methods(MethodTable<DerivedCaller>& m) {
        // Brings in the names of the base class; the derived table otherwise lists only Extra.
        m.Inherit<Caller>();
        m.Add("Extra", &DerivedCaller::Extra);
    }
};

class Counter : public Behaviour {
public:
    int count = 5;
    std::vector<std::pair<int, float>> steps;
    bool finished = false;
    Routine Countdown() {
        while (count > 0) {
            co_await wait::Seconds(0.9f);
            --count;
            // Stores the count after the decrement, so a run from 5 records 4, 3, 2, 1, 0 with the
            // time of each resumption.
            steps.push_back({count, Time::time()});
        }
        finished = true;
    }
    static void Methods(MethodTable<Counter>& m) { m.Add("Countdown", &Counter::Countdown); }
};

class Waiter : public Behaviour {
public:
    std::vector<std::string> seen;
    bool flag = false;
    std::shared_ptr<AsyncOperation> op;
    // Goes through the kinds of wait in turn and leaves a mark after each one. The last mark in
    // seen therefore tells which wait is still pending.
    Routine Frames() {
        const long start = Time::frameCount();
        co_await wait::NextFrame();
        seen.push_back("next+" + std::to_string(Time::frameCount() - start));
        co_await wait::FixedStep();
        seen.push_back(std::string("fixed:") + (Time::inFixedTimeStep() ? "in" : "out"));
        co_await wait::EndOfFrame();
        seen.push_back("end");
        co_await wait::Until([this] { return flag; });
        seen.push_back("until");
        // Awaiting another routine holds this one until the child has run to its end, so "child"
        // is recorded before "after-child".
        co_await Child();
        seen.push_back("after-child");
        co_await wait::SecondsRealtime(0.5f);
        seen.push_back("realtime");
    }
    Routine Child() {
        co_await wait::NextFrame();
        seen.push_back("child");
    }
    Routine AwaitLoad() {
        // The operation must be assigned before this routine starts, as it is read here.
        co_await wait::For(op);
        seen.push_back("loaded");
    }
    Routine Failing() {
        co_await wait::NextFrame();
        // Thrown after a wait, so the exception surfaces while the scheduler is resuming the
        // routine and not in the code that started it.
        throw std::runtime_error("routine broke");
    }
};

TEST(TimedCalls, ManyPendingCallsOfOneNameRunIndependently) {
    engine::testing::World world;
    Caller& c = GameObject::Create("c").AddComponent<Caller>();
    c.Invoke("Tick", 0.1f);
    c.Invoke("Tick", 0.2f);
    c.Invoke("Tick", 0.3f);
    EXPECT_TRUE(c.IsInvoking("Tick"));
    // By 0.25 s the calls due at 0.1 and 0.2 have run. The further 0.1 s reaches 0.35 and takes in
    // the last one.
    world.RunFor(0.25f);
    EXPECT_EQ(c.calls, 2);
    world.RunFor(0.1f);
    EXPECT_EQ(c.calls, 3);
    EXPECT_FALSE(c.IsInvoking("Tick"));
}

TEST(TimedCalls, RepeatingRunsAtItsRateUntilCancelled) {
    engine::testing::World world(0.01f);
    Caller& c = GameObject::Create("c").AddComponent<Caller>();
    c.InvokeRepeating("Tick", 0.5f, 1.0f);
    // Calls fall due at 0.5, 1.5, 2.5 and 3.5 s, which makes four within 3.6 s.
    world.RunFor(3.6f);
    ASSERT_EQ(c.calls, 4);
    // The margin is slightly more than one 0.01 s frame, the most a call can be late by landing on
    // a frame boundary.
    EXPECT_NEAR(c.times[0], 0.5f, 0.011f);
    EXPECT_NEAR(c.times[3], 3.5f, 0.011f);
    c.CancelInvoke("Tick");
    world.RunFor(2.0f);
    EXPECT_EQ(c.calls, 4);
    EXPECT_FALSE(c.IsInvoking());
}

TEST(TimedCalls, ACallCanCancelItsOwnRepetition) {
    engine::testing::World world;
    Caller& c = GameObject::Create("c").AddComponent<Caller>();
    c.InvokeRepeating("CancelSelf", 0.0f, 0.1f);
    world.RunFor(1.0f);
    // One second has room for about ten repetitions at 0.1 s, so a single call shows that the
    // cancellation from inside took hold.
    EXPECT_EQ(c.calls, 1);
}

TEST(TimedCalls, KeepRunningWhileDisabledOrInactiveButEndWithTheObject) {
    engine::testing::World world;
    GameObject& o = GameObject::Create("c");
    Caller& c = o.AddComponent<Caller>();
    c.Invoke("Tick", 0.1f);
    c.Invoke("Tick", 0.2f);
    c.InvokeRepeating("Tick", 0.5f, 0.5f);
    c.SetEnabled(false);
    // The call due at 0.1 runs while the component is disabled, and the one due at 0.2 runs while
    // the whole object is inactive. The repeating call, first due at 0.5, is still pending when
    // the object is destroyed.
    world.RunFor(0.15f);
    o.SetActive(false);
    world.RunFor(0.1f);
    EXPECT_EQ(c.calls, 2);
    Destroy(o);
    world.RunFor(2.0f);  // the repeating call dies with its object, without touching it
}

TEST(TimedCalls, UnregisteredNamesWarnWithClassAndMethod) {
    engine::testing::World world;
    LogCapture log;
    Caller& c = GameObject::Create("c").AddComponent<Caller>();
    c.Invoke("Nope", 0.1f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Invoke: Caller has no method 'Nope' to call by name"));
    // A name that cannot be resolved is refused at once and leaves nothing pending.
    EXPECT_FALSE(c.IsInvoking());
    world.RunFor(0.2f);
}

TEST(TimedCalls, DerivedClassesKeepTheirBaseNames) {
    engine::testing::World world;
    DerivedCaller& d = GameObject::Create("d").AddComponent<DerivedCaller>();
    d.Invoke("Tick", 0.0f);
    d.Invoke("Extra", 0.0f);
    world.Step();
    EXPECT_EQ(d.calls, 1);
    EXPECT_EQ(d.extra, 1);
}

TEST(TimedCalls, TimeScaleZeroStopsThem) {
    engine::testing::World world;
    Caller& c = GameObject::Create("c").AddComponent<Caller>();
    c.Invoke("Tick", 0.1f);
    Time::SetTimeScale(0.0f);
    // The scaled clock stands still, so the 0.1 s delay is still ahead after a second of frames.
    // It runs out once the scale is back at 1.
    world.RunFor(1.0f);
    EXPECT_EQ(c.calls, 0);
    Time::SetTimeScale(1.0f);
    world.RunFor(0.2f);
    EXPECT_EQ(c.calls, 1);
}

TEST(Messages, ReachEveryComponentThatHasTheMethodWithItsArgument) {
    engine::testing::World world;
    LogCapture log;
    GameObject& o = GameObject::Create("o");
    Caller& a = o.AddComponent<Caller>();
    Caller& b = o.AddComponent<Caller>();
    o.SendMessage("Take", 7);
    EXPECT_EQ(a.lastArg, 7);
    EXPECT_EQ(b.lastArg, 7);
    o.SendMessage("Take", std::string("seven"));  // wrong type: refused, not guessed
    EXPECT_EQ(a.lastArg, 7);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Caller.Take needs an argument of type int"));
    o.SendMessage("Missing");
    // The warning lists the components in the order they were added, with Transform first and both
    // Callers named.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Message 'Missing' sent to 'o' has no receiver among Transform, Caller, Caller"));
}

TEST(Messages, BroadcastReachesActiveDescendants) {
    engine::testing::World world;
    GameObject& root = GameObject::Create("root");
    GameObject& kid = GameObject::Create("kid");
    GameObject& off = GameObject::Create("off");
    kid.transform().SetParent(&root.transform());
    off.transform().SetParent(&root.transform());
    Caller& k = kid.AddComponent<Caller>();
    Caller& f = off.AddComponent<Caller>();
    off.SetActive(false);
    root.BroadcastMessage("Tick");
    EXPECT_EQ(k.calls, 1);
    EXPECT_EQ(f.calls, 0);
}

TEST(Routines, CountdownStepsEveryPointNineSeconds) {
    engine::testing::World world;
    Counter& c = GameObject::Create("c").AddComponent<Counter>();
    // Moves the clock to 1/60 s before the routine starts, which is why previous begins at that
    // value below.
    world.Step();
    c.StartCoroutine("Countdown");
    // Each 0.9 s wait may run over by up to one frame, so five waits take at most about 4.58 s.
    world.RunFor(4.6f);
    ASSERT_TRUE(c.finished);
    ASSERT_EQ(c.steps.size(), 5u);
    float previous = 1.0f / 60.0f;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_EQ(c.steps[i].first, 4 - int(i));
        // Each wait starts when the last one resumed, on a frame boundary.
        const float gap = c.steps[i].second - previous;
        // A gap may exceed 0.9 s by one frame but not fall short of it. The extra 1e-4 absorbs
        // float rounding.
        EXPECT_GE(gap, 0.9f - 1e-4f);
        EXPECT_LE(gap, 0.9f + 1.0f / 60.0f + 1e-4f);
        previous = c.steps[i].second;
    }
}

TEST(Routines, EveryKindOfWaitResumesInItsPhase) {
    engine::testing::World world;
    Waiter& w = GameObject::Create("w").AddComponent<Waiter>();
    world.Step();
    w.StartCoroutine(w.Frames());
    // The three frames get through the next-frame, fixed-step and end-of-frame waits. The routine
    // then stops at the Until wait, where three more frames add nothing while flag is false.
    world.Step(3);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"next+1", "fixed:in", "end"}));
    world.Step(3);
    EXPECT_EQ(w.seen.size(), 3u);
    w.flag = true;
    world.Step(3);
    EXPECT_EQ(w.seen.back(), "after-child");
    Time::SetTimeScale(0.0f);  // real-time waits ignore the time scale
    // 0.6 s of frames covers the 0.5 s real-time wait, although scaled time does not advance.
    world.RunFor(0.6f);
    EXPECT_EQ(w.seen.back(), "realtime");
}

TEST(Routines, EndWhenTheObjectIsSwitchedOffAndCanBeStopped) {
    engine::testing::World world;
    GameObject& o = GameObject::Create("c");
    Counter& c = o.AddComponent<Counter>();
    c.StartCoroutine("Countdown");
    // One 0.9 s wait fits into the second, taking count from 5 to 4.
    world.RunFor(1.0f);
    o.SetActive(false);
    // Switching the object back on does not revive the routine: count is still 4 after three more
    // seconds.
    o.SetActive(true);
    world.RunFor(3.0f);
    EXPECT_EQ(c.count, 4);
    // The handle identifies this one run. It takes count from 4 to 3 and is stopped before its
    // second wait is over.
    Coroutine r = c.StartCoroutine(c.Countdown());
    world.RunFor(1.0f);
    c.StopCoroutine(r);
    world.RunFor(3.0f);
    EXPECT_EQ(c.count, 3);
    EXPECT_FALSE(c.finished);
}

TEST(Routines, AnAsyncOperationWaitResumesWhenTheLoadIsDone) {
    engine::testing::World world;
    world.AddScene("Next", 0, [](Scene&) {});
    Waiter& w = GameObject::Create("w").AddComponent<Waiter>();
    // The load replaces the current scene, so the object running the routine has to be kept or the
    // routine would end with it.
    DontDestroyOnLoad(w.gameObject());
    w.op = SceneManager::LoadSceneAsync("Next");
    w.StartCoroutine(w.AwaitLoad());
    world.Step();
    EXPECT_TRUE(w.seen.empty());
    world.Step(3);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"loaded"}));
}

TEST(Routines, AThrowingRoutineIsLoggedAndEnds) {
    engine::testing::World world;
    LogCapture log;
    Waiter& w = GameObject::Create("w").AddComponent<Waiter>();
    w.StartCoroutine(w.Failing());
    world.Step(3);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Waiter.routine on 'w' failed: routine broke"));
}

TEST(Time, FixedStepsRunAtFiftyHertzAndReadTheStepInside) {
    engine::testing::World world;
    struct Probe : Behaviour {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            seenDelta = Time::deltaTime();
        }
    };
    Probe& p = GameObject::Create("p").AddComponent<Probe>();
    // The remaining 60 frames of 1/60 s make one second, which is 50 steps of 0.02 s.
    world.Step(61);  // the first frame only starts the component
    EXPECT_EQ(p.steps, 50);
    EXPECT_FLOAT_EQ(p.seenDelta, 0.02f);
    Time::SetTimeScale(0.0f);
    world.Step(30);
    // At time scale 0 no fixed step falls due, so the count stays where it was.
    EXPECT_EQ(p.steps, 50);
}

}  // namespace

namespace {

TEST(TimedCalls, AWaitOfWholeFramesEndsOnTheFrameItAskedFor) {
    // 0.02 s frames: a 0.1 s wait is five frames, however the float frame times add up.
    engine::testing::World world(0.02f);
    Caller& c = GameObject::Create("c").AddComponent<Caller>();
    c.Invoke("Tick", 0.1f);
    // Four frames reach 0.08 s, short of the delay. The fifth reaches 0.1 s and must run the call
    // even if the float sum lands slightly below it.
    world.Step(4);
    EXPECT_EQ(c.calls, 0);
    world.Step();
    EXPECT_EQ(c.calls, 1);
}

}  // namespace
