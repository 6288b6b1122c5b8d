#pragma once
// Gives every AI car's path calculator another car to drive toward, round robin over all the
// cars of the scene, and makes sure at least one AI car pursues the player's car; again every
// 30 s, and at once when a car is destroyed.
#include <vector>

#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "platform/core/engine.h"

class vehicleHandling;

class RandomTargetSwitcher : public engine::Behaviour {
public:
    std::vector<engine::Ref<vehicleHandling>> Targets;
    std::vector<engine::Ref<JX_AI_NavMeshPathCalculator>> AI_Cars_Path_Calculator;
    int targetIndex = 0;

    static constexpr float kStartDelay = 1.0f;
    static constexpr float kPassPeriod = 30.0f;

    void Start() override;

    // Called (by name) when a car is destroyed.
    void RemoveDestroyedItemsFromList();

    engine::Routine StartSwitching();
    engine::Routine Passes();
    engine::Routine Pass();

    static void Methods(engine::MethodTable<RandomTargetSwitcher>& m);

private:
    // The next live car of the round robin, or null when none is left.
    vehicleHandling* NextTarget();
    void DropDestroyed();
    void AssignPursuer();

    bool filled_ = false;
    engine::Coroutine passes_;
};
