// Track set-up of a race scene: the chosen track, its power-up boxes and coin rows, the offline
// and online race settings, and the optional static-data start.
#include <algorithm>

#include "race_fixture.h"

namespace racetest {
namespace {

// Records each car request and still builds the car locally through Instantiate, so a test can
// check both what was asked for and what then stands in the scene.
class FakeOnline : public IOnlineRace {
public:
    std::string gameName;
    std::string playerId = "77";
    std::vector<std::string> paths;
    std::vector<CarInstantiationData> data;
    GameObject* InstantiateCar(const std::string& path, const Vector3& position, const Quaternion& rotation, int group,
                               const CarInstantiationData& d) override {
        // A failed EXPECT does not stop the call, so the car is still recorded and built even when
        // the group is wrong.
        EXPECT_EQ(group, 0);
        paths.push_back(path);
        data.push_back(d);
        return Instantiate(Template{path}, position, rotation);
    }
    // The 5000 s offset separates this clock from game time. Elapsed race time comes out right
    // only as a difference of two readings; a single reading taken as the race time would be off
    // by thousands of seconds.
    double SharedTime() const override { return 5000.0 + Time::time(); }
    std::string PlayerGameName() const override { return gameName; }
    std::string PlayerID() const override { return playerId; }
};

// Only roots of the active scene are counted, so anything parented under the race scene is left
// out. Instances carry the "(Clone)" suffix, which callers must include in the name.
int CountRoots(const std::string& name) {
    int n = 0;
    for (GameObject* o : SceneManager::GetActiveScene().GetRootGameObjects()) n += o->name() == name;
    return n;
}

// The working half of a race scene: the race manager (switched off), its set-up and the camera.
void RegisterScenePart(engine::testing::World& world) {
    world.AddTemplate("race/scene", [](GameObject& root) {
        root.SetName("RaceScene");
        GameObject& managerObject = GameObject::Create("_RaceManager");
        managerObject.transform().SetParent(&root.transform(), false);
        // The manager is built first because the set-up below keeps a pointer to it.
        auto& manager = managerObject.AddComponent<Race_Manager>();
        manager.MoveRespawnToIgnoreLayer = false;
        // With one AI template in Order mode, the offline test expects exactly one AI car; adding
        // a template here would change that count.
        manager.AIRacerPrefab = {Template{"car/ai"}};
        manager.AiSpawnOrder = eAISpawnOrder::Order;
        managerObject.AddComponent<Helpers::SplineInterpolator>();
        managerObject.AddComponent<StandInRaceUI>();
        // Switched off last, once its components are in place. It stays off through loading until
        // MultiplayerSetup switches it on in the first frame, which is why tests must ask for
        // inactive objects to find it before then.
        managerObject.SetActive(false);

        GameObject& setupObject = GameObject::Create("MultiplayerSetup");
        setupObject.transform().SetParent(&root.transform(), false);
        auto& setup = setupObject.AddComponent<MultiplayerSetup>();
        setup.race_Manager = &manager;
        setup.playerCar = Template{"car/player"};
        setup.playerOnlineCar = Template{"car/online"};
        GameObject& loader = GameObject::Create("Loader");
        loader.transform().SetParent(&root.transform(), false);
        // This object tells the two modes apart: after the first frame GameObject::Find no longer
        // finds it offline, but still does online.
        setup.multiplayerLoader = &loader;

        GameObject& camera = GameObject::Create("_GameCamera");
        camera.transform().SetParent(&root.transform(), false);
        camera.AddComponent<StandInRaceCamera>();
    });
    for (const char* name : {"car/player", "car/online", "car/ai", "buggy/0", "buggy/1"}) {
        std::string objectName = name;
        // Find reads '/' as a step from parent to child, as in "RaceScene(Clone)/Loader", so the
        // object name must not contain one. Template "buggy/1" therefore yields the object
        // "buggy_1(Clone)".
        std::replace(objectName.begin(), objectName.end(), '/', '_');
        world.AddTemplate(name, [objectName](GameObject& root) { root.SetName(objectName); });
    }
}

// A track template named after its number, holding the fixture layout.
void RegisterTracks(engine::testing::World& world, int laps = 1) {
    for (int i = 1; i <= 3; ++i) {
        // The number and lap count are captured by value, since the builder is stored in the world
        // and must not refer to the loop variable or the parameter later.
        world.AddTemplate("track/" + std::to_string(i), [i, laps](GameObject& root) {
            root.SetName("Track" + std::to_string(i));
            TestTrackOptions options;
            options.spawnPoints = 5;
            options.triggers = false;
            TestTrack layout = BuildTestTrack(options);
            auto& track = root.AddComponent<Track>();
            track.Laps = laps;
            track.wayPoints = layout.waypoints;
            track.spawnPoints = layout.spawnPoints;
            track.startPoint = layout.startPoint;
            track.finishPoint = layout.finishPoint;
        });
    }
}

// Refers to tracks and scene by template path only, so RegisterScenePart and RegisterTracks have
// to be called on the same world before the scene is loaded.
void AddTrackManager(Scene& s) {
    GameObject& dummy = s.Create("DummyCamera");
    auto& manager = s.Create("TrackManager").AddComponent<TrackManager>();
    // The order matters: index 0 is Track1, and numbers 3 to 5 go through the same three entries
    // again for the night runs.
    manager.tracks = {Template{"track/1"}, Template{"track/2"}, Template{"track/3"}};
    manager.scenePrefab = Template{"race/scene"};
    manager.dummycamera = &dummy;
}

TEST_F(RaceTest, TrackNumberPicksTheDayTrackAlsoForItsNightRun) {
    struct Case {
        int trackNo;
        const char* built;  // nullptr: none
    };
    // For 0 to 5 the entry is the number modulo three: 4 gives 4 - 3 = 1, the second entry,
    // Track2. Both 6, one past the last night run, and -1 must build nothing and log a warning.
    for (const Case& c : {Case{0, "Track1(Clone)"}, Case{2, "Track3(Clone)"}, Case{3, "Track1(Clone)"},
                          Case{4, "Track2(Clone)"}, Case{5, "Track3(Clone)"}, Case{6, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.trackNo);
        ResetRaceStatics();
        engine::testing::World world;
        RegisterScenePart(world);
        RegisterTracks(world);
        // Set after the statics are reset, so the reset cannot overwrite the number of this case.
        GameData::trackNo = c.trackNo;
        world.AddScene("Race", [](Scene& s) { AddTrackManager(s); });
        // Capturing starts before the load, because the warning about a missing template is logged
        // while the scene loads.
        LogCapture log;
        world.Load("Race");
        EXPECT_EQ(FramePacing::vSyncCount, 2);
        EXPECT_EQ(FramePacing::targetFrameRate, 30);
        EXPECT_FALSE(GameObject::Find("DummyCamera"));
        TrackManager* manager = FindObjectOfType<TrackManager>();
        if (c.built) {
            // A fatal check, as the next line reads the track's name through the reference.
            ASSERT_TRUE(manager->track);
            EXPECT_EQ(manager->track->name(), c.built);
        } else {
            EXPECT_FALSE(manager->track);
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "has no track template"));
        }
    }
}

TEST_F(RaceTest, OfflineSceneRacesThreeLapsFromAFiveCountWhateverTheTrackSays) {
    engine::testing::World world;
    RegisterScenePart(world);
    // Seven laps on the track against the three expected below show that the offline set-up does
    // not take the track's own count.
    RegisterTracks(world, 7);
    GameData::trackNo = 1;
    world.AddScene("Race", [](Scene& s) { AddTrackManager(s); });
    world.Load("Race");
    // The true argument includes inactive objects; without it the switched-off manager would not
    // be found.
    Race_Manager* m = FindObjectOfType<Race_Manager>(true);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->gameObject().activeSelf()) << "switched on only by MultiplayerSetup";
    Track* track = FindObjectOfType<Track>();
    ASSERT_NE(track, nullptr);
    // These links must already be in place after loading, before the manager is switched on and
    // starts to use them.
    EXPECT_EQ(track->race_Manager.Get(), m);
    EXPECT_EQ(m->Waypoints.Get(), track->wayPoints.Get());
    EXPECT_EQ(m->FinishPoint.Get(), track->finishPoint.Get());

    world.Step();
    EXPECT_TRUE(m->gameObject().activeSelf());
    EXPECT_FALSE(GameObject::Find("RaceScene(Clone)/Loader"));
    EXPECT_EQ(m->RaceLaps, 3);
    EXPECT_EQ(m->RacePlayers, 5);
    EXPECT_EQ(m->TimerCountdownFrom, 5);
    EXPECT_EQ(m->HumanRacerPrefab.path, "car/player");
    EXPECT_TRUE(m->IsRaceReady);
    EXPECT_TRUE(m->isCounting);
    // The template car/player names its object car_player, yet the spawned car is counted under
    // this name. The online test's buggy, in contrast, keeps its template's name.
    EXPECT_EQ(CountRoots("CustomCarDummyNew(Clone)"), 1);
    EXPECT_EQ(CountRoots("car_ai(Clone)"), 1) << "ordered mode: one AI template, one AI car";
    EXPECT_EQ(m->DistanceMeasurementObjects.size(), 91u);
}

TEST_F(RaceTest, OnlineSceneRacesOneLapWithoutCountdownOrAiAndWaitsForTheGate) {
    engine::testing::World world;
    RegisterScenePart(world);
    RegisterTracks(world);
    Constants::isMultiplayerSelected = true;
    // The statics, the online link and the buggy choice are all set before loading, so the set-up
    // finds them whenever it first reads them.
    Race_Manager::totalRacers = 4;
    Race_Manager::playerSpawnPosition = 2;
    auto online = std::make_shared<FakeOnline>();
    OnlineRaceLink::Set(online);
    RewardProperties::Instance().SetBuggySelected(1);
    RewardProperties::Instance().SetBuggyUpgrade(1, 3);
    world.AddScene("Race", [](Scene& s) { AddTrackManager(s); });
    world.Load("Race");
    // The manager exists only after the load and spawns its cars in the first step, so the buggy
    // list has to be filled in between. Selected buggy 1 is the second entry, "buggy/1".
    FindObjectOfType<Race_Manager>(true)->playerBuggies = {Template{"buggy/0"}, Template{"buggy/1"}};
    LogCapture log;
    world.Step();
    Race_Manager* m = FindObjectOfType<Race_Manager>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(GameObject::Find("RaceScene(Clone)/Loader"));
    EXPECT_EQ(m->RaceLaps, 1);
    EXPECT_EQ(m->TimerCountdownFrom, 0);
    EXPECT_EQ(m->RacePlayers, 4);
    EXPECT_TRUE(m->AIRacerPrefab.empty());
    EXPECT_TRUE(m->IsRaceReady);
    EXPECT_FALSE(m->isCounting);

    // Only the player's own car, made over the network from the selected buggy, at its slot.
    ASSERT_EQ(online->paths, std::vector<std::string>{"buggy/1"});
    EXPECT_EQ(online->data[0].upgradeLevel, 3);
    EXPECT_EQ(online->data[0].racerName, "Player");
    EXPECT_EQ(online->data[0].playerId, "77");
    EXPECT_EQ(CountRoots("buggy_1(Clone)"), 1);
    EXPECT_EQ(CountRoots("car_ai(Clone)"), 0);
    // Spawn positions count from 1 while children count from 0, so playerSpawnPosition 2 is the
    // child at index 1.
    const Transform* slot2 = GetChildTransforms(&m->SpawnPoints->transform())[1].Get();
    EXPECT_EQ(GameObject::Find("buggy_1(Clone)")->transform().position(), slot2->position());
    EXPECT_TRUE(log.Has(LogLevel::Info, "77"));

    // Ten idle frames show that being ready is not enough: online, the race waits for the explicit
    // StartRace call.
    world.Step(10);
    EXPECT_FALSE(m->IsRaceStarted);
    m->StartRace();
    world.Step();
    EXPECT_TRUE(m->IsRaceStarted) << "no countdown online";
    world.RunFor(1.0f);
    // The step after StartRace already counts one frame, and the run adds 1 s, hence the extra
    // frameTime. The 5000 s offset of the shared clock must have cancelled out.
    EXPECT_NEAR(m->TimeTotal, 1.0f + world.frameTime(), 0.01f) << "on the shared clock";
}

// Nothing is linked through OnlineRaceLink here. The player's car is skipped, but the race still
// becomes ready and can be started, with the clock falling back to game time.
TEST_F(RaceTest, OnlineWithoutAClientLinkedSkipsThePlayersCar) {
    engine::testing::World world;
    RegisterScenePart(world);
    RegisterTracks(world);
    Constants::isMultiplayerSelected = true;
    Race_Manager::totalRacers = 3;
    Race_Manager::playerSpawnPosition = 1;
    world.AddScene("Race", [](Scene& s) { AddTrackManager(s); });
    world.Load("Race");
    LogCapture log;
    world.Step();
    Race_Manager* m = FindObjectOfType<Race_Manager>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsRaceReady);
    EXPECT_FALSE(m->HumanDeployed);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "No online client is linked"));
    m->StartRace();
    world.Step(2);
    EXPECT_TRUE(m->IsRaceStarted);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the race clock runs on game time"));
}

TEST_F(RaceTest, TrackPlacesABoxPerMarkerAndARowOfFiveCoinsEveryNinthWaypoint) {
    engine::testing::World world;
    world.AddTemplate("box", [](GameObject& r) { r.SetName("Box"); });
    world.AddTemplate("coin", [](GameObject& r) { r.SetName("Coin"); });
    // Filled in by the scene builder through the reference capture, so it may be used only after
    // Load.
    Track* track = nullptr;
    world.AddScene("S", [&](Scene& s) {
        GameObject& waypoints = s.Create("WayPoints");
        for (int i = 1; i <= 30; ++i) {
            GameObject& w = GameObject::Create(std::to_string(i));
            w.transform().SetParent(&waypoints.transform(), false);
            // Waypoint i stands at x = 10 * i, so a row's expected place follows from its number:
            // row 9 lies at x = 90.
            w.transform().SetPosition(Vector3(float(i) * 10.0f, 2.0f, 0.0f));
            w.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // driving along +x: sideways is -z/+z
        }
        GameObject& boxes = s.Create("PowerUps");
        for (int i = 0; i < 6; ++i) {
            GameObject& b = GameObject::Create("b" + std::to_string(i));
            b.transform().SetParent(&boxes.transform(), false);
            b.transform().SetPosition(Vector3(0, 0, float(i)));
        }
        track = &s.Create("Track").AddComponent<Track>();
        track->wayPoints = &waypoints;
        track->powerUpContainer = &boxes.transform();
    });
    world.Load("S");
    LogCapture log;
    // Called directly on a track with no race manager. That is reported as a warning, and the
    // boxes and coins are placed all the same.
    track->InitPowerUpsAndCoins(Template{}, Template{"box"}, Template{"coin"});
    EXPECT_EQ(CountRoots("Box(Clone)"), 6);
    // Thirty waypoints hold three multiples of nine (9, 18 and 27), and 3 * 5 = 15 coins.
    EXPECT_EQ(CountRoots("Coin(Clone)"), 15);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "holds no Race_Manager"));

    std::vector<Vector3> coins;
    for (GameObject* o : SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (o->name() == "Coin(Clone)") coins.push_back(o->transform().position());
    }
    for (int row : {9, 18, 27}) {
        for (float side : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
            // Sideways of a waypoint facing +x is the world -z axis's opposite: right = (0, 0, -1).
            const Vector3 expected(float(row) * 10.0f, 2.0f + Track::kCoinHeight, -side);
            // Compared within a millimetre, since the sideways direction comes from a rotation and
            // carries rounding. Fifteen distinct places found among exactly fifteen coins means
            // that none is doubled or astray.
            const bool found = std::any_of(coins.begin(), coins.end(),
                                           [&](const Vector3& c) { return Vector3::Distance(c, expected) < 1e-3f; });
            EXPECT_TRUE(found) << "row " << row << " offset " << side;
        }
    }
}

TEST_F(RaceTest, StaticDataStartRunsTheCountdownOnceTheRaceIsReady) {
    engine::testing::World world;
    world.AddTemplate("chosen", [](GameObject& r) { r.SetName("chosen"); });
    RaceManagerStaticData::SelectedCar = Template{"chosen"};
    Race_Manager& m = LoadRace(world, [](Race_Manager& rm, TestTrack&) {
        // With the manager's own start switched off, the countdown seen below can only come from
        // the static-data component.
        rm.RaceStartsOnStartup = false;
        rm.gameObject().AddComponent<RaceManagerStaticDataManager>();
    });
    EXPECT_EQ(m.HumanRacerPrefab.path, "chosen");
    world.Step(2);
    EXPECT_TRUE(m.isCounting);
    // The start request must not stay raised once the countdown is running.
    EXPECT_FALSE(m.GetComponent<RaceManagerStaticDataManager>()->LetsRaceStarted);
    EXPECT_EQ(CountRoots("CustomCarDummyNew(Clone)"), 1);
}

TEST_F(RaceTest, StaticDataStartWithoutARaceManagerOnlyReportsIt) {
    engine::testing::World world;
    world.AddScene("S", [](Scene& s) { s.Create("Starter").AddComponent<RaceManagerStaticDataManager>(); });
    LogCapture log;
    world.Load("S");
    world.Step(2);
    int reports = 0;
    // Compares the whole text, so only this exact message counts; a longer warning that contains
    // it would not.
    for (const auto& e : log.Entries()) reports += e.text == "Cant find RaceManager";
    EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace racetest
