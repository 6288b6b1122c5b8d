#pragma once
// A car's route: the navigation path from the car to its target, recomputed every frame.
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"

class JX_AI_NavMeshPathCalculator : public engine::Behaviour {
public:
    // Before the drivers, so that they steer on this frame's path.
    static constexpr int kExecutionOrder = -10;

    // For a development view that draws the corners; the game itself draws nothing.
    engine::Color Path_Color = engine::Color(1.0f, 1.0f, 0.0f, 1.0f);
    // Written by the target switcher and the menu backdrop. While it is empty (never set, or its
    // object destroyed) no path is computed and the last one stays.
    engine::Ref<engine::Transform> target;
    // While set, the path leads here and not to the target. The race's targets set it for a car
    // sent after another car while that car is behind it on the lap: heading straight for it, the
    // chaser would turn round on the road and meet the field head on.
    engine::Ref<engine::Transform> detour;
    // From the car to the target; zero corners when the target cannot be reached or either end
    // is off the mesh.
    engine::NavMeshPath path;
    float elapsed = 0.0f;

    void Update() override;
};
