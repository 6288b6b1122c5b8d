#pragma once
// Builders of the scenes the game core owns: the boot splash and the forest loader, plus the
// managers every front-end scene places.
namespace engine {
struct Scene;
}

namespace content {

void BuildSplash(engine::Scene& scene);
void BuildForestLoader(engine::Scene& scene);
// The scene-surviving managers with their clips and sources, as a menu scene places them.
void PlaceManagers(engine::Scene& scene);
// The same managers for a run that starts in a later scene than the boot scene: placed before
// that scene loads, they survive it, and the menu's own copies give way to them as they would
// to the boot run's. Does nothing once the managers exist.
void PlaceSurvivingManagers();

}  // namespace content
