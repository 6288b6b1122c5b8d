/*
 * Replans the car's route each frame, toward its detour or target.
 */
#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"

#include "platform/nav/navigation.h"

using namespace engine;

void JX_AI_NavMeshPathCalculator::Update() {
    elapsed -= 1.0f;
    // Without a target, even a set detour is ignored.
    if (!target) return;
    const Transform* goal = detour ? detour.Get() : target.Get();
    Navigation::CalculatePath(transform().position(), goal->position(), kAllAreas, path);
}
