// The track scenery in the game's race scenes: the placement files and their checks, the in-water
// flag at a race's start, the boards' camera, and whole races in which cars break props and the
// player's buggy drives through water while every car still finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cars/autopilot.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "content/scenery/obstacle_placements.h"
#include "content/scenery/track_scenery.h"
#include "content/scenery/water_placements.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/track_setup.h"
#include "scenery/obstacles/destruction.h"
#include "scenery/obstacles/hurdle_breaks.h"
#include "scenery/obstacles/move_hurdle.h"
#include "scenery/water/floating.h"
#include "scenery/water/main_camera.h"
#include "scenery/water/water_splash.h"

namespace {

using namespace engine;
using Velomark::Race_Manager;
namespace scenery = content::scenery;

// These values belong to the process and not to a world, so a race would hand its leftovers to the
// next test. A test that loads a race scene calls this before it starts and again when it ends.
void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Velomark::OnlineRaceLink::ResetForTests();
    FramePacing::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    LogOnce::ResetForTests();
    Physics::ResetForTests();
}

TEST(SceneryPlacements, TheGamesFilesPutPropsAndWaterOnEveryTrackAndSeaLifeOnTheIsland) {
    const auto obstacles = scenery::GameObstaclePlacements();
    const auto water = scenery::GameWaterPlacements();
    for (const char* track : content::tracks::kTrackNames) {
        SCOPED_TRACE(track);
        // Asserted before at() is used, since at() throws on a missing track and the trace would
        // not name a missing entry as plainly.
        ASSERT_TRUE(obstacles->count(track));
        const auto& o = obstacles->at(track).obstacles;
        EXPECT_TRUE(std::any_of(o.begin(), o.end(), [](const auto& p) { return p.kind == scenery::ObstacleKind::Crate; }));
        ASSERT_TRUE(water->count(track));
        EXPECT_FALSE(water->at(track).fords.empty());
        // True only when the name begins with the word: rfind from position 0 gives 0 for
        // "forest_1" and npos for "desert_1".
        const bool island = std::string(track).rfind("forest", 0) == 0;
        // Compares both ways: an island track must have boats and a desert track must have none.
        // The dolphins follow the same rule.
        EXPECT_EQ(!water->at(track).boats.empty(), island);
        EXPECT_EQ(!water->at(track).dolphins.empty(), island);
    }
}

TEST(SceneryPlacements, AFileThatDoesNotHoldIsRefusedNamingTheField) {
    struct Case {
        const char* text;
        bool water;
        const char* field;
    };
    // The water flag picks the parser, and field is the full path the error must carry, list index
    // included, so a refusal for some other reason fails the case. A new rule in either parser can
    // be covered by adding a row here.
    const Case cases[] = {
        {R"({"tracks": {"forest_9": {"treesStopPlayer": true, "obstacles": []}}})", false, "tracks.forest_9"},
        {R"({"tracks": {"forest_1": {"treesStopPlayer": true, "obstacles": [{"kind": "piano", "at": 0.5, "offset": 0}]}}})",
         false, "tracks.forest_1.obstacles[0].kind"},
        {R"({"tracks": {"forest_1": {"treesStopPlayer": true, "obstacles": [{"kind": "crate", "at": 1.5, "offset": 0}]}}})",
         false, "tracks.forest_1.obstacles[0].at"},
        {R"({"tracks": {"forest_1": {"treesStopPlayer": true, "obstacles": [{"kind": "crate", "at": 0.5, "offset": 0,
             "tween": {}}]}}})", false, "tracks.forest_1.obstacles[0].tween"},
        {R"({"tracks": {"forest_1": {"treesStopPlayer": true, "obstacles": [{"kind": "barrier", "at": 0.5, "offset": 8,
             "tween": {"type": "move", "method": "to", "ease": "easeOutWobble", "loop": "none", "x": 0, "y": 1, "z": 0,
             "duration": 1, "delay": 0, "startDelay": 0}}]}}})", false, "tracks.forest_1.obstacles[0].tween.ease"},
        {R"({"tracks": {"forest_1": {"treesStopPlayer": true, "obstacles": [], "bridges": 2}}})", false, "tracks.forest_1.bridges"},
        {R"({"tracks": {"forest_1": {"fords": [{"at": 0.2, "length": 0, "depth": 0.2}]}}})", true, "tracks.forest_1.fords[0].length"},
        {R"({"tracks": {"forest_1": {"boats": [{"points": [[0, 0], [30, 0], [200, 0]], "start": [0, 0], "speed": 0.1,
             "startOffset": 0}]}}})", true, "tracks.forest_1.boats[0].points[1]"},
        {R"({"tracks": {"forest_1": {"dolphins": [{"at": [0], "heading": 0, "every": 6, "first": 1}]}}})", true,
         "tracks.forest_1.dolphins[0].at"},
        {R"({"tracks": {"forest_1": {"dolphins": [{"at": [0, 0], "heading": 0, "every": 3, "first": 1}]}}})", true,
         "tracks.forest_1.dolphins[0].every"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        json::FieldError error;
        const bool read = c.water ? scenery::ParseWaterPlacements(c.text, "test.json", &error).has_value()
                                  : scenery::ParseObstaclePlacements(c.text, "test.json", &error).has_value();
        EXPECT_FALSE(read);
        EXPECT_EQ(error.field, c.field) << error.ToString();
    }
}

TEST(SceneryPlacements, AFolderWithoutThemPlacesNothingAndSaysSo) {
    LogCapture log;
    scenery::SetSceneryDataDir("/nonexistent/scenery");
    EXPECT_TRUE(scenery::GameObstaclePlacements()->empty());
    EXPECT_TRUE(scenery::GameWaterPlacements()->empty());
    // The folder setting outlasts this test, so it is put back for the tests that follow. The read
    // after it also shows that the empty result from the missing folder was not kept.
    scenery::SetSceneryDataDir(std::filesystem::path(BUGGY_CONTENT_DIR) / "scenery");
    EXPECT_FALSE(scenery::GameObstaclePlacements()->empty());
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "obstacle_placements.json"));
}

TEST(SceneryLinksTest, BoardsWithNoRaceCameraToShakeAreLeftWithoutOneAndSaySo) {
    ResetStatics();
    engine::testing::World world(0.02f);
    Ref<Velomark::ObstacleHit> board;
    world.AddScene("Bare", [&](Scene& s) {
        GameObject& o = s.Create("Scenery");
        board = s.Create("Board").AddComponent<Velomark::ObstacleHit>();
        o.AddComponent<scenery::SceneryLinks>().boards.emplace_back(board);
    });
    LogCapture log;
    // Set to the wrong value first, so that the check after the load can pass only if loading the
    // scene cleared it.
    Constants::inWater = true;
    ASSERT_TRUE(world.Load("Bare"));
    EXPECT_FALSE(Constants::inWater) << "every race scene starts out of the water";
    // Runs half a second past the time the links spend looking for a camera, so that they have
    // given up and logged it before the checks.
    world.RunFor(scenery::SceneryLinks::kLookForSeconds + 0.5f);
    EXPECT_FALSE(board->camTransform);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "_GameCamera"));
    ResetStatics();
}

// One race to run. The scene is loaded by its name, trackNo goes into GameData before that load,
// and the seed goes to the world.
struct Env {
    const char* scene;
    int trackNo;
    uint64_t seed;
};

class RaceWithScenery : public ::testing::TestWithParam<Env> {
protected:
    void SetUp() override {
        ResetStatics();
        // Must follow ResetStatics, which resets the preferences and would drop this value.
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
    }
    // Runs while world_ still exists, as googletest destroys the fixture's members only after
    // TearDown.
    void TearDown() override { ResetStatics(); }
    engine::testing::World world_{0.02f, GetParam().seed};
};

TEST_P(RaceWithScenery, ACarBreaksAPropThePlayerDrivesThroughWaterAndEveryCarFinishes) {
    content::RegisterContent(world_.runtime());
    // Set ahead of the load, so that the scene is built with the track number already in place.
    GameData::trackNo = GetParam().trackNo;
    Constants::inWater = true;
    ASSERT_TRUE(world_.Load(GetParam().scene));
    GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
    world_.Step();
    EXPECT_FALSE(Constants::inWater) << "reset as the race scene starts";
    Race_Manager* m = FindObjectOfType<Race_Manager>(true);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsRaceReady);
    // One lap is enough for what is checked here, and the 300 second limit below has to cover it.
    m->RaceLaps = 1;

    const std::vector<Velomark::destruction*> props = FindObjectsOfType<Velomark::destruction>();
    ASSERT_GE(props.size(), 6u);
    // Breaking a prop may remove it during the race, which would leave the plain pointers above
    // dangling. A Ref can be asked afterwards whether its prop is still there.
    std::vector<Ref<Velomark::destruction>> watched(props.begin(), props.end());
    const auto* camera = FindObjectOfType<Velomark::MainCamera>();
    ASSERT_NE(camera, nullptr) << "the race camera holds the lens drops and trails";
    int broken = 0;
    bool wet = false;
    bool sprayed = false;
    // Besides answering whether the race is over, this samples the race each time RunUntil asks.
    // Wet and sprayed stay true once set, because the buggy leaves the water and the splash goes
    // off again long before the last car finishes. An empty racer list would count as finished.
    const auto allFinished = [&] {
        wet = wet || Constants::inWater;
        // The link to the splash object is tested before its active state is read, so a component
        // without one is passed over.
        for (auto* splash : FindObjectsOfType<Velomark::ActivateWaterSplash>()) sprayed = sprayed || (splash->Splash && splash->Splash->activeSelf());
        return std::all_of(m->ListRacers.begin(), m->ListRacers.end(), [](const auto& r) { return r->RacerFinished(); });
    };
    // Expected and not asserted, so that when time runs out the loop below still names each car
    // that did not finish and how far it got.
    EXPECT_TRUE(world_.RunUntil(allFinished, 300.0f)) << "every car should finish";
    for (const auto& r : m->ListRacers) EXPECT_TRUE(r->RacerFinished()) << r->RacerName() << " at " << r->RacerDistance();
    // A prop that is gone counts as broken, and the test for that comes first so a missing one is
    // never read. Each prop adds 0 or 1: two gone and one still there but marked broken make 3.
    for (const auto& p : watched) broken += !p || p->broken();
    EXPECT_GE(broken, 1) << "a car broke a prop";
    EXPECT_TRUE(wet) << "the player's buggy drove through water";
    EXPECT_TRUE(sprayed) << "and threw up a splash";
}

INSTANTIATE_TEST_SUITE_P(Environments, RaceWithScenery,
                         ::testing::Values(Env{"ForestBeachEnv", 0, 1}, Env{"desert_01", 0, 1}),
                         [](const ::testing::TestParamInfo<Env>& info) {
                             // Gives names such as ForestBeachEnv_seed1. Googletest accepts only
                             // letters, digits and underscores here and needs each name to be
                             // unique, so two entries with the same scene and seed would clash
                             // even if their track numbers differ.
                             return std::string(info.param.scene) + "_seed" + std::to_string(info.param.seed);
                         });

}  // namespace
