#pragma once
// Where the AI cars of a race drive: each AI car's path calculator gets a target of its own that
// runs a little ahead of the car along the track's waypoints, so the navigation path leads round
// the track. The target switcher only fills calculators that have no target, so these stay,
// apart from the one car it sends after the player's. That car chases while the car it is after
// is ahead of it on the lap; while that car is behind, it drives on round the track.
#include <vector>

#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "platform/core/engine.h"
#include "race/track_line.h"

namespace content {

class AiTrackTargets : public engine::Behaviour {
public:
    // Before the path calculators recompute their paths.
    static constexpr int kExecutionOrder = JX_AI_NavMeshPathCalculator::kExecutionOrder - 10;

    // How far ahead of its car, along the waypoints, each target runs (m).
    float leadDistance = 25.0f;

    void Start() override;
    void Update() override;

private:
    struct Lead {
        engine::Ref<JX_AI_NavMeshPathCalculator> calculator;
        engine::Ref<engine::Transform> target;
        Velomark::TrackLine line;
        // Where the car this one is sent after lies on the lap.
        Velomark::TrackLine chased;
        engine::Ref<engine::Transform> chasedCar;
        Velomark::TransformRefs points;
    };
    // Sets or clears the detour of a car whose target is another car.
    static void ChaseOnlyForward(Lead& lead, engine::Transform& chasedCar);
    std::vector<Lead> leads_;
};

}  // namespace content
