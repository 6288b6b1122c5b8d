// A whole race on one of the game's tracks in which a bomb's blast throws an AI buggy far off the
// road: the car is left to the blast, then put back on the road, and still finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "cars/ai/ai_put_back.h"
#include "cars/autopilot.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "cars/traps/bomb.h"
#include "cars/traps/trap_detail_manager.h"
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
#include "race/racer_register.h"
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
    cars::TrapDetailManager::ResetForTests();
    Physics::ResetForTests();
}

class AiPutBackRace : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
    }
    void TearDown() override { ResetStatics(); }
    engine::testing::World world_{0.02f, 1};
};

TEST_F(AiPutBackRace, AnAiCarBlownFarOffTheRoadIsPutBackAfterTheBlastAndStillFinishes) {
    content::RegisterContent(world_.runtime());
    GameData::trackNo = 0;
    ASSERT_TRUE(world_.Load("ForestBeachEnv"));
    GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
    world_.Step();
    Race_Manager* m = FindObjectOfType<Race_Manager>(true);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsRaceReady);
    m->RaceLaps = 1;
    ASSERT_TRUE(world_.RunUntil([&] { return m->IsRaceStarted; }, 20.0f));
    world_.RunFor(20.0f);

    std::vector<cars::AiPutBack*> all = FindObjectsOfType<cars::AiPutBack>();
    ASSERT_FALSE(all.empty()) << "the AI buggies carry the put-back";
    cars::AiPutBack& victim = *all.front();
    GameObject& car = victim.gameObject();
    const Velomark::Racer_Register& reg = *car.GetComponent<Velomark::Racer_Register>();
    const int lap = reg.GamerCurrentLap;
    const int putBacksBefore = victim.putBacks();

    // The blast as a bomb sets it off, with the car thrown out past the east shore, beyond the edge
    // of the ground: nothing there brings it back, so only the put-back can. (Thrown nearer the
    // beach, a car may find the road on its own, depending on what the scenery left in its way.)
    cars::BombEffect& blast = *car.GetComponent<cars::BombEffect>();
    blast.Value = true;
    car.transform().SetPosition(Vector3(330.0f, 20.0f, -60.0f));

    float farthest = 0.0f;
    bool putBackWhileHeld = false;
    std::optional<float> putBackAt;
    float t = 0.0f;
    const bool backOnTheRoad = world_.RunUntil(
        [&] {
            t += 0.02f;
            if (const auto off = cars::AiPutBack::DistanceFromRoad(reg, car.transform().position())) {
                farthest = std::max(farthest, *off);
            }
            const bool putBack = victim.putBacks() > putBacksBefore;
            if (putBack && !putBackAt) {
                putBackAt = t;
                putBackWhileHeld = victim.HeldByTrap();
            }
            return putBack;
        },
        40.0f);
    ASSERT_TRUE(backOnTheRoad) << "farthest off the road " << farthest << " m";
    EXPECT_GT(farthest, 40.0f) << "the blast threw the car well off the road";
    EXPECT_FALSE(putBackWhileHeld);
    EXPECT_GE(*putBackAt, 2.0f * cars::BombEffect::kAiLiftSeconds) << "not before the blast let go of the car";
    EXPECT_EQ(reg.GamerCurrentLap, lap) << "the lap it was on";
    const auto onRoad = cars::AiPutBack::DistanceFromRoad(reg, car.transform().position());
    ASSERT_TRUE(onRoad);
    EXPECT_LT(*onRoad, 1.0f);

    const auto allFinished = [&] {
        return std::all_of(m->ListRacers.begin(), m->ListRacers.end(), [](const auto& r) { return r->RacerFinished(); });
    };
    EXPECT_TRUE(world_.RunUntil(allFinished, 300.0f));
    for (const auto& r : m->ListRacers) EXPECT_TRUE(r->RacerFinished()) << r->RacerName();
}

}  // namespace
