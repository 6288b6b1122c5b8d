/*
 * Builds the objects of the shooting in code, as builder functions registered under template
 * paths. The bullet and the health component refer to their effects by path, so the paths set on
 * them must be the registered ones. A battle buggy is the result of BuildBuggy with ArmBuggy run
 * on it, which hangs the gun and the health bar on the root.
 */
#include "cars/weapons/weapon_templates.h"

#include "cars/weapons/car_weapon.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace cars {
namespace {

GameObject& Child(engine::Transform& parent, const std::string& name, const Vector3& at) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(at);
    return o;
}

void Draw(GameObject& o, engine::Mesh mesh, const std::string& material, engine::ShaderKind shader, const Color& color,
          const Color& emission = Color::black()) {
    o.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(std::move(mesh));
    auto m = engine::Material::Create(material, shader, color);
    m->emissionColor = emission;
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(m));
}

// A short burst of glowing particles.
engine::ParticleSystem& Burst(GameObject& o, int count, const Color& color, float speed, float size, float life) {
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.loop = false;
    p.duration = 0.1f;
    p.rateOverTime = 0.0f;
    p.bursts = {engine::ParticleBurst{0.0f, count}};
    p.startColor = color;
    // Speed and lifetime are upper limits, with the lower ones at half: a speed of 4 and a life of
    // 0.3 give 2 to 4 and 0.15 to 0.3 s.
    p.startSpeed = engine::MinMax(speed * 0.5f, speed);
    p.startSize = size;
    p.startLifetime = engine::MinMax(life * 0.5f, life);
    p.endAlphaMultiplier = 0.0f;
    p.shape = engine::EmitterShape::Sphere;
    p.shapeRadius = 0.1f;
    p.simulationSpace = engine::SimulationSpace::World;
    p.material = engine::Material::Create(o.name(), engine::ShaderKind::Additive, Color::white());
    return p;
}

void Effect(GameObject& root, const char* name, int count, const Color& color, float speed, float size, float life) {
    // Named first, because Burst names its material after the object.
    root.SetName(name);
    Burst(root, count, color, speed, size, life);
    // No particle lives longer than `life`, so the object goes shortly after the last one has
    // faded: the explosion, with 1.5 s, is removed after 1.7 s.
    root.AddComponent<DestroyAfter>().seconds = life + 0.2f;
}

void BuildBullet(GameObject& root) {
    root.SetName("Bullet");
    root.SetTag(Constants::TAG_BULLET);
    root.SetLayer(engine::kLayerIgnoreRaycast);
    // A glowing tracer along the bullet's path.
    GameObject& tracer = Child(root.transform(), "Tracer", Vector3::zero());
    // The quarter turn about x lays the upright capsule along z, the way the bullet flies.
    tracer.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    Draw(tracer, engine::shapes::Capsule(0.05f, 0.6f, 6), "Tracer", engine::ShaderKind::Additive, Color(1.0f, 0.85f, 0.3f));
    auto& bullet = root.AddComponent<Car_Bullet>();
    bullet.damageVal = kBulletDamage;
    bullet.bulletHit_Vehicle = engine::Template{kBulletHitVehicleTemplate};
    bullet.bulletHit_Enfironment = engine::Template{kBulletHitEnvironmentTemplate};
}

}  // namespace

std::string BattleBuggyPath(int index) { return "Cars/BattleBuggy" + std::to_string(index); }
std::string BattleAIBuggyPath(int index) { return "Cars/BattleAIBuggy" + std::to_string(index); }

void ArmBuggy(GameObject& root, BuggyRole role) {
    const bool ai = role == BuggyRole::AI;
    engine::Transform& rt = root.transform();
    // At the height of the body's collider, so the bullets meet other buggies' bodies.
    const engine::Transform* body = rt.Find("BodyCollider");
    const float height = (body ? body->localPosition().y : 0.5f) + 0.1f;
    GameObject& weapon = Child(rt, "Weapon", Vector3(0.0f, height, 0.0f));
    // The tag belongs on this object because Car_Weapon tests the tag of the object whose collider
    // it met, and the trigger zone sits here. A player's gun ignores its own triggers but needs
    // the zone all the same: it is what an AI gun detects.
    weapon.SetTag(ai ? Constants::TAG_AI_CAR + "Weapon" : Constants::TAG_PLAYER_CAR + "Weapon");
    weapon.SetLayer(engine::kLayerIgnoreRaycast);
    // The zone ahead in which an AI gun sees another armed car: 30 m down the road, a road wide.
    auto& zone = weapon.AddComponent<engine::BoxCollider>();
    zone.size = Vector3(8.0f, 3.0f, 30.0f);
    // Half of the 30 m length is 15, so the zone runs from 1 to 31 m ahead of the gun.
    zone.center = Vector3(0.0f, 0.0f, 16.0f);
    zone.SetTrigger(true);
    GameObject& barrel = Child(weapon.transform(), "Barrel", Vector3(0.0f, 0.0f, 1.6f));
    barrel.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    Draw(barrel, engine::shapes::Cylinder(0.06f, 0.8f, 8), "GunBarrel", engine::ShaderKind::Lit, Color(0.2f, 0.2f, 0.22f));
    GameObject& emit = Child(weapon.transform(), "BulletEmitPoint", Vector3(0.0f, 0.0f, 2.2f));
    GameObject& flash = Child(emit.transform(), "MuzzleFlash", Vector3::zero());
    auto& flashParticles = Burst(flash, 6, Color(1.0f, 0.8f, 0.3f), 3.0f, 0.25f, 0.08f);
    // The flash must wait for Shoot to play it, and in local space its particles stay with the
    // muzzle of a moving car.
    flashParticles.playOnAwake = false;
    flashParticles.simulationSpace = engine::SimulationSpace::Local;
    auto& gun = weapon.AddComponent<Car_Weapon>();
    gun.BulletEmitPoint = emit.transform();
    gun.BulletFireEffect = flash;
    gun.IsAICar = ai;

    // The bar lies along the car, over it; the remaining part shrinks toward the back.
    GameObject& bar = Child(rt, "HealthBar", Vector3(0.0f, 2.3f, 0.0f));
    GameObject& total = Child(bar.transform(), "TotalHealthBar", Vector3::zero());
    Draw(total, engine::shapes::Box(Vector3(0.18f, 0.1f, 2.0f)), "HealthBarBack", engine::ShaderKind::Unlit,
         Color(0.25f, 0.05f, 0.05f));
    // This parent is the fixed end of the shrinking: it sits at the back of the bar, with the
    // fill's centre 1 ahead of it. CarHealth scales the parent, so at 0.7 the fill runs from -1 to
    // 0.4 instead of to 1. The raised, slightly wider fill keeps its top and sides outside the
    // dark back plate.
    GameObject& remaining = Child(bar.transform(), "RemainingHealthBar", Vector3(0.0f, 0.02f, -1.0f));
    GameObject& fill = Child(remaining.transform(), "Fill", Vector3(0.0f, 0.0f, 1.0f));
    Draw(fill, engine::shapes::Box(Vector3(0.2f, 0.1f, 2.0f)), "HealthBarFill", engine::ShaderKind::Unlit,
         Color(0.2f, 0.9f, 0.25f));
    auto& health = root.AddComponent<CarHealth>();
    health.TotalHealthBar = total;
    health.RemainingHealthBar = remaining;
    health.DeathExplosion = engine::Template{kDeathExplosionTemplate};
}

void RegisterWeaponTemplates(engine::Runtime& runtime, const DriverInstaller& aiDriver) {
    runtime.RegisterTemplate(kBulletTemplate, BuildBullet);
    runtime.RegisterTemplate(kBulletHitVehicleTemplate, [](GameObject& r) {
        Effect(r, "BulletHitVehicle", 8, Color(1.0f, 0.7f, 0.2f), 4.0f, 0.15f, 0.3f);
    });
    runtime.RegisterTemplate(kBulletHitEnvironmentTemplate, [](GameObject& r) {
        Effect(r, "BulletHitEnvironment", 6, Color(0.8f, 0.7f, 0.5f), 2.0f, 0.2f, 0.4f);
    });
    runtime.RegisterTemplate(kDeathExplosionTemplate, [](GameObject& r) {
        Effect(r, "DeathExplosion", 60, Color(1.0f, 0.5f, 0.1f), 8.0f, 1.0f, 1.5f);
    });
    // The bullet and the effects are registered by now; without a first tuning only the battle
    // buggies are left out.
    if (!BuggyTunings()[0]) return;
    for (int i = 0; i < kBuggyCount; ++i) {
        runtime.RegisterTemplate(BattleBuggyPath(i), [i](GameObject& root) {
            BuildBuggy(root, i, BuggyRole::Player);
            // Must follow BuildBuggy: ArmBuggy searches the root for BodyCollider, and without it
            // mounts the gun at the fallback height of 0.5 + 0.1.
            ArmBuggy(root, BuggyRole::Player);
        });
        // Both captures are copies, so the builder still has its number and driver when it runs
        // after this function has returned.
        runtime.RegisterTemplate(BattleAIBuggyPath(i), [i, aiDriver](GameObject& root) {
            BuildBuggy(root, i, BuggyRole::AI, aiDriver);
            ArmBuggy(root, BuggyRole::AI);
        });
    }
}

}  // namespace cars
