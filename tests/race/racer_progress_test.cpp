// A car's register: registration, remaining distance, laps, wrong way, checkpoints, the trigger
// lock and the progress overrides of respawn and the network. Cars here are moved by the test
// along the fixture circle and gate contacts are delivered directly, so no physics is involved.
#include <algorithm>
#include <cmath>
#include <set>

#include "race_fixture.h"

namespace racetest {
namespace {

// Puts its car on the fixture circle at `deg` and moves it on by `degPerSecond` every frame.
class CircleDriver : public Behaviour {
public:
    // The expected distances use the same 80, in ArcToFinish and in the grid slot of the
    // remaining-distance test, so a car on another radius no longer matches them.
    float radius = 80.0f;
    float deg = 0.0f;
    float degPerSecond = 0.0f;
    float lateral = 0.0f;
    // Turns only the nose round. The direction of travel comes from the sign of degPerSecond, so
    // driving backwards the wrong way needs both to be set.
    bool reversed = false;
    void Update() override {
        // The angle is not wrapped at 360. DriveTo compares it directly with its target, so a
        // plain growing number is what that comparison needs.
        deg += degPerSecond * Time::deltaTime();
        Place();
    }
    // Writes the pose at once from the current fields. Tests call it themselves after changing
    // `deg`, since otherwise the car would stay at its old place until the next Update.
    void Place() {
        Quaternion heading = TrackHeading(deg);
        // Multiplying on the right turns the car about its own up axis, after the track heading
        // has been applied.
        if (reversed) heading = heading * Quaternion::Euler(0.0f, 180.0f, 0.0f);
        transform().SetPositionAndRotation(TrackPoint(radius, deg, lateral), heading);
    }
};

// A HUD stand-in that takes the racer list by name, as the real HUD will.
class ListHud : public Behaviour {
public:
    std::vector<size_t> sizes;
    void GetRaceDetail(const RacerList& list) { sizes.push_back(list.size()); }
    // The table ties the text "GetRaceDetail" to the method. Without this entry a call by name has
    // nothing to land on and `sizes` stays empty.
    static void Methods(MethodTable<ListHud>& m) { m.Add("GetRaceDetail", &ListHud::GetRaceDetail); }
};

// Stand-ins for the kit's drivers and controllers, which the register reaches by their role.
template <IKitDriver::Role R>
class KitDriverStandIn : public Behaviour, public IKitDriver {
public:
    // Each role gives a separate type from the same template, so the three aliases below can sit
    // on one car and still be told apart by GetComponent.
    Role KitRole() const override { return R; }
};
using QTX_Racer_Basic_AI = KitDriverStandIn<IKitDriver::Role::BasicRacer>;
using QTXCar_AIController = KitDriverStandIn<IKitDriver::Role::AiController>;
using QTXCar_HumanController = KitDriverStandIn<IKitDriver::Role::HumanController>;
// Shares the Brain role with AI_Brain below. The finish test puts both on one car and expects both
// to be switched off, so a register that stopped at the first Brain it met would fail there.
class AI_Basic : public Behaviour, public IKitDriver {
public:
    Role KitRole() const override { return Role::Brain; }
};
class AI_Brain : public Behaviour, public IKitDriver {
public:
    Role KitRole() const override { return Role::Brain; }
};

// Returns a builder that runs later, when the template is spawned, so the lambda copies its
// arguments rather than referring to them. The two flags leave out the parts whose absence the
// register reports.
TemplateBuilder BareCar(const std::string& tag, bool distancePoint = true, bool racerTag = true) {
    return [=](GameObject& root) {
        root.SetName(tag == "Player" ? "PlayerCar" : "AiCar");
        root.SetTag(tag);
        auto& reg = root.AddComponent<Racer_Register>();
        reg.RacerName = "Driver";
        reg.body = &root.transform();
        root.AddComponent<CircleDriver>();
        if (distancePoint) GameObject::Create("_DistancePoint").transform().SetParent(&root.transform(), false);
        if (racerTag) {
            GameObject& t = GameObject::Create("_RacerTag");
            t.transform().SetParent(&root.transform(), false);
            // The names matter: the registration test finds these texts by the paths
            // "_RacerTag/Name" and "_RacerTag/Place".
            for (const char* n : {"Name", "Place"}) {
                GameObject& text = GameObject::Create(n);
                text.transform().SetParent(&t.transform(), false);
                text.AddComponent<StandInText3D>();
            }
        }
    };
}

class RacerProgressTest : public RaceTest {
protected:
    // Plain pointers into the current world, which owns the objects. NewWorld destroys that world,
    // so a Car taken before it must not be used afterwards.
    struct Car {
        Race_Manager* manager = nullptr;
        Racer_Register* reg = nullptr;
        CircleDriver* driver = nullptr;
    };

    // One car on slot 1 of a started race.
    Car StartRaceWith(const std::string& tag, int laps = 3, const Configure& extra = {}) {
        world().AddTemplate("bare/player", BareCar("Player"));
        world().AddTemplate("bare/ai", BareCar("AI"));
        Race_Manager& m = LoadRace(world(), [this, tag, laps, extra](Race_Manager& rm, TestTrack& t) {
            // With no countdown the race is under way after the single step below.
            rm.TimerCountdownFrom = 0;
            rm.RaceLaps = laps;
            // A density of 40 gives 41 points, indexes 0 to 40, one more than the number of gaps
            // between them. Tests that use RaceLength / 40 as the spacing depend on this value.
            rm.DistancePointDensity = 40.0f;
            rm.PlayerSpawnPosition = 1;
            rm.AiSpawnOrder = eAISpawnOrder::Order;
            if (tag == "Player") rm.HumanRacerPrefab = Template{"bare/player"};
            else rm.AIRacerPrefab = {Template{"bare/ai"}};
            // Keeps the fixture's gates, so that tests can hand them to TriggerEntered later.
            track = t;
            if (extra) extra(rm, t);
        });
        world().Step();
        Car car;
        car.manager = &m;
        car.reg = FindObjectOfType<Racer_Register>();
        car.driver = car.reg ? car.reg->GetComponent<CircleDriver>() : nullptr;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a Car. The driver lookup above is guarded against
        // null for the same reason.
        EXPECT_NE(car.reg, nullptr);
        return car;
    }

    // Puts the car at an angle, has it cross the start gate, and lets the trigger lock run out.
    void PlaceAndStart(Car& car, float deg) {
        car.driver->deg = deg;
        car.driver->Place();
        car.reg->TriggerEntered(*track.startPoint);
        world().RunFor(1.2f);
    }

    // Drives forward only: a target behind the car is met at once. At 15 degrees a second and 0.02
    // s a frame the car moves 0.3 degrees a frame, so it stops at most about 0.42 units past the
    // target. The 60 s limit allows for 900 degrees.
    void DriveTo(Car& car, float deg, float degPerSecond = 15.0f) {
        car.driver->degPerSecond = degPerSecond;
        world().RunUntil([&] { return car.driver->deg >= deg; }, 60.0f);
        car.driver->degPerSecond = 0.0f;
        world().RunFor(0.45f);  // two progress steps at rest
    }

    // Arc length on the fixture circle from `deg` to the finish gate.
    static float ArcToFinish(float deg) { return (350.0f - deg) * Mathf::Deg2Rad * 80.0f; }

    // A fresh world for each case of a table; the old one goes first, as only one runs at a time.
    void NewWorld(float frame = 0.02f) {
        // Assigning a new world directly would build it before the old one is destroyed, so the
        // pointer is emptied first. The statics are cleared in between, when there is no world
        // left to use them.
        world_.reset();
        ResetRaceStatics();
        world_ = std::make_unique<engine::testing::World>(frame);
    }

    engine::testing::World& world() { return *world_; }
    std::unique_ptr<engine::testing::World> world_ = std::make_unique<engine::testing::World>(0.02f);
    // Filled by StartRaceWith while the scene is set up. It refers to objects of that world, so
    // after NewWorld it is stale until the next StartRaceWith.
    TestTrack track;
};

// One player and seven AI cars fill the eight slots. The random spawn order leaves open which car
// gets which slot, so the checks go by each car's own record and not by its position in the list.
TEST_F(RacerProgressTest, RegistrationNamesTheRacersAndTellsTheHud) {
    world().AddTemplate("bare/player", BareCar("Player"));
    world().AddTemplate("bare/ai", BareCar("AI"));
    Race_Manager& m = LoadRace(world(), [](Race_Manager& rm, TestTrack&) {
        // The HUD sits on the manager's own object and is in place before the cars register, so it
        // hears of the first one too.
        rm.gameObject().AddComponent<ListHud>();
        rm.AiSpawnOrder = eAISpawnOrder::Random;
        rm.AiNamingMode = eAINamingMode::Order;
        rm.PlayerSpawnPosition = 2;
        rm.AIRacerPrefab = {Template{"bare/ai"}};
        rm.HumanRacerPrefab = Template{"bare/player"};
    });
    world().Step();
    ASSERT_EQ(m.ListRacers.size(), 8u);
    // One call for each registration, made after the new racer has joined the list: the first call
    // already sees one entry.
    EXPECT_EQ(m.GetComponent<ListHud>()->sizes, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    int players = 0;
    std::set<std::string> aiNames;
    for (Racer_Register* reg : FindObjectsOfType<Racer_Register>()) {
        ASSERT_TRUE(reg->RacerDetail);
        // std::stoi throws on text that does not start with a number, so a malformed ID fails the
        // test here. The accepted range is 1000 to 49999.
        const int id = std::stoi(reg->RacerID);
        EXPECT_GE(id, 1000);
        EXPECT_LT(id, 50000);
        EXPECT_EQ(reg->RacerDetail->ID(), reg->RacerID);
        EXPECT_NE(std::find(m.ListRacers.begin(), m.ListRacers.end(), reg->RacerDetail), m.ListRacers.end());
        EXPECT_EQ(reg->RacerDetail->RacerLap(), 1.0);
        EXPECT_EQ(reg->RacerDetail->me, &reg->transform());
        if (reg->RacerDetail->IsPlayer()) {
            ++players;
            EXPECT_EQ(reg->RacerDetail->RacerName(), "Driver");
        } else {
            // rfind with start position 0 can match only at the beginning of the string, which
            // makes this a prefix check.
            EXPECT_EQ(reg->RacerName.rfind("AI Player ", 0), 0u) << reg->RacerName;
            EXPECT_EQ(reg->RacerDetail->RacerName(), reg->RacerName);
            aiNames.insert(reg->RacerName);
        }
        const Transform* name = reg->transform().Find("_RacerTag/Name");
        EXPECT_EQ(name->GetComponent<StandInText3D>()->text, reg->RacerDetail->RacerName());
    }
    EXPECT_EQ(players, 1);
    // The set drops duplicates, so seven entries for seven AI cars means that no name was given
    // twice.
    EXPECT_EQ(aiNames.size(), 7u);
    // Standings reach the place tags at the next progress step.
    world().RunFor(0.3f);
    std::set<int> places;
    for (Racer_Register* reg : FindObjectsOfType<Racer_Register>()) {
        const Transform* place = reg->transform().Find("_RacerTag/Place");
        EXPECT_EQ(place->GetComponent<StandInText3D>()->text, std::to_string(reg->RacerStanding));
        places.insert(reg->RacerStanding);
    }
    // As above, the set would come out smaller than eight if two cars shared a standing.
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The AI car lacks both the distance point and the tag, the player's car only the tag. That gives
// one distance-point error and a single tag warning, although two cars have no tag.
TEST_F(RacerProgressTest, MissingCarPartsAreReportedAndTheRaceGoesOn) {
    world().AddTemplate("ai/plain", BareCar("AI", false, false));
    world().AddTemplate("player/plain", BareCar("Player", true, false));
    // Capturing starts before the race is loaded, so messages written during the load and the
    // first frames are included.
    LogCapture log;
    Race_Manager& m = LoadRace(world(), [](Race_Manager& rm, TestTrack&) {
        rm.TimerCountdownFrom = 0;
        rm.PlayerSpawnPosition = 1;
        rm.HumanRacerPrefab = Template{"player/plain"};
        rm.AIRacerPrefab = {Template{"ai/plain"}};
        // In this order the single AI prefab yields a single car, so the list holds two racers.
        // The registration test gets seven cars from one prefab with the Random order.
        rm.AiSpawnOrder = eAISpawnOrder::Order;
    });
    world().RunFor(1.0f);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "VELOMARK WARNING\r\nDistance checker object not found! Be sure _DistancePoint named object "
                        "placed under child!"));
    int tagWarnings = 0;
    for (const auto& e : log.Entries()) {
        if (e.text == "VELOMARK WARNING\r\nRacerTag objects is missing! Racer name and standing will not shown above "
                      "vehicles ")
            ++tagWarnings;
    }
    EXPECT_EQ(tagWarnings, 1) << "only the AI car's missing tag is reported";
    EXPECT_EQ(m.ListRacers.size(), 2u);
    // The AI car has no distance point of its own and still gets a remaining distance above zero.
    for (const auto& r : m.ListRacers) EXPECT_GT(r->RacerDistance(), 0.0f);
}

// On lap 1 of 3 the record holds the rest of this lap plus two full laps. At 335 degrees, for
// example, 15 degrees or about 21 units remain, and 2 * RaceLength comes on top.
TEST_F(RacerProgressTest, RemainingDistanceShrinksAlongTheLapAndCountsTheLapsToGo) {
    Car car = StartRaceWith("AI", 3);
    Race_Manager& m = *car.manager;
    ASSERT_GT(m.RaceLength, 400.0f);
    // One gap between distance points is the tolerance. The expected value is a smooth arc, while
    // the register measures by way of points.
    const float spacing = m.RaceLength / 40.0f;
    struct Case {
        float deg;
    };
    PlaceAndStart(car, 20.0f);
    // Read at 20 degrees, so that the first case, at 60, already has a larger value to fall below.
    float previous = car.reg->RacerDetail->RacerDistance();
    for (const Case& c : {Case{60}, Case{120}, Case{200}, Case{300}, Case{335}}) {
        DriveTo(car, c.deg);
        const float distance = car.reg->RacerDetail->RacerDistance();
        EXPECT_LT(distance, previous) << c.deg;
        EXPECT_NEAR(distance, ArcToFinish(c.deg) + 2.0f * m.RaceLength, spacing) << c.deg;
        previous = distance;
    }
    // TotalDistance still holds the value from the grid after all the driving above: one lap plus
    // the straight line from slot 1 to the first measurement point. The slot lies 3 degrees before
    // the finish gate and 2.5 to the side.
    EXPECT_NEAR(car.reg->TotalDistance(), m.RaceLength + Vector3::Distance(
                                                             TrackPoint(80, 350.0f - 3.0f, -2.5f),
                                                             m.DistanceMeasurementObjects[0]->position()),
                1.0f)
        << "measured on the grid before the start";
}

TEST_F(RacerProgressTest, AnIndexPulledBackToTheFirstPointMovesOnAgain) {
    // Nearest the first point again after it had moved on to the second: the current index is
    // 0 and the previous one 1. The register takes the previous point again and goes on
    // counting, rather than staying at 0 for the rest of the race.
    Car car = StartRaceWith("AI", 3);
    PlaceAndStart(car, 20.0f);
    // The state is set by hand, as a car moving steadily forward does not come into it.
    car.reg->CurrentDistancePointIndex = 0;
    car.reg->LastDistancePointIndex = 1;
    DriveTo(car, 120.0f);
    // An index stuck at 0 fails here; the distance check below then confirms that the count caught
    // up with the car's real place.
    EXPECT_GT(car.reg->CurrentDistancePointIndex, 5);
    EXPECT_NEAR(car.reg->RacerDetail->RacerDistance(), ArcToFinish(120.0f) + 2.0f * car.manager->RaceLength,
                car.manager->RaceLength / 40.0f);
}

// HitLastDP is what lets a crossing count. It is still unset halfway round, is set close to the
// line and is cleared by the counted lap. Both tags run, because the player's car also updates the
// manager and then ignores contacts for a while.
TEST_F(RacerProgressTest, FinishLineCountsALapOnlyAfterTheLastDistancePoint) {
    for (const char* tag : {"AI", "Player"}) {
        SCOPED_TRACE(tag);
        NewWorld();
        Car car = StartRaceWith(tag, 3);
        Race_Manager& m = *car.manager;
        PlaceAndStart(car, 20.0f);
        DriveTo(car, 180.0f);
        car.reg->TriggerEntered(*track.finishPoint);
        EXPECT_EQ(car.reg->GamerCurrentLap, 1) << "half a lap is no lap";

        // At 346 degrees the car is 4 degrees, or about 5.6 units, short of the gate and has
        // reached the last distance point.
        DriveTo(car, 346.0f);
        EXPECT_TRUE(car.reg->HitLastDP);
        // No frame runs between this line and the contact, so the manager's clock reads the same
        // in both places and the lap time can be compared directly.
        const float lapTime = m.TimeTotal;
        car.reg->TriggerEntered(*track.finishPoint);
        EXPECT_EQ(car.reg->GamerCurrentLap, 2);
        EXPECT_EQ(car.reg->RacerDetail->RacerLap(), 2.0);
        EXPECT_EQ(car.reg->CurrentDistancePointIndex, 0);
        EXPECT_FALSE(car.reg->HitLastDP);
        ASSERT_EQ(car.reg->RacerDetail->RacerLapTimes().size(), 1u);
        EXPECT_FLOAT_EQ(car.reg->RacerDetail->RacerLapTimes()[0], lapTime);
        EXPECT_FLOAT_EQ(car.reg->RacerDetail->RacerLastTime(), lapTime);
        // After a single lap the last time and the best time are the same, and both equal the race
        // clock because the lap began with the race.
        EXPECT_FLOAT_EQ(car.reg->RacerDetail->RacerBestTime(), lapTime);
        EXPECT_TRUE(car.reg->justCrossedFinishLine);
        if (std::string(tag) == "Player") {
            EXPECT_EQ(m.RaceActiveLap, 2);
            EXPECT_FLOAT_EQ(m.TimePlayerLast, lapTime);
            EXPECT_FLOAT_EQ(m.CurrentTimeFixForPlayer, lapTime);
        } else {
            // An AI car's lap goes into its own record only; the manager's active lap follows the
            // player.
            EXPECT_EQ(m.RaceActiveLap, 1);
        }
        // A second crossing at once does not count: the last point was not reached again.
        car.reg->HitLastDP = true;
        car.reg->TriggerEntered(*track.finishPoint);
        EXPECT_EQ(car.reg->GamerCurrentLap, std::string(tag) == "Player" ? 2 : 3)
            << "the player's own car ignores contacts until it passes the start trigger";
        car.reg->TriggerEntered(*track.startPoint);
        EXPECT_FALSE(car.reg->justCrossedFinishLine);
    }
}

TEST_F(RacerProgressTest, LastLapFinishesTheRacerAndItsDistanceReadsMinusALap) {
    Car car = StartRaceWith("AI", 1);
    Race_Manager& m = *car.manager;
    PlaceAndStart(car, 20.0f);
    DriveTo(car, 346.0f);
    car.reg->TriggerEntered(*track.finishPoint);
    EXPECT_TRUE(car.reg->IsRacerFinished);
    EXPECT_TRUE(car.reg->RacerDetail->RacerFinished());
    EXPECT_FLOAT_EQ(car.reg->RacerDetail->RacerTotalTime(), m.TimeTotal);
    // Saved at the crossing, so that the check after another second compares with that moment and
    // not with the manager's clock as it stands then.
    const float total = m.TimeTotal;
    world().RunFor(1.0f);
    EXPECT_FLOAT_EQ(car.reg->RacerDetail->RacerTotalTime(), total) << "the time stops at the finish";
    // The record still adds whole laps to go. On lap 1 of 3 that was plus two laps; with the only
    // lap done it is minus one, while the remaining distance on the track itself is 0.
    EXPECT_FLOAT_EQ(car.reg->RacerDetail->RacerDistance(), -m.RaceLength);
    EXPECT_EQ(car.reg->CalculateRemainingDistance(), 0.0f);
}

TEST_F(RacerProgressTest, FinishHandsThePlayersCarToTheKitAiAndBeingOutStopsTheAi) {
    Car car = StartRaceWith("Player", 1, [](Race_Manager& rm, TestTrack&) { rm.PlayerContinuesAfterFinish = true; });
    GameObject& body = car.reg->gameObject();
    auto& basic = body.AddComponent<QTX_Racer_Basic_AI>();
    auto& aiController = body.AddComponent<QTXCar_AIController>();
    auto& human = body.AddComponent<QTXCar_HumanController>();
    auto& aiBasic = body.AddComponent<AI_Basic>();
    auto& brain = body.AddComponent<AI_Brain>();
    // These two start switched off, so that finding them enabled after the finish proves the
    // handover. The human controller starts enabled for the opposite reason.
    basic.SetEnabled(false);
    aiController.SetEnabled(false);
    PlaceAndStart(car, 20.0f);
    DriveTo(car, 346.0f);
    car.reg->TriggerEntered(*track.finishPoint);
    EXPECT_TRUE(basic.enabled());
    EXPECT_TRUE(aiController.enabled());
    EXPECT_FALSE(human.enabled());

    // Finishing alone leaves the brains running. They stop only once the record says that the
    // racer is out.
    EXPECT_TRUE(aiBasic.enabled());
    car.reg->RacerDetail->SetRacerDestroyed(true);
    // The register picks the flag up from the record at its next progress step, so the test runs a
    // little longer than one step of 0.2 s.
    world().RunFor(0.25f);
    EXPECT_FALSE(aiBasic.enabled());
    EXPECT_FALSE(brain.enabled());
}

TEST_F(RacerProgressTest, KnockedOutRacerCrossingTheLineIsFinishedAndDestroyed) {
    Car car = StartRaceWith("AI", 3);
    Race_Manager& m = *car.manager;
    PlaceAndStart(car, 20.0f);
    DriveTo(car, 346.0f);
    // Names this car as the one knocked out, the part GetLastRacer plays in a real knock-out. The
    // race has three laps, so the crossing on lap 1 finishes the car only because of this ID.
    m.LastRacerID = car.reg->RacerID;
    LogCapture log;
    car.reg->TriggerEntered(*track.finishPoint);
    EXPECT_TRUE(car.reg->RacerDetail->RacerFinished());
    EXPECT_TRUE(car.reg->RacerDetail->RacerDestroyed());
    EXPECT_FLOAT_EQ(car.reg->RacerDetail->RacerTotalTime(), m.TimeTotal);
    EXPECT_TRUE(log.Has(LogLevel::Info, car.reg->RacerName + " destroyed"));
    // The record changes during the contact itself, but the register's own IsRacerDestroyed
    // follows at a progress step.
    world().RunFor(0.3f);
    EXPECT_TRUE(car.reg->IsRacerDestroyed);
}

TEST_F(RacerProgressTest, TurningRoundShowsWrongWayUntilTheCarHeadsOnAgain) {
    Car car = StartRaceWith("Player", 3);
    StandInRaceUI* ui = UI(*car.manager);
    PlaceAndStart(car, 20.0f);
    DriveTo(car, 150.0f);
    EXPECT_FALSE(car.reg->IsWrongWay);

    car.driver->reversed = true;
    car.driver->degPerSecond = -15.0f;
    // Up to 3 s are allowed, which is 45 degrees of driving backwards.
    ASSERT_TRUE(world().RunUntil([&] { return car.reg->IsWrongWay; }, 3.0f));
    EXPECT_TRUE(car.reg->RacerDetail->RacerWrongWay());
    world().RunFor(0.25f);
    EXPECT_TRUE(ui->wrongWayWindow);
    // Another 30 degrees backwards pass several distance points, and the flag must not drop at one
    // of them.
    world().RunFor(2.0f);
    EXPECT_TRUE(car.reg->IsWrongWay) << "still driving backwards";

    car.driver->reversed = false;
    car.driver->degPerSecond = 15.0f;
    // By now the car may have gone back for 5.25 s, or about 79 degrees. Six seconds forward cover
    // 90, enough to pass the place where it turned round.
    ASSERT_TRUE(world().RunUntil([&] { return !car.reg->IsWrongWay; }, 6.0f));
    EXPECT_FALSE(car.reg->RacerDetail->RacerWrongWay());
    world().RunFor(0.25f);
    EXPECT_FALSE(ui->wrongWayWindow);
}

// The car is put just beyond its current point and given time for one progress step. To the side
// by 25, the player's index stays while the AI car's moves on, so the sideways limit applies to
// the player only.
TEST_F(RacerProgressTest, PlayersIndexWaitsWhileThePointIsFarToTheSide) {
    struct Case {
        const char* tag;
        float lateral;
        bool advances;
    };
    for (const Case& c : {Case{"Player", 0.0f, true}, Case{"Player", 25.0f, false}, Case{"AI", 25.0f, true}}) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.lateral));
        NewWorld();
        Car car = StartRaceWith(c.tag, 3);
        PlaceAndStart(car, 20.0f);
        DriveTo(car, 100.0f);
        const int index = car.reg->CurrentDistancePointIndex;
        const Vector3 point = car.reg->DistanceArray[static_cast<size_t>(index)]->position();
        // Just past the current point, off to the side.
        const Quaternion heading = car.reg->DistanceArray[static_cast<size_t>(index)]->rotation();
        car.driver->degPerSecond = 0.0f;
        // The driver's Update would otherwise put the car back on the circle in the next frame and
        // undo the pose set below.
        car.driver->SetEnabled(false);
        // The offset is turned by the point's rotation, so x is sideways to the track and z is 1.5
        // along it, whatever the point's direction.
        car.reg->transform().SetPositionAndRotation(point + heading * Vector3(c.lateral, -0.7f, 1.5f), heading);
        world().RunFor(0.25f);
        EXPECT_EQ(car.reg->CurrentDistancePointIndex, c.advances ? index + 1 : index);
    }
}

TEST_F(RacerProgressTest, RespawnPutsTheIndexNearTheClosestPoint) {
    struct Case {
        const char* tag;
        int closest;
        bool justCrossed;
        int expected;
    };
    // The player is put three points on from the closest one, 40 to 43, but at 85 of 0 to 90 the
    // closest point itself is taken. Just after the finish line the index is 0 whatever the
    // closest point. An AI car takes the closest point in both cases.
    for (const Case& c : {Case{"Player", 85, false, 85}, Case{"Player", 40, false, 43}, Case{"Player", 40, true, 0},
                          Case{"AI", 40, false, 40}, Case{"AI", 85, false, 85}}) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.closest));
        NewWorld();
        Car car = StartRaceWith(c.tag, 3, [](Race_Manager& rm, TestTrack&) { rm.DistancePointDensity = 90.0f; });
        // Guards the indexing with 85 below, which needs the density of 90 set in `extra`.
        ASSERT_EQ(car.reg->DistanceArray.size(), 91u);
        car.reg->ClosestDP = car.reg->DistanceArray[static_cast<size_t>(c.closest)];
        car.reg->justCrossedFinishLine = c.justCrossed;
        // A value that matches none of the expected results, so an index taken from here instead
        // of from ClosestDP would show.
        car.reg->LastDistancePointIndex = 7;
        car.reg->SetCurrentIndexOnRespawn();
        EXPECT_EQ(car.reg->CurrentDistancePointIndex, c.expected);
    }
}

TEST_F(RacerProgressTest, NetworkProgressIsTakenButKeptOnTheTrack) {
    Car car = StartRaceWith("AI", 3);
    car.reg->SynRacer(12, 11, 2, false, false);
    EXPECT_EQ(car.reg->GetCurrentDistancePointIndex(), 12);
    EXPECT_EQ(car.reg->GetLastDistancePointIndex(), 11);
    EXPECT_EQ(car.reg->GetLap(), 2);
    EXPECT_EQ(car.reg->RacerDetail->RacerLap(), 1.0) << "the record's lap keeps its value";
    LogCapture log;
    // Both indexes are out of range and are brought to the nearest valid one: 500 becomes 40 and
    // -3 becomes 0.
    car.reg->SynRacer(500, -3, 2, true, true);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "outside the track's 41 points"));
    EXPECT_EQ(car.reg->GetCurrentDistancePointIndex(), 40);
    EXPECT_EQ(car.reg->GetLastDistancePointIndex(), 0);
    EXPECT_TRUE(car.reg->RacerDetail->RacerFinished());
    EXPECT_TRUE(car.reg->RacerDetail->RacerDestroyed());
    // Lets progress steps run on the corrected indexes, which would be the first to read the point
    // array with them.
    world().RunFor(0.5f);
}

TEST_F(RacerProgressTest, TriggerLockLastsOneSecondAtAnyFrameRate) {
    // A lock counted in frames would last four times as long at 30 frames a second as at 120 and
    // miss the bounds below in at least one of the cases.
    for (float frame : {1.0f / 30.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE(frame);
        NewWorld(frame);
        Car car = StartRaceWith("AI", 3);
        car.driver->deg = 120.0f;
        car.driver->Place();
        GameObject& gate = GetChildTransforms(&track.checkPoints->transform())[0]->gameObject();
        car.reg->TriggerEntered(*track.startPoint);
        const float lockedAt = Time::time();
        ASSERT_TRUE(car.reg->isTriggerLocked);
        world().RunFor(0.7f);
        car.reg->TriggerEntered(gate);
        // The optional stays empty until a first sector is recorded, so an empty one shows that
        // the contact was ignored.
        EXPECT_FALSE(car.reg->RacerDetail->RacerSectorSpeedAndTime().has_value()) << "locked";
        ASSERT_TRUE(world().RunUntil([&] { return !car.reg->isTriggerLocked; }, 2.0f));
        // Five steps of 0.2 s: between 0.8 and 1 s after the start line, whatever the frame rate.
        EXPECT_GT(Time::time() - lockedAt, 0.75f);
        EXPECT_LT(Time::time() - lockedAt, 1.05f);
        car.reg->TriggerEntered(gate);
        ASSERT_TRUE(car.reg->RacerDetail->RacerSectorSpeedAndTime().has_value());
        // Exactly one entry: the contact made during the lock was dropped and not kept for later.
        EXPECT_EQ(car.reg->RacerDetail->RacerSectorSpeedAndTime()->size(), 1u);
    }
}

TEST_F(RacerProgressTest, CheckpointsRecordSpeedsAndThePlayersPassesAddBonusTime) {
    Car car = StartRaceWith("Player", 3);
    Race_Manager& m = *car.manager;
    PlaceAndStart(car, 100.0f);
    const TransformRefs gates = GetChildTransforms(&track.checkPoints->transform());
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_TRUE(car.reg->IsCheckPointSystemEnabled);
    const float budget = m.TimeTotalCheckPoint;

    // A trigger that is no checkpoint (a power-up box) records nothing.
    GameObject& box = GameObject::Create("PowerUpBox");
    car.reg->TriggerEntered(box);
    EXPECT_FALSE(car.reg->RacerDetail->RacerSectorSpeedAndTime().has_value());

    // The second checkpoint out of turn is recorded but is not the one the player heads for.
    car.reg->TriggerEntered(gates[1]->gameObject());
    EXPECT_EQ(car.reg->CurrentCheckpointIndexInContainer, 0);
    EXPECT_EQ(m.TimeTotalCheckPoint, budget);

    car.reg->TriggerEntered(gates[0]->gameObject());
    EXPECT_EQ(car.reg->CurrentCheckpointIndexInContainer, 1);
    // Each pass in turn is worth 10 here, so the two passes add 20. The budget is unchanged by the
    // contact out of turn.
    EXPECT_EQ(m.TimeTotalCheckPoint, budget + 10.0f);
    car.reg->TriggerEntered(gates[1]->gameObject());
    EXPECT_EQ(car.reg->CurrentCheckpointIndexInContainer, 0) << "back to the first after the last";
    EXPECT_EQ(m.TimeTotalCheckPoint, budget + 20.0f);

    const auto& sectors = *car.reg->RacerDetail->RacerSectorSpeedAndTime();
    // Three entries for four contacts: the second gate twice, the first gate once and the box not
    // at all.
    ASSERT_EQ(sectors.size(), 3u);
    for (const auto& s : sectors) {
        EXPECT_EQ(s.Lap, 1);
        EXPECT_EQ(s.SectorTime, 0.0f);
        EXPECT_EQ(s.SectorSpeed, 0.0f);  // this car has no rigid body
    }
}

TEST_F(RacerProgressTest, HubNamesTheLocalCarWhoseContactsWaitForTheStartTrigger) {
    Car car = StartRaceWith("Player", 3);
    PlaceAndStart(car, 20.0f);
    DriveTo(car, 346.0f);
    car.reg->TriggerEntered(*track.finishPoint);
    ASSERT_EQ(car.reg->GamerCurrentLap, 2);

    // Another car is the hub's: this one is not the player's own and its contacts count.
    GameObject& other = GameObject::Create("OtherPlayer");
    LocalPlayerCar::Set(&other);
    // The counted lap cleared this flag, so it is set again before each crossing. What decides
    // between the two is then only which car the hub names.
    car.reg->HitLastDP = true;
    car.reg->TriggerEntered(*track.finishPoint);
    EXPECT_EQ(car.reg->GamerCurrentLap, 3);

    LocalPlayerCar::Set(&car.reg->gameObject());
    car.reg->HitLastDP = true;
    car.reg->TriggerEntered(*track.finishPoint);
    // The car has not met the start trigger since its last lap, so once the hub names it as the
    // local car again, its contacts are ignored as before.
    EXPECT_EQ(car.reg->GamerCurrentLap, 3);
}

}  // namespace
}  // namespace racetest
