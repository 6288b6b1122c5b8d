// A race scene as the game loads it, dressed by its scenery: the weather from its environment's
// list, the ambient life along the track, the lights of its time of day, the quality chooser,
// and the race camera's per-layer draw distances once the camera is on.
#include <gtest/gtest.h>

#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenery/race_scenery.h"
#include "content/scenery/scenery_layers.h"
#include "content/scenes/race_scenes.h"
#include "content/scenes/scene_list.h"
#include "content/tracks/track_layout.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/device/quality_settings.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/track_setup.h"
#include "scenery/life/crowd_animation.h"
#include "scenery/life/wandering_creature.h"
#include "scenery/life/weather_manager.h"

namespace {

using namespace engine;

// These values are static and outlive the world a test builds, so each fixture resets them on both
// sides of a test. Without that, the track number or fog left by one case would carry into the
// next.
void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Velomark::OnlineRaceLink::ResetForTests();
    FramePacing::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    Physics::ResetForTests();
    RenderSettings::ResetForTests();
    QualitySettings::ResetForTests();
}

// One row per scene and time of day. `weathers` is the exact length of the list the scene must
// receive, so adding a weather to the data means changing this number too.
struct Case {
    const char* scene;
    int trackNo;
    bool isDay;
    size_t weathers;
};

class RaceScenery : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ResetStatics();
        // Written after ResetStatics, since that call resets Prefs as well.
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
    }
    // Runs while `world_` still exists, because a fixture's members are destroyed only after
    // TearDown.
    void TearDown() override { ResetStatics(); }
    engine::testing::World world_{0.02f};
};

TEST_P(RaceScenery, TheSceneIsDressedForItsTimeOfDayAndTheCameraCullsByLayer) {
    const Case& c = GetParam();
    // Created before the load so that it catches the scenery's own message and any error logged
    // while the scene comes up.
    LogCapture log;
    content::RegisterContent(world_.runtime());
    // Set after the reset and before the load, so whatever reads the track number during loading
    // sees this case's track.
    GameData::trackNo = c.trackNo;
    ASSERT_TRUE(world_.Load(c.scene));
    world_.Step();

    auto* weather = FindObjectOfType<Velomark::WeatherManager>();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->isDay, c.isDay);
    EXPECT_EQ(weather->weather.size(), c.weathers);
    ASSERT_NE(weather->chosen(), nullptr);
    // The time of day doubles as the expected fog state: on for the day case, off for the night
    // one.
    EXPECT_EQ(RenderSettings::fog, c.isDay);
    // Compared with the chosen entry rather than a fixed sky, so the check holds whichever weather
    // was picked.
    EXPECT_EQ(RenderSettings::skybox, weather->chosen()->skybox);

    auto* scenery = FindObjectOfType<content::scenery::RaceScenery>();
    ASSERT_NE(scenery, nullptr);
    GameObject* life = scenery->life();
    ASSERT_NE(life, nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "Scenery of '"));
    // The plan supplies the expected counts, so editing the placement data does not break these
    // checks, but a planned spot that gets no object does.
    EXPECT_EQ(FindObjectsOfType<Velomark::RandomCrowdAnimation>().size(), scenery->plan().crowd.size());
    EXPECT_EQ(FindObjectsOfType<Velomark::Enemy>().size(), scenery->plan().creatures.size());
    // Both light groups must exist at either time of day and only their active flags differ: in
    // the night case NightLights is on and DayLights is off.
    const Transform* night = life->transform().Find("NightLights");
    const Transform* day = life->transform().Find("DayLights");
    ASSERT_NE(night, nullptr);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(night->gameObject().activeSelf(), !c.isDay);
    EXPECT_EQ(day->gameObject().activeSelf(), c.isDay);
    EXPECT_EQ(life->layer(), content::scenery::kLayerEnvironment);
    // This machine is fast enough for the crowd.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);

    // Once the countdown's camera is on, it draws the scenery layers only so far.
    const bool culled = world_.RunUntil(
        [] {
            // The camera is looked up again on each call because it may not be there yet; a
            // missing object or component just means keep waiting.
            GameObject* cam = GameObject::Find("_GameCamera");
            const Camera* camera = cam ? cam->GetComponent<Camera>() : nullptr;
            return camera && camera->layerCullDistances[size_t(content::scenery::kLayerEnvironment)] > 0.0f;
        },
        6.0f);
    // A timeout is recorded without ending the test, so the distances below are still reported if
    // the camera can be found.
    EXPECT_TRUE(culled);
    if (GameObject* cam = GameObject::Find("_GameCamera")) {
        const Camera& camera = *cam->GetComponent<Camera>();
        // Big rocks stay visible well past the rest of the environment, 600 against 350. Layer 0
        // must keep zero, the value the wait above takes as not yet set.
        EXPECT_FLOAT_EQ(camera.layerCullDistances[size_t(content::scenery::kLayerEnvironment)], 350.0f);
        EXPECT_FLOAT_EQ(camera.layerCullDistances[size_t(content::scenery::kLayerBigRocks)], 600.0f);
        EXPECT_FLOAT_EQ(camera.layerCullDistances[0], 0.0f);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The scene name becomes the test name, so it must be unique here and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, RaceScenery,
                         ::testing::Values(Case{"ForestBeachEnv", 0, true, 3}, Case{"desert_02night", 5, false, 2}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
