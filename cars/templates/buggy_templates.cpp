/*
 * Assembles a whole buggy, for the player or an AI driver, on a root object, and registers a
 * template per buggy and role that does so on demand. The tunings are read once, on the first call
 * to BuggyTunings, and kept; a data folder set after that has no effect on them. BuildBuggy places
 * the parts relative to the height from RideHeight, adds the car components and hands them those
 * parts. Effects, traps and the AI driver come after the handling component, because they are
 * given it or the parts made before it.
 */
#include "cars/templates/buggy_templates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "cars/car_layers.h"
#include "cars/character_animation.h"
#include "cars/effects/car_effects_rig.h"
#include "cars/templates/trap_templates.h"
#include "cars/vehicle_handling.h"
#include "cars/vehicle_update.h"
#include "core/shared_state.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"
#include "race/layout_items.h"
#include "race/racer_register.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::WheelCollider;

namespace cars {

namespace {

// The car and its parts on the cars' layer, where debris passes through them; parts given a layer
// of their own keep it.
void OnCarsLayer(Transform& t) {
    // Layer 0 stands for "no layer chosen". The walk still goes below a part that keeps its own
    // layer, so that part's children are moved if they are on layer 0.
    if (t.gameObject().layer() == 0) t.gameObject().SetLayer(kLayerCars);
    for (int i = 0; i < t.childCount(); ++i) OnCarsLayer(t.GetChild(i));
}

constexpr float kGravity = 9.81f;
// Half distances from the car's centre line and middle: the wheels stand at x = ±0.8 and z = ±1.3,
// which makes a track of 1.6 m and a wheelbase of 2.6 m.
constexpr float kHalfTrack = 0.8f;
constexpr float kHalfWheelbase = 1.3f;
constexpr float kTyreWidth = 0.3f;

std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color,
                                        engine::ShaderKind shader = engine::ShaderKind::Lit,
                                        const Color& emission = Color::black()) {
    // Each call makes a new material, even for a name used before. Parts that are to share one
    // must be given the same pointer, as the four tyres are.
    auto m = engine::Material::Create(name, shader, color);
    m->emissionColor = emission;
    return m;
}

GameObject& Child(Transform& parent, const std::string& name, const Vector3& at,
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject& o = GameObject::Create(name);
    // The pose is set after parenting because it is meant in the parent's space.
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(rotation);
    return o;
}

void Draw(GameObject& o, engine::Mesh mesh, std::shared_ptr<engine::Material> material) {
    o.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
}

// Merges the hull, the bonnet wedge and the roll bar into one mesh, so the shell needs one
// renderer. The colours go in with the pieces, which is why BuildBuggy gives the shell a white
// material.
engine::Mesh BodyShell(const Color& color) {
    using engine::Matrix4x4;
    namespace shapes = engine::shapes;
    engine::Mesh shell;
    shell.name = "BuggyShell";
    const Vector3 one = Vector3::one();
    shapes::Append(shell, shapes::Box(Vector3(1.4f, 0.3f, 3.0f)), Matrix4x4::Translate(Vector3(0.0f, 0.0f, 0.0f)), color);
    shapes::Append(shell, shapes::Wedge(Vector3(1.3f, 0.3f, 0.8f)), Matrix4x4::Translate(Vector3(0.0f, 0.3f, 1.0f)), color);
    const Color bar(0.15f, 0.15f, 0.15f);
    for (float x : {-0.55f, 0.55f}) {
        shapes::Append(shell, shapes::Capsule(0.05f, 1.1f, 8),
                       Matrix4x4::TRS(Vector3(x, 0.6f, -0.3f), Quaternion::identity(), one), bar);
    }
    // The quarter turn about z lays this capsule across the car, joining the tops of the two
    // upright bars at x = ±0.55.
    shapes::Append(shell, shapes::Capsule(0.05f, 1.2f, 8),
                   Matrix4x4::TRS(Vector3(0.0f, 1.1f, -0.3f), Quaternion::Euler(0.0f, 0.0f, 90.0f), one), bar);
    return shell;
}

// The torso is centred at half its length, so the figure's origin is at its base and BuildBuggy
// can place the driver by the seat height alone.
engine::Mesh Figure() {
    using engine::Matrix4x4;
    namespace shapes = engine::shapes;
    engine::Mesh figure;
    figure.name = "Driver";
    shapes::Append(figure, shapes::Capsule(0.18f, 0.7f, 10), Matrix4x4::Translate(Vector3(0.0f, 0.35f, 0.0f)),
                   Color(0.2f, 0.35f, 0.7f));
    shapes::Append(figure, shapes::Sphere(0.16f, 12, 8), Matrix4x4::Translate(Vector3(0.0f, 0.85f, 0.0f)),
                   Color(0.95f, 0.95f, 0.95f));
    return figure;
}

}  // namespace

namespace {
std::filesystem::path& DataDir() {
    // A static inside a function is built on first use, so the folder is ready whenever it is
    // first asked for. The getter and the setter share this one object, and a reference from
    // BuggyDataDir sees a later change.
    static std::filesystem::path dir = std::filesystem::path(BUGGY_CONTENT_DIR) / "cars";
    return dir;
}
}  // namespace

const std::filesystem::path& BuggyDataDir() { return DataDir(); }
void SetBuggyDataDir(std::filesystem::path dir) { DataDir() = std::move(dir); }

std::filesystem::path BuggyTuningFile(const std::filesystem::path& dir, int index) {
    return dir / ("buggy_" + std::to_string(index) + ".json");
}

std::array<std::optional<BuggyTuning>, kBuggyCount> LoadBuggyTunings(const std::filesystem::path& dir) {
    std::array<std::optional<BuggyTuning>, kBuggyCount> tunings;
    // Remembers which entries failed on their own file, so the second pass fills and reports just
    // those.
    std::array<bool, kBuggyCount> refused{};
    for (int i = 0; i < kBuggyCount; ++i) {
        engine::json::FieldError error;
        tunings[static_cast<size_t>(i)] = LoadBuggyTuningFile(BuggyTuningFile(dir, i), &error);
        refused[static_cast<size_t>(i)] = !tunings[static_cast<size_t>(i)];
        if (refused[static_cast<size_t>(i)]) engine::Log::Error("Buggy " + std::to_string(i) + " refused: " + error.ToString());
    }
    const auto good = std::find_if(tunings.begin(), tunings.end(), [](const auto& t) { return t.has_value(); });
    if (good == tunings.end()) {
        engine::Log::Error("Buggies: no tuning file in " + dir.string() + " is good; there are no buggies");
        return tunings;
    }
    // Each refused buggy gets the first good tuning, not its neighbour's. If files 0 and 2 are
    // refused, both take the tuning of buggy 1, even though 3 is good too. The result is therefore
    // all filled or all empty, and RegisterBuggyTemplates relies on that.
    const std::optional<BuggyTuning> fallback = *good;
    for (int i = 0; i < kBuggyCount; ++i) {
        if (!refused[static_cast<size_t>(i)]) continue;
        tunings[static_cast<size_t>(i)] = fallback;
        engine::Log::Error("Buggy " + std::to_string(i) + " drives with the tuning of buggy " +
                           std::to_string(good - tunings.begin()));
    }
    return tunings;
}

const std::array<std::optional<BuggyTuning>, kBuggyCount>& BuggyTunings() {
    // Initialised once, on the first call, even if several threads arrive together. Errors about
    // refused files are thus logged a single time.
    static const std::array<std::optional<BuggyTuning>, kBuggyCount> tunings = LoadBuggyTunings(BuggyDataDir());
    return tunings;
}

float RideHeight(const BuggyTuning& t) {
    // Each of the four springs carries a quarter of the weight and gives way by that force over
    // its stiffness. With a mass of 800 and a spring of 20000 the sink is 800 * 9.81 / 80000,
    // about 0.1 m; a radius of 0.35 and a travel of 0.2 then give a height of about 0.45 m. The
    // stiffness must not be zero, and the spring's targetPosition plays no part.
    const float sink = t.mass * kGravity / (4.0f * t.spring.spring);
    return t.wheelRadius + t.suspensionDistance - sink;
}

std::string PlayerBuggyPath(int index) { return "Cars/Buggy" + std::to_string(index); }
std::string AIBuggyPath(int index) { return "Cars/AIBuggy" + std::to_string(index); }

// The racer's picture on the HUD's progress bar and over the car: a badge in the body's colour
// with a dark rim, one per buggy so the picture is shared by every car of that buggy. Opaque
// all over: the marker over the car is drawn without blending.
static std::shared_ptr<engine::Texture> AvatarPicture(int index, const Color& body) {
    // Kept for the life of the program, one per slot. The first call for a slot fixes its colour;
    // the body colour passed by later calls is ignored.
    static std::array<std::shared_ptr<engine::Texture>, kBuggyCount> pictures;
    // Keeps the array access in range for any index; -1 would share the picture of buggy 0.
    const size_t slot = static_cast<size_t>(std::clamp(index, 0, kBuggyCount - 1));
    if (pictures[slot]) return pictures[slot];
    constexpr int kSize = 32;
    auto picture = std::make_shared<engine::Texture>();
    picture->name = "BuggyAvatar" + std::to_string(slot);
    picture->width = kSize;
    picture->height = kSize;
    picture->pixels.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            constexpr int kRim = 3;
            // Three pixels on each side are rim, which leaves 26 by 26 pixels for the body colour.
            const bool rim = x < kRim || y < kRim || x >= kSize - kRim || y >= kSize - kRim;
            const Color c = rim ? Color(0.08f, 0.08f, 0.1f, 1.0f) : Color(body.r, body.g, body.b, 1.0f);
            // Adding a half rounds to the nearest byte: 0.08 becomes 20.9 and is stored as 20, and
            // 1.0 becomes 255.5 and is stored as 255. Channels must lie within 0 to 1 to fit a
            // byte, which the tuning reader's range for colours ensures.
            for (float channel : {c.r, c.g, c.b, c.a}) picture->pixels.push_back(static_cast<uint8_t>(channel * 255.0f + 0.5f));
        }
    }
    pictures[slot] = picture;
    return picture;
}

void BuildBuggy(GameObject& root, int index, BuggyRole role, const DriverInstaller& aiDriver) {
    if (index < 0 || index >= kBuggyCount) {
        engine::Log::Warning("BuildBuggy: there is no buggy " + std::to_string(index) + "; building buggy 0");
        // The index itself is corrected, so the object's name, the avatar and the upgrade Id below
        // all agree with the buggy that is really built.
        index = 0;
    }
    const std::optional<BuggyTuning>& tuning = BuggyTunings()[static_cast<size_t>(index)];
    if (!tuning) {
        engine::Log::Error("BuildBuggy: buggy " + std::to_string(index) + " has no tuning; nothing is built");
        return;
    }
    const BuggyTuning& t = *tuning;
    const bool player = role == BuggyRole::Player;
    const char* colliderTag = player ? kPlayerColliderTag : kAiTag;
    root.SetTag(player ? kPlayerRootTag : kAiTag);
    root.SetName((player ? std::string("Buggy") : Constants::AI_CAR_OBJECT_PREFIX) + std::to_string(index));
    Transform& rt = root.transform();
    // Everything hangs from the wheel tops, which sit this high above the root at rest.
    const float top = RideHeight(t);
    // Added to the offset of nearly every direct child of the root, so the y values written below
    // count from the wheel tops and not from the ground.
    const Vector3 up(0.0f, top, 0.0f);

    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(t.mass);
    body.drag = t.drag;
    GameObject& com = Child(rt, "CoM", up + t.centerOfMass);

    GameObject& shell = Child(rt, "Body", up + Vector3(0.0f, -0.1f, 0.0f));
    shell.SetTag(player ? kPlayerBodyTag : kAiTag);
    // Held in a variable because the car effects are later given this same material and so reach
    // the shell as it is drawn.
    const auto bodyPaint = Paint("BuggyBody", Color::white());
    Draw(shell, BodyShell(t.bodyColor), bodyPaint);

    GameObject& bodyCollider = Child(rt, "BodyCollider", up);
    bodyCollider.SetTag(colliderTag);
    auto& box = bodyCollider.AddComponent<engine::BoxCollider>();
    // Hangs 0.25 m below the wheel tops, so a wheel bottomed out still touches before the box.
    box.size = Vector3(1.6f, 0.6f, 3.4f);
    // The lower face is at 0.05 - 0.6 / 2 = -0.25. A wheel pushed fully up reaches one radius
    // below the wheel tops, so a buggy's wheelRadius has to be larger than 0.25 for the tyre to
    // touch first.
    box.center = Vector3(0.0f, 0.05f, 0.0f);

    struct WheelPlace {
        const char* collider;
        const char* visible;
        Vector3 at;
    };
    // The order FR, FL, RR, RL is a contract: colliders and visibles are filled by this index and
    // read back by number when the car's wheel fields are set.
    const WheelPlace places[4] = {{"WheelColliderFR", "WheelFR", {kHalfTrack, 0.0f, kHalfWheelbase}},
                                  {"WheelColliderFL", "WheelFL", {-kHalfTrack, 0.0f, kHalfWheelbase}},
                                  {"WheelColliderRR", "WheelRR", {kHalfTrack, 0.0f, -kHalfWheelbase}},
                                  {"WheelColliderRL", "WheelRL", {-kHalfTrack, 0.0f, -kHalfWheelbase}}};
    std::array<WheelCollider*, 4> colliders{};
    std::array<Transform*, 4> visibles{};
    auto tyreMaterial = Paint("Tyre", Color(0.1f, 0.1f, 0.1f));
    for (int i = 0; i < 4; ++i) {
        GameObject& w = Child(rt, places[i].collider, up + places[i].at);
        w.SetTag(colliderTag);
        auto& wheel = w.AddComponent<WheelCollider>();
        wheel.radius = t.wheelRadius;
        wheel.suspensionDistance = t.suspensionDistance;
        wheel.mass = t.wheelMass;
        wheel.wheelDampingRate = t.wheelDampingRate;
        wheel.suspensionSpring = t.spring;
        wheel.SetForwardFriction(t.forwardFriction);
        wheel.SetSidewaysFriction(t.sidewaysFriction);
        colliders[i] = &wheel;

        // The visible wheel follows its collider's pose each frame; the tyre mesh lies on its axle.
        GameObject& v = Child(rt, places[i].visible, up + places[i].at - Vector3(0.0f, t.suspensionDistance, 0.0f));
        // The quarter turn sits on this child because the parent's rotation is overwritten as it
        // follows the collider; on the parent it would be lost and the tyre would lie flat.
        GameObject& tyre = Child(v.transform(), "Tyre", Vector3::zero(), Quaternion::Euler(0.0f, 0.0f, 90.0f));
        Draw(tyre, engine::shapes::Cylinder(t.wheelRadius, kTyreWidth, 16), tyreMaterial);
        visibles[i] = &v.transform();
    }

    GameObject& headLights = Child(rt, "HeadLights", up + Vector3(0.0f, 0.1f, 1.75f));
    for (float x : {-0.5f, 0.5f}) {
        GameObject& lamp = Child(headLights.transform(), x < 0 ? "HeadLightL" : "HeadLightR", Vector3(x, 0.0f, 0.0f));
        Draw(lamp, engine::shapes::Box(Vector3(0.25f, 0.12f, 0.05f)),
             Paint("HeadLamp", Color::white(), engine::ShaderKind::Lit, Color(1.0f, 1.0f, 0.85f)));
    }
    // One beam for the pair: two lamps half a metre apart light the road the same from a few
    // metres on, and every light costs each lit pixel of the frame.
    GameObject& beam = Child(headLights.transform(), "HeadLightBeam", Vector3::zero());
    auto& light = beam.AddComponent<engine::Light>();
    light.type = engine::LightType::Spot;
    light.range = 28.0f;
    light.spotAngle = 60.0f;
    light.intensity = 1.6f;
    // Switched off at the parent, so the lamps and the beam go on and off together. The brake
    // lights, flame and ice block start hidden in the same way.
    headLights.SetActive(false);

    GameObject& brakeLights = Child(rt, "BrakeLights", up + Vector3(0.0f, 0.1f, -1.72f));
    for (float x : {-0.5f, 0.5f}) {
        GameObject& lamp = Child(brakeLights.transform(), x < 0 ? "BrakeLightL" : "BrakeLightR", Vector3(x, 0.0f, 0.0f));
        Draw(lamp, engine::shapes::Box(Vector3(0.25f, 0.1f, 0.05f)),
             Paint("BrakeLamp", Color(0.6f, 0.0f, 0.0f), engine::ShaderKind::Lit, Color(1.0f, 0.05f, 0.05f)));
    }
    brakeLights.SetActive(false);

    // The flame's shape sits in a child of its own, which trembles about the flame's rest pose.
    GameObject& flame = Child(rt, "NitroFlame", up + Vector3(0.0f, 0.0f, -1.9f), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    // The parent's turn of -90 degrees about x points the cone's upright axis to the rear. The two
    // objects have separate users: the car gets the parent as nitroObj, the effects get this
    // child.
    GameObject& flameShape = Child(flame.transform(), "Flame", Vector3::zero());
    Draw(flameShape, engine::shapes::Cone(0.15f, 0.0f, 0.8f, 12),
         Paint("NitroFlame", Color(0.3f, 0.6f, 1.0f, 0.8f), engine::ShaderKind::Additive));
    flame.SetActive(false);

    GameObject& ice = Child(rt, "IceCube", up + Vector3(0.0f, 0.2f, 0.0f));
    // Larger than the body collider in each direction (2.2 by 1.6 by 4.0 against 1.6 by 0.6 by
    // 3.4), so the block encloses the hull.
    Draw(ice, engine::shapes::Box(Vector3(2.2f, 1.6f, 4.0f)),
         Paint("Ice", Color(0.7f, 0.9f, 1.0f, 0.5f), engine::ShaderKind::Transparent));
    ice.SetActive(false);

    Child(rt, "IcePosition", up + Vector3(0.0f, 0.3f, 2.3f));

    GameObject& character = Child(rt, "Character", up + Vector3(0.0f, 0.05f, -0.3f));
    Draw(character, Figure(), Paint("Driver", Color::white()));
    auto& animator = character.AddComponent<engine::Animator>();
    // The names come from the controller's own list, so a trigger added there is declared here
    // without a change.
    for (const char* trigger : CharacterAnimationController::kTriggerNames) animator.DeclareTrigger(trigger);
    character.AddComponent<CharacterAnimationController>()._animator = animator;

    // The one direct child without the wheel-top offset: it stays at the root's origin, at ground
    // level once the car has settled.
    Child(rt, "_DistancePoint", Vector3::zero());
    Child(rt, "_CameraTarget", up + Vector3(0.0f, 0.9f, 0.0f));
    GameObject& tag = Child(rt, "_RacerTag", up + Vector3(0.0f, 2.0f, 0.0f));
    tag.AddComponent<Velomark::Racer_Tags>();
    // The register writes these by the by-name call "SetText"; the 3D texts come with the HUD.
    Child(tag.transform(), "Name", Vector3(0.0f, 0.3f, 0.0f));
    Child(tag.transform(), "Place", Vector3::zero());

    auto& reg = root.AddComponent<Velomark::Racer_Register>();
    reg.body = &rt;
    // Only the player is named here; an AI car keeps the component's default unless something else
    // sets it.
    if (player) reg.RacerName = "Player";
    reg.Avatar = AvatarPicture(index, t.bodyColor);

    auto& car = root.AddComponent<vehicleHandling>();
    car.CoM = com.transform();
    // Slope 0.6 at the start and 1.4 at the end make steering gentle near the centre and quicker
    // towards full lock. With cubic interpolation half input comes out at 0.4, while 0 and 1 stay
    // as they are.
    car.steeringCurve = engine::AnimationCurve({engine::Keyframe(0.0f, 0.0f, 0.6f, 0.6f), engine::Keyframe(1.0f, 1.0f, 1.4f, 1.4f)});
    t.ApplyHandling(car);
    // These numbers follow the order of the places table; reordering one without the other would
    // swap wheels.
    car.wheelColliderFR = colliders[0];
    car.wheelColliderFL = colliders[1];
    car.wheelColliderRR = colliders[2];
    car.wheelColliderRL = colliders[3];
    car.wheelFR = visibles[0];
    car.wheelFL = visibles[1];
    car.wheelRR = visibles[2];
    car.wheelRL = visibles[3];
    car.HeadLights = headLights;
    car.BrakeLights = brakeLights;
    car.nitroObj = flame;
    car.IceCube = ice;

    CarEffectParts effects;
    effects.wheels = colliders;
    effects.headLights = &headLights;
    effects.iceCube = &ice;
    effects.nitroFlame = &flameShape;
    effects.bodyMaterial = bodyPaint;
    AttachCarEffects(root, effects, player);

    auto& upgrade = root.AddComponent<VehicleUpdate>();
    upgrade._vehicleHandling = car;
    upgrade.Id = index;

    AddTrapEffects(root, role, car);

    if (!player) {
        // Called when the handling, effect, upgrade and trap components are already on the car, so
        // the installer may look them up. Without one the AI car is still built, but nothing here
        // drives it.
        if (aiDriver) {
            aiDriver(root, car);
        } else {
            engine::Log::Warning("BuildBuggy: AI buggy " + std::to_string(index) + " has no driver");
        }
    }
    // Last on purpose: a part added after this walk would stay on layer 0, including what the
    // effects, traps or driver installer hang on the car.
    OnCarsLayer(rt);
}

void RegisterBuggyTemplates(engine::Runtime& runtime, DriverInstaller aiDriver) {
    // Testing the first entry is enough, because LoadBuggyTunings either fills all entries or
    // leaves all empty.
    if (!BuggyTunings()[0]) {
        engine::Log::Error("RegisterBuggyTemplates: no buggy has a tuning; no buggy templates are registered");
        return;
    }
    if (!aiDriver) engine::Log::Warning("RegisterBuggyTemplates: no AI driver given; the AI buggies will not be driven");
    // The wheels lay their marks through it and make one from it when a scene has none.
    RegisterEffectTemplates(runtime);
    for (int i = 0; i < kBuggyCount; ++i) {
        // The builders run long after this loop, so they capture the index by value, and each AI
        // builder holds its own copy of the installer.
        runtime.RegisterTemplate(PlayerBuggyPath(i), [i](GameObject& root) { BuildBuggy(root, i, BuggyRole::Player); });
        runtime.RegisterTemplate(AIBuggyPath(i), [i, aiDriver](GameObject& root) { BuildBuggy(root, i, BuggyRole::AI, aiDriver); });
    }
}

}  // namespace cars
