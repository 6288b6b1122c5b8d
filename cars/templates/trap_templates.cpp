/*
 * Builds the traps, shots and effects out of components and child objects, and adds the trap parts
 * to a buggy. RegisterTrapTemplates ties a path to a builder function, and the builder fills the
 * root object it is given. Trap and ice shot boxes go in disabled, to be switched on when the trap
 * arms. AddTrapEffects works on a buggy root that already has its Rigidbody, its vehicleHandling
 * and the children "BodyCollider" and "_CameraTarget"; it looks these up once, so a part added
 * later is not picked up. AddEnemyTraps is a separate step.
 */
#include "cars/templates/trap_templates.h"

#include <string>

#include "cars/player_car_controller.h"
#include "cars/templates/buggy_templates.h"
#include "cars/templates/trap_models.h"
#include "cars/traps/bomb.h"
#include "cars/traps/enemy_traps_controller.h"
#include "cars/traps/ice_shot.h"
#include "cars/traps/oil_spill.h"
#include "cars/traps/rocket.h"
#include "cars/traps/spike_trap.h"
#include "cars/traps/trap_props.h"
#include "cars/vehicle_handling.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"

using engine::BoxCollider;
using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace cars {

namespace {

GameObject& Child(Transform& parent, const std::string& name, const Vector3& at = Vector3::zero(),
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject& o = GameObject::Create(name);
    // Parented first, because the local position and rotation set next are measured from the
    // parent.
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(rotation);
    return o;
}

void Draw(GameObject& o, engine::Mesh mesh, std::shared_ptr<engine::Material> material) {
    o.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
}

// A box switched off until the trap arms.
BoxCollider& ArmedLater(GameObject& o, const Vector3& size, const Vector3& center, bool trigger) {
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.center = center;
    // A trigger is a zone cars pass through that only reports contact; false makes a solid box, as
    // for the spikes and the ice shot.
    box.SetTrigger(trigger);
    box.SetEnabled(false);
    return box;
}

engine::AudioSource& Source(GameObject& o) {
    auto& source = o.AddComponent<engine::AudioSource>();
    // Silent until code plays a clip, and fully three-dimensional, so the sound comes from the
    // object's place.
    source.playOnAwake = false;
    source.spatialBlend = 1.0f;
    return source;
}

// Debris starts this far above the point an effect is placed at (a car's root, the trap's plate on
// the road), so no piece begins inside the ground.
constexpr float kDebrisLift = 0.6f;

// A burst of pieces thrown out from a point that fall and fade.
ParticleSystem& Burst(GameObject& o, int count, const Color& color, engine::MinMax speed, engine::MinMax size,
                      float gravity, float lifetime) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.loop = false;
    p.duration = 0.2f;
    p.rateOverTime = 0.0f;
    // With a rate of zero this one burst is the whole effect: count pieces at time 0. maxParticles
    // is set to the same count, so the burst just fits.
    p.bursts = {{0.0f, count}};
    p.shape = engine::EmitterShape::Sphere;
    p.shapeRadius = 0.4f;
    p.startSpeed = speed;
    p.startSize = size;
    p.startColor = color;
    p.startLifetime = engine::MinMax(lifetime * 0.6f, lifetime);
    p.gravityModifier = gravity;
    // World space leaves flying pieces behind when their object moves, as the contact sparks on a
    // driving car do.
    p.simulationSpace = engine::SimulationSpace::World;
    p.endAlphaMultiplier = 0.0f;
    p.maxParticles = count;
    return p;
}

void BombTemplate(GameObject& root) {
    root.SetLayer(engine::kLayerIgnoreRaycast);
    auto& bomb = root.AddComponent<BombTrigger>();
    ArmedLater(root, Vector3(1.8f, 1.6f, 1.8f), Vector3(0.0f, 0.8f, 0.0f), true);
    GameObject& model = Child(root.transform(), "Model");
    Draw(model, models::Bomb(), models::VertexPaint());
    // Placed at the tip of the fuse built in models::Bomb, and a child of the model so it moves
    // with it.
    GameObject& spark = Child(model.transform(), "Spark", Vector3(0.0f, 0.98f, -0.1f));
    Draw(spark, engine::shapes::Sphere(0.06f, 8, 6), models::Glow("FuseSpark", Color(1.0f, 0.6f, 0.15f)));
    bomb.audioSource = Source(root);
    bomb.icon = models::BombIcon();
    root.AddComponent<TrapGroundSnap>();
}

void SpikeTemplate(GameObject& root) {
    root.SetLayer(engine::kLayerIgnoreRaycast);
    auto& spawner = root.AddComponent<TrapSpawnerOnline>();
    spawner.icon = models::SpikeIcon();
    Draw(Child(root.transform(), "Plate"), models::SpikePlate(), models::VertexPaint());

    // The spikes lie flat, pointing back, until the trap springs them up.
    GameObject& spikes = Child(root.transform(), "Spikes", Vector3(0.0f, 0.06f, 0.0f), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    Draw(spikes, models::Spikes(), models::VertexPaint());
    spikes.AddComponent<TrapCollisionDetection>();
    // Tall enough to meet a buggy's body above its wheels, standing or flat.
    BoxCollider& spikeBox = ArmedLater(spikes, Vector3(2.6f, 1.0f, 0.4f), Vector3(0.0f, 0.5f, 0.0f), false);

    GameObject& zone = Child(root.transform(), "Trigger");
    zone.SetLayer(engine::kLayerIgnoreRaycast);
    // Reaches 0.7 along the road both ways, past the 0.2 of the standing spikes' box, and is 0.4
    // wider, so a car enters the zone before it gets to where the spikes stand.
    ArmedLater(zone, Vector3(3.0f, 1.6f, 1.4f), Vector3(0.0f, 0.8f, 0.0f), true);
    auto& trigger = zone.AddComponent<TrapTriggerController>();
    // The trigger sits on the zone while the moving parts are its siblings, so it is handed the
    // transform, the box and the root. They have to exist by now, which fixes the order of this
    // function.
    trigger.TrapToMove = spikes.transform();
    trigger.Trap = root;
    trigger.TrapToMoveCollider = spikeBox;
    trigger.audioSource = Source(zone);
    trigger.clip = models::SnapClip();
    spawner.triggerController = trigger;
    root.AddComponent<TrapGroundSnap>();
}

void OilTemplate(GameObject& root) {
    root.SetLayer(engine::kLayerIgnoreRaycast);
    auto& oil = root.AddComponent<OilSpillTriggerController>();
    // Covers the main disc, 2.6 by 2.08, with a small margin; the outer splashes reach slightly
    // past it.
    ArmedLater(root, Vector3(2.8f, 1.6f, 2.4f), Vector3(0.0f, 0.8f, 0.0f), true);
    Draw(Child(root.transform(), "Pool"), models::OilPool(), models::Oil());
    oil.audioSource = Source(root);
    oil.clip = models::SquelchClip();
    oil.icon = models::OilIcon();
    root.AddComponent<TrapGroundSnap>();
}

engine::Rigidbody& ShotBody(GameObject& root, float mass) {
    root.SetLayer(engine::kLayerIgnoreRaycast);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    // Thrust against drag settles near 50 m/s ahead of the car that fired it.
    body.drag = 2.0f;
    return body;
}

void IceShotTemplate(GameObject& root) {
    ShotBody(root, 10.0f);
    // Solid, not a trigger, so hits arrive as collisions; its 0.6 sides are a little larger than
    // the 0.55 block.
    ArmedLater(root, Vector3(0.6f, 0.6f, 0.6f), Vector3::zero(), false);
    root.AddComponent<IceCubeController>();
    Draw(Child(root.transform(), "Ice"), models::IceShot(), models::Ice());
    // Turned half round, so the frost streams backwards from the tail.
    GameObject& trail = Child(root.transform(), "Frost", Vector3(0.0f, 0.0f, -0.3f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto& frost = trail.AddComponent<ParticleSystem>();
    // 40 a second living 0.4 s keeps about 16 alive, well under maxParticles, so the trail does
    // not break up.
    frost.rateOverTime = 40.0f;
    frost.startLifetime = 0.4f;
    frost.startSpeed = 1.0f;
    frost.startSize = engine::MinMax(0.1f, 0.25f);
    frost.startColor = Color(0.85f, 0.95f, 1.0f, 0.8f);
    frost.simulationSpace = engine::SimulationSpace::World;
    frost.endAlphaMultiplier = 0.0f;
    frost.maxParticles = 40;
}

void RocketTemplate(GameObject& root) {
    ShotBody(root, 3.5f);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.15f;
    capsule.height = 1.0f;
    // Axis 2 is Z, the way the rocket points. The height of 1.0 includes the round ends, so it
    // spans -0.5 to 0.5, and unlike the boxes from ArmedLater this collider is on from the start.
    capsule.direction = 2;
    auto& rocket = root.AddComponent<RocketController>();
    Draw(Child(root.transform(), "Body"), models::Rocket(), models::VertexPaint());
    GameObject& exhaust = Child(root.transform(), "Exhaust", Vector3(0.0f, 0.0f, -0.45f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto& flame = exhaust.AddComponent<ParticleSystem>();
    flame.rateOverTime = 60.0f;
    flame.startLifetime = 0.3f;
    flame.startSpeed = 3.0f;
    flame.startSize = engine::MinMax(0.15f, 0.3f);
    flame.startColor = Color(1.0f, 0.55f, 0.15f, 0.9f);
    flame.shapeAngle = 10.0f;
    flame.shapeRadius = 0.05f;
    flame.simulationSpace = engine::SimulationSpace::World;
    flame.endAlphaMultiplier = 0.0f;
    flame.endSizeMultiplier = 0.3f;
    flame.maxParticles = 40;
    GameObject& explosion = Child(root.transform(), "Explosion");
    // playOnAwake is off and the object is made inactive, so the blast does not go off as the
    // rocket appears; RocketController gets the reference it needs to show it.
    Burst(explosion, 40, Color(1.0f, 0.5f, 0.1f), engine::MinMax(4.0f, 9.0f), engine::MinMax(0.3f, 0.7f), 0.5f, 0.9f).playOnAwake = false;
    explosion.SetActive(false);
    rocket.explosionParticle = explosion;
}

void ExplosionTemplate(GameObject& root) {
    Burst(Child(root.transform(), "Fire"), 50, Color(1.0f, 0.55f, 0.1f), engine::MinMax(5.0f, 11.0f), engine::MinMax(0.4f, 1.0f),
          0.3f, 1.0f);
    // Clods of scorched ground thrown up by the blast, as pieces that fall back and fade.
    GameObject& chunks = Child(root.transform(), "Chunks", Vector3(0.0f, kDebrisLift, 0.0f));
    engine::Mesh clods = engine::shapes::Rock(0.45f, 7, 0.45f);
    engine::shapes::Paint(clods, Color(0.15f, 0.13f, 0.12f));
    Draw(chunks, std::move(clods), models::VertexPaint());
    auto& burst = root.AddComponent<DebrisBurst>();
    burst.model = chunks;
    burst.settings.pieces = 8;
    burst.settings.lifetime = 1.8f;
    burst.settings.fadeTime = 0.8f;
    burst.settings.burstSpeed = 9.0f;
    burst.settings.totalMass = 30.0f;
    // Slightly negative gravity makes the smoke drift upwards while the fire falls.
    Burst(Child(root.transform(), "Smoke"), 20, Color(0.35f, 0.35f, 0.35f, 0.8f), engine::MinMax(1.0f, 3.0f),
          engine::MinMax(1.2f, 2.0f), -0.05f, 2.0f);
    // Has to outlast the pieces: smoke lives up to 2.0 s.
    root.AddComponent<EffectLifetime>().seconds = 2.5f;
}

void IceExplosionTemplate(GameObject& root) {
    Burst(Child(root.transform(), "Shards"), 40, Color(0.8f, 0.95f, 1.0f), engine::MinMax(3.0f, 8.0f), engine::MinMax(0.1f, 0.3f),
          1.0f, 1.2f);
    Burst(Child(root.transform(), "Mist"), 15, Color(0.9f, 0.97f, 1.0f, 0.6f), engine::MinMax(0.5f, 1.5f),
          engine::MinMax(0.8f, 1.4f), 0.0f, 1.5f);
    root.AddComponent<EffectLifetime>().seconds = 2.0f;
}

// The sprung spikes themselves, broken into pieces that scatter over the road.
void SpikePiecesTemplate(GameObject& root) {
    GameObject& spikes = Child(root.transform(), "Pieces", Vector3(0.0f, kDebrisLift, 0.0f));
    Draw(spikes, models::Spikes(), models::VertexPaint());
    auto& burst = root.AddComponent<DebrisBurst>();
    burst.model = spikes;
    burst.settings.pieces = 6;
    burst.settings.lifetime = 1.4f;
    burst.settings.fadeTime = 0.6f;
    burst.settings.burstSpeed = 5.0f;
    burst.settings.totalMass = 8.0f;
}

}  // namespace

// Only ties names to builders; nothing is built here. The strings must match kTrapTemplatePaths
// and the callers that load them, so rename a path in both places and add a new one to both.
void RegisterTrapTemplates(engine::Runtime& runtime) {
    runtime.RegisterTemplate("Traps/BombTrigger", BombTemplate);
    runtime.RegisterTemplate("Traps/Trap_Anim", SpikeTemplate);
    runtime.RegisterTemplate("Traps/OilSpillTrigger", OilTemplate);
    runtime.RegisterTemplate("Traps/IceShoot", IceShotTemplate);
    runtime.RegisterTemplate("Traps/RocketShoot", RocketTemplate);
    runtime.RegisterTemplate("Traps/FX_Explosion_Chunks", ExplosionTemplate);
    runtime.RegisterTemplate("Traps/FX_IceExplosion", IceExplosionTemplate);
    runtime.RegisterTemplate("Traps/FX_SpikePieces", SpikePiecesTemplate);
}

void AddTrapEffects(GameObject& root, BuggyRole role, vehicleHandling& car) {
    const bool player = role == BuggyRole::Player;
    Transform& rt = root.transform();
    auto& blast = root.AddComponent<BombEffect>();
    // Just one of the two flags is set, and BombEffect::Update picks its lift, roll and timing by
    // them.
    blast.isPlayerCar = player;
    blast.isAiCar = !player;
    blast.rigid = root.GetComponent<engine::Rigidbody>();
    blast.player = car;
    blast.Rotation_Smoothness = 2.0f;
    blast.audioSource = Source(root);
    blast.clip = models::BlastClip();
    if (Transform* body = rt.Find("BodyCollider")) {
        blast.BodyCollider = body->gameObject();
        // The same shape with no tag: while the car flies it meets no trap, box or gate.
        const BoxCollider* shape = body->gameObject().GetComponent<BoxCollider>();
        GameObject& dummy = Child(rt, "DummyCollider", body->localPosition());
        auto& box = dummy.AddComponent<BoxCollider>();
        if (shape) {
            // The copy keeps the car's solid size the same through the swap; without a source
            // shape the box keeps its default size.
            box.size = shape->size;
            box.center = shape->center;
        }
        // Inactive until SwapToDummyCollider, so the car normally has one body collider, not two.
        dummy.SetActive(false);
        blast.DummyCollider = dummy;
    } else {
        // Both references stay empty then, and BombEffect checks them before use, so the blast
        // still lifts and rolls the car.
        engine::Log::Warning("AddTrapEffects: '" + root.name() + "' has no \"BodyCollider\"; a blast leaves its collider alone");
    }
    // The bomb that sticks to the car, on its roof bars, until it goes off.
    const Transform* camera = rt.Find("_CameraTarget");
    // Without a camera target the bomb lands at (0, 1.5 - 0.2, -0.6) = (0, 1.3, -0.6).
    GameObject& stuck = Child(rt, "AttachedBomb", (camera ? camera->localPosition() : Vector3(0.0f, 1.5f, 0.0f)) + Vector3(0.0f, -0.2f, -0.6f));
    Draw(stuck, models::Bomb(), models::VertexPaint());
    stuck.SetActive(false);
    blast.BombTrigger = stuck;

    // The ice block is optional; it has to be set on the car before this call to get its thaw.
    if (GameObject* ice = car.IceCube.Get()) ice->AddComponent<IceCubeTrap>();

    // AI cars stop here; the controller, contact and water parts below belong to the player's car
    // alone.
    if (!player) {
        root.AddComponent<AICarSpillEffect>().Rigid = root.GetComponent<engine::Rigidbody>();
        return;
    }
    root.AddComponent<PlayerCarController>();
    auto& contacts = root.AddComponent<PlayerCollisionHandler>();
    GameObject& sparks = Child(rt, "ContactSparkles");
    auto& sparkles = Burst(sparks, 16, Color(1.0f, 0.85f, 0.4f), engine::MinMax(2.0f, 5.0f), engine::MinMax(0.05f, 0.12f), 1.0f, 0.4f);
    sparkles.playOnAwake = false;
    sparkles.material = models::Glow("Sparks", Color(1.0f, 0.8f, 0.3f));
    contacts.contactSparkles = sparkles;
    // The spray and the wheelCollider set below both use the RR wheel, so keep them on the same
    // one; without that wheel's transform the spray starts at the root.
    GameObject& spray = Child(rt, "WaterWheelEffects", car.wheelRR ? car.wheelRR->localPosition() : Vector3::zero());
    auto& water = spray.AddComponent<ParticleSystem>();
    water.playOnAwake = false;
    water.rateOverTime = 50.0f;
    water.startLifetime = 0.6f;
    water.startSpeed = engine::MinMax(2.0f, 4.0f);
    water.startSize = engine::MinMax(0.2f, 0.4f);
    water.startColor = Color(0.85f, 0.9f, 1.0f, 0.7f);
    water.gravityModifier = 1.0f;
    water.simulationSpace = engine::SimulationSpace::World;
    water.endAlphaMultiplier = 0.0f;
    water.maxParticles = 60;
    contacts.waterWheelEffects = water;
    contacts.wheelCollider = car.wheelColliderRR;
}

void AddEnemyTraps(GameObject& root) {
    auto& traps = root.AddComponent<EnemyTrapsController>();
    traps.Car = root;
    traps.source = Source(root);
    traps.oilClip = models::SquelchClip();
    traps.trapClip = models::SnapClip();
    traps.iceClip = traps.rocketClip = models::BlastClip();
}

}  // namespace cars
