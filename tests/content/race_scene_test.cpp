// The race scenes as the game loads them: each builds its track and navigation mesh, sets up a
// five-car offline race, counts down from 5 and races three laps; broken track data or a track
// without its grid leaves the scene without a race, never with a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "cars/autopilot.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "content/scenes/core_scenes.h"
#include "content/scenes/race_scenes.h"
#include "race/stand_ins/race_stand_ins.h"
#include "content/scenes/race_tracks.h"
#include "content/scenes/scene_list.h"
#include "content/tracks/track_layout.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "platform/core/testing/world.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/racer_register.h"
#include "race/track_setup.h"

namespace {

using namespace engine;
using content::RaceSceneSetup;
using Velomark::Race_Manager;

// These statics belong to the process and outlive a World, so without the reset a race would start
// with the track number, preferences or controls of the test before. It runs before and after each
// test, and again for each case of the broken-data test.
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
    Physics::ResetForTests();
}

// A race scene loaded from the game's own content, stepping the physics step as its frame.
class RaceSceneTest : public ::testing::Test {
protected:
    // The data folder is remembered after the reset because some tests point it at a temporary
    // copy.
    void SetUp() override {
        ResetStatics();
        dataDir_ = content::tracks::TrackDataDir();
        // A player past the first-run tutorials: the first race would otherwise wait for the
        // HUD's tutorial to be tapped through.
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
    }
    // Runs even when a test stopped at a fatal assertion, so a redirected data folder never
    // reaches the next test.
    void TearDown() override {
        content::tracks::SetTrackDataDir(dataDir_);
        ResetStatics();
    }

    // The track number has to be set before the load, because the scene picks its track while it
    // is built. A failed ASSERT leaves only this helper, not the calling test, which is why
    // callers check the objects they fetch next.
    void Load(const std::string& scene, int trackNo) {
        content::RegisterContent(world_.runtime());
        GameData::trackNo = trackNo;
        ASSERT_TRUE(world_.Load(scene));
    }

    static RaceSceneSetup* SceneSetup() { return FindObjectOfType<RaceSceneSetup>(); }
    // Passing true also finds inactive objects: the manager may still be switched off, as it is
    // MultiplayerSetup that switches it on.
    static Race_Manager* Manager() { return FindObjectOfType<Race_Manager>(true); }

    // Frame and physics step are both 0.02 s, so 50 steps make one second of race time.
    engine::testing::World world_{0.02f};
    std::filesystem::path dataDir_;
};

// The scene and track number go into the load; the layout and isDay are what the load has to
// produce.
struct SceneCase {
    const char* scene;
    int trackNo;
    const char* layout;
    bool isDay;
};

// Every race scene, every layout; the single-track forest scenes get track numbers that would
// pick another track in a three-track scene.
const SceneCase kSceneCases[] = {
    {"ForestBeachEnv", 0, "forest_1", true},
    {"ForestBeachEnvTrack2", 0, "forest_2", true},
    {"ForestBeachEnvTrack3", 3, "forest_3", true},
    {"ForestBeachEnvNightNew", 4, "forest_2", false},
    {"desert_01", 0, "desert_1", true},
    {"desert_01", 1, "desert_2", true},
    {"desert_02night", 5, "desert_3", false},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SceneCase.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.scene << " track " << c.trackNo << " (" << c.layout << ")";
}

// gtest wants unique names made of letters, digits and underscores. The scene alone would clash,
// since desert_01 appears with two tracks, so the track number is added.
std::string CaseName(const ::testing::TestParamInfo<SceneCase>& info) {
    return std::string(info.param.scene) + "_track" + std::to_string(info.param.trackNo);
}

class EachRaceScene : public RaceSceneTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(EachRaceScene, BuildsItsTrackAndNavMeshAndStartsFiveCarsAfterTheCountdown) {
    const SceneCase& c = GetParam();
    // Has to exist before the load, because the track is built and logged while the scene loads.
    LogCapture log;
    Load(c.scene, c.trackNo);

    EXPECT_EQ(GameData::isDay, c.isDay);
    RaceSceneSetup* setup = SceneSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setup->trackParts(), nullptr) << "no track was built";
    EXPECT_EQ(setup->trackParts()->layout, c.layout);
    EXPECT_NE(GameObject::Find(std::string(c.layout) + "(Clone)"), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, std::string("Track built: ") + c.layout));

    // The navigation mesh and the grid are ready only after the first step, so the checks on them
    // come after it.
    world_.Step();
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, std::string("Nav mesh built: ") + c.layout));
    Race_Manager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsRaceReady);
    EXPECT_EQ(m->RaceLaps, 3);
    EXPECT_EQ(m->RacePlayers, 5);
    EXPECT_EQ(m->TimerCountdownFrom, 5);
    EXPECT_EQ(m->ListRacers.size(), 5u);
    EXPECT_TRUE(m->racer) << "the player's car is on the grid";
    EXPECT_TRUE(m->EnableCheckPointSystem) << "the track's checkpoints reach the race manager";
    EXPECT_GT(m->RaceLength, 500.0f);
    EXPECT_TRUE(log.Has(
        LogLevel::Info, "5 racers on the grid, 3 laps: " + [&] {
            // Joins the names in list order, which makes the expected line depend on the order of
            // the grid as well as on who is in it.
            std::string names;
            for (const auto& r : m->ListRacers) names += (names.empty() ? "" : ", ") + r->RacerName();
            return names;
        }()));

    // The mesh answers a path between two waypoints half a lap apart.
    const Velomark::TransformRefs waypoints = Velomark::GetChildTransforms(&m->Waypoints->transform());
    ASSERT_GE(waypoints.size(), 8u);
    NavMeshPath path;
    EXPECT_TRUE(Navigation::CalculatePath(waypoints.front()->position(), waypoints[waypoints.size() / 2]->position(),
                                          kAllAreas, path));
    EXPECT_GE(path.corners.size(), 2u);

    std::vector<int> counts;
    float startedAt = -1.0f;
    // Notes each new count once and stops when the race has started. The cap of 400 frames is 8 s,
    // well past the expected 4.6 s; if the race never starts, startedAt stays -1 and the time
    // check below fails instead of the loop running on.
    for (int frame = 0; frame < 400 && startedAt < 0.0f; ++frame) {
        if (m->isCounting && (counts.empty() || counts.back() != m->CurrentCount)) counts.push_back(m->CurrentCount);
        if (m->IsRaceStarted) startedAt = Time::time();
        world_.Step();
    }
    EXPECT_EQ(counts, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_NEAR(startedAt, 4.6f, 0.15f);
    for (const char* line : {"Countdown 5 at", "Countdown 0 at", "Race started at"}) {
        EXPECT_TRUE(log.HasContaining(LogLevel::Info, line)) << line;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(RaceScenes, EachRaceScene, ::testing::ValuesIn(kSceneCases), CaseName);

// A suite of its own, so that these long races can run on a shorter list of cases than the checks
// of the scene setup.
class RaceOnEachTrack : public RaceSceneTest, public ::testing::WithParamInterface<SceneCase> {};

// The scene's own stand-in cars, one and a half times as fast as the game has them, so a race
// under the sanitizers stays short; the grid still puts them out of speed order (slots 1-5: 40.5,
// 49.5, player 45, 36, 54 m/s). Three laps sort them through the finish and start gates, the
// checkpoints and the distance points.
TEST_P(RaceOnEachTrack, StandInsFinishThreeLapsInTheOrderOfTheirSpeeds) {
    const SceneCase& c = GetParam();
    content::RegisterContent(world_.runtime());
    world_.AddTemplate(content::kRaceScenePart, content::RaceScenePart(content::RaceCars::StandIns));
    constexpr float kFaster = 1.5f;
    world_.AddTemplate(content::kStandInPlayerCar,
                       Velomark::StandInCar({content::kStandInPlayerSpeed * kFaster, "Player", "Player"}));
    std::vector<float> expected = {content::kStandInPlayerSpeed * kFaster};
    for (size_t i = 0; i < content::kStandInAiCars.size(); ++i) {
        world_.AddTemplate(content::kStandInAiCars[i], Velomark::StandInCar({content::kStandInAiSpeeds[i] * kFaster}));
        expected.push_back(content::kStandInAiSpeeds[i] * kFaster);
    }
    std::sort(expected.rbegin(), expected.rend());
    GameData::trackNo = c.trackNo;
    ASSERT_TRUE(world_.Load(c.scene));
    Race_Manager* m = Manager();
    ASSERT_NE(m, nullptr);
    const auto allFinished = [&] {
        return m->ListRacers.size() == 5 && std::all_of(m->ListRacers.begin(), m->ListRacers.end(),
                                                        [](const auto& r) { return r->RacerFinished(); });
    };
    ASSERT_TRUE(world_.RunUntil(allFinished, 300.0f)) << "every car should finish";

    std::vector<float> speeds;
    for (const auto& r : m->ListRacers) {
        SCOPED_TRACE(r->RacerName());
        const Velomark::StandInDriver* driver = r->me ? r->me->GetComponent<Velomark::StandInDriver>() : nullptr;
        ASSERT_NE(driver, nullptr);
        speeds.push_back(driver->speed);
        EXPECT_EQ(r->RacerLap(), 4.0);
        EXPECT_EQ(r->RacerLapTimes().size(), 3u);
    }
    EXPECT_EQ(speeds, expected);
    std::vector<float> places;
    for (const auto& r : m->ListRacers) places.push_back(r->RacerStanding());
    EXPECT_EQ(places, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(m->IsRaceFinished) << "the race ends once the player is through";
}

// One scene for each layout; the benchmark races every scene and track number.
const SceneCase kLayoutCases[] = {
    {"ForestBeachEnv", 0, "forest_1", true},
    {"ForestBeachEnvNightNew", 4, "forest_2", false},
    {"ForestBeachEnvTrack3", 3, "forest_3", true},
    {"desert_01", 0, "desert_1", true},
    {"desert_01", 1, "desert_2", true},
    {"desert_02night", 5, "desert_3", false},
};

INSTANTIATE_TEST_SUITE_P(RaceScenes, RaceOnEachTrack, ::testing::ValuesIn(kLayoutCases), CaseName);

// The game's own field: the autopilot in the player's buggy and the four AI buggies, one lap.
// Every car gets round, and none stands still for more than 15 s.
TEST_F(RaceSceneTest, TheBuggiesAllFinishALapAndNoneStaysStuck) {
    Load("ForestBeachEnvTrack2", 0);
    // Added before the first step, so the player's buggy has a driver from the start of the
    // countdown.
    GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
    world_.Step();
    Race_Manager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsRaceReady);
    ASSERT_EQ(m->ListRacers.size(), 5u);
    // Shortened once the setup is complete and before the countdown ends, so every car races by
    // the new number of laps.
    m->RaceLaps = 1;
    size_t players = 0;
    for (const auto& r : m->ListRacers) {
        ASSERT_TRUE(r->me) << r->RacerName();
        EXPECT_NE(r->me->gameObject().GetComponent<vehicleHandling>(), nullptr) << r->RacerName() << " is a buggy";
        players += r->IsPlayer() ? 1 : 0;
    }
    EXPECT_EQ(players, 1u);
    ASSERT_NE(PlayerManagerScript::instance.Get(), nullptr);
    EXPECT_EQ(PlayerManagerScript::instance->Car.Get(), m->racer.Get()) << "the hub holds the player's buggy";

    // The anchor is the place where the current stay began, since is when it began, and longest is
    // the longest stay seen so far.
    struct Watch {
        Vector3 anchor;
        float since = 0.0f;
        float longest = 0.0f;
    };
    std::vector<Watch> watches(m->ListRacers.size());
    // This condition also does the watching as a side effect: every time RunUntil asks whether the
    // race is over, the positions are sampled.
    const auto allFinished = [&] {
        const float now = Time::time();
        for (size_t i = 0; i < m->ListRacers.size(); ++i) {
            const auto& r = m->ListRacers[i];
            Watch& w = watches[i];
            const Vector3 at = r->me ? r->me->position() : Vector3::zero();
            // Waiting on the grid and standing after the finish do not count as stuck, so both
            // keep moving the anchor. Otherwise a stay ends only when the car is more than 3 m
            // from its anchor: one that creeps 2 m in 12 s is noted as 12 s in one place.
            if (!m->IsRaceStarted || r->RacerFinished() || (at - w.anchor).magnitude() > 3.0f) {
                w.anchor = at;
                w.since = now;
            }
            w.longest = std::max(w.longest, now - w.since);
        }
        return std::all_of(m->ListRacers.begin(), m->ListRacers.end(), [](const auto& r) { return r->RacerFinished(); });
    };
    EXPECT_TRUE(world_.RunUntil(allFinished, 240.0f)) << "every car should finish";
    for (size_t i = 0; i < m->ListRacers.size(); ++i) {
        const auto& r = m->ListRacers[i];
        SCOPED_TRACE(r->RacerName());
        EXPECT_TRUE(r->RacerFinished());
        EXPECT_EQ(r->RacerLapTimes().size(), 1u);
        EXPECT_LE(watches[i].longest, 15.0f) << "stuck in one place";
    }
}

// Each AI car drives toward a target of its own that runs ahead of it round the track, apart from
// the one the target switcher sends after the player's car.
TEST_F(RaceSceneTest, AiCarsFollowTargetsAheadOnTheTrackAndOnePursuesThePlayer) {
    Load("ForestBeachEnvTrack2", 0);
    world_.Step();
    Race_Manager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(world_.RunUntil([&] { return m->IsRaceStarted; }, 10.0f));
    // Gives the cars time to leave the grid, so that the targets are measured while everyone is
    // driving.
    world_.RunFor(3.0f);
    const std::vector<JX_AI_NavMeshPathCalculator*> routes = FindObjectsOfType<JX_AI_NavMeshPathCalculator>();
    ASSERT_EQ(routes.size(), 4u);
    int pursuers = 0;
    std::vector<Vector3> before;
    for (const JX_AI_NavMeshPathCalculator* route : routes) {
        ASSERT_TRUE(route->target) << route->gameObject().name();
        // The pursuer's target is the player's car itself and not a point on the track, so the
        // distance checks do not apply to it.
        if (route->target->CompareTag("PlayerCar")) {
            ++pursuers;
            continue;
        }
        EXPECT_EQ(route->target->name(), route->gameObject().name() + " Target");
        // A straight-line distance, so it shows how far away the target is but not in which
        // direction; the movement check at the end covers that it travels on.
        const float ahead = (route->target->position() - route->transform().position()).magnitude();
        EXPECT_GT(ahead, 10.0f) << route->gameObject().name();
        EXPECT_LT(ahead, 30.0f) << route->gameObject().name();
        EXPECT_GE(route->path.corners.size(), 2u) << "the road leads there";
        before.push_back(route->target->position());
    }
    EXPECT_EQ(pursuers, 1);
    world_.RunFor(5.0f);
    // Counts only the cars that have a stored position, as the first loop skipped the pursuer. The
    // pairs match as long as the same car is still the pursuer after these five seconds.
    size_t i = 0;
    for (const JX_AI_NavMeshPathCalculator* route : routes) {
        if (route->target->CompareTag("PlayerCar")) continue;
        EXPECT_GT((route->target->position() - before[i++]).magnitude(), 20.0f) << "moves on with its car";
    }
}

// The rival sent after the player's car: its route and its car's body once the race is on.
struct Pursuit {
    JX_AI_NavMeshPathCalculator* route = nullptr;
    GameObject* player = nullptr;
};

Pursuit FindPursuit() {
    Pursuit p;
    p.player = GameObject::FindWithTag("PlayerCar");
    for (JX_AI_NavMeshPathCalculator* route : FindObjectsOfType<JX_AI_NavMeshPathCalculator>())
        if (route->target && route->target->CompareTag("PlayerCar")) p.route = route;
    return p;
}

void Hold(GameObject& car) {
    Rigidbody* body = car.transform().root().gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetKinematic(true);
}

// With the player's car held on the grid, the rival sent after it races on round the lap
// rather than turning round on the road to meet it.
TEST_F(RaceSceneTest, ThePursuerDrivesOnWhileThePlayersCarIsBehindIt) {
    Load("ForestBeachEnvTrack2", 0);
    world_.Step();
    Race_Manager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(world_.RunUntil([&] { return m->IsRaceStarted && FindPursuit().route; }, 15.0f));
    const Pursuit p = FindPursuit();
    ASSERT_NE(p.player, nullptr);
    Hold(*p.player);
    const Vector3 grid = p.player->transform().position();
    world_.RunFor(20.0f);
    EXPECT_GT((p.route->transform().position() - grid).magnitude(), 120.0f) << "far round the lap";
    ASSERT_TRUE(p.route->detour);
    EXPECT_EQ(p.route->detour->name(), p.route->gameObject().name() + " Target");
}

// Held on the grid itself, the rival sees the player's car drive ahead and chases it.
TEST_F(RaceSceneTest, ThePursuerChasesThePlayersCarOnceItIsAhead) {
    Load("ForestBeachEnvTrack2", 0);
    GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
    world_.Step();
    Race_Manager* m = Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(world_.RunUntil([&] { return m->IsRaceStarted && FindPursuit().route; }, 15.0f));
    const Pursuit p = FindPursuit();
    ASSERT_NE(p.player, nullptr);
    Hold(p.route->gameObject());
    const Vector3 grid = p.player->transform().position();
    ASSERT_TRUE(world_.RunUntil([&] { return (p.player->transform().position() - grid).magnitude() > 60.0f; }, 30.0f))
        << "the player's car drives off";
    world_.Step();
    EXPECT_FALSE(p.route->detour);
    ASSERT_GE(p.route->path.corners.size(), 2u);
    EXPECT_LT((p.route->path.corners.back() - p.player->transform().position()).magnitude(), 5.0f) << "the path leads to it";
}

// ---- bad input ----

std::string ReadFile(const std::filesystem::path& p) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A private copy of the track files that tests can break without touching the real data. The
// process id in the name keeps test programs running side by side apart; two of these alive in one
// process would share a folder.
class TempTrackDir {
public:
    TempTrackDir() : dir_(std::filesystem::temp_directory_path() / ("buggy-race-scene-" + std::to_string(::getpid()))) {
        // Clears what a run that ended early under the same process id may have left, as copy_file
        // fails on a file that already exists.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Copies from the data folder in force at this moment, so the object has to be made before
        // SetTrackDataDir points at it.
        for (const char* name : content::tracks::kTrackNames) {
            std::filesystem::copy_file(content::tracks::TrackDataDir() / (std::string(name) + ".json"),
                                       dir_ / (std::string(name) + ".json"));
        }
    }
    ~TempTrackDir() {
        // With an error code the removal does not throw, which in a destructor would end the
        // program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path File(const std::string& layout) const { return dir_ / (layout + ".json"); }

private:
    std::filesystem::path dir_;
};

// Changes only the first match. A text that is not found counts as a failure, because the test
// would otherwise go on with intact data when the file's formatting has changed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(RaceSceneTest, BrokenTrackDataNamesFileAndFieldAndLeavesTheSceneWithoutARace) {
    TempTrackDir dir;
    // Read once up front, since the cases below overwrite and finally remove this file.
    const std::string good = ReadFile(dir.File("desert_1"));
    struct Case {
        const char* what;
        std::string text;  // empty: the file is missing
        const char* field;
    };
    const Case cases[] = {
        {"missing field", Replaced(good, "\"laps\": 3,", ""), "field 'laps'"},
        {"bad value", Replaced(good, "\"laps\": 3,", "\"laps\": 0,"), "field 'laps'"},
        {"not JSON", good.substr(0, good.size() / 2), "is not valid JSON"},
        {"no file", "", "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a fresh start: the reset also puts the track number back, and the scene
        // then builds desert_1.
        ResetStatics();
        if (c.text.empty()) {
            std::filesystem::remove(dir.File("desert_1"));
        } else {
            // The temporary stream closes at the end of the statement, so the whole text is on
            // disk before the scene loads it.
            std::ofstream(dir.File("desert_1"), std::ios::trunc) << c.text;
        }
        content::tracks::SetTrackDataDir(dir.path());
        engine::testing::World world(0.02f);
        content::RegisterContent(world.runtime());
        LogCapture log;
        // The load itself has to succeed; only the race is left out.
        ASSERT_TRUE(world.Load("desert_01"));
        // Longer than the 4.6 s a working scene needs to start its race, so a race that came up
        // late would be noticed too.
        world.RunFor(6.0f);

        const std::string file = dir.File("desert_1").string();
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Track 'desert_1' was not built: " + file + ": ")) << file;
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, c.field));
        EXPECT_TRUE(log.HasContaining(LogLevel::Error, "no race is set up"));
        // Inactive objects are searched as well, so a manager that was made but not switched on
        // would also fail this.
        EXPECT_EQ(FindObjectOfType<Race_Manager>(true), nullptr) << "no race to become ready";
        EXPECT_EQ(FindObjectOfType<Velomark::Racer_Register>(true), nullptr) << "no cars";
        EXPECT_EQ(Navigation::SceneMesh(SceneManager::GetActiveScene()), nullptr);
        EXPECT_EQ(world.ActiveSceneName(), "desert_01");
    }
}

TEST_F(RaceSceneTest, TrackWithoutItsGridGetsTheKitWarningAndTheRaceNeverBecomesReady) {
    content::RegisterContent(world_.runtime());
    // The track as built, but its layout hands the race no spawn container.
    world_.AddTemplate(content::TrackTemplatePath("desert_1"), [](GameObject& root) {
        ASSERT_TRUE(content::BuildRaceTrack(root, "desert_1"));
        root.GetComponent<Track>()->spawnPoints = nullptr;
    });
    LogCapture log;
    ASSERT_TRUE(world_.Load("desert_01"));
    // Past the time a normal countdown would take, so the flags below show that the race does not
    // start late either.
    world_.RunFor(6.0f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "VELOMARK WARNING\r\nSpawnpints object is missing! "));
    Race_Manager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->gameObject().activeSelf()) << "switched on by MultiplayerSetup";
    EXPECT_FALSE(m->IsRaceReady);
    EXPECT_FALSE(m->IsRaceStarted);
    EXPECT_TRUE(m->ListRacers.empty());
    EXPECT_FALSE(log.HasContaining(LogLevel::Info, "racers on the grid"));
}

// A track is generated once per file and shared; another folder or an edited file is read anew,
// so a fixed or broken file is never masked by an earlier load.
TEST_F(RaceSceneTest, TrackGeometryIsSharedUntilItsFileChanges) {
    // Earlier tests in the same process may have loaded this track, so the cache is emptied to
    // make the first load below a real one.
    content::ClearTrackCache();
    content::tracks::TrackError error;
    const auto first = content::LoadTrackOnce("desert_2", &error);
    ASSERT_TRUE(first) << error.ToString();
    // Compares the pointers: the second call has to return the very same track, not an equal one.
    EXPECT_EQ(content::LoadTrackOnce("desert_2", &error), first);

    TempTrackDir dir;
    content::tracks::SetTrackDataDir(dir.path());
    // The copied file has the same content, so only its folder can make this a different track.
    const auto copy = content::LoadTrackOnce("desert_2", &error);
    ASSERT_TRUE(copy) << error.ToString();
    EXPECT_NE(copy, first);

    const std::string good = ReadFile(dir.File("desert_2"));
    // Same path, new content: still valid JSON, but with a lap count the loader refuses. A cached
    // track returned here would hide the error.
    std::ofstream(dir.File("desert_2"), std::ios::trunc) << Replaced(good, "\"laps\": 3,", "\"laps\": 300,");
    EXPECT_FALSE(content::LoadTrackOnce("desert_2", &error));
    EXPECT_EQ(error.field, "laps");
    EXPECT_FALSE(content::LoadTrackOnce("../data/desert_2", &error)) << "names that leave the folder are refused";
}

// A race reached straight from the command line gets the managers the boot run's menu would have
// set up: its music plays, and the menu loaded after it keeps those managers, clips and all,
// instead of a silent one made on first use.
TEST_F(RaceSceneTest, ARaceStartedDirectlyPlaysItsMusicAndTheMenuAfterItKeepsItsSound) {
    content::RegisterContent(world_.runtime());
    ASSERT_TRUE(content::LoadFirstScene(world_.runtime(), "desert_01"));
    SoundManager& sound = SoundManager::Instance();
    AudioSource* music = sound.GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr) << "the sound manager has its music source";
    ASSERT_TRUE(world_.RunUntil([&] { return music->isPlaying(); }, 2.0f));
    EXPECT_EQ(music->clip, sound.GameBGSound);

    ASSERT_TRUE(world_.Load("MainMenuScene"));
    world_.Step();
    EXPECT_EQ(&SoundManager::Instance(), &sound) << "the menu's own copy gives way to the live one";
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
    GameManager::Instance().playBgMusic(true, false, GameManager::MAIN_MENU_BG);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, sound.MainMenuBGSound);
    ASSERT_TRUE(sound.gamePlayEffectsSource);
    // The menu's own first screen may have clicked already.
    const size_t before = sound.gamePlayEffectsSource->ActiveOneShots().size();
    GameManager::Instance().ChangeSoundState(GameManager::SoundState::CLICK);
    EXPECT_EQ(sound.gamePlayEffectsSource->ActiveOneShots().size(), before + 1);
}

}  // namespace
