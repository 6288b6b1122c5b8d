// The pick-ups in the game's own race scenes: every track lays a box on each of its power-up
// spots and rows of coins along its waypoints, and a race of the game's field with the
// autopilot in the player's buggy takes boxes and coins, the AI buggies take boxes too, and every
// car still finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cars/autopilot.h"
#include "cars/car_seams.h"
#include "cars/controls.h"
#include "cars/effects/player_audio_manager.h"
#include "cars/player_manager.h"
#include "cars/powerups/gold_coin_trigger.h"
#include "cars/powerups/power_up_manager.h"
#include "cars/traps/enemy_traps_controller.h"
#include "content/scenes/race_scenes.h"
#include "content/scenes/scene_list.h"
#include "content/tracks/track_builder.h"
#include "content/tracks/track_components.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/track_setup.h"

namespace {

using namespace engine;
using Velomark::Race_Manager;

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
    PowerUpManager::ResetForTests();
    Physics::ResetForTests();
    Time::SetTimeScale(1.0f);
}

// Stands in for the AI's trap use, which the box reaches through its seam.
class CountingTrapUser : public Behaviour, public cars::IAiTrapUser {
public:
    int uses = 0;
    void DeployTrap() override { ++uses; }
};

class CountingSounds : public Behaviour, public cars::IPickUpSounds {
public:
    int coins = 0, boxes = 0;
    void PlayCoinPickUp() override { ++coins; }
    void PlayPowerUpPickUp() override { ++boxes; }
};

class PickUpsInRaces : public ::testing::TestWithParam<std::pair<const char*, int>> {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }
    engine::testing::World world_{0.02f};
};

TEST_P(PickUpsInRaces, EveryPowerUpSpotHasABoxAndTheWaypointsCarryCoinRows) {
    const auto [scene, trackNo] = GetParam();
    Prefs::SetInt(GameData::TUTORIALKEY, 0);
    content::RegisterContent(world_.runtime());
    GameData::trackNo = trackNo;
    ASSERT_TRUE(world_.Load(scene));
    const Track* track = FindObjectOfType<Track>();
    ASSERT_NE(track, nullptr);
    const size_t spots = track->powerUpContainer->childCount();
    ASSERT_GT(spots, 0u);
    EXPECT_EQ(FindObjectsOfType<PowerUps>().size(), spots);
    // Every 9th entry of the waypoint container's hierarchy, the container being entry 0.
    const size_t waypoints = track->wayPoints->transform().childCount();
    const size_t rows = waypoints / Track::kCoinRowEvery;
    EXPECT_GE(rows, 5u);
    EXPECT_EQ(FindObjectsOfType<GoldCoinTrigger>().size(), rows * 5);
}

// One lap of the game's field. The boxes the AI buggies take reach their trap user; the
// player's are rolled and used by the autopilot.
TEST_P(PickUpsInRaces, TheFieldTakesBoxesAndCoinsAndEveryCarFinishes) {
    const auto [scene, trackNo] = GetParam();
    Prefs::SetInt(GameData::TUTORIALKEY, 0);
    content::RegisterContent(world_.runtime());
    GameData::trackNo = trackNo;
    ASSERT_TRUE(world_.Load(scene));
    GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
    world_.Step();
    Race_Manager* m = FindObjectOfType<Race_Manager>(true);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->ListRacers.size(), 5u);
    m->RaceLaps = 1;
    std::vector<Ref<CountingTrapUser>> aiUsers;
    Ref<CountingSounds> sounds;
    for (const auto& r : m->ListRacers) {
        GameObject& car = r->me->gameObject();
        // The counters stand in for the car's own sound manager and trap user, which hear the
        // same calls; those go at the end of the first frame, before the countdown is over.
        if (r->IsPlayer()) {
            if (auto* own = car.GetComponent<PlayerAudioManager>()) Destroy(own);
            sounds = &car.AddComponent<CountingSounds>();
        } else {
            if (auto* own = car.GetComponent<cars::EnemyTrapsController>()) Destroy(own);
            aiUsers.emplace_back(&car.AddComponent<CountingTrapUser>());
        }
    }
    ASSERT_TRUE(sounds);
    const int balance = RewardProperties::Instance().Coin();
    int deployed = 0;
    PowerUpManager* manager = PowerUpManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    bool waiting = false;
    const auto allFinished = [&] {
        // The autopilot presses the deploy button the frame it shows.
        const bool shown = manager->ShownDeployButton() != nullptr;
        if (waiting && !shown) ++deployed;
        waiting = shown;
        return std::all_of(m->ListRacers.begin(), m->ListRacers.end(), [](const auto& r) { return r->RacerFinished(); });
    };
    EXPECT_TRUE(world_.RunUntil(allFinished, 240.0f)) << "every car should finish";
    for (const auto& r : m->ListRacers) EXPECT_TRUE(r->RacerFinished()) << r->RacerName();

    EXPECT_GE(sounds->boxes, 1) << "the player's buggy took a box";
    EXPECT_GE(deployed, 1) << "and used what it rolled";
    int aiUses = 0;
    for (const auto& u : aiUsers) aiUses += u ? u->uses : 0;
    EXPECT_GE(aiUses, 1) << "the AI buggies took boxes";
    EXPECT_GE(Constants::coinsCollected, 1) << "the player's buggy took coins";
    EXPECT_EQ(sounds->coins, Constants::coinsCollected);
    // Credited at once, and again by the finish for a place with a reward.
    EXPECT_GE(RewardProperties::Instance().Coin() - balance, Constants::coinsCollected);
}

INSTANTIATE_TEST_SUITE_P(Environments, PickUpsInRaces,
                         ::testing::Values(std::make_pair("ForestBeachEnvTrack2", 0), std::make_pair("desert_01", 1)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
