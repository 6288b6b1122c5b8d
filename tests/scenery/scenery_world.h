/*
 * Builds the small drivable scene that scenery tests put cars into. The fixture clears the shared
 * game and engine statics before and after each test, so a SceneryWorld made in a test body starts
 * from a clean state. Its constructor registers the buggy templates, loads the ground scene, whose
 * load function fills the camera and hub references, and steps once. Cars are then spawned from
 * those templates, and the player's car is handed to the hub.
 */
#pragma once
// A flat test ground with the game's own buggies, the player hub and a race manager whose race
// camera records the shakes it is asked for. Frames are the physics step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cars/player_manager.h"
#include "cars/templates/buggy_templates.h"
#include "cars/vehicle_handling.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "race/kit_interfaces.h"
#include "race/race_manager.h"
#include "race/race_seams.h"
#include "tests/fixtures/physics/test_track.h"

namespace scenerytest {

using namespace engine;

inline constexpr float kStep = 0.02f;

// Stands in for the race camera. Only the obstacle shake and the target list are kept; the other
// setters do nothing.
class RecordingCamera : public Behaviour, public Velomark::Interfaces::IQTXCamera {
public:
    int obstacleShakes = 0;
    void SetTargetVehicle(Ref<Transform>) override {}
    // Hands out a pointer to the camera's own list, so edits through it change the camera's
    // targets and the pointer is good only while the camera lives.
    Velomark::Interfaces::TransformList* TargetObjects() override { return &list_; }
    void SetTargetObjects(Velomark::Interfaces::TransformList list) override { list_ = std::move(list); }
    void SetIsStartupAnimationEnabled(bool) override {}
    // Counts requests to shake, not changes of state: calls with true, false, true leave the count
    // at 2.
    void SetIsShakeCameraOnHitObstacle(bool value) override { obstacleShakes += value ? 1 : 0; }
    void SetIsShakeCameraOnNitro(bool) override {}
    void SetCurrentCount(int) override {}

private:
    Velomark::Interfaces::TransformList list_;
};

inline void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    PlayerManagerScript::ResetForTests();
    LogOnce::ResetForTests();
    Physics::ResetForTests();
}

struct SceneryWorld {
    SceneryWorld() : world(kStep) {
        cars::RegisterBuggyTemplates(world.runtime());
        world.AddScene("Ground", [this](Scene& s) {
            enginetest::BuildFlatGround(s);
            camera = GameObject::Create("_GameCamera").AddComponent<RecordingCamera>();
            auto& manager = GameObject::Create("_RaceManager").AddComponent<Velomark::Race_Manager>();
            hub = GameObject::Create("_PlayerManager").AddComponent<PlayerManagerScript>();
            hub->_RaceManager = &manager;
        });
        world.Load("Ground");
        world.Step();
    }

    GameObject& Car(cars::BuggyRole role, const Vector3& at) {
        const std::string path = role == cars::BuggyRole::Player ? cars::PlayerBuggyPath(0) : cars::AIBuggyPath(0);
        GameObject* car = Instantiate(Resources::LoadTemplate(path), at, Quaternion::identity());
        // Only a player car is recorded, and a second one replaces the first in the hub.
        if (role == cars::BuggyRole::Player) hub->Car = car;
        return *car;
    }
    // The result of Find is used unchecked, so the car must have a child named BodyCollider.
    static GameObject& BodyCollider(GameObject& car) { return car.transform().Find("BodyCollider")->gameObject(); }
    // A collision record as a car's body collider meeting something at that relative speed.
    static Collision HitBy(GameObject& car, float speed) {
        Collision c;
        c.collider = BodyCollider(car).GetComponent<Collider>();
        c.rigidbody = car.GetComponent<Rigidbody>();
        c.relativeVelocity = Vector3(0.0f, 0.0f, speed);
        return c;
    }
    // One second is 50 steps of kStep, time for a spawned car to come to rest on the ground.
    void Settle() { world.RunFor(1.0f); }

    engine::testing::World world;
    Ref<RecordingCamera> camera;
    Ref<PlayerManagerScript> hub;
};

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }
};

}  // namespace scenerytest
