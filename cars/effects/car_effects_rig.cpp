/*
 * Hangs components and named child objects on a car while it is built, and later plays two of the
 * effects on request. AttachCarEffects goes from the wheels to the body and ends with AddSounds.
 * The particle helpers set up one system each and return it, so the caller can hand it to the
 * component that will drive it. Contact sparks and wheel spray have no such component: they are
 * found again by child name, so building and lookup must use the same names.
 */
#include "cars/effects/car_effects_rig.h"

#include <string>

#include "cars/effects/car_audio_custom.h"
#include "cars/effects/car_colors.h"
#include "cars/effects/car_flames_and_lights.h"
#include "cars/effects/car_sound_clips.h"
#include "cars/effects/car_sound_script.h"
#include "cars/effects/car_wheel_collider.h"
#include "cars/effects/player_audio_manager.h"
#include "platform/fx/skid_marks.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Vector3;

namespace cars {

namespace {

// Parenting comes before the local position and rotation, so both are read in the parent's frame.
GameObject& Child(engine::Transform& parent, const std::string& name, const Vector3& at,
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(rotation);
    return o;
}

std::shared_ptr<engine::Material> Glow(const std::string& name, const Color& color) {
    return engine::Material::Create(name, engine::ShaderKind::Additive, color);
}

// Each system has a seed of its own, so adding effects to a car leaves the run's numbers as they were.
uint32_t Seed(int slot) { return 0x5EED0000u + uint32_t(slot); }

// Stays off until Car_WheelCollider plays it. At 24 particles a second living at most 1.4 s, about
// 34 are alive together, under the cap of 60.
ParticleSystem& Dust(GameObject& o, int slot) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.loop = true;
    p.simulationSpace = engine::SimulationSpace::World;
    p.rateOverTime = 24.0f;
    p.startLifetime = {0.8f, 1.4f};
    p.startSpeed = {0.6f, 1.6f};
    p.startSize = {0.5f, 0.9f};
    p.endSizeMultiplier = 2.8f;
    p.endAlphaMultiplier = 0.0f;
    p.startColor = Color(0.66f, 0.56f, 0.42f, 0.55f);
    p.shapeAngle = 35.0f;
    p.shapeRadius = 0.2f;
    p.gravityModifier = -0.03f;
    p.maxParticles = 60;
    p.randomSeed = Seed(slot);
    return p;
}

// World space matters because TyreSmoke moves this emitter to the contact point before it emits,
// and puffs already out must stay where they were.
ParticleSystem& Smoke(GameObject& o, int slot) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.loop = true;
    p.rateOverTime = 0.0f;  // puffs come from the drive step
    p.simulationSpace = engine::SimulationSpace::World;
    p.startLifetime = {1.2f, 2.0f};
    p.startSpeed = {0.3f, 0.9f};
    p.startSize = {0.6f, 1.0f};
    p.endSizeMultiplier = 3.0f;
    p.endAlphaMultiplier = 0.0f;
    p.startColor = Color(0.88f, 0.88f, 0.88f, 0.5f);
    p.shape = engine::EmitterShape::Sphere;
    p.shapeRadius = 0.2f;
    p.gravityModifier = -0.02f;
    p.maxParticles = 80;
    p.randomSeed = Seed(slot);
    return p;
}

// One play gives the burst of 10 plus about 30 * 0.4 = 12 more, within the cap of 40. It does not
// loop, so ExhaustController plays it once per burst.
ParticleSystem& Flame(GameObject& o, int slot) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.loop = false;
    p.duration = 0.4f;
    p.rateOverTime = 30.0f;
    p.bursts = {{0.0f, 10}};
    p.startLifetime = {0.2f, 0.35f};
    p.startSpeed = {3.0f, 5.0f};
    p.startSize = {0.25f, 0.4f};
    p.endSizeMultiplier = 0.3f;
    p.endAlphaMultiplier = 0.0f;
    p.startColor = Color(1.0f, 0.55f, 0.15f, 0.9f);
    p.shapeAngle = 10.0f;
    p.shapeRadius = 0.05f;
    p.material = Glow("ExhaustFlame", Color::white());
    p.maxParticles = 40;
    p.randomSeed = Seed(slot);
    return p;
}

// The steady rate is zero, so the 24 sparks come from the burst alone. World space keeps them
// where they were struck when the emitter moves to the next contact; the cap of 60 holds two
// overlapping bursts (48), not three.
ParticleSystem& Sparks(GameObject& o, int slot) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.loop = false;
    p.duration = 0.2f;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, 24}};
    p.simulationSpace = engine::SimulationSpace::World;
    p.startLifetime = {0.3f, 0.6f};
    p.startSpeed = {4.0f, 8.0f};
    p.startSize = {0.08f, 0.16f};
    p.gravityModifier = 1.0f;
    p.endAlphaMultiplier = 0.2f;
    p.startColor = Color(1.0f, 0.85f, 0.35f, 1.0f);
    p.shape = engine::EmitterShape::Sphere;
    p.shapeRadius = 0.1f;
    p.material = Glow("Sparks", Color::white());
    p.maxParticles = 60;
    p.randomSeed = Seed(slot);
    return p;
}

ParticleSystem& Spray(GameObject& o, int slot) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.loop = true;
    p.simulationSpace = engine::SimulationSpace::World;
    p.rateOverTime = 40.0f;
    p.startLifetime = {0.5f, 0.9f};
    p.startSpeed = {2.0f, 4.0f};
    p.startSize = {0.2f, 0.45f};
    p.gravityModifier = 1.0f;
    p.endAlphaMultiplier = 0.0f;
    p.startColor = Color(0.8f, 0.9f, 1.0f, 0.6f);
    p.shapeAngle = 30.0f;
    p.shapeRadius = 0.5f;
    p.maxParticles = 80;
    p.randomSeed = Seed(slot);
    return p;
}

engine::AudioSource& EffectSource(GameObject& o, const std::shared_ptr<engine::AudioClip>& clip) {
    auto& s = o.AddComponent<engine::AudioSource>();
    s.playOnAwake = false;
    s.clip = clip;
    return s;
}

void AddSounds(GameObject& root, bool player) {
    engine::Transform& rt = root.transform();
    if (player) {
        // The car's own source comes first: it is the one the settings mute.
        auto& engineSource = root.AddComponent<engine::AudioSource>();
        engineSource.playOnAwake = false;
        engineSource.clip = clips::EngineLoop();
        engineSource.loop = true;
        engineSource.volume = 0.6f;
        engineSource.spatialBlend = 1.0f;
        engineSource.minDistance = 10.0f;
        engineSource.maxDistance = 500.0f;
        auto& sound = root.AddComponent<CarSoundScript>();
        sound.audioSource = engineSource;
    } else {
        auto& blend = root.AddComponent<CarAudio_Custom>();
        blend.lowAccelClip = clips::LowAccel();
        blend.lowDecelClip = clips::LowDecel();
        blend.highAccelClip = clips::HighAccel();
        blend.highDecelClip = clips::HighDecel();
    }
    // The effect sources sit on a child, so a search for a source on the car itself finds the
    // engine's and not one of these.
    GameObject& sounds = Child(rt, "CarSounds", Vector3::zero());
    auto& manager = root.AddComponent<PlayerAudioManager>();
    // PlayerAudioManager::Awake mutes the sources it holds at that moment, so these must be
    // assigned before it runs. MissileSource also carries the pick-up one-shots.
    manager.MissileSource = EffectSource(sounds, clips::MissileExplosion());
    manager.IceSource = EffectSource(sounds, clips::IceExplosion());
    manager.TrapSource = EffectSource(sounds, clips::TrapHit());
    manager.NitroSource = EffectSource(sounds, clips::NitroHiss());
    manager.coinPickUp = clips::CoinPickUp();
    manager.powerUpPickup = clips::PowerUpPickUp();
}

}  // namespace

// Call once per car, as nothing here looks for effects already added. A null part leaves out what
// depends on it, while the exhaust, sparks, spray and sounds are made regardless.
void AttachCarEffects(GameObject& root, const CarEffectParts& parts, bool player) {
    engine::Transform& rt = root.transform();
    int slot = 0;
    for (engine::WheelCollider* wheel : parts.wheels) {
        // Counted before the null check, so a missing wheel does not shift the seeds of those
        // after it: the third wheel has slots 3 and 13 either way.
        ++slot;
        if (!wheel) continue;
        GameObject& w = wheel->gameObject();
        // The wheel's patch on the ground when the car rests on its springs.
        const float ground = -(wheel->suspensionDistance * 0.5f + wheel->radius);
        // With a suspensionDistance of 0.2 and a radius of 0.35, ground is -0.45, so the dust
        // starts at -0.35 and the smoke at -0.45 in the wheel's frame.
        GameObject& dust = Child(w.transform(), "Dust", Vector3(0.0f, ground + 0.1f, -0.3f), Quaternion::Euler(-40.0f, 180.0f, 0.0f));
        auto& collider = w.AddComponent<Car_WheelCollider>();
        collider.dustEffect = Dust(dust, slot);
        GameObject& smoke = Child(w.transform(), "TyreSmoke", Vector3(0.0f, ground, 0.0f));
        w.AddComponent<TyreSmoke>().smoke = Smoke(smoke, 10 + slot);
    }

    auto& exhaust = root.AddComponent<ExhaustController>();
    for (float x : {-0.35f, 0.35f}) {
        GameObject& pipe = Child(rt, x < 0 ? "ExhaustL" : "ExhaustR", Vector3(x, 0.55f, -1.75f), Quaternion::Euler(-10.0f, 180.0f, 0.0f));
        exhaust.flames.emplace_back(Flame(pipe, x < 0 ? 21 : 22));
    }
    if (parts.nitroFlame) parts.nitroFlame->AddComponent<NitroShacking>();

    auto& lights = root.AddComponent<HeadLightsScript>();
    if (parts.headLights) lights.Lights.emplace_back(*parts.headLights);

    auto& colours = root.AddComponent<GetColor>();
    // The list holds at most this one material, so the first GetMaterial empties it and later
    // calls get null.
    if (parts.bodyMaterial) colours.myColorDetails.carMat.push_back(parts.bodyMaterial);
    if (parts.iceCube) colours.iceCube = *parts.iceCube;

    GameObject& sparks = Child(rt, kContactSparksName, Vector3(0.0f, 0.5f, 1.6f));
    Sparks(sparks, 31);
    GameObject& spray = Child(rt, kWheelSprayName, Vector3(0.0f, 0.2f, -1.5f), Quaternion::Euler(-50.0f, 180.0f, 0.0f));
    Spray(spray, 32);

    AddSounds(root, player);
}

void RegisterEffectTemplates(engine::Runtime& runtime) {
    // Must be registered before a wheel wakes in a scene without skid marks, because
    // Car_WheelCollider::Awake loads this key. The component goes on the root, where Awake looks
    // for it.
    runtime.RegisterTemplate(Car_WheelCollider::kSkidmarksTemplate, [](GameObject& root) {
        root.SetName("SkidmarksManager");
        root.AddComponent<engine::SkidMarks>();
    });
}

ParticleSystem* ContactSparks(const GameObject& car) {
    const engine::Transform* t = car.transform().Find(kContactSparksName);
    return t ? t->gameObject().GetComponent<ParticleSystem>() : nullptr;
}

ParticleSystem* WheelSpray(const GameObject& car) {
    const engine::Transform* t = car.transform().Find(kWheelSprayName);
    return t ? t->gameObject().GetComponent<ParticleSystem>() : nullptr;
}

void PlayContactSparks(const GameObject& car, const Vector3& point) {
    ParticleSystem* sparks = ContactSparks(car);
    if (!sparks) return;
    // Moved first, in world coordinates, so the burst starts at this contact and not at the
    // previous one.
    sparks->transform().SetPosition(point);
    sparks->Play();
}

void ShowWheelSpray(const GameObject& car, const engine::WheelCollider* wheel, bool show) {
    ParticleSystem* spray = WheelSpray(car);
    if (!spray) return;
    if (!show) {
        spray->Stop();
    } else if (wheel && wheel->rpm() > kSprayRpm) {
        // A null wheel, or one at exactly 500 rpm, does not start the spray.
        spray->Play();
    }
}

}  // namespace cars
