/*
 * Draws random spawn points and turns car templates into the cars of a battle. Start launches a
 * coroutine that places the player's car first, ties the HUD and the camera to it, and then adds
 * AI cars one by one. The steps share the list of taken points: a point is recorded before its car
 * is made, so later draws can avoid it. RespawnCar moves a car that already exists and neither
 * reads nor changes that list.
 */
#include "cars/spawn_manager.h"

#include <algorithm>
#include <string>

#include "cars/car_seams.h"
#include "cars/controls.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"
#include "race/camera/smooth_follow.h"

using engine::GameObject;
using engine::Log;
using engine::Random;

namespace {

// The car's weapon comes with the guns, on the car or one of its parts.
engine::Behaviour* FindWeapon(const GameObject& car) {
    // Depth-first search: the object itself comes first, then each child's whole subtree, and the
    // first weapon found wins. An object without one falls through to its children.
    if (auto* weapon = dynamic_cast<engine::Behaviour*>(car.GetInterface<cars::ICarWeapon>().component())) return weapon;
    for (const engine::Transform* child : car.transform().children()) {
        if (engine::Behaviour* weapon = FindWeapon(child->gameObject())) return weapon;
    }
    return nullptr;
}

}  // namespace

void SpawnManager::Methods(engine::MethodTable<SpawnManager>& m) {
    m.Add("RespawnCar", &SpawnManager::RespawnCar);
    m.Add("SpawnBattle", &SpawnManager::SpawnBattle);
}

void SpawnManager::Start() { StartCoroutine(SpawnBattle()); }

// Must mirror the draw in ChooseSpawnPoint: with five points both cover indices 0 to 3, with two
// only index 0. If they drifted apart, AiCarsThatFit could count a point that is never drawn, and
// SpawnBattle would wait for it without end.
int SpawnManager::ChoosableCount() const {
    const int n = static_cast<int>(spawnPoints.size());
    // Range(0, n - 1) excludes its end, so a single point is still chosen.
    return n == 0 ? 0 : std::max(n - 1, 1);
}

GameObject* SpawnManager::ChooseSpawnPoint() const {
    const int n = static_cast<int>(spawnPoints.size());
    if (n == 0) {
        Log::Warning("SpawnManager on '" + name() + "': no spawn points; nothing is spawned");
        // Null has two causes: an empty list, warned about here, and a chosen entry whose object
        // is gone, which callers tell apart by checking that spawnPoints is not empty.
        return nullptr;
    }
    const int index = Random::Range(0, n - 1);
    return spawnPoints.at(static_cast<size_t>(index)).Get();
}

bool SpawnManager::IsTaken(const GameObject& point) const {
    // Points are compared by object identity, so two list entries that refer to the same object
    // are taken together.
    return std::any_of(TakenSpawnPoints.begin(), TakenSpawnPoints.end(),
                       [&](const engine::Ref<GameObject>& taken) { return taken.Get() == &point; });
}

int SpawnManager::AiCarsThatFit(int wanted) const {
    std::vector<const GameObject*> distinct;
    for (int i = 0; i < ChoosableCount(); ++i) {
        const GameObject* point = spawnPoints[static_cast<size_t>(i)].Get();
        // Missing, taken and repeated points are left out. With five different points and the
        // player on one of the first four, three remain, so a wish for five AI cars becomes three.
        if (point && !IsTaken(*point) && std::find(distinct.begin(), distinct.end(), point) == distinct.end()) {
            distinct.push_back(point);
        }
    }
    const int free = static_cast<int>(distinct.size());
    if (wanted <= free) return wanted;
    // More cars than free points would leave the spawner waiting for a point for good.
    Log::Warning("SpawnManager on '" + name() + "': " + std::to_string(wanted) + " AI cars but only " +
                 std::to_string(free) + " free spawn points; spawning " + std::to_string(free));
    return free;
}

engine::Routine SpawnManager::SpawnBattle() {
    // SpawnBattle can also be started by name; clearing here keeps the points of an earlier run
    // from counting as taken.
    TakenSpawnPoints.clear();
    GameObject* playerPoint = ChooseSpawnPoint();
    if (!playerPoint) {
        if (!spawnPoints.empty()) Log::Warning("SpawnManager on '" + name() + "': the player's spawn point is missing");
        co_return;
    }
    // Must come before AiCarsThatFit, which would otherwise count the player's point as free.
    TakenSpawnPoints.emplace_back(playerPoint);
    SpawnPlayer(*playerPoint);

    int aiCars = AiCarsThatFit(std::max(Constants::AI_PLAYERS_IN_BATTLE, 0));
    const int templates = static_cast<int>(AI_Cars.size());
    if (aiCars > 0 && templates == 0) {
        Log::Warning("SpawnManager on '" + name() + "': no AI car templates; the battle has no AI cars");
        aiCars = 0;
    }
    for (int i = 0; i < aiCars; ++i) {
        GameObject* point = ChooseSpawnPoint();
        // A taken or missing point is drawn again on the next frame, so unlucky draws delay a car
        // by some frames and do not block the game loop. The earlier cap on aiCars is what lets
        // this loop end.
        while (!point || IsTaken(*point)) {
            co_await engine::wait::NextFrame{};
            point = ChooseSpawnPoint();
        }
        TakenSpawnPoints.emplace_back(point);
        const int pick = Random::Range(0, templates - 1);
        const engine::Transform& at = point->transform();
        // A template that makes no car costs only that car: its point stays taken and the loop
        // goes on.
        if (!engine::Instantiate(AI_Cars.at(static_cast<size_t>(pick)), at.position(), at.rotation())) {
            Log::Warning("SpawnManager on '" + name() + "': AI car template " + std::to_string(pick) + " made no car");
        }
    }
    co_await engine::wait::NextFrame{};
}

void SpawnManager::SpawnPlayer(const GameObject& point) {
    const engine::Transform& at = point.transform();
    GameObject* car = engine::Instantiate(PlayerCar, at.position(), at.rotation());
    if (!car) {
        Log::Warning("SpawnManager on '" + name() + "': the player's car template made no car");
        return;
    }
    vehicleHandling* handling = car->GetComponent<vehicleHandling>();
    if (handling) {
        handling->_AccelerationInput(1.0f);
    } else {
        Log::Warning("SpawnManager on '" + name() + "': the player's car '" + car->name() + "' has no vehicleHandling");
    }
    if (HudScript* hud = HUD.Get()) {
        // Either value may be null here, when the car has no weapon or no vehicleHandling; the HUD
        // and the camera are still attached to the car.
        hud->weaponScript = FindWeapon(*car);
        hud->PlayerCar = handling;
    }
    if (SmoothFollow* follow = CameraFollow.Get()) follow->lookTarget = &car->transform();
}

void SpawnManager::RespawnCar(engine::Ref<GameObject> car) {
    GameObject* object = car.Get();
    if (!object) {
        Log::Warning("SpawnManager on '" + name() + "': no car to respawn");
        return;
    }
    GameObject* point = ChooseSpawnPoint();
    if (!point) {
        if (!spawnPoints.empty()) Log::Warning("SpawnManager on '" + name() + "': the chosen spawn point is missing");
        return;
    }
    // The point is drawn without asking IsTaken, so it may be one where another car started.
    object->transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
    // Moving the transform does not stop the body; without these two resets the car would carry
    // its old speed and spin to the new place.
    if (auto* body = object->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void SpawnManager::AddEventTrigger(std::function<void()> action, EventTriggerType type, engine::EventTrigger& trigger) {
    // Calling an empty std::function throws, so the wrapper checks first and an empty action
    // becomes a listener that does nothing.
    auto listener = [action = std::move(action)] {
        if (action) action();
    };
    switch (type) {
        case EventTriggerType::PointerDown:
            trigger.onPointerDown.AddListener(listener);
            break;
        case EventTriggerType::PointerUp:
            trigger.onPointerUp.AddListener(listener);
            break;
        case EventTriggerType::PointerClick:
            trigger.onPointerClick.AddListener(listener);
            break;
        case EventTriggerType::PointerEnter:
            trigger.onPointerEnter.AddListener(listener);
            break;
        case EventTriggerType::PointerExit:
            trigger.onPointerExit.AddListener(listener);
            break;
    }
}
