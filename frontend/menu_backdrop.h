#pragma once
// Behind the menus: buggies driving back and forth along a path, and birds crossing the sky. A
// starter places the first buggy after a delay; a waypoint at each end of the path removes the
// buggy that arrives and, after a delay, sends a new randomly chosen, randomly painted buggy the
// other way; a bird controller releases a pair of birds in opposite directions now and then.
#include "scenery/life/birds_movement.h"
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/texture.h"

namespace Velomark {

class MainMenu_StartCarMovement : public engine::Behaviour {
public:
    engine::Template car;
    engine::Vector3 carInitPos;
    engine::Quaternion carInitRot;
    float startDelay = 1.0f;

    void Start() override { StartCoroutine(Place()); }
    engine::Routine Place();
};

struct mBuggies {
    engine::Template BuggyModel;
    std::vector<std::shared_ptr<engine::Texture>> BuggyTextures;
};

class MainMenuCarWayPoints : public engine::Behaviour {
public:
    // The waypoint of this name sends its new buggy from PosOne; any other from PosTwo.
    static constexpr const char* kFirstWaypointName = "WayPoint";

    engine::Ref<engine::Transform> nextTarget;
    float startDelay = 1.0f;
    std::vector<mBuggies> Cars;
    engine::Ref<engine::Transform> PosOne, PosTwo;
    engine::Vector3 carPos;
    engine::Quaternion carRot;

    void OnTriggerEnter(engine::Collider& other) override;
    // Spawns a buggy at the recorded pose after the delay.
    engine::Routine SendNext(engine::Vector3 position, engine::Quaternion rotation);

    // The paint of a buggy: the main texture of "buggy meshes/body", or of its "Body" shell.
    static void Paint(engine::GameObject& buggy, const std::shared_ptr<engine::Texture>& texture);
};

class MainMenu_BirdController : public engine::Behaviour {
public:
    engine::Template birdLR, birdRL;
    engine::Ref<engine::Transform> leftPos, rightPos;
    float timeToReach = 20.0f;
    float timer = -1.0f;

    void Update() override;
    // The pair in flight, for tests.
    static void SpawnPair(MainMenu_BirdController& c);
};

}  // namespace Velomark
