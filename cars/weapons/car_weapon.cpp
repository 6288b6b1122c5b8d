/*
 * Turns a held trigger into a stream of pooled bullets, and their hits into lost health. A gun's
 * coroutine takes a bullet from the pooler, stamps it with the shooting car's name, places it at
 * the muzzle and activates it. From then on the bullet moves itself, casts a ray ahead each frame
 * and passes its damage to the target's CarHealth. A spent bullet is deactivated, not destroyed,
 * and that inactive state is what marks it free for the pooler.
 */
#include "cars/weapons/car_weapon.h"

#include <algorithm>

#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"

using engine::GameObject;
using engine::Log;
using engine::Vector3;

// ---- Car_Weapon ----

void Car_Weapon::Methods(engine::MethodTable<Car_Weapon>& m) {
    m.Add("FireBulletPressed", &Car_Weapon::FireBulletPressed);
    m.Add("FireBulletReleased", &Car_Weapon::FireBulletReleased);
}

bool Car_Weapon::IsWeaponTag(const std::string& tag) {
    return tag == Constants::TAG_AI_CAR + "Weapon" || tag == Constants::TAG_PLAYER_CAR + "Weapon";
}

void Car_Weapon::Start() {
    if (engine::Resources::HasTemplate(kBulletTemplate)) {
        bullet = engine::Resources::LoadTemplate(kBulletTemplate);
    } else {
        Log::Warning(std::string("Car_Weapon: no template \"") + kBulletTemplate + "\"");
    }
    if (!bulletPoolScript) bulletPoolScript = engine::FindObjectOfType<BulletPooler>();
    if (!bulletPoolScript) Log::Warning("Car_Weapon: " + gameObject().name() + " found no BulletPooler; it cannot fire");
}

void Car_Weapon::FireBulletPressed() {
    // Set before the coroutine starts, since its loop tests the flag ahead of the first shot.
    CanFire = true;
    StartCoroutine(FireRoutine());
}

void Car_Weapon::FireBulletReleased() { CanFire = false; }

engine::Routine Car_Weapon::FireRoutine() {
    while (CanFire) {
        Shoot();
        co_await engine::wait::Seconds(kFireEvery);
    }
}

void Car_Weapon::Shoot() {
    BulletPooler* pool = bulletPoolScript.Get();
    GameObject* shot = pool ? pool->GetPooledObject() : nullptr;
    if (!shot) {
        if (!pool) log_.Warning("no-pool", "no bullet pool; nothing fired");
        return;
    }
    if (auto* b = shot->GetComponent<Car_Bullet>()) {
        // The gun hangs under its car, so the parent's name is the one Car_Bullet::Hit compares to
        // let a bullet through its own car. It is written at every shot because a pooled bullet
        // may last have flown for another gun.
        const engine::Transform* parent = transform().parent();
        b->FiredBy = parent ? parent->gameObject().name() : gameObject().name();
    }
    const engine::Transform* emit = BulletEmitPoint.Get();
    const engine::Transform& from = emit ? *emit : transform();
    // A reused bullet still lies where its last flight ended, so it is moved before activation;
    // otherwise it would start from the old spot.
    shot->transform().SetPositionAndRotation(from.position(), from.rotation());
    if (GameObject* flash = BulletFireEffect.Get()) {
        if (auto* particles = flash->GetComponent<engine::ParticleSystem>()) particles->Play();
    }
    shot->SetActive(true);
}

void Car_Weapon::OnTriggerEnter(engine::Collider& other) {
    if (IsAICar && IsWeaponTag(other.gameObject().tag())) FireBulletPressed();
}

void Car_Weapon::OnTriggerExit(engine::Collider& other) {
    if (IsAICar && IsWeaponTag(other.gameObject().tag())) FireBulletReleased();
}

// ---- Car_Bullet ----

void Car_Bullet::OnEnable() {
    // Armed on every activation and dropped on deactivation: a bullet reused from the pool
    // times out in each of its lives, and a timer of an earlier life never cuts a later one short.
    CancelInvoke("Deactivate");
    Invoke("Deactivate", kLifeSeconds);
}

void Car_Bullet::OnDisable() { CancelInvoke("Deactivate"); }

void Car_Bullet::Deactivate() { gameObject().SetActive(false); }

void Car_Bullet::Update() {
    const float step = projectileSpeed * engine::Time::deltaTime();
    engine::Transform& t = transform();
    const Vector3 forward = t.forward();
    // The bullet is too fast and too small to be met by the physics step, so it looks along its
    // path for what it would run into this frame.
    engine::RaycastHit hit;
    if (step > 0.0f && engine::Physics::Raycast(t.position(), forward, hit, step, engine::Physics::kDefaultRaycastLayers,
                                                engine::QueryTriggerInteraction::Ignore)) {
        if (GameObject* object = hit.gameObject()) {
            const Vector3 from = t.position();
            // Hit creates its effect at the bullet's own position, so the bullet is put on the
            // surface first. If Hit lets the object pass, the old position comes back and the full
            // step is made from there.
            t.SetPosition(hit.point);
            if (Hit(*object)) return;
            t.SetPosition(from);
        }
    }
    t.SetPosition(t.position() + forward * step);
}

bool Car_Bullet::Hit(GameObject& hit) {
    Log::Info(hit.name());
    if (hit.name() == FiredBy || hit.CompareTag(Constants::TAG_BULLET)) return false;
    const engine::Template& effect = hit.CompareTag("Environment") ? bulletHit_Enfironment : bulletHit_Vehicle;
    if (effect) engine::Instantiate(effect, transform().position(), transform().rotation());
    if (CarHealth* health = hit.GetComponentInChildren<CarHealth>()) health->Damage(damageVal);
    Deactivate();
    return true;
}

// ---- BulletPooler ----

GameObject* BulletPooler::Make(bool active) {
    GameObject* made = engine::Instantiate(pooledObject);
    if (made && !active) made->SetActive(false);
    return made;
}

void BulletPooler::Start() {
    if (!pooledObject) {
        Log::Warning("BulletPooler: no bullet template; the pool stays empty");
        return;
    }
    for (int i = 0; i < pooledAmount; ++i) {
        if (GameObject* made = Make(false)) pooledObjects.emplace_back(made);
    }
}

// A reused bullet is not reserved: until the caller activates it, another call returns the same
// one. One gun alone can outrun 20 bullets: at a shot every 0.15 s the 21st comes after about 3 s,
// while a bullet that meets nothing flies for 5 s.
GameObject* BulletPooler::GetPooledObject() {
    for (auto& entry : pooledObjects) {
        GameObject* o = entry.Get();
        // An object queued for destruction still exists for the moment, so it counts as gone here;
        // otherwise a gun would fire a bullet about to vanish.
        if (!o || o->isDestroyQueued()) {
            entry = Make(false);
            return entry.Get();
        }
        if (!o->activeInHierarchy()) return o;
    }
    if (!willGrow || !pooledObject) return nullptr;
    GameObject* made = Make(true);
    if (made) pooledObjects.emplace_back(made);
    return made;
}

// ---- CarHealth ----

void CarHealth::Start() {
    Health = TotalHealth;
    UpdateBar();
}

void CarHealth::UpdateBar() {
    GameObject* bar = RemainingHealthBar.Get();
    // The total is the divisor, so zero or less leaves the bar as it is. With 70 of 100 left the z
    // scale becomes 0.7.
    if (!bar || TotalHealth <= 0.0f) return;
    // An empty bar stays empty: a negative scale would draw it turned inside out past its end.
    bar->transform().SetLocalScale(Vector3(1.0f, 1.0f, std::max(Health / TotalHealth, 0.0f)));
}

void CarHealth::Damage(float damageVal) {
    Health -= damageVal;
    UpdateBar();
    // Exactly zero counts as dead: from 100, the tenth hit of 10 ends the car.
    if (Health > 0.0f) return;
    vehicleHandling* car = GetComponentInParent<vehicleHandling>();
    const engine::Transform& at = car ? car->transform() : transform();
    if (DeathExplosion) engine::Instantiate(DeathExplosion, at.position(), at.rotation());
    if (car) {
        if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
        car->DestroyCar();
    } else {
        Log::Warning("CarHealth: " + gameObject().name() + " is not on a car; nothing is removed");
    }
}
