// The race lighting: what it puts in the render settings for each environment and time of day,
// the one light it makes, and the player's head lamps under the race's weather.
#include <gtest/gtest.h>

#include "cars/car_seams.h"
#include "cars/templates/buggy_templates.h"
#include "content/scenes/race_lighting.h"
#include "scenery/life/weather_manager.h"
#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using namespace engine;

namespace {

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

class RaceLighting : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::ResetForTests();
        Physics::ResetForTests();
    }
    void TearDown() override {
        RenderSettings::ResetForTests();
        Physics::ResetForTests();
    }

    // A scene lit for the race, with the race's weather and, when asked, the player's buggy.
    void Load(bool isDay, int environment, bool withBuggy = false) {
        // Scenes are registered once per name; each load gets its own.
        const std::string name = "Race" + std::to_string(++loads_);
        world_.AddScene(name, [=, this](Scene& scene) {
            lighting_ = content::ApplyRaceLighting(scene, isDay, environment);
            // The race's weather, with no list to pick from: the scene keeps the lighting's look.
            scene.Create("WeatherManager").AddComponent<Velomark::WeatherManager>().isDay = isDay;
            if (withBuggy) {
                GameObject& buggy = scene.Create("Buggy");
                cars::BuildBuggy(buggy, 0, cars::BuggyRole::Player);
                buggy_ = buggy;
            }
        });
        ASSERT_TRUE(world_.Load(name));
        world_.Step();
    }

    engine::testing::World world_{0.02f};
    Ref<GameObject> lighting_;
    Ref<GameObject> buggy_;
    int loads_ = 0;
};

struct Case {
    bool isDay;
    int environment;
};
constexpr Case kCases[] = {{true, content::kForestEnvironment},
                           {false, content::kForestEnvironment},
                           {true, content::kDesertEnvironment},
                           {false, content::kDesertEnvironment}};

TEST_F(RaceLighting, SetsTheLookAndMakesTheSunOrMoon) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.isDay ? "day" : "night") + " in environment " + std::to_string(c.environment));
        RenderSettings::ResetForTests();
        Load(c.isDay, c.environment);
        ASSERT_TRUE(lighting_);
        const content::RaceLook look = content::RaceLookFor(c.isDay, c.environment);
        EXPECT_EQ(RenderSettings::skyTopColor, look.skyTop);
        EXPECT_EQ(RenderSettings::skyHorizonColor, look.skyHorizon);
        EXPECT_EQ(RenderSettings::ambientLight, look.ambient);
        EXPECT_TRUE(RenderSettings::fog);
        EXPECT_EQ(RenderSettings::fogColor, look.fogColor);
        EXPECT_FALSE(RenderSettings::skybox);

        Light* sun = RenderSettings::ActiveSun();
        ASSERT_NE(sun, nullptr);
        EXPECT_EQ(&sun->gameObject(), lighting_.Get());
        EXPECT_EQ(sun->type, LightType::Directional);
        EXPECT_FLOAT_EQ(sun->intensity, look.lightIntensity);
        // It shines down onto the track, from above the horizon.
        EXPECT_LT(sun->transform().forward().y, -0.4f);
    }
}

TEST_F(RaceLighting, NightIsDarkerThanDayInEveryEnvironment) {
    for (int environment : {content::kForestEnvironment, content::kDesertEnvironment}) {
        SCOPED_TRACE(environment);
        const content::RaceLook day = content::RaceLookFor(true, environment);
        const content::RaceLook night = content::RaceLookFor(false, environment);
        EXPECT_LT(Brightness(night.ambient), Brightness(day.ambient) * 0.5f);
        EXPECT_LT(night.lightIntensity, day.lightIntensity * 0.5f);
        EXPECT_LT(Brightness(night.skyTop), Brightness(day.skyTop) * 0.25f);
        EXPECT_LT(Brightness(night.fogColor), Brightness(day.fogColor) * 0.25f);
        // Fog is the colour of the horizon, so the far ground fades into the sky.
        EXPECT_LT(Brightness(day.fogColor) - Brightness(day.skyHorizon), 0.1f);
    }
    EXPECT_NE(content::RaceLookFor(true, content::kForestEnvironment).skyHorizon,
              content::RaceLookFor(true, content::kDesertEnvironment).skyHorizon);
}

TEST_F(RaceLighting, AnUnknownEnvironmentIsLoggedAndLitAsTheForest) {
    for (int environment : {-1, 2, 99}) {
        SCOPED_TRACE(environment);
        LogCapture log;
        const content::RaceLook look = content::RaceLookFor(true, environment);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no environment " + std::to_string(environment)));
        EXPECT_EQ(look.skyHorizon, content::RaceLookFor(true, content::kForestEnvironment).skyHorizon);
    }
}

// The player's buggy switches its head lamps on from the weather as it wakes.
TEST_F(RaceLighting, ThePlayersHeadLampsFollowTheTimeOfDay) {
    for (bool isDay : {true, false}) {
        SCOPED_TRACE(isDay ? "day" : "night");
        Physics::ResetForTests();
        Load(isDay, content::kDesertEnvironment, true);
        ASSERT_TRUE(buggy_);
        const Transform* lamps = buggy_->transform().Find("HeadLights");
        ASSERT_NE(lamps, nullptr);
        EXPECT_EQ(lamps->gameObject().activeSelf(), !isDay);
    }
}

}  // namespace
