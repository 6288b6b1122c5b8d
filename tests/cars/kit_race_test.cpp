// Kit cars driven by the kit's AI racers round the fixture track: every car finishes three laps;
// a player's kit car carries what the race needs to hand it to the AI at its finish.

#include "cars/kit/kit_car_template.h"
#include "cars/kit/kit_racers.h"
#include "cars/kit/qtx_car_engine.h"
#include "tests/race/race_fixture.h"

namespace racetest {
namespace {

using Velomark::Cars::KitCar;
using Velomark::Cars::KitCarOptions;
using Velomark::Cars::KitDriverKind;

// Both tests build their cars from KitCarOptions, register them as templates, then read the
// outcome from the race's own components. The first lets a Race_Manager spawn and drive four cars
// to the finish; the second loads one car without a race and switches its drivers by hand. The
// resource root is set after the base set-up, so it is in place before a test builds a car.
class KitRaceTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Resources::SetRoot(std::filesystem::path(BUGGY_CONTENT_DIR) / "resources");
    }
};

TEST_F(KitRaceTest, KitAiDrivesKitCarsThreeLapsAndEveryCarFinishes) {
    engine::testing::World world(0.02f);
    const struct {
        const char* path;
        KitDriverKind driver;
        Velomark::AI::eAIProLevel level;
    } ais[] = {{"kit/pro_novice", KitDriverKind::Pro, Velomark::AI::eAIProLevel::Novice},
               {"kit/pro_pro", KitDriverKind::Pro, Velomark::AI::eAIProLevel::Pro},
               {"kit/basic", KitDriverKind::Basic, Velomark::AI::eAIProLevel::Novice}};
    // The template path doubles as the racer's name, so the race's FromRacerRegister naming yields
    // names that tell the cars apart in the failure traces.
    for (const auto& a : ais) {
        KitCarOptions o;
        o.driver = a.driver;
        o.level = a.level;
        o.racerName = a.path;
        world.AddTemplate(a.path, KitCar(o));
    }
    KitCarOptions player;
    player.tag = "Player";
    player.racerName = "kit/player";
    player.driver = KitDriverKind::Pro;
    player.level = Velomark::AI::eAIProLevel::Intermediate;
    world.AddTemplate("kit/player", KitCar(player));

    TestTrackOptions track;
    // Four points match RacePlayers: three AI prefabs and the one human prefab.
    track.spawnPoints = 4;
    Race_Manager& m = LoadRace(
        world,
        [](Race_Manager& rm, TestTrack&) {
            GameObject& ground = GameObject::Create("Ground");
            ground.transform().SetPosition(Vector3(0, -1, 0));
            ground.AddComponent<BoxCollider>().size = Vector3(400, 2, 400);
            rm.RaceLaps = 3;
            rm.RacePlayers = 4;
            rm.TimerCountdownFrom = 3;
            // The race has to outlive the player's finish, because the wait below ends only when
            // all four racers are done.
            rm.StopRaceOnPlayerFinish = false;
            rm.PlayerContinuesAfterFinish = true;
            rm.AiSpawnOrder = eAISpawnOrder::Order;
            rm.AiNamingMode = eAINamingMode::FromRacerRegister;
            rm.AIRacerPrefab = {Template{"kit/pro_novice"}, Template{"kit/pro_pro"}, Template{"kit/basic"}};
            rm.HumanRacerPrefab = Template{"kit/player"};
        },
        track);

    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The size is checked first: with an empty list the loop would find nobody unfinished
            // and end the wait before the cars had spawned.
            if (m.ListRacers.size() != 4u) return false;
            for (const auto& r : m.ListRacers) {
                if (!r->RacerFinished()) return false;
            }
            return true;
        },
        300.0f))
        << "every kit car should finish";
    for (const auto& r : m.ListRacers) {
        SCOPED_TRACE(r->RacerName());
        EXPECT_FALSE(r->RacerDestroyed());
        ASSERT_EQ(r->RacerLapTimes().size(), 3u);
        // A lap of the 80 m circle is about 500 m: a driven car takes well over ten seconds.
        for (float t : r->RacerLapTimes()) EXPECT_GT(t, 10.0f);
    }
}

TEST_F(KitRaceTest, APlayersKitCarGoesOverToTheBasicRacerAtTheFinish) {
    engine::testing::World world(0.02f);
    KitCarOptions player;
    player.tag = "Player";
    player.driver = KitDriverKind::None;
    player.aiTakeover = true;
    world.AddTemplate("kit/player", KitCar(player));
    world.AddScene("Garage", [](Scene&) { Instantiate(Template{"kit/player"}); });
    ASSERT_TRUE(world.Load("Garage"));
    auto* reg = FindObjectOfType<Racer_Register>();
    ASSERT_NE(reg, nullptr);
    GameObject& car = reg->gameObject();
    // The AI racer is read before the switch, so a car built with aiTakeover has to carry it from
    // the start, disabled.
    EXPECT_FALSE(car.GetComponent<Velomark::Racers::QTX_Racer_Basic_AI>()->enabled());
    reg->SwitchToAIMode();
    EXPECT_TRUE(car.GetComponent<Velomark::Racers::QTX_Racer_Basic_AI>()->enabled());
    EXPECT_TRUE(car.GetComponent<Velomark::Cars::QTXCar_AIController>()->enabled());
    // The human controller must go off as the AI one comes on, or two drivers would steer the same
    // car.
    EXPECT_FALSE(car.GetComponent<Velomark::Cars::QTXCar_HumanController>()->enabled());
}

}  // namespace
}  // namespace racetest
