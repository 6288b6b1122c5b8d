#pragma once
// Machine guns, their pooled bullets and the cars' health. A car's gun fires bullets from the
// scene's pool while the HUD's fire button is held (on an AI car, while another armed car is in
// its weapon trigger); bullets take health from the car they hit, and a car at no health
// explodes and is removed.
#include <string>
#include <vector>

#include "cars/car_seams.h"
#include "platform/core/engine.h"

class BulletPooler;

class Car_Weapon : public engine::Behaviour, public cars::ICarWeapon {
public:
    static constexpr const char* kBulletTemplate = "Weapons/Bullet";
    static constexpr float kFireEvery = 0.15f;

    engine::Ref<engine::Transform> BulletEmitPoint;
    engine::Ref<BulletPooler> bulletPoolScript;
    bool IsAICar = false;
    // The muzzle flash; its particle systems play at every shot.
    engine::Ref<engine::GameObject> BulletFireEffect;
    bool CanFire = false;
    // The bullet template the weapon loaded at start.
    engine::Template bullet;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void FireBulletPressed();
    void FireBulletReleased();

    // The tags of the weapon triggers an AI gun opens fire on.
    static bool IsWeaponTag(const std::string& tag);
    static void Methods(engine::MethodTable<Car_Weapon>& m);

private:
    engine::Routine FireRoutine();
    void Shoot();
    engine::LogOnce log_{"Car_Weapon"};
};

class Car_Bullet : public engine::Behaviour {
public:
    static constexpr float kLifeSeconds = 5.0f;

    float projectileSpeed = 100.0f;
    float damageVal = 10.0f;
    engine::Template bulletHit_Vehicle;
    engine::Template bulletHit_Enfironment;
    std::string FiredBy;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // What the bullet does on meeting `hit` at the bullet's own position; false when it passes
    // through (its own car, another bullet).
    bool Hit(engine::GameObject& hit);
    void Deactivate();

    static void Methods(engine::MethodTable<Car_Bullet>& m) { m.Add("Deactivate", &Car_Bullet::Deactivate); }
};

class BulletPooler : public engine::Behaviour {
public:
    engine::Template pooledObject;
    int pooledAmount = 20;
    bool willGrow = true;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;

    void Start() override;
    // The first bullet not in flight, a fresh one in place of a destroyed entry, a new one when
    // all fly and the pool may grow; else null.
    engine::GameObject* GetPooledObject();

private:
    engine::GameObject* Make(bool active);
};

class CarHealth : public engine::Behaviour {
public:
    float Health = 100.0f;
    float TotalHealth = 100.0f;
    engine::Ref<engine::GameObject> TotalHealthBar;
    // Scaled along its z axis with the health left.
    engine::Ref<engine::GameObject> RemainingHealthBar;
    engine::Template DeathExplosion;

    void Start() override;
    void Damage(float damageVal);

private:
    void UpdateBar();
};
