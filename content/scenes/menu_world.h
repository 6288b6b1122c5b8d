#pragma once
// The menu scene's 3D world: ground, the path the backdrop buggies drive along with its nav
// mesh and end waypoints, the birds, and the buggies and drivers on show in front of the garage
// and driver poses.
#include "content/scenes/menu_scene.h"

namespace content {

// Registers the backdrop's templates (its buggies and birds) once.
void RegisterMenuTemplates();
void BuildMenuWorld(MenuSceneParts& parts, engine::GameObject& world);

// Where the backdrop's path runs and the showcase stands; the camera poses frame them.
inline constexpr float kMenuPathZ = 34.0f;
inline constexpr float kMenuPathHalfLength = 56.0f;

}  // namespace content
