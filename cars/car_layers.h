#pragma once
// The physics layers of the buggies and of the debris that blasts and sprung spikes throw about.
// Debris falls and lands on the ground and the scenery but passes through the cars, and the AI
// drivers' sensors do not see it: a piece coming down next to a car, or inside it, never lifts it
// off its wheels, pushes it through the ground or makes a driver swerve.
#include "platform/physics/physics.h"

namespace cars {

inline constexpr int kLayerCars = 20;
inline constexpr int kLayerDebris = 21;

// Cars and debris never meet, and pieces of debris never meet each other; set before any debris
// is made (the matrix is the engine's, so it is set again each time, which costs nothing).
inline void KeepDebrisOffCars() {
    engine::Physics::IgnoreLayerCollision(kLayerDebris, kLayerCars, true);
    engine::Physics::IgnoreLayerCollision(kLayerDebris, kLayerDebris, true);
}

// The layers the AI drivers' and the traps' ground searches look at: the engine's ray-cast
// default without the debris.
inline constexpr int kSolidRaycastLayers = engine::Physics::kDefaultRaycastLayers & ~(1 << kLayerDebris);

}  // namespace cars
