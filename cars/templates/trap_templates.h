#pragma once
// The traps, shots and their effects as object templates, by the paths the hub and the AI load
// them by, and the trap parts every buggy carries (the blast, the oil spin of AI cars, the ice
// block's thaw, and on the player's car the water trails and the contact sparks).
#include <array>

#include "platform/core/engine.h"

class vehicleHandling;

namespace cars {

enum class BuggyRole;

inline constexpr std::array<const char*, 8> kTrapTemplatePaths = {
    "Traps/BombTrigger",   "Traps/IceShoot",          "Traps/Trap_Anim",       "Traps/OilSpillTrigger",
    "Traps/RocketShoot",   "Traps/FX_Explosion_Chunks", "Traps/FX_IceExplosion", "Traps/FX_SpikePieces"};

void RegisterTrapTemplates(engine::Runtime& runtime);

// The trap parts of a buggy; called on the root once its handling exists.
void AddTrapEffects(engine::GameObject& root, BuggyRole role, vehicleHandling& car);

// An AI buggy's use of power-up boxes.
void AddEnemyTraps(engine::GameObject& root);

}  // namespace cars
