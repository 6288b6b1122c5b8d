/*
 * Fixes the order in which behaviours get their callbacks and what happens to references and poses
 * as objects change. Recorder components write entries such as "a.Awake" to a Journal shared by
 * the whole program; the tests step a World and compare the journal with the expected sequence, so
 * the fixture clears it before each test. The Transform tests leave the journal alone and compare
 * world poses, change stamps and values kept between reads after each change to a hierarchy.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/testing/world.h"
#include "recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// Differs from Recorder in its execution order alone, so any change in the journal's sequence
// comes from that number.
class Early : public Recorder {
public:
    static constexpr int kExecutionOrder = -100;
    using Recorder::Recorder;
};

class Thrower : public Behaviour {
public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the counter shows that the callback is still being called
        // although it fails every time.
        ++updates;
        throw std::runtime_error("boom");
    }
};

class Dereferencer : public Behaviour {
public:
    Ref<Transform> target;
    // Once the target is destroyed the Ref is empty, and going through it raises an error that
    // ends this Update.
    void Update() override { target->SetPosition(Vector3::one()); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
};

TEST_F(LifecycleTest, SceneBuildsEverythingThenAwakesThenEnablesThenStartsBeforeFirstUpdate) {
    engine::testing::World world;
    world.AddScene("S", 0, [](Scene& s) {
        s.Create("a").AddComponent<Recorder>("a");
        s.Create("b").AddComponent<Recorder>("b");
        // Written as the last act of the build function: were a component woken as soon as it is
        // added, its Awake would stand before "built".
        Journal().push_back("built");
    });
    world.Load("S");
    // The phases run across the whole scene: b is awake before a is enabled, so an OnEnable can
    // rely on the other objects having been through Awake.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"built", "a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    Journal().clear();
    world.Step();
    // Start waits for the first frame, and all of them run before any Update.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirst) {
    engine::testing::World world;
    world.AddScene("S", 0, [](Scene& s) {
        // Created first on purpose: in creation order this one would lead, so the result must come
        // from the execution order.
        s.Create("late").AddComponent<Recorder>("late");
        s.Create("early").AddComponent<Early>("early");
    });
    world.Load("S");
    world.Step();
    EXPECT_EQ(Journal().front(), "early.Awake");
    // The last two entries are the updates of the single frame that was run.
    const std::vector<std::string> tail(Journal().end() - 2, Journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"early.Update", "late.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenSwitchedOnAndDisablePairsWithEnable) {
    engine::testing::World world;
    Ref<GameObject> obj;
    world.AddScene("S", 0, [&](Scene& s) {
        GameObject& o = s.Create("o");
        o.AddComponent<Recorder>("o");
        o.SetActive(false);
        obj = o;
    });
    world.Load("S");
    world.Step();
    EXPECT_TRUE(Journal().empty());
    // Switching on wakes the object within the call itself; the entries are there before another
    // Step. Start still waits for the next frame.
    obj->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
    world.Step();
    obj->SetActive(false);
    obj->SetActive(true);
    // Going off and on again adds one OnDisable and one OnEnable. Awake and Start happen once in a
    // component's life and are not repeated.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.OnDisable",
                                                   "o.OnEnable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentIsInactiveInHierarchy) {
    engine::testing::World world;
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c");
    child.AddComponent<Recorder>("c");
    child.transform().SetParent(&parent.transform());
    // The child has already been enabled, so switching off the parent sends it OnDisable. Its own
    // flag stays set, and activeInHierarchy combines that flag with those above it.
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(Journal().back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
    engine::testing::World world;
    GameObject& o = GameObject::Create("o");
    // On an active object AddComponent would wake and enable the component at once. Switching the
    // object off first leaves time to disable the component before its Awake.
    o.SetActive(false);
    Recorder& r = o.AddComponent<Recorder>("r");
    r.SetEnabled(false);
    o.SetActive(true);
    world.Step();
    // Awake depends on the object being active; OnEnable, Start and Update also need the component
    // itself to be enabled.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake"}));
    r.SetEnabled(true);
    world.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndNullsRefs) {
    engine::testing::World world;
    GameObject& o = GameObject::Create("o");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&o.transform());
    o.AddComponent<Recorder>("o");
    Ref<GameObject> ref(o);
    Ref<GameObject> childRef(child);
    // This just schedules the removal. The object and its child stay usable for the rest of the
    // frame, and the Step below carries it out for both.
    Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Journal().back(), "o.OnDestroy");
    // A Ref to a destroyed object compares equal to null, just as it tests false.
    EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameSeconds) {
    engine::testing::World world;
    Ref<GameObject> ref(GameObject::Create("o"));
    Destroy(ref.Get(), 0.5f);
    // After 0.45 s the 0.5 s delay has not passed; the next 0.1 s brings the total to 0.55 s.
    world.RunFor(0.45f);
    EXPECT_TRUE(ref);
    world.RunFor(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    engine::testing::World world;
    GameObject& o = GameObject::Create("o");
    Recorder& r = o.AddComponent<Recorder>("r");
    Ref<Recorder> ref(r);
    // Destroying a component takes away that component alone: the object and its Transform survive
    // the end of the frame.
    Destroy(&r);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(o.GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    engine::testing::World world;
    LogCapture log;
    GameObject& o = GameObject::Create("bad");
    Thrower& t = o.AddComponent<Thrower>();
    // Created after the thrower, so its Update comes later in the same frame and shows that the
    // frame was not cut short.
    GameObject::Create("good").AddComponent<Recorder>("good");
    world.Step(2);
    // Two frames, two calls: a component that throws is not switched off.
    EXPECT_EQ(t.updates, 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Thrower.Update on 'bad' failed: boom"));
    EXPECT_EQ(Journal().back(), "good.Update");
}

TEST_F(LifecycleTest, DereferencingAMissingObjectAbortsOnlyThatCallback) {
    engine::testing::World world;
    LogCapture log;
    GameObject& target = GameObject::Create("t");
    Dereferencer& d = GameObject::Create("d").AddComponent<Dereferencer>();
    d.target = target.transform();
    world.Step();
    Destroy(target);
    // Two steps are needed: the target is still there until the first one ends, so the missing
    // reference is met in the second.
    world.Step(2);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Dereferencer.Update on 'd' failed: missing object"));
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    engine::testing::World world;
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c");
    parent.transform().SetPosition(Vector3(10, 0, 0));
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    child.transform().SetPosition(Vector3(10, 0, 5));
    child.transform().SetParent(&parent.transform());
    // Left-handed, y up: yawing +90 turns forward (z) into right (x); the child sat 5 m ahead in z.
    EXPECT_NEAR(child.transform().localPosition().x, -5.0f, 1e-4f);
    // The child keeps its local place of (-5, 0, 0). With the parent yawed by 90 degrees its x
    // axis points along -z, so -5 in x comes out as +5 in z.
    parent.transform().SetPosition(Vector3(0, 0, 0));
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child.transform().position().z, 5.0f, 1e-4f);
    EXPECT_EQ(parent.transform().Find("c"), &child.transform());
    // There is one child, at index 0, so index 1 is out of range and throws.
    EXPECT_THROW(parent.transform().GetChild(1), std::out_of_range);
    LogCapture log;
    // Putting a parent under its own child would close a loop, and any walk up the chain would
    // then never end. The call is refused with a warning and the parent stays a root.
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace

namespace {

TEST(Transform, WorldChangeStampMovesWithAnyPoseUpTheChain) {
    engine::testing::World world;
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid");
    GameObject& leaf = GameObject::Create("leaf");
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    uint64_t seen = leaf.transform().worldChangeStamp();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Applied in this order, each on top of the last. Reparenting comes at the end because it
    // takes mid out of the leaf's chain, after which turning mid would no longer concern the leaf.
    const std::vector<Change> changes = {
        {"root moved", [&] { root.transform().SetPosition(Vector3(1, 0, 0)); }},
        {"mid turned", [&] { mid.transform().Rotate(Vector3(0, 10, 0)); }},
        {"root scaled", [&] { root.transform().SetLocalScale(Vector3(2, 2, 2)); }},
        {"leaf moved", [&] { leaf.transform().SetLocalPosition(Vector3(0, 1, 0)); }},
        {"leaf reparented", [&] { leaf.transform().SetParent(&root.transform()); }},
    };
    for (const Change& c : changes) {
        c.apply();
        const uint64_t now = leaf.transform().worldChangeStamp();
        EXPECT_GT(now, seen) << c.what;
        // Carried forward, so each change has to raise the stamp above the previous one and not
        // just above the starting value.
        seen = now;
    }
    (void)mid.transform().position();  // reading changes nothing
    EXPECT_EQ(leaf.transform().worldChangeStamp(), seen);
}

// World values are kept between reads; a change anywhere up the chain, the chain itself
// included, must show in the very next read, as a fresh walk of the hierarchy would give it.
TEST(Transform, WorldValuesReadBetweenChangesFollowEveryChangeUpTheChain) {
    engine::testing::World world;
    GameObject& root = GameObject::Create("root");
    GameObject& other = GameObject::Create("other");
    GameObject& mid = GameObject::Create("mid");
    GameObject& leaf = GameObject::Create("leaf");
    other.transform().SetPosition(Vector3(-4, 2, 7));
    other.transform().SetRotation(Quaternion::Euler(0, -30, 0));
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    leaf.transform().SetLocalPosition(Vector3(0, 0, 2));
    // Works out the leaf's world pose from local values and compares it with what the transform
    // returns. It dereferences the parent, so each change below must leave the leaf with one.
    const auto expectFresh = [&](const char* what) {
        const Transform& t = leaf.transform();
        const Transform& p = *t.parent();
        const Vector3 position = p.TransformPoint(t.localPosition());
        Quaternion rotation = t.localRotation();
        Vector3 scale = t.localScale();
        for (const Transform* a = t.parent(); a; a = a->parent()) {
            // Walking upwards, each ancestor goes on the left, which gives root * mid * leaf: a
            // parent's turn applies after its child's. Swapping the factors would give a different
            // rotation as soon as the axes differ.
            rotation = a->localRotation() * rotation;
            scale = Vector3::Scale(a->localScale(), scale);
        }
        for (int i = 0; i < 2; ++i) {  // the second read comes from what the first one kept
            EXPECT_FLOAT_EQ(t.position().x, position.x) << what;
            EXPECT_FLOAT_EQ(t.position().y, position.y) << what;
            EXPECT_FLOAT_EQ(t.position().z, position.z) << what;
            // Compared by angle because a quaternion and its negation stand for the same rotation,
            // though their components differ.
            EXPECT_NEAR(Quaternion::Angle(t.rotation(), rotation), 0.0f, 1e-3f) << what;
            EXPECT_FLOAT_EQ(t.lossyScale().x, scale.x) << what;
            EXPECT_FLOAT_EQ(t.lossyScale().y, scale.y) << what;
        }
    };
    // This read also fills the kept values, so the first change already has something outdated to
    // replace.
    expectFresh("at the start");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The order builds on itself. Moving mid under the other root with false keeps its local
    // values, so the leaf's world pose jumps; moving that root next shows that the leaf follows
    // its new chain. The last step shortens the chain to a single parent.
    const std::vector<Change> changes = {
        {"root moved", [&] { root.transform().SetPosition(Vector3(1, 0, 0)); }},
        {"root turned", [&] { root.transform().SetRotation(Quaternion::Euler(0, 90, 0)); }},
        {"mid turned", [&] { mid.transform().Rotate(Vector3(10, 0, 0)); }},
        {"root scaled", [&] { root.transform().SetLocalScale(Vector3(2, 3, 2)); }},
        {"leaf moved", [&] { leaf.transform().SetLocalPosition(Vector3(0, 1, 0)); }},
        {"mid moved under another root", [&] { mid.transform().SetParent(&other.transform(), false); }},
        {"the other root moved", [&] { other.transform().SetPosition(Vector3(5, 5, 5)); }},
        {"leaf straight under the first root", [&] { leaf.transform().SetParent(&root.transform()); }},
    };
    for (const Change& c : changes) {
        c.apply();
        expectFresh(c.what);
    }
}

}  // namespace
