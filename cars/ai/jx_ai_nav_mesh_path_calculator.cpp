/*
 * Replaces the stored path each frame with a navigation query from this object's position to the
 * target's.
 */
#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"

#include "platform/nav/navigation.h"

using namespace engine;

void JX_AI_NavMeshPathCalculator::Update() {
    elapsed -= 1.0f;
    const Transform* goal = target.Get();
    if (!goal) return;
    Navigation::CalculatePath(transform().position(), goal->position(), kAllAreas, path);
}
