// The battle spawner: where the player's car and the AI cars start, what the player's car is
// wired to, respawns, and spawn data that does not add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cars/car_seams.h"
#include "cars/controls.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"
#include "race/camera/smooth_follow.h"
#include "cars/spawn_manager.h"

// The guns' weapon component, as the spawner finds it below the car.
class Car_Weapon : public engine::Behaviour, public cars::ICarWeapon {};

namespace {

using namespace engine;
using engine::testing::World;

// The tests load a small battle scene, let the spawner place its cars over some frames, and work
// out from each car's position which point it was given. Spawn points are 10 m apart and turned by
// different angles, so position and rotation identify a point. This marker stands in for a whole
// AI car and remembers which template it came from.
class AiCar : public Behaviour {
public:
    int templateIndex = -1;
};

// The constants, controls and physics are static, so they are reset before and after each test,
// and again by the tests that load several battles in a row.
class SpawnManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Constants::ResetForTests();
        Controls::ResetForTests();
        Physics::ResetForTests();
    }

    // Handles to what the scene's builder created, filled in while the scene loads.
    struct Battle {
        Ref<SpawnManager> spawner;
        Ref<HudScript> hud;
        Ref<SmoothFollow> follow;
        std::vector<Ref<GameObject>> points;
    };

    // Spawn point i sits at x = 10 i, facing 30 i degrees.
    static Battle LoadBattle(World& world, int spawnPoints, int aiTemplates = 3) {
        world.AddTemplate("battle/player", [](GameObject& root) {
            root.SetName("PlayerBuggy");
            root.SetTag(Constants::TAG_PLAYER_CAR);
            // The scene has no ground; with gravity on, the car would fall off its point before
            // PointOf could measure it.
            root.AddComponent<Rigidbody>().SetUseGravity(false);
            root.AddComponent<vehicleHandling>();
            GameObject& guns = GameObject::Create("Guns");
            guns.transform().SetParent(&root.transform(), false);
            // The weapon sits two levels below the car's root, so the spawner has to search deeper
            // than the direct children.
            GameObject& turret = GameObject::Create("Turret");
            turret.transform().SetParent(&guns.transform(), false);
            turret.AddComponent<Car_Weapon>();
        });
        for (int i = 0; i < aiTemplates; ++i) {
            world.AddTemplate("battle/ai" + std::to_string(i), [i](GameObject& root) {
                root.SetTag("AI");
                root.AddComponent<AiCar>().templateIndex = i;
            });
        }
        Battle b;
        world.AddScene("Battle", [&](Scene&) {
            b.hud = &GameObject::Create("HUD").AddComponent<HudScript>();
            b.follow = &GameObject::Create("FollowCamera").AddComponent<SmoothFollow>();
            auto& spawner = GameObject::Create("SpawnManager").AddComponent<SpawnManager>();
            spawner.HUD = b.hud;
            spawner.CameraFollow = b.follow;
            spawner.PlayerCar = Template{"battle/player"};
            for (int i = 0; i < aiTemplates; ++i) spawner.AI_Cars.push_back(Template{"battle/ai" + std::to_string(i)});
            for (int i = 0; i < spawnPoints; ++i) {
                GameObject& point = GameObject::Create("SpawnPoint" + std::to_string(i));
                point.transform().SetPositionAndRotation(Vector3(10.0f * static_cast<float>(i), 0.0f, 0.0f),
                                                         Quaternion::Euler(0.0f, 30.0f * static_cast<float>(i), 0.0f));
                spawner.spawnPoints.emplace_back(&point);
                b.points.emplace_back(&point);
            }
            b.spawner = &spawner;
        });
        world.Load("Battle");
        return b;
    }

    // The index of the spawn point a car stands on, or -1.
    static int PointOf(const Battle& b, const GameObject& car) {
        for (size_t i = 0; i < b.points.size(); ++i) {
            // With points 10 m apart, a tolerance of a millimetre can match one point at most.
            if (Vector3::Distance(b.points[i]->transform().position(), car.transform().position()) < 1e-3f) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

// The last point is left out of the choice, so four points leave indices 0 to 2. Forty fixed seeds
// make the draws repeatable and give each of the three a chance to come up.
TEST_F(SpawnManagerTest, WithFourSpawnPointsThePlayerStartsOnOneOfTheFirstThree) {
    std::set<int> used;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // Runs before the new world exists, so no battle inherits static state from the seed
        // before it.
        Reset();
        World world(1.0f / 60.0f, seed);
        Battle b = LoadBattle(world, 4);
        world.Step(2);
        const auto cars = FindObjectsOfType<vehicleHandling>(true);
        ASSERT_EQ(cars.size(), 1u);
        const int point = PointOf(b, cars[0]->gameObject());
        EXPECT_GE(point, 0);
        EXPECT_LE(point, 2);
        used.insert(point);
    }
    EXPECT_EQ(used.size(), 3u) << "each of the first three comes up";
}

TEST_F(SpawnManagerTest, ThePlayersCarDrivesAtOnceWithTheHudAndFollowCameraOnIt) {
    World world;
    Battle b = LoadBattle(world, 4);
    world.Step();
    vehicleHandling* car = FindObjectOfType<vehicleHandling>(true);
    ASSERT_NE(car, nullptr);
    // The throttle is already open after a single step, with no input from the test.
    EXPECT_EQ(car->_AccelerationInput(), 1.0f);
    const Transform& point = b.points[static_cast<size_t>(PointOf(b, car->gameObject()))]->transform();
    EXPECT_LT(Quaternion::Angle(car->transform().rotation(), point.rotation()), 1e-3f);
    EXPECT_EQ(b.hud->PlayerCar, car);
    ASSERT_TRUE(b.hud->weaponScript);
    // The name shows that the HUD got the weapon from below this car's guns.
    EXPECT_EQ(b.hud->weaponScript->gameObject().name(), "Turret");
    EXPECT_EQ(b.follow->lookTarget, &car->transform());
    // The player's point is recorded as taken, which is what keeps the AI cars off it later.
    ASSERT_EQ(b.spawner->TakenSpawnPoints.size(), 1u);
    EXPECT_EQ(b.spawner->TakenSpawnPoints[0]->transform().position(), point.position());
}

// Six points leave 0 to 4 to choose from, for one player and three AI cars. The template choice
// leaves out its last entry too, so three templates yield only 0 and 1.
TEST_F(SpawnManagerTest, AiCarsTakeOtherChoosablePointsFromAllButTheLastTemplate) {
    std::set<int> templatesUsed;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Reset();
        // Set after Reset, which would clear it, and before the scene loads and the spawner reads
        // it.
        Constants::AI_PLAYERS_IN_BATTLE = 3;
        World world(1.0f / 60.0f, seed);
        Battle b = LoadBattle(world, 6, 3);
        // A taken point costs the spawner a frame before it chooses again.
        world.Step(120);
        const auto ai = FindObjectsOfType<AiCar>(true);
        ASSERT_EQ(ai.size(), 3u);
        // The set starts with the player's point, so a size of four means that no two of the four
        // cars share one.
        std::set<int> points{PointOf(b, FindObjectOfType<vehicleHandling>(true)->gameObject())};
        for (const AiCar* car : ai) {
            points.insert(PointOf(b, car->gameObject()));
            templatesUsed.insert(car->templateIndex);
        }
        EXPECT_EQ(points.size(), 4u) << "every car on its own point";
        EXPECT_EQ(points.count(5), 0u) << "never the last point";
        // A car that stands on no spawn point would show up here as -1.
        EXPECT_EQ(points.count(-1), 0u);
        EXPECT_EQ(b.spawner->TakenSpawnPoints.size(), 4u);
    }
    EXPECT_EQ(templatesUsed, (std::set<int>{0, 1}));
}

// The spawner must give up when the choosable points run out, not keep searching. Four points
// leave three, minus the player's, so two of five AI cars fit. Two points leave only the first,
// which the player holds, so none fits.
TEST_F(SpawnManagerTest, MoreAiCarsThanFreePointsSpawnOnlyThoseThatFit) {
    struct Case {
        int points;
        int ai;
        size_t spawned;
    };
    // Four points leave three to choose from, one of them the player's; one point is chosen alone.
    for (const Case c : {Case{4, 5, 2}, Case{1, 1, 0}, Case{2, 1, 0}}) {
        SCOPED_TRACE(c.points);
        Reset();
        Constants::AI_PLAYERS_IN_BATTLE = c.ai;
        World world;
        LogCapture log;
        Battle b = LoadBattle(world, c.points);
        // Plenty of frames for the retries, so a car that is still missing was given up and is not
        // merely late.
        world.Step(300);
        EXPECT_EQ(FindObjectsOfType<AiCar>(true).size(), c.spawned);
        EXPECT_EQ(FindObjectsOfType<vehicleHandling>(true).size(), 1u);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "free spawn points"));
    }
}

// The two gaps weigh differently. Without spawn points not even the player's car appears; without
// AI templates the player's car still does, and only the AI cars are missing.
TEST_F(SpawnManagerTest, MissingSpawnDataIsLoggedNotFollowed) {
    {
        World world;
        LogCapture log;
        LoadBattle(world, 0);
        world.Step(3);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no spawn points"));
        EXPECT_EQ(FindObjectOfType<vehicleHandling>(true), nullptr);
    }
    {
        Reset();
        Constants::AI_PLAYERS_IN_BATTLE = 1;
        World world;
        LogCapture log;
        LoadBattle(world, 4, 0);
        world.Step(3);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no AI car templates"));
        EXPECT_NE(FindObjectOfType<vehicleHandling>(true), nullptr);
    }
}

// The car is thrown far off with both velocities set, then respawned. Ten rounds repeat the random
// choice, so the excluded last point would have a fair chance to show up if it were ever picked.
TEST_F(SpawnManagerTest, RespawnPutsTheCarOnAChoosablePointAtRest) {
    World world;
    Battle b = LoadBattle(world, 4);
    world.Step();
    vehicleHandling* car = FindObjectOfType<vehicleHandling>(true);
    ASSERT_NE(car, nullptr);
    Rigidbody& body = *car->GetComponent<Rigidbody>();
    for (int i = 0; i < 10; ++i) {
        body.SetVelocity(Vector3(5.0f, 0.0f, 3.0f));
        body.SetAngularVelocity(Vector3(0.0f, 2.0f, 0.0f));
        car->transform().SetPosition(Vector3(100.0f, 5.0f, 100.0f));
        // The method is called by name, and its argument must hold a Ref<GameObject>, not a plain
        // pointer.
        const std::any argument = Ref<GameObject>(&car->gameObject());
        ASSERT_TRUE(b.spawner->CallMethod("RespawnCar", &argument));
        const int point = PointOf(b, car->gameObject());
        EXPECT_GE(point, 0);
        EXPECT_LE(point, 2);
        const Transform& spot = b.points[static_cast<size_t>(point)]->transform();
        EXPECT_LT(Quaternion::Angle(car->transform().rotation(), spot.rotation()), 1e-3f);
        // The velocities have to be cleared along with the move, or the car would slide off its
        // new point.
        EXPECT_EQ(body.velocity(), Vector3::zero());
        EXPECT_EQ(body.angularVelocity(), Vector3::zero());
    }
    LogCapture log;
    // A missing car is reported with a warning and otherwise left alone.
    b.spawner->RespawnCar(nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no car to respawn"));
}

// The action is bound to one event type, so pressing and releasing on the same trigger must leave
// the count at zero until the click itself arrives.
TEST_F(SpawnManagerTest, AddEventTriggerCallsTheActionForItsEventOnly) {
    World world;
    world.AddScene("Buttons", [](Scene&) { GameObject::Create("Button").AddComponent<EventTrigger>(); });
    world.Load("Buttons");
    EventTrigger& trigger = *FindObjectOfType<EventTrigger>(true);
    int clicks = 0;
    SpawnManager::AddEventTrigger([&] { ++clicks; }, EventTriggerType::PointerClick, trigger);
    const PointerEventData data{};
    trigger.OnPointerDown(data);
    trigger.OnPointerUp(data);
    EXPECT_EQ(clicks, 0);
    trigger.OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
