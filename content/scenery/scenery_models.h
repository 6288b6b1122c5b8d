#pragma once
// The drawn looks of the track scenery, built from the engine's shapes once per run and shared:
// crates and barrels with the chunks they burst into, break-away boards, tyre stacks, barriers,
// water sheets and splashes, boats, dolphins, buoys, and the drops and trails on the camera.
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/render/material.h"

namespace content::scenery::models {

// Sizes the colliders are made to fit.
inline constexpr float kCrateSize = 1.1f;
inline constexpr float kBarrelRadius = 0.42f;
inline constexpr float kBarrelHeight = 1.1f;
inline constexpr int kCrateChunks = 6;
inline constexpr int kBarrelChunks = 5;

std::shared_ptr<engine::Mesh> Crate();
std::shared_ptr<engine::Mesh> CratePlank();
std::shared_ptr<engine::Mesh> Barrel();
std::shared_ptr<engine::Mesh> BarrelStave();
std::shared_ptr<engine::Mesh> Board();        // a striped road-works board on two legs
std::shared_ptr<engine::Mesh> BoardFallen();  // the same knocked flat, legs askew
std::shared_ptr<engine::Mesh> Tyre();
std::shared_ptr<engine::Mesh> BarrierPost();
std::shared_ptr<engine::Mesh> BarrierArm();   // from its hinge along +x
std::shared_ptr<engine::Mesh> WaterSheet(float length, float width);
std::shared_ptr<engine::Mesh> Splash();       // a crown of spray round a car's body
std::shared_ptr<engine::Mesh> Boat();
std::shared_ptr<engine::Mesh> Dolphin();
std::shared_ptr<engine::Mesh> Buoy();
std::shared_ptr<engine::Mesh> LensDrops();    // drops on the lens, just in front of the camera
std::shared_ptr<engine::Mesh> LensTrails();   // water running down the lens

// Vertex-coloured and lit; shared.
std::shared_ptr<engine::Material> Painted();
// See-through, for chunks that fade (each renderer fades its own copy).
std::shared_ptr<engine::Material> Fading();
std::shared_ptr<engine::Material> Water();
std::shared_ptr<engine::Material> Spray();

// A mesh filter and renderer on the object.
void Draw(engine::GameObject& o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);

}  // namespace content::scenery::models
