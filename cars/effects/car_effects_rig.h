#pragma once
// What makes a buggy sound and smoke: the engine sound (one pitched loop on the player's car,
// the four-loop blend on the rivals'), the effect sounds, dust, tyre smoke and skid marks on
// each wheel, the exhaust's flames, the nitro flame's tremble, the switchable lights, the
// colour materials, and the contact sparks and wheel spray that collisions and water play.
// Also the skid-mark manager's template, which the wheels create when a scene has none.
#include <array>
#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"

class vehicleHandling;

namespace cars {

struct CarEffectParts {
    // FR, FL, RR, RL.
    std::array<engine::WheelCollider*, 4> wheels{};
    engine::GameObject* headLights = nullptr;
    engine::GameObject* iceCube = nullptr;
    // The object inside the nitro flame that carries its mesh and trembles.
    engine::GameObject* nitroFlame = nullptr;
    std::shared_ptr<engine::Material> bodyMaterial;
};

// Adds the sound and effect components to a buggy being built; the player's car gets the single
// engine loop, the others the four-loop blend.
void AttachCarEffects(engine::GameObject& root, const CarEffectParts& parts, bool player);

// Registers "SkidMarks/SkidmarksManager".
void RegisterEffectTemplates(engine::Runtime& runtime);

// Children of the car that collisions and water reach by name.
inline constexpr const char* kContactSparksName = "ContactSparks";
inline constexpr const char* kWheelSprayName = "WaterWheelEffects";

// The car's contact sparks and wheel spray; null on a car without them.
engine::ParticleSystem* ContactSparks(const engine::GameObject& car);
engine::ParticleSystem* WheelSpray(const engine::GameObject& car);
// Sparks where the car touched something: the sparks move to the point and play.
void PlayContactSparks(const engine::GameObject& car, const engine::Vector3& point);
// The spray of wheels in water: shown (with its children) only while the wheel turns faster
// than 500 rpm, stopped when told to hide.
void ShowWheelSpray(const engine::GameObject& car, const engine::WheelCollider* wheel, bool show);
inline constexpr float kSprayRpm = 500.0f;

}  // namespace cars
