// The start lamps follow the race manager's countdown.
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "race/camera/start_lights.h"
#include "race/race_manager.h"

namespace {

using namespace engine;
using engine::testing::World;

// Checks which of four lamps are lit as the race manager's count changes. LoadGantry builds a
// one-scene world holding a manager, four lights and the StartLights component wired to them, and
// hands back references to them. A test then writes CurrentCount, steps the world so that the
// component can react, and compares the lamps as a string: "0011" means that lamps 2 and 3 are
// lit. Reading the lamps before a step would show the state of the previous count.
struct Gantry {
    Ref<Velomark::Race_Manager> manager;
    Ref<StartLights> lights;
    Ref<Light> lamps[4];

    // Go lamp first, then the three reds.
    std::string State() const {
        std::string s;
        for (const auto& lamp : lamps) s += lamp->enabled() ? '1' : '0';
        return s;
    }
};

Gantry LoadGantry(World& world, int startCount) {
    Gantry g;
    // The builder captures g and startCount by reference, so the scene has to be loaded before
    // this function returns.
    world.AddScene("Start", [&](Scene&) {
        // The manager only holds the count here; its object stays off so it never sets up a race.
        GameObject& managerObject = GameObject::Create("_RaceManager");
        managerObject.SetActive(false);
        auto& manager = managerObject.AddComponent<Velomark::Race_Manager>();
        manager.CurrentCount = startCount;
        g.manager = &manager;
        GameObject& gantry = GameObject::Create("StartGantry");
        for (int i = 0; i < 4; ++i) {
            GameObject& lamp = GameObject::Create("Light" + std::to_string(i));
            lamp.transform().SetParent(&gantry.transform(), false);
            g.lamps[i] = &lamp.AddComponent<Light>();
        }
        auto& lights = gantry.AddComponent<StartLights>();
        lights.RaceManager = &manager;
        lights.Light0 = g.lamps[0];
        lights.Light1 = g.lamps[1];
        lights.Light2 = g.lamps[2];
        lights.Light3 = g.lamps[3];
        g.lights = &lights;
    });
    world.Load("Start");
    return g;
}

TEST(StartLights, RedLampsComeOnOneByOneAndTheGoLampReplacesThem) {
    World world;
    Gantry g = LoadGantry(world, 5);
    struct Step {
        int count;
        const char* lamps;
    };
    // All off at start; 5 and 4 leave them; below 0 leaves the go lamp on.
    const Step steps[] = {{5, "0000"}, {4, "0000"}, {3, "0001"}, {2, "0011"},
                          {1, "0111"}, {0, "1000"}, {-1, "1000"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        g.manager->CurrentCount = s.count;
        world.Step();
        EXPECT_EQ(g.State(), s.lamps);
    }
}

TEST(StartLights, CountsOutsideTheLampsLeaveThemAsTheyAre) {
    World world;
    Gantry g = LoadGantry(world, 2);
    world.Step();
    // Only lamp 2 is lit because the count started at 2 and lamp 3 had no step of its own.
    ASSERT_EQ(g.State(), "0010");
    for (int count : {4, 5, 9, -3}) {
        g.manager->CurrentCount = count;
        world.Step();
        EXPECT_EQ(g.State(), "0010") << count;
    }
}

TEST(StartLights, MissingManagerOrLampsAreSkipped) {
    World world;
    Gantry g = LoadGantry(world, 0);
    g.lights->Light2.Reset();
    // One lamp is an emptied reference, the other a reference to a destroyed object; count 0
    // concerns both.
    Destroy(g.lamps[3]->gameObject());
    world.Step(2);
    EXPECT_TRUE(g.lamps[0]->enabled());

    g.lights->RaceManager.Reset();
    // The count is still 0, so a manager that was still read would light this lamp again.
    g.lamps[0]->SetEnabled(false);
    world.Step();
    EXPECT_FALSE(g.lamps[0]->enabled()) << "no manager, no switching";
}

}  // namespace
