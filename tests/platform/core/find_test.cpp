/*
 * Checks how objects are found by name, tag and type, during scene loading as well as afterwards,
 * and two smaller rules: which layers are accepted and where random ranges end. Lookups skip
 * inactive objects unless the caller asks for them, and see objects of a loading scene before
 * those have been woken.
 */
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"

using namespace engine;

namespace {

class Marker : public Behaviour {};

// Looks for the other objects of its scene while the scene is still waking up.
class EarlyFinder : public Behaviour {
public:
    // Lower values run first, so this Awake comes before that of a Marker, which sets no order of
    // its own.
    static constexpr int kExecutionOrder = -10;
    bool sawMarker = false;
    bool sawByName = false;
    void Awake() override {
        sawMarker = FindObjectOfType<Marker>() != nullptr;
        sawByName = GameObject::Find("Later") != nullptr;
    }
};

TEST(Find, SeesObjectsWhoseCreationHookHasNotRunYet) {
    engine::testing::World world;
    // Filled in when Load runs the scene's build function, so it may be read only after that.
    EarlyFinder* finder = nullptr;
    world.AddScene("S", 0, [&](Scene& s) {
        finder = &s.Create("Finder").AddComponent<EarlyFinder>();
        s.Create("Later").AddComponent<Marker>();
    });
    world.Load("S");
    EXPECT_TRUE(finder->sawMarker);
    EXPECT_TRUE(finder->sawByName);
}

TEST(Find, ByNameTagAndTypeSkipInactiveObjectsUnlessAsked) {
    engine::testing::World world;
    GameObject& a = GameObject::Create("Car");
    a.SetTag("Player");
    a.AddComponent<Marker>();
    GameObject& b = GameObject::Create("Car2");
    b.SetTag("Player");
    b.AddComponent<Marker>();
    // Both objects share the tag and the component type, so being inactive is what keeps this one
    // out of those searches.
    b.SetActive(false);
    EXPECT_EQ(GameObject::Find("Car"), &a);
    EXPECT_EQ(GameObject::Find("Car2"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
}

TEST(Find, LayersOutsideTheRangeAreRefused) {
    engine::testing::World world;
    LogCapture log;
    GameObject& o = GameObject::Create("o");
    o.SetLayer(2);
    o.SetLayer(32);
    // A refused call leaves the earlier layer in place.
    EXPECT_EQ(o.layer(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHonourTheirEnds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 10));
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 10), first[size_t(i)]);
    // The whole-number range leaves out its upper end, so 9 is the largest result; the float range
    // may return both of its ends.
    bool sawNine = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        sawNine |= v == 9;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawNine);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

}  // namespace
