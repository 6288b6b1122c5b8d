#pragma once
// How the traps look and sound, drawn from simple shapes so a player knows each at a glance: a
// round black bomb with a lit fuse, a steel plate with a row of spikes, a dark pool of oil, a
// block of ice, a red rocket with fins; the pictures the trap-hit notice shows; the blasts.
#include <memory>

#include "platform/audio/audio.h"
#include "platform/core/mesh.h"
#include "platform/render/material.h"
#include "platform/ui/sprite.h"

namespace cars::models {

// Vertex-coloured meshes, drawn with VertexPaint(); each sits on its origin (the ground).
engine::Mesh Bomb();
engine::Mesh SpikePlate();
// The spikes standing up; the template lays them flat until the trap springs.
engine::Mesh Spikes();
engine::Mesh OilPool();
engine::Mesh Rocket();
// Centred on its origin.
engine::Mesh IceShot();

std::shared_ptr<engine::Material> VertexPaint();
std::shared_ptr<engine::Material> Glow(const char* name, const engine::Color& color);
std::shared_ptr<engine::Material> Ice();
std::shared_ptr<engine::Material> Oil();

std::shared_ptr<const engine::Sprite> BombIcon();
std::shared_ptr<const engine::Sprite> SpikeIcon();
std::shared_ptr<const engine::Sprite> OilIcon();

std::shared_ptr<engine::AudioClip> BlastClip();
std::shared_ptr<engine::AudioClip> SquelchClip();
std::shared_ptr<engine::AudioClip> SnapClip();

}  // namespace cars::models
