#pragma once
// Shared set-up of the car tests: clean statics, a buggy from the templates on flat ground, and
// a race on the wheel tests' terrain track driven through the player's controls.
#include <gtest/gtest.h>

#include <string>

#include "cars/autopilot.h"
#include "cars/car_seams.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "cars/templates/buggy_templates.h"
#include "cars/vehicle_handling.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/controls.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "race/racer_register.h"

namespace carstest {

using namespace engine;

inline constexpr float kStep = 0.02f;

inline void ResetCarStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Controls::ResetForTests();
    PlayerManagerScript::ResetForTests();
    engine::LogOnce::ResetForTests();
    Physics::ResetForTests();
}

class CarsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCarStatics(); }
    void TearDown() override { ResetCarStatics(); }
};

// A template buggy on flat ground with no race around it (the start gate stays open).
struct FlatRun {
    explicit FlatRun(int buggy, cars::BuggyRole role = cars::BuggyRole::Player, float frame = kStep)
        : world(frame) {
        world.AddScene("Flat", [](Scene& s) { BuildGround(s); });
        world.AddTemplate("Test/Buggy", [buggy, role](GameObject& r) { cars::BuildBuggy(r, buggy, role); });
        world.Load("Flat");
        root = Instantiate(Resources::LoadTemplate("Test/Buggy"), Vector3::zero(), Quaternion::identity());
        car = root ? root->GetComponent<vehicleHandling>() : nullptr;
    }
    static void BuildGround(Scene& s);
    float Speed() const { return car->_VehicleSpeed(); }
    // The component's own defaults in place of the template's tuning, so values match the
    // figures worked out by hand (drive 100, brakes 6000 split 0.6, rear-wheel drive...).
    void UseComponentDefaults() const;
    // Wheels in the component's order.
    WheelCollider& FR() const { return *car->wheelColliderFR; }
    WheelCollider& FL() const { return *car->wheelColliderFL; }
    WheelCollider& RR() const { return *car->wheelColliderRR; }
    WheelCollider& RL() const { return *car->wheelColliderRL; }
    // Lets the buggy settle on its springs (with no throttle it stands still).
    void Settle() { world.RunFor(1.0f); }

    engine::testing::World world;
    Ref<GameObject> root;
    Ref<vehicleHandling> car;
};

}  // namespace carstest

namespace carstest {

// A one-lap race on the wheel tests' terrain loop: waypoints along its centre line, the grid and
// the gates on the start straight, the race manager with a recording HUD and camera, the player
// hub, the HUD's Controls, and (unless told not to) the autopilot driving the player's buggy.
struct TrackRace {
    struct Options {
        int buggy = 0;
        int laps = 1;
        int countdown = 3;
        bool autopilot = true;
        bool nitroButton = true;
    };
    explicit TrackRace(const Options& options);

    Velomark::Race_Manager& manager() const { return *manager_; }
    PlayerManagerScript& hub() const { return *PlayerManagerScript::instance; }
    GameObject* car() const { return manager_->racer.Get(); }
    Velomark::Racer_Register* reg() const {
        return car() ? car()->GetComponent<Velomark::Racer_Register>() : nullptr;
    }
    vehicleHandling* handling() const { return car() ? car()->GetComponent<vehicleHandling>() : nullptr; }
    BoosterScript* booster() const { return nitro ? nitro->GetComponent<BoosterScript>() : nullptr; }
    engine::Button* nitroButton() const { return nitro ? nitro->GetComponent<engine::Button>() : nullptr; }

    engine::testing::World world;
    Ref<Velomark::Race_Manager> manager_;
    Ref<cars::Autopilot> autopilot;
    Ref<GameObject> nitro;
};

}  // namespace carstest
