#pragma once
// The spawner of a free-for-all battle scene: the player's car on a random spawn point, driving
// at once, with the driving HUD and the follow camera on it; then the battle's AI cars on other
// random points. Every random choice here leaves out the last spawn point and the last AI template.
#include <functional>
#include <vector>

#include "platform/core/engine.h"

namespace engine {
class EventTrigger;
}

class HudScript;
class SmoothFollow;

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, PointerEnter, PointerExit };

class SpawnManager : public engine::Behaviour {
public:
    engine::Ref<HudScript> HUD;
    engine::Template PlayerCar;
    std::vector<engine::Template> AI_Cars;
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;
    // Built at start: the points the player and the AI cars were put on.
    std::vector<engine::Ref<engine::GameObject>> TakenSpawnPoints;
    engine::Ref<SmoothFollow> CameraFollow;
    // Read by nothing; the battle's AI count is Constants::AI_PLAYERS_IN_BATTLE.
    int MaxAICarsToSpawn = 3;

    void Start() override;

    // Puts the car on a random spawn point, facing its way, at rest.
    void RespawnCar(engine::Ref<engine::GameObject> car);
    static void AddEventTrigger(std::function<void()> action, EventTriggerType type, engine::EventTrigger& trigger);

    static void Methods(engine::MethodTable<SpawnManager>& m);

private:
    engine::Routine SpawnBattle();
    // How many of the first spawn points a choice can land on.
    int ChoosableCount() const;
    // A random choosable spawn point; null when it is missing (a warning when there are none).
    engine::GameObject* ChooseSpawnPoint() const;
    bool IsTaken(const engine::GameObject& point) const;
    void SpawnPlayer(const engine::GameObject& point);
    // How many AI cars fit on the points left, with a warning when fewer than asked.
    int AiCarsThatFit(int wanted) const;
};
