// Whole races on the game's own tracks with traps in play: the player's buggy on the autopilot
// and the AI buggies drop and fire traps through the same operations the power-up buttons and
// boxes use, cars are caught by them, and every car still finishes.
#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cars/autopilot.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "cars/traps/bomb.h"
#include "cars/traps/enemy_traps_controller.h"
#include "cars/traps/ice_shot.h"
#include "cars/traps/oil_spill.h"
#include "cars/traps/spike_trap.h"
#include "cars/traps/trap_detail_manager.h"
#include "cars/vehicle_handling.h"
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

// Includes the trap notice's manager, whose static Instance the test reads every frame; one left
// from an earlier race must not be mistaken for this race's.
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

// Stands in for the boxes: the player's car drops or fires each kind in turn, and every AI car
// takes a box, at a steady beat once the race has started.
class TrapBeat : public Behaviour {
public:
    float period = 4.0f;
    // The countdown stands still until the race has started, so time on the grid does not use it
    // up. With the default values the beats come about 2, 6 and 10 seconds after the start.
    void Update() override {
        const Race_Manager* manager = FindObjectOfType<Race_Manager>();
        if (!manager || !manager->IsRaceStarted) return;
        next_ -= Time::deltaTime();
        if (next_ > 0.0f) return;
        // Restarts from the full period instead of adding to the remainder, so a beat can come up
        // to a frame late and the lateness is not made up.
        next_ = period;
        static constexpr int kKinds[] = {PlayerManagerScript::kBomb, PlayerManagerScript::kIceShot, PlayerManagerScript::kSpikeTrap,
                                         PlayerManagerScript::kOilSpill, PlayerManagerScript::kRocket};
        // The turn advances only when a hub exists, so no kind is skipped while the player's is
        // absent. The 5 must match the length of kKinds; at four seconds a beat, a full round of
        // kinds takes 20 seconds.
        if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) hub->DeployTrapFromHud(kKinds[turn_++ % 5]);
        for (auto* ai : FindObjectsOfType<cars::EnemyTrapsController>()) ai->DeployTrap();
    }

private:
    float next_ = 2.0f;
    int turn_ = 0;
};

// The seed is part of the case, so a run can be repeated and the same scene can be listed again
// with another seed.
struct Env {
    const char* scene;
    int trackNo;
    uint64_t seed;
};

class RaceWithTraps : public ::testing::TestWithParam<Env> {
protected:
    void SetUp() override {
        ResetStatics();
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
    }
    void TearDown() override { ResetStatics(); }
    // GetParam is usable in a member initializer because gtest sets the parameter before it
    // constructs the fixture.
    engine::testing::World world_{0.02f, GetParam().seed};
};

TEST_P(RaceWithTraps, CarsAreCaughtByTrapsAndEveryCarStillFinishes) {
    content::RegisterContent(world_.runtime());
    GameData::trackNo = GetParam().trackNo;
    ASSERT_TRUE(world_.Load(GetParam().scene));
    // Both helpers are created after the load and before the first step, so they are present from
    // the scene's first frame.
    GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
    GameObject::Create("TrapBeat").AddComponent<TrapBeat>();
    world_.Step();
    Race_Manager* m = FindObjectOfType<Race_Manager>(true);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsRaceReady);
    // Shortened once the manager reports ready and before the race is run, so every car needs just
    // one lap to finish.
    m->RaceLaps = 1;

    // What caught which car, seen frame by frame.
    std::map<std::string, int> caught;
    // Last known state for each object and effect. A pair not seen before starts as false, so an
    // effect already present at first sight counts as a hit.
    std::map<const void*, std::map<std::string, bool>> was;
    // Counts the moments an effect begins, not the frames it lasts: off, on, on, off, on gives two
    // hits. `before` refers into the map, so the assignment at the end is what remembers the state
    // for the next call.
    const auto see = [&](const GameObject& car, const std::string& what, bool now) {
        bool& before = was[&car][what];
        if (now && !before) ++caught[what];
        before = now;
    };
    bool noticeSeen = false;
    // This is both the stop condition and the observer. All the watching comes before the final
    // all_of, so the effects are still recorded in calls where some car has not finished.
    const auto allFinished = [&] {
        for (const auto& r : m->ListRacers) {
            // A racer without a car has no effects to watch, but it still has to finish for the
            // final check to pass.
            if (!r->me) continue;
            const GameObject& car = r->me->gameObject();
            const auto* handling = car.GetComponent<vehicleHandling>();
            const auto* spill = car.GetComponent<cars::AICarSpillEffect>();
            // The oil state can sit on either of two components. Joining them under one key keeps
            // a car that shows both at once from counting twice.
            see(car, "oil", (handling && handling->isOilSpil) || (spill && spill->OilSpill));
            const auto* blast = car.GetComponent<cars::BombEffect>();
            see(car, "blast", blast && blast->Value);
            const auto* body = car.GetComponent<Rigidbody>();
            // Ice is recognised by the body's mass being exactly the frozen value; a mass merely
            // close to it does not count.
            see(car, "ice", body && body->mass() == cars::IceCubeTrap::kFrozenMass);
        }
        // Latched, so a notice that has gone again by the end of the race still counts.
        if (const auto* notice = cars::TrapDetailManager::Instance.Get(); notice && notice->content && notice->content->activeSelf()) {
            noticeSeen = true;
        }
        // Spikes are keyed by the trap object rather than by a car, and a trap going inactive is
        // the event. The `true` argument brings inactive objects into the search, without which
        // that state could not be seen.
        for (auto* spikes : FindObjectsOfType<cars::TrapTriggerController>(true)) see(spikes->gameObject(), "spikes", !spikes->gameObject().activeSelf());
        return std::all_of(m->ListRacers.begin(), m->ListRacers.end(), [](const auto& r) { return r->RacerFinished(); });
    };
    // A timeout does not end the test, so the loop below can still report where each unfinished
    // car stands.
    EXPECT_TRUE(world_.RunUntil(allFinished, 300.0f)) << "every car should finish";
    for (const auto& r : m->ListRacers) {
        const GameObject* car = r->me ? &r->me->gameObject() : nullptr;
        EXPECT_TRUE(r->RacerFinished()) << r->RacerName() << " at " << (car ? car->transform().position().ToString() : "-")
                                        << " up " << (car ? car->transform().up().ToString() : "-") << " distance "
                                        << r->RacerDistance();
    }
    // The total runs over all kinds and no single kind is required: two oil hits and one blast are
    // enough for the minimum of three.
    int hits = 0;
    for (const auto& [what, n] : caught) {
        std::cout << "caught by " << what << ": " << n << "\n";
        hits += n;
    }
    EXPECT_GE(hits, 3) << "cars are caught by the traps";
    EXPECT_TRUE(noticeSeen) << "the player's traps caught an AI car and the HUD said so";
}

INSTANTIATE_TEST_SUITE_P(Environments, RaceWithTraps,
                         ::testing::Values(Env{"ForestBeachEnvTrack2", 0, 1}, Env{"desert_01", 0, 1}),
                         [](const ::testing::TestParamInfo<Env>& info) {
                             // The seed suffix keeps the names unique if a scene is listed with
                             // several seeds.
                             return std::string(info.param.scene) + "_seed" + std::to_string(info.param.seed);
                         });

}  // namespace
