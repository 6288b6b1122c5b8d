// Race set-up: the grid, the distance points, the countdown and the set-up warnings.
#include <algorithm>
#include <set>

#include "race_fixture.h"

namespace racetest {
namespace {

// The tests pass these texts to LogCapture::Has as whole messages, so the \r\n, the capitals and
// the trailing spaces are all part of what is checked. A change to the wording in the race code
// has to be made here too.
const std::string kCameraMissing =
    "VELOMARK WARNING\r\nGameCamera is missing! Velomark requires a camera script that implement iQTXCamera";
const std::string kSpawnMissing = "VELOMARK WARNING\r\nSpawnpints object is missing! ";
const std::string kFinishMissing = "VELOMARK WARNING\r\nFinishPoint is missing";
const std::string kAudioMissing =
    "VELOMARK WARNING\r\nRace Audio component not found or disabled! Race Audio will not managed by RaceManager";
const std::string kLayersMissing =
    "VELOMARK WARNING\r\nOne of more required layers (AI,IGNORE or OBSTACLE) not created. Please check documentation "
    "for required layers!";

// Registers the AI cars and the player car under short paths that the rows below can name. Each
// root takes the name of its own path, which lets Grid turn a spawned object's name back into the
// template it came from.
void AddNamedTemplates(engine::testing::World& world) {
    for (const char* name : {"ai0", "ai1", "ai2", "ai3"}) {
        // The lambda copies the pointer and not the text. That holds however late the template is
        // built, because the names are string literals and live as long as the program.
        world.AddTemplate(name, [name](GameObject& root) { root.SetName(name); });
    }
    world.AddTemplate("player", [](GameObject& root) {
        root.SetName("player");
        // The camera test expects the camera to aim at this child rather than at the car's root,
        // so the player template has to carry it.
        GameObject::Create("_CameraTarget").transform().SetParent(&root.transform(), false);
    });
}

// What stands on each spawn point after the set-up: "player", a template name or "-".
std::vector<std::string> Grid(const Race_Manager& m) {
    // One entry per spawn point, in child order, so index 0 is slot 1. Cars are matched to slots
    // by position alone, which means this has to run before anything has moved them off the grid.
    std::vector<std::string> slots;
    // Only root objects of the active scene are searched, so a car parented under something else
    // would leave its slot reading "-".
    const std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
    for (const auto& spawn : GetChildTransforms(&m.SpawnPoints->transform())) {
        std::string found = "-";
        for (GameObject* o : roots) {
            const std::string& n = o->name();
            // The suffix "(Clone)" has 7 characters. The length test comes first because size() is
            // unsigned, and subtracting 7 from a shorter name would wrap to a huge offset.
            if (n.size() < 7 || n.compare(n.size() - 7, 7, "(Clone)") != 0) continue;
            if (Vector3::Distance(o->transform().position(), spawn->position()) > 1e-3f) continue;
            // The player's spawned car goes by a fixed name of its own, so it is mapped to
            // "player". Other names just lose the suffix: "ai0(Clone)" has 10 characters and keeps
            // the first 3, "ai0". There is no break, so if two cars stood on one point the later
            // root would win.
            found = n == "CustomCarDummyNew(Clone)" ? "player" : n.substr(0, n.size() - 7);
        }
        slots.push_back(found);
    }
    return slots;
}

// Each row sets up a small race and compares the whole grid, empty slots included, so an extra car
// fails the test just as a missing one does.
TEST_F(RaceTest, GridFollowsTheSpawnOrderModeAndThePlayersSlot) {
    // One row of the table. playerSlot counts from 1 and may lie outside the grid on purpose;
    // expected holds one entry per spawn point.
    struct Case {
        const char* what;
        int spawnPoints;
        int playerSlot;
        int racePlayers;
        std::vector<const char*> templates;
        eAISpawnOrder order;
        eAISpawnMode mode;
        bool human;
        std::vector<std::string> expected;  // "?" : any AI template
    };
    // The player's slot is first capped by the racer count and then by the spawn points. Slot 7
    // with 5 racers becomes 5, and the three points after it stay empty. Slot 6 with 10 racers on
    // 4 points becomes 4, which leaves no room for ai3. Slot 0 becomes 1. Ordered spawning uses
    // each template once, so two templates on five points leave two empty, while Random with a
    // single template repeats it in every AI slot.
    const Case cases[] = {
        {"ordered around the player", 5, 3, 10, {"ai0", "ai1", "ai2", "ai3"}, eAISpawnOrder::Order, eAISpawnMode::Random,
         true, {"ai0", "ai1", "player", "ai2", "ai3"}},
        {"slot beyond the racer count", 8, 7, 5, {"ai0", "ai1", "ai2", "ai3"}, eAISpawnOrder::Order,
         eAISpawnMode::Random, true, {"ai0", "ai1", "ai2", "ai3", "player", "-", "-", "-"}},
        {"more slots than templates", 5, 1, 10, {"ai0", "ai1"}, eAISpawnOrder::Order, eAISpawnMode::Random, true,
         {"player", "ai0", "ai1", "-", "-"}},
        {"random with one template", 4, 2, 10, {"ai0"}, eAISpawnOrder::Random, eAISpawnMode::Random, true,
         {"ai0", "player", "ai0", "ai0"}},
        {"random repeats allowed", 6, 6, 10, {"ai0", "ai1"}, eAISpawnOrder::Random, eAISpawnMode::Random, true,
         {"?", "?", "?", "?", "?", "player"}},
        {"first template missing", 4, 2, 10, {"", "ai1"}, eAISpawnOrder::Order, eAISpawnMode::Random, true,
         {"-", "player", "-", "-"}},
        {"no player car", 3, 1, 10, {"ai0", "ai1", "ai2"}, eAISpawnOrder::Order, eAISpawnMode::Random, false,
         {"ai0", "ai1", "ai2"}},
        {"lobby slot below the grid", 3, 0, 10, {"ai0", "ai1"}, eAISpawnOrder::Order, eAISpawnMode::Random, true,
         {"player", "ai0", "ai1"}},
        {"slot beyond the spawn points", 4, 6, 10, {"ai0", "ai1", "ai2", "ai3"}, eAISpawnOrder::Order,
         eAISpawnMode::Random, true, {"ai0", "ai1", "ai2", "player"}},
        {"slot beyond random spawn points", 3, 9, 10, {"ai0", "ai1"}, eAISpawnOrder::Random, eAISpawnMode::Random,
         true, {"?", "?", "player"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is new for each row, but the fixture resets the race statics only before and
        // after the whole test, so the rows share those.
        engine::testing::World world;
        AddNamedTemplates(world);
        TestTrackOptions options;
        options.spawnPoints = c.spawnPoints;
        // The capture has to exist before LoadRace, so that warnings logged while the scene loads
        // are recorded as well.
        LogCapture log;
        // Capturing the row by reference works because c outlives the world, which is local to
        // this pass of the loop.
        Race_Manager& m = LoadRace(
            world,
            [&](Race_Manager& rm, TestTrack&) {
                rm.PlayerSpawnPosition = c.playerSlot;
                rm.RacePlayers = c.racePlayers;
                for (const char* t : c.templates) rm.AIRacerPrefab.push_back(Template{t});
                rm.AiSpawnOrder = c.order;
                rm.AiSpawnMode = c.mode;
                if (c.human) rm.HumanRacerPrefab = Template{"player"};
            },
            options);
        // One step is enough to finish the set-up, and the cars are still on their spawn points
        // when Grid looks for them.
        world.Step();
        ASSERT_TRUE(m.IsRaceReady);
        const std::vector<std::string> grid = Grid(m);
        // This must stop the test on a mismatch, because the loop below indexes both vectors with
        // the same i.
        ASSERT_EQ(grid.size(), c.expected.size());
        for (size_t i = 0; i < grid.size(); ++i) {
            // A "?" leaves the choice of template open but still demands a car: an empty slot
            // reads "-" and fails.
            if (c.expected[i] == "?") {
                EXPECT_TRUE(grid[i] == "ai0" || grid[i] == "ai1") << "slot " << i + 1 << ": " << grid[i];
            } else {
                EXPECT_EQ(grid[i], c.expected[i]) << "slot " << i + 1;
            }
        }
        EXPECT_EQ(m.HumanDeployed, c.human);
        // The warning is due only if the slot is still past the grid after the cap by the racer
        // count. Slot 7 with 5 racers on 8 points gives 5 and no warning; slot 6 with 10 racers on
        // 4 points gives 6, which is more than 4, and warns.
        const bool beyondGrid = c.human && std::min(c.playerSlot, c.racePlayers) > c.spawnPoints;
        EXPECT_EQ(log.HasContaining(LogLevel::Warning, "is beyond the " + std::to_string(c.spawnPoints) + " spawn points"),
                  beyondGrid);
    }
}

// With three templates and the player asked for slot 5, the AI cars fill slots 1 to 3 and the
// player moves up to slot 4 instead of leaving a gap, so slot 5 stays empty.
TEST_F(RaceTest, OneTimeEachShufflesTheTemplatesThenGivesThePlayerTheNextSlot) {
    std::set<std::vector<std::string>> orders;
    // The shuffle draws on the world's seed, so several fixed seeds give different orders while
    // the test stays repeatable.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        engine::testing::World world(1.0f / 60.0f, seed);
        AddNamedTemplates(world);
        TestTrackOptions options;
        options.spawnPoints = 5;
        Race_Manager& m = LoadRace(
            world,
            [](Race_Manager& rm, TestTrack&) {
                rm.PlayerSpawnPosition = 5;
                rm.AIRacerPrefab = {Template{"ai0"}, Template{"ai1"}, Template{"ai2"}};
                rm.AiSpawnOrder = eAISpawnOrder::Random;
                rm.AiSpawnMode = eAISpawnMode::OneTimeEach;
                rm.HumanRacerPrefab = Template{"player"};
            },
            options);
        world.Step();
        std::vector<std::string> grid = Grid(m);
        ASSERT_EQ(grid.size(), 5u);
        EXPECT_EQ(grid[3], "player");
        EXPECT_EQ(grid[4], "-");
        std::vector<std::string> first(grid.begin(), grid.begin() + 3);
        // The order is stored before the sort below, which destroys it. The set then shows whether
        // the order varies, and the sorted copy shows that each template came exactly once.
        orders.insert(first);
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{"ai0", "ai1", "ai2"}));
    }
    // Two distinct orders among the eight seeds are enough; seeds may well share an order.
    EXPECT_GT(orders.size(), 1u) << "the templates should come in shuffled order";
}

// Covers both sources of the camera target: the player's own target object if there is a player,
// and an AI car if there is none.
TEST_F(RaceTest, CameraFollowsThePlayersTargetAndListsEveryCar) {
    for (bool human : {true, false}) {
        SCOPED_TRACE(human ? "with player" : "AI only");
        engine::testing::World world;
        AddNamedTemplates(world);
        TestTrackOptions options;
        options.spawnPoints = 3;
        LoadRace(
            world,
            [&](Race_Manager& rm, TestTrack&) {
                rm.PlayerSpawnPosition = 2;
                rm.AIRacerPrefab = {Template{"ai0"}, Template{"ai1"}};
                rm.AiSpawnOrder = eAISpawnOrder::Order;
                if (human) rm.HumanRacerPrefab = Template{"player"};
            },
            options);
        world.Step();
        StandInRaceCamera* camera = Camera();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->hasTargetObjects);
        // Two AI cars, plus the player if there is one. The list holds cars, while the single
        // target checked below can be a child of a car.
        EXPECT_EQ(camera->targetObjects.size(), human ? 3u : 2u);
        ASSERT_TRUE(camera->targetVehicle);
        if (human) {
            EXPECT_EQ(camera->targetVehicle->name(), "_CameraTarget");
            // The parent check proves that the target belongs to the spawned player car and is not
            // some other object of the same name.
            EXPECT_EQ(camera->targetVehicle->parent()->name(), "CustomCarDummyNew(Clone)");
        } else {
            EXPECT_EQ(camera->targetVehicle->name(), "ai1(Clone)");  // the last AI car made
        }
        EXPECT_TRUE(camera->startupAnimation);
    }
}

// There are four buggies, so index 2 is valid and 9 is out of range. The bad index must leave
// HumanRacerPrefab as the scene set it and log a warning.
TEST_F(RaceTest, SelectedBuggyPicksThePlayersCarAndABadSelectionKeepsTheRacesOwn) {
    for (int selected : {2, 9}) {
        SCOPED_TRACE(selected);
        // The selection lives in a singleton that outlasts the world, so the second pass would
        // otherwise start from the state of the first.
        ResetRaceStatics();
        engine::testing::World world;
        for (const char* name : {"buggy0", "buggy1", "buggy2", "buggy3", "fallback"}) {
            world.AddTemplate(name, [name](GameObject& root) { root.SetName(name); });
        }
        // The selection has to be in place before LoadRace. The chosen car is checked below
        // without a single Step, so the swap happens while the scene loads.
        RewardProperties::Instance().SetBuggySelected(selected);
        LogCapture log;
        Race_Manager& m = LoadRace(world, [](Race_Manager& rm, TestTrack&) {
            rm.playerBuggies = {Template{"buggy0"}, Template{"buggy1"}, Template{"buggy2"}, Template{"buggy3"}};
            rm.HumanRacerPrefab = Template{"fallback"};
        });
        EXPECT_EQ(m.HumanRacerPrefab.path, selected == 2 ? "buggy2" : "fallback");
        EXPECT_EQ(log.HasContaining(LogLevel::Warning, "Selected buggy 9"), selected == 9);
    }
}

// Distance points ---------------------------------------------------------------------------

TEST_F(RaceTest, DistancePointsSampleTheWaypointSplineAndEndAtTheFinish) {
    // The expected count is the larger of waypoints and density, plus one for the finish: 40
    // waypoints at density 90 give 91, 120 at 90 give 121, and 12 at 40 give 41.
    struct Case {
        int waypoints;
        float density;
        size_t points;  // finish included
        const char* last;
    };
    for (const Case& c : {Case{40, 90.0f, 91, "90"}, Case{120, 90.0f, 121, "120"}, Case{12, 40.0f, 41, "40"}}) {
        SCOPED_TRACE(c.waypoints);
        engine::testing::World world;
        TestTrackOptions options;
        options.waypoints = c.waypoints;
        options.radius = 300.0f;
        Race_Manager& m = LoadRace(
            world, [&](Race_Manager& rm, TestTrack&) { rm.DistancePointDensity = c.density; }, options);
        world.Step();
        const TransformRefs& points = m.DistanceMeasurementObjects;
        ASSERT_EQ(points.size(), c.points);
        // Names count from zero and are padded to two digits, so the finish carries the point
        // count minus one: the last of 121 points is "120".
        EXPECT_EQ(points[0]->name(), "00");
        EXPECT_EQ(points[9]->name(), "09");
        EXPECT_EQ(points[10]->name(), "10");
        EXPECT_EQ(points.back()->name(), c.last);
        ASSERT_TRUE(m.DistanceTransformContainer);
        EXPECT_EQ(m.DistanceTransformContainer->name(), "_DistanceContainer");

        // The first point sits 0.7 above the first waypoint; the last is the finish marker.
        const Vector3 firstWaypoint = TrackPoint(options.radius, options.firstWaypointDeg);
        EXPECT_NEAR(Vector3::Distance(points[0]->position(), firstWaypoint + Vector3(0, 0.7f, 0)), 0.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(points.back()->position(), m.FinishPoint->transform().position()), 0.0f, 1e-3f);
        EXPECT_TRUE(points.back()->rotation() == m.FinishPoint->transform().rotation());

        // The length is summed again from the straight gaps between neighbours, so RaceLength is
        // tied to the points themselves and not to the length of the curve they sample.
        float length = 0.0f;
        for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1]->position(), points[i]->position());
        EXPECT_NEAR(m.RaceLength, length, 1e-2f);
        // Every point but the last faces its successor in integer order ("99" faces "100").
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector3 towards = (points[i + 1]->position() - points[i]->position()).normalized();
            // A dot product of 0.999 allows about 2.6 degrees of error. Sorting names as text
            // would put "100" before "99" and turn some points far beyond that. ASSERT stops at
            // the first bad point instead of reporting dozens.
            ASSERT_GT(Vector3::Dot(points[i]->forward(), towards), 0.999f) << points[i]->name();
        }
    }
}

TEST_F(RaceTest, DensityIsRaisedToTheWaypointCount) {
    engine::testing::World world;
    TestTrackOptions options;
    options.waypoints = 30;
    Race_Manager& m = LoadRace(world, [](Race_Manager& rm, TestTrack&) { rm.DistancePointDensity = 10.0f; }, options);
    world.Step();
    // The raised value is written back to the field: a density of 10 with 30 waypoints becomes 30,
    // which then gives 30 points plus the finish.
    EXPECT_EQ(m.DistancePointDensity, 30.0f);
    EXPECT_EQ(m.DistanceMeasurementObjects.size(), 31u);
}

TEST_F(RaceTest, DistancePointsAreGoneWithTheRaceManager) {
    engine::testing::World world;
    Race_Manager& m = LoadRace(world);
    world.Step();
    // The handle is copied out first because m refers to an object that is about to be destroyed
    // and cannot be read afterwards. A Ref tests false once its object is gone.
    Ref<GameObject> container = m.DistanceTransformContainer;
    ASSERT_TRUE(container);
    Destroy(m.gameObject());
    world.Step();
    EXPECT_FALSE(container);
}

TEST_F(RaceTest, SingleWaypointOrBadNamesWarnButTheRaceStillGetsReady) {
    {
        // The braces end the first world and its log capture before the second pair is made, so
        // neither case sees the other's objects or messages.
        engine::testing::World world;
        TestTrackOptions options;
        options.waypoints = 1;
        LogCapture log;
        Race_Manager& m = LoadRace(world, {}, options);
        world.Step(3);
        EXPECT_TRUE(m.IsRaceReady);
        // A single waypoint spans no distance, so no points are laid and the length stays 0, yet
        // the race still becomes ready.
        EXPECT_TRUE(m.DistanceMeasurementObjects.empty());
        EXPECT_EQ(m.RaceLength, 0.0f);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "holds a single waypoint"));
    }
    {
        engine::testing::World world;
        LogCapture log;
        Race_Manager& m = LoadRace(world, [](Race_Manager&, TestTrack& t) {
            // The stray child is added while the scene is built, so it is already among the
            // waypoints when the set-up reads them.
            GameObject::Create("Decoration").transform().SetParent(&t.waypoints->transform());
        });
        world.Step();
        EXPECT_TRUE(m.IsRaceReady);
        EXPECT_EQ(m.DistanceMeasurementObjects.size(), 91u);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "'Decoration' under 'WayPoints'"));
    }
}

// The pieces fall into two groups: without a camera or spawn points the race never gets ready,
// while without a finish point or race audio it warns and starts anyway.
TEST_F(RaceTest, MissingLayoutPiecesGiveTheKitWarnings) {
    struct Case {
        const char* what;
        // Edits the options before the scene is built, so the piece is never created, as opposed
        // to being removed later.
        std::function<void(TestTrackOptions&, TestRaceOptions&)> remove;
        const std::string* warning;
        bool ready;
    };
    // The race audio row removes nothing, because the plain fixture already produces that warning.
    const Case cases[] = {
        {"camera", [](TestTrackOptions&, TestRaceOptions& r) { r.camera = false; }, &kCameraMissing, false},
        {"spawn points", [](TestTrackOptions& t, TestRaceOptions&) { t.spawnContainer = false; }, &kSpawnMissing, false},
        {"finish point", [](TestTrackOptions& t, TestRaceOptions&) { t.finishPoint = false; }, &kFinishMissing, true},
        {"race audio", [](TestTrackOptions&, TestRaceOptions&) {}, &kAudioMissing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        AddNamedTemplates(world);
        TestTrackOptions trackOptions;
        TestRaceOptions raceOptions;
        c.remove(trackOptions, raceOptions);
        LogCapture log;
        Race_Manager& m = LoadRace(
            world,
            [](Race_Manager& rm, TestTrack&) {
                rm.HumanRacerPrefab = Template{"player"};
                rm.AIRacerPrefab = {Template{"ai0"}};
            },
            trackOptions, raceOptions);
        // Six seconds leave time for the countdown, so a race that has not started by then is
        // blocked and not merely still counting.
        world.RunFor(6.0f);
        EXPECT_TRUE(log.Has(LogLevel::Warning, *c.warning));
        EXPECT_EQ(m.IsRaceReady, c.ready);
        EXPECT_EQ(m.IsRaceStarted, c.ready);
        // A blocked set-up must also stop before it spawns the player, and must not leave a car
        // behind in the scene.
        if (!c.ready) {
            EXPECT_FALSE(m.HumanDeployed);
            EXPECT_EQ(GameObject::Find("CustomCarDummyNew(Clone)"), nullptr);
        }
    }
}

// Leaving out the container differs from having a single waypoint in it: here not even the parent
// object for the distance points is made.
TEST_F(RaceTest, WithoutWaypointsTheRaceHasNoLength) {
    engine::testing::World world;
    TestTrackOptions options;
    options.waypointContainer = false;
    Race_Manager& m = LoadRace(world, {}, options);
    world.Step();
    EXPECT_TRUE(m.IsRaceReady);
    EXPECT_EQ(m.RaceLength, 0.0f);
    EXPECT_FALSE(m.DistanceTransformContainer);
}

TEST_F(RaceTest, LayerRuleNeedsTheAiAndIgnoreLayers) {
    for (bool named : {false, true}) {
        SCOPED_TRACE(named);
        engine::testing::World world;
        // The ignored layer pairs are static state in Physics, so they are cleared before each
        // pass.
        Physics::ResetForTests();
        // Naming these two layers is enough to avoid the warning, although its text also mentions
        // OBSTACLE.
        if (named) {
            LayerMask::SetLayerName(8, "AI");
            LayerMask::SetLayerName(9, "IGNORE");
        }
        LogCapture log;
        LoadRace(world, [](Race_Manager& rm, TestTrack&) { rm.MoveRespawnToIgnoreLayer = true; });
        world.Step();
        EXPECT_EQ(log.Has(LogLevel::Warning, kLayersMissing), !named);
        // Layer 9 must ignore both layer 8 and itself, while pairs within layer 8 still collide. A
        // car moved to the ignore layer then passes through the others, and normal AI cars keep
        // hitting each other.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), named);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 9), named);
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    }
}

// Countdown ---------------------------------------------------------------------------------

TEST_F(RaceTest, CountdownFromFiveStepsEveryNineTenthsAndStartsTheFrameAfterZero) {
    // Two frame rates show that the pace of the count comes from elapsed time and not from the
    // number of frames.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(frame);
        engine::testing::World world(frame);
        Race_Manager& m = LoadRace(world, [](Race_Manager& rm, TestTrack&) { rm.TimerCountdownFrom = 5; });
        world.Step();
        StandInRaceUI* ui = UI(m);
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(ui->countdownWindow);
        EXPECT_TRUE(m.isCounting);

        bool sawZeroFrame = false;
        // The condition doubles as a probe: it notes a frame where the count is 0 but the race has
        // not started. Five steps of 0.9 s take 4.5 s, so the 6 s limit leaves slack.
        ASSERT_TRUE(world.RunUntil(
            [&] {
                if (m.CurrentCount == 0 && !m.IsRaceStarted) sawZeroFrame = true;
                return m.IsRaceStarted;
            },
            6.0f));
        EXPECT_TRUE(sawZeroFrame) << "the start signal comes on the frame after the count reaches 0";

        std::vector<float> values;
        for (const auto& [time, value] : ui->counts) values.push_back(value);
        EXPECT_EQ(values, (std::vector<float>{5, 4, 3, 2, 1, 0}));
        // A step can only land on a frame boundary, so each gap may be off by one frame. At 30
        // frames a second the tolerance is about 0.035 s.
        for (size_t i = 1; i < ui->counts.size(); ++i) {
            EXPECT_NEAR(ui->counts[i].first - ui->counts[i - 1].first, 0.9f, frame * 1.01f + 1e-3f) << i;
        }
        // The clock starts from the frame that showed 0.
        EXPECT_NEAR(m.TimeTotalFix, ui->counts.back().first, 1e-4f);
        // By the time the start is seen, one frame has passed since the 0 was shown, so the clock
        // already reads one frame and not zero.
        EXPECT_NEAR(m.TimeTotal, frame, 1e-4f);
        EXPECT_FALSE(ui->countdownWindow);
        EXPECT_FALSE(m.isCounting);
        EXPECT_EQ(Camera()->count, 0);
        EXPECT_FALSE(Camera()->startupAnimation);
    }
}

TEST_F(RaceTest, CountdownFromZeroStartsOnTheNextFrameAndTheClockRunsFromThere) {
    engine::testing::World world(0.02f);
    Race_Manager& m = LoadRace(world, [](Race_Manager& rm, TestTrack&) {
        rm.TimerCountdownFrom = 0;
        rm.RaceStartsOnStartup = false;
    });
    // These steps let the set-up finish, since StartRace is ignored until the race is ready.
    // Automatic start is off, so nothing begins meanwhile.
    world.Step(3);
    m.StartRace();
    world.Step();
    EXPECT_TRUE(m.IsRaceStarted);
    // The frame that starts the race already counts as race time, hence 0.02 here, and 1.02 after
    // a further second.
    EXPECT_NEAR(m.TimeTotal, 0.02f, 1e-4f);
    world.RunFor(1.0f);
    EXPECT_NEAR(m.TimeTotal, 1.02f, 1e-3f);
    EXPECT_NEAR(m.TimeCurrent, m.TimeTotal, 1e-6f);
}

TEST_F(RaceTest, StartRaceWaitsForTheSetUpAndForItsCaller) {
    engine::testing::World world;
    Race_Manager& m = LoadRace(world, [](Race_Manager& rm, TestTrack&) {
        rm.RaceStartsOnStartup = false;
        rm.TimerCountdownFrom = 1;
    });
    m.StartRace();  // not ready yet: ignored
    EXPECT_FALSE(m.isCounting);
    // The early call must be dropped and not queued: two seconds later the race is ready but still
    // not counting.
    world.RunFor(2.0f);
    EXPECT_TRUE(m.IsRaceReady);
    EXPECT_FALSE(m.isCounting);
    EXPECT_FALSE(m.IsRaceStarted);
    // Starting by method name has to work like the direct call, and the result tells that the
    // method was found.
    EXPECT_TRUE(m.CallMethod("StartRace"));
    EXPECT_TRUE(m.isCounting);
    // Counting from 1 takes a single 0.9 s step, plus a frame for the start signal, which fits
    // within one second.
    world.RunFor(1.0f);
    EXPECT_TRUE(m.IsRaceStarted);
}

// AI names ----------------------------------------------------------------------------------

TEST_F(RaceTest, AiNamesAreHandedOutByTheNamingMode) {
    engine::testing::World world;
    Race_Manager& m = LoadRace(world);
    world.Step();
    // The calls below share this list and depend on their order: Order takes "A" from the front,
    // and Random then takes one of the two names left.
    m.ListRacerNames = {"A", "B", "C"};
    m.AiNamingMode = eAINamingMode::Order;
    EXPECT_EQ(m.GetNameForRacer("car"), "A");
    m.AiNamingMode = eAINamingMode::FromRacerRegister;
    EXPECT_EQ(m.GetNameForRacer("car"), "car");
    m.AiNamingMode = eAINamingMode::Random;
    const std::string picked = m.GetNameForRacer("car");
    EXPECT_TRUE(picked == "B" || picked == "C");
    // One name left out of three shows that Order and Random each used one up, while
    // FromRacerRegister returned its argument without touching the list.
    EXPECT_EQ(m.ListRacerNames.size(), 1u);
    // Takes the last name, so that the next call finds the list empty and falls back to the name
    // passed in.
    m.GetNameForRacer("car");
    LogCapture log;
    EXPECT_EQ(m.GetNameForRacer("car"), "car");  // the list ran dry
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "No AI racer names left"));
    m.AiNamingMode = static_cast<eAINamingMode>(9);
    EXPECT_EQ(m.GetNameForRacer("car"), "");
}

}  // namespace
}  // namespace racetest
