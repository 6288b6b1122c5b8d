// Finding a collaborator by the interface it implements, and logging a repeated problem once.
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"

using namespace engine;

namespace {

// Has no tie to Behaviour, so a handle to it has to track the component behind it as well as the
// interface pointer.
class IHorn {
public:
    virtual ~IHorn() = default;
    virtual int Honk() = 0;
};

// The tone tells one horn from another, so a test can see which instance a search returned.
class Horn : public Behaviour, public IHorn {
public:
    int tone = 1;
    int Honk() override { return tone; }
};

class Marker : public Behaviour {};

TEST(Interface, HandleFindsTheFirstImplementerAndReadsNullOnceItIsGone) {
    engine::testing::World world;
    GameObject& car = GameObject::Create("Car");
    // The marker is added first and implements no IHorn, so the search has to pass over it.
    car.AddComponent<Marker>();
    Horn& first = car.AddComponent<Horn>();
    car.AddComponent<Horn>().tone = 2;

    InterfaceRef<IHorn> horn = car.GetInterface<IHorn>();
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->Honk(), 1);
    EXPECT_EQ(horn.component(), &first);
    ASSERT_EQ(GetInterfaces<IHorn>(car).size(), 2u);
    EXPECT_EQ(GetInterfaces<IHorn>(car)[1]->Honk(), 2);
    EXPECT_FALSE(GameObject::Create("Bare").GetInterface<IHorn>());

    // The handle is expected to be empty only after the step that follows Destroy, and `first`
    // must not be used from then on.
    Destroy(&first);
    world.Step();
    EXPECT_FALSE(horn);
    EXPECT_EQ(horn.Get(), nullptr);
    EXPECT_EQ(horn.component(), nullptr);
    EXPECT_THROW(horn->Honk(), MissingObjectError);
    // The old handle does not move on to the next horn. A new lookup does, and finds the one with
    // tone 2.
    EXPECT_EQ(car.GetInterface<IHorn>()->Honk(), 2);
}

TEST(Interface, SceneSearchSkipsInactiveObjectsAndNeedsNoRuntime) {
    // Must come before the World is made, since the World supplies the runtime.
    EXPECT_FALSE(FindInterface<IHorn>()) << "no runtime: an empty handle, not a crash";
    engine::testing::World world;
    GameObject& parked = GameObject::Create("Parked");
    parked.AddComponent<Horn>().tone = 7;
    parked.SetActive(false);
    EXPECT_FALSE(FindInterface<IHorn>());
    GameObject::Create("Driving").AddComponent<Horn>().tone = 3;
    ASSERT_TRUE(FindInterface<IHorn>());
    EXPECT_EQ(FindInterface<IHorn>()->Honk(), 3);
}

TEST(LogOnceTest, OneLinePerKeyUntilTheProblemIsForgotten) {
    LogCapture log;
    LogOnce once("Wheel");
    EXPECT_TRUE(once.Warning("radius", "radius too small"));
    // The key decides, not the text: "radius" was already logged, so different wording is still
    // held back.
    EXPECT_FALSE(once.Warning("radius", "radius too small again"));
    EXPECT_TRUE(once.Info("mass", "mass too small"));
    once.Forget("radius");
    EXPECT_TRUE(once.Warning("radius", "radius too small, back"));
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Wheel: radius too small"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Wheel: mass too small"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Wheel: radius too small, back"));

    // ForRun keeps its keys between calls, so they are cleared here and again at the end to keep
    // them out of other tests.
    LogOnce::ResetForTests();
    EXPECT_TRUE(LogOnce::ForRun().Info("no weather in the scene"));
    EXPECT_FALSE(LogOnce::ForRun().Info("no weather in the scene"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "no weather in the scene"));
    LogOnce::ResetForTests();
}

}  // namespace
