#pragma once
// A flat test ground with the game's own buggies and trap templates: the player's car, AI cars,
// the hub holding the player's car and the trap-hit notice, each car with a recorder of its hit
// sounds. Frames are the physics step, so timed calls land on known frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cars/car_seams.h"
#include "cars/effects/player_audio_manager.h"
#include "cars/player_manager.h"
#include "cars/templates/buggy_templates.h"
#include "cars/templates/trap_templates.h"
#include "cars/traps/bomb.h"
#include "cars/traps/ice_shot.h"
#include "cars/traps/oil_spill.h"
#include "cars/traps/rocket.h"
#include "cars/traps/spike_trap.h"
#include "cars/traps/trap_detail_manager.h"
#include "cars/vehicle_handling.h"
#include "platform/ui/canvas.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {

class SoundRecorder : public Behaviour, public cars::ITrapSounds {
public:
    int missile = 0, ice = 0, trap = 0;
    void PlayMissileExplosionSound() override { ++missile; }
    void PlayIceExplosionSound() override { ++ice; }
    void PlayTrapSound() override { ++trap; }
};

struct TrapWorld {
    TrapWorld() : world(kStep) {
        cars::RegisterBuggyTemplates(world.runtime());
        cars::RegisterTrapTemplates(world.runtime());
        world.AddScene("TrapGround", [this](Scene& s) {
            FlatRun::BuildGround(s);
            hub = GameObject::Create("_PlayerManager").AddComponent<PlayerManagerScript>();
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<RectTransform>();
            notice = cars::BuildTrapNotice(GameObject::Create("TrapDetailManager"), canvas.transform());
        });
        world.Load("TrapGround");
    }

    GameObject& Car(cars::BuggyRole role, const Vector3& at, int buggy = 0) {
        const std::string path = role == cars::BuggyRole::Player ? cars::PlayerBuggyPath(buggy) : cars::AIBuggyPath(buggy);
        GameObject* car = Instantiate(Resources::LoadTemplate(path), at, Quaternion::identity());
        // The recorder stands in for the car's own sound manager, which hears the same calls.
        if (auto* own = car->GetComponent<PlayerAudioManager>()) Destroy(own);
        car->AddComponent<SoundRecorder>();
        if (role == cars::BuggyRole::Player) hub->Car = car;
        return *car;
    }
    // Lets the cars settle on their springs.
    void Settle() { world.RunFor(1.0f); }

    static GameObject* Spawn(const std::string& path, const Vector3& at, const Quaternion& q = Quaternion::identity()) {
        return Instantiate(Resources::LoadTemplate(path), at, q);
    }
    // Where a shot aimed at the middle of a car's body starts, `distance` in front of its nose.
    static Vector3 InFrontOf(const GameObject& car, float distance) {
        const Bounds b = car.transform().Find("BodyCollider")->gameObject().GetComponent<BoxCollider>()->bounds();
        return Vector3(b.center.x, b.center.y, b.max().z + distance);
    }
    static bool Active(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    static bool Gone(const Ref<GameObject>& o) { return !o; }

    engine::testing::World world;
    Ref<PlayerManagerScript> hub;
    Ref<cars::TrapDetailManager> notice;
};

inline void ResetTrapStatics() {
    ResetCarStatics();
    cars::TrapDetailManager::ResetForTests();
}

class TrapTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTrapStatics(); }
    void TearDown() override { ResetTrapStatics(); }
};

}  // namespace carstest
