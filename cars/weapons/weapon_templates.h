#pragma once
// The guns' templates: the pooled bullet "Weapons/Bullet", its hit sparks and a car's death
// explosion, and the armed buggies of a free-for-all battle (a gun with its weapon trigger, and a
// health bar over the car). The race buggies carry neither gun nor health: nothing in a race
// fires, and only the battle spawner's cars take part in the shooting.
#include <string>

#include "cars/templates/buggy_templates.h"
#include "platform/core/engine.h"

namespace cars {

inline constexpr const char* kBulletTemplate = "Weapons/Bullet";
inline constexpr const char* kBulletHitVehicleTemplate = "Weapons/BulletHitVehicle";
inline constexpr const char* kBulletHitEnvironmentTemplate = "Weapons/BulletHitEnvironment";
inline constexpr const char* kDeathExplosionTemplate = "Weapons/DeathExplosion";
// Damage of one bullet: ten hits empty a full health bar.
inline constexpr float kBulletDamage = 10.0f;

std::string BattleBuggyPath(int index);
std::string BattleAIBuggyPath(int index);

// Puts a gun (child "Weapon", tagged "PlayerCarWeapon" or "AIWeapon", with its trigger reaching
// ahead of the car) and a health bar (child "HealthBar") on a buggy built by BuildBuggy.
void ArmBuggy(engine::GameObject& root, BuggyRole role);

// The bullet, its effects and the battle buggies.
void RegisterWeaponTemplates(engine::Runtime& runtime, const DriverInstaller& aiDriver = {});

// Removes its object a while after it was created (hit sparks, explosions).
class DestroyAfter : public engine::Behaviour {
public:
    float seconds = 1.0f;
    void Start() override { engine::Destroy(gameObject(), seconds); }
};

}  // namespace cars
