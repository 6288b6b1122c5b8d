/*
 * Builds the roadside figures, signs and lights as small trees of game objects, with simple solids
 * merged into meshes. Child makes a bare node and Drawn adds a mesh and renderer to one; part
 * colours are passed along as the solids are appended, so one white material serves most parts.
 * Parts that move stay separate objects, pivoted at their own origin, while still parts are merged
 * into one mesh. Animation tracks find their targets by object path, so the names given in the
 * Build functions must match the paths in the clips. Most fixed meshes go through Cached and are
 * shared by later figures, while spans and canopies are built anew for each call.
 */
#include "content/scenery/life_models.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/render/renderers.h"
#include "platform/render/shapes.h"

namespace content::scenery {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Keyframe;
using engine::Material;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::ShaderKind;
using engine::Vector3;
namespace shapes = engine::shapes;

namespace {

// Made on the first call and shared from then on, so a change to this material shows on each part
// that uses it. It stays white to leave the colours of the parts as they are.
std::shared_ptr<Material> Painted() {
    static const std::shared_ptr<Material> m = Material::Create("LifePainted", ShaderKind::Lit, Color::white());
    return m;
}

Matrix4x4 At(const Vector3& p, const Vector3& euler = Vector3::zero(), const Vector3& scale = Vector3::one()) {
    return Matrix4x4::TRS(p, Quaternion::Euler(euler), scale);
}

// The new object takes its parent's layer. The position is set after parenting, so it is relative
// to the parent.
GameObject& Child(GameObject& parent, const std::string& name, const Vector3& local = Vector3::zero()) {
    GameObject& o = GameObject::Create(name);
    o.SetLayer(parent.layer());
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(local);
    return o;
}

// Gives the child a mesh and a material and turns its shadow casting off. The mesh is often a
// cached one in use elsewhere, so it should not be edited through the returned object.
GameObject& Drawn(GameObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material = Painted(), const Vector3& local = Vector3::zero()) {
    GameObject& o = Child(parent, name, local);
    o.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(std::move(material));
    r.castShadows = false;
    return o;
}

AnimationCurve Loop(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<Keyframe> k;
    for (const auto& [t, v] : keys) k.emplace_back(t, v);
    AnimationCurve c(std::move(k));
    // Smooth tangents through each key, so limbs swing instead of ticking.
    std::vector<Keyframe> smooth = c.keys();
    // An inner key takes the slope between its two neighbours: for keys (0, 5), (1.2, 55) and
    // (2.2, 55) the middle one gets 50 / 2.2, about 22.7 per second. The first and last keys are
    // flat, so a curve that ends on its starting value repeats without a kink. Only tangents are
    // written, so earlier steps do not disturb later slopes.
    for (size_t i = 0; i < smooth.size(); ++i) {
        const Keyframe& a = smooth[i == 0 ? i : i - 1];
        const Keyframe& b = smooth[i + 1 < smooth.size() ? i + 1 : i];
        const float slope = b.time > a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
        const bool end = i == 0 || i + 1 == smooth.size();
        smooth[i].inTangent = smooth[i].outTangent = end ? 0.0f : slope;
    }
    c.SetKeys(std::move(smooth));
    return c;
}

// The clip repeats after `length` seconds. Its tracks should therefore end at that time on the
// value they began with, or the part jumps at each repeat.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrap = AnimationClip::Wrap::Loop;
    return c;
}

// The path runs from the object that holds the Animation down through child names, such as
// "Body/ArmL".
void Track(AnimationClip& c, const std::string& path, AnimatedProperty p, AnimationCurve curve) {
    c.tracks.push_back({path, p, std::move(curve)});
}

// ---- textures ----

void Put(engine::Texture& t, int x, int y, const Color& c) {
    // Width must be set and the pixels sized before this is called, and x and y must lie within
    // the texture. Four bytes per pixel, row after row; adding 0.5 rounds to the nearest byte.
    const size_t i = (size_t(y) * size_t(t.width) + size_t(x)) * 4;
    t.pixels[i] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    t.pixels[i + 1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    t.pixels[i + 2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    t.pixels[i + 3] = uint8_t(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// One chevron per texture width, pointing right (or left), `ink` on `paper`.
std::shared_ptr<engine::Texture> ChevronTexture(bool left, const Color& ink, const Color& paper, bool clearPaper) {
    auto t = std::make_shared<engine::Texture>();
    t->name = std::string("chevron_") + (left ? "left" : "right");
    t->width = 64;
    t->height = 64;
    t->pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float v = std::abs((float(y) + 0.5f) / 64.0f - 0.5f);  // 0 in the middle row
            float u = (float(x) + 0.5f) / 64.0f;
            // Flipping u before the shape test mirrors the chevron, so both directions share the
            // same test.
            if (left) u = 1.0f - u;
            // A ">" whose arms are 0.22 wide, its point at u = 0.75 in the middle row.
            const float d = u - (0.75f - v * 0.9f);
            // The tip edge slants back away from the middle row: at v = 0.2 it sits at 0.75 - 0.18
            // = 0.57, and ink covers u from 0.29 to 0.57. The limit on v leaves a strip of paper
            // along the top and bottom.
            const bool inked = d <= 0.0f && d > -0.28f && v < 0.42f;
            Color c = inked ? ink : paper;
            // Only the alpha is cleared; the paper's colour stays in the pixel.
            if (!inked && clearPaper) c.a = 0.0f;
            Put(*t, x, y, c);
        }
    }
    return t;
}

// A white line two pixels wide on a clear ground, strongest in the middle: alpha is about 0.85 in
// rows 7 and 8 and falls to 0.15 in the first and last rows.
std::shared_ptr<engine::Texture> StreakTexture() {
    auto t = std::make_shared<engine::Texture>();
    t->name = "rain_streak";
    t->width = 16;
    t->height = 16;
    t->pixels.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float a = (x == 7 || x == 8) ? 0.9f * (1.0f - std::abs(float(y) - 7.5f) / 9.0f) : 0.0f;
            Put(*t, x, y, Color(1.0f, 1.0f, 1.0f, a));
        }
    }
    return t;
}

Color Shirt(int variant) {
    static const Color kShirts[] = {Color(0.85f, 0.15f, 0.12f), Color(0.15f, 0.35f, 0.85f), Color(0.95f, 0.80f, 0.10f),
                                    Color(0.15f, 0.65f, 0.25f), Color(0.95f, 0.95f, 0.95f), Color(0.55f, 0.20f, 0.65f),
                                    Color(0.95f, 0.50f, 0.10f), Color(0.10f, 0.10f, 0.12f)};
    // Wraps round the eight colours, and abs keeps a negative variant from giving a bad index.
    // Variant 10 picks index 2.
    return kShirts[size_t(std::abs(variant)) % std::size(kShirts)];
}

Color Skin(int variant) {
    static const Color kSkins[] = {Color(0.96f, 0.80f, 0.66f), Color(0.78f, 0.57f, 0.40f), Color(0.45f, 0.30f, 0.20f),
                                   Color(0.88f, 0.68f, 0.52f)};
    // Dividing by 3 changes the skin only every third variant, so it does not move in step with
    // the shirt: variants 9, 10 and 11 share skin index 3 but have three different shirts.
    return kSkins[size_t(std::abs(variant) / 3) % std::size(kSkins)];
}

// Runs `make` only the first time a key is asked for and hands out the same mesh afterwards. The
// key must therefore name everything the mesh depends on, such as environment, side or size, or a
// later caller gets a mesh built for something else. Entries are not removed, so the meshes live
// until the program ends.
std::shared_ptr<Mesh> Cached(const std::string& key, const std::function<Mesh()>& make) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto mesh = shapes::Share(make());
    cache[key] = mesh;
    return mesh;
}

}  // namespace

// ---- birds ----

GameObject& BuildBird(GameObject& parent, tracks::Environment environment, int variant) {
    // Any environment other than Desert gets the pale island look. The variant has no part in the
    // meshes; it only sets the flapping phase.
    const bool desert = environment == tracks::Environment::Desert;
    const Color feathers = desert ? Color(0.22f, 0.16f, 0.12f) : Color(0.92f, 0.93f, 0.95f);
    const Color tips = desert ? Color(0.10f, 0.08f, 0.07f) : Color(0.25f, 0.26f, 0.30f);
    const std::string key = desert ? "desert" : "island";
    GameObject& bird = Child(parent, "Bird");
    // Body, head, beak and tail are one mesh because they move together. The head and beak lie
    // towards positive z and the tail towards negative z, so the bird faces along positive z.
    Drawn(bird, "Body", Cached("bird_body_" + key, [&] {
        Mesh m;
        shapes::Append(m, shapes::Sphere(0.5f, 10, 6), At(Vector3::zero(), Vector3::zero(), Vector3(0.34f, 0.28f, 1.0f)), feathers);
        shapes::Append(m, shapes::Sphere(0.5f, 8, 6), At(Vector3(0, 0.08f, 0.52f), Vector3::zero(), Vector3(0.26f, 0.24f, 0.28f)), feathers);
        shapes::Append(m, shapes::Cone(0.06f, 0.0f, 0.22f, 6), At(Vector3(0, 0.06f, 0.7f), Vector3(90, 0, 0)),
                       Color(0.95f, 0.70f, 0.15f));
        shapes::Append(m, shapes::Wedge(Vector3(0.36f, 0.05f, 0.34f)), At(Vector3(0, 0.02f, -0.6f)), tips);
        return m;
    }));
    // Each wing mesh starts near its own origin, so turning the object about z swings it from the
    // shoulder. The inner panel reaches 0.775 out and the darker tip begins at 0.755, a small
    // overlap that leaves no gap. The two wings are mirror images, so the side is part of the
    // cache key.
    for (int side : {-1, 1}) {
        GameObject& wing = Drawn(bird, side < 0 ? "WingL" : "WingR", Cached("bird_wing_" + key + std::to_string(side), [&] {
            Mesh m;
            shapes::Append(m, shapes::Box(Vector3(0.75f, 0.04f, 0.42f)), At(Vector3(float(side) * 0.4f, 0, 0)), feathers);
            shapes::Append(m, shapes::Box(Vector3(0.45f, 0.035f, 0.3f)), At(Vector3(float(side) * 0.98f, 0, -0.05f)), tips);
            return m;
        }), Painted(), Vector3(float(side) * 0.12f, 0.05f, 0.05f));
        (void)wing;
    }
    // One clip shared by all birds. The wings turn by opposite angles to beat together, and the
    // body bobs on the same three key times. The wings are siblings of Body, not its children, so
    // they do not take up the bob.
    static const std::shared_ptr<const AnimationClip> fly = [] {
        auto c = Clip("Fly", 0.6f);
        Track(*c, "WingL", AnimatedProperty::RotationZ, Loop({{0.0f, 32.0f}, {0.3f, -28.0f}, {0.6f, 32.0f}}));
        Track(*c, "WingR", AnimatedProperty::RotationZ, Loop({{0.0f, -32.0f}, {0.3f, 28.0f}, {0.6f, -32.0f}}));
        Track(*c, "Body", AnimatedProperty::PositionY, Loop({{0.0f, -0.05f}, {0.3f, 0.06f}, {0.6f, -0.05f}}));
        return c;
    }();
    // The clip has to be added before it can be played by name. The sample time spreads five
    // phases over the clip's 0.6 seconds, so variant 3 samples at 0.36; a new clip length would
    // need the same change there.
    auto& anim = bird.AddComponent<engine::Animation>();
    anim.AddClip(fly);
    anim.Play("Fly");
    // Flocks flap out of step.
    anim.Sample(0.6f * float(variant % 5) / 5.0f);
    return bird;
}

// ---- spectators ----

std::shared_ptr<const AnimationClip> SpectatorClip(const std::string& name) {
    // Built once, on the first call, and shared by the whole crowd. Each of the four clips drives
    // both arms, so a change of clip leaves neither arm where the last one put it. Left and right
    // angles have opposite signs because the arms hang on opposite sides.
    static const std::map<std::string, std::shared_ptr<const AnimationClip>> clips = [] {
        std::map<std::string, std::shared_ptr<const AnimationClip>> m;
        {
            auto c = Clip("idle", 2.0f);
            Track(*c, "Body/ArmL", AnimatedProperty::RotationZ, Loop({{0.0f, -6.0f}, {1.0f, -10.0f}, {2.0f, -6.0f}}));
            Track(*c, "Body/ArmR", AnimatedProperty::RotationZ, Loop({{0.0f, 6.0f}, {1.0f, 10.0f}, {2.0f, 6.0f}}));
            Track(*c, "Body", AnimatedProperty::PositionY, Loop({{0.0f, 0.0f}, {1.0f, 0.015f}, {2.0f, 0.0f}}));
            m["idle"] = c;
        }
        {
            auto c = Clip("cheer", 0.6f);
            Track(*c, "Body/ArmL", AnimatedProperty::RotationZ, Loop({{0.0f, -150.0f}, {0.3f, -170.0f}, {0.6f, -150.0f}}));
            Track(*c, "Body/ArmR", AnimatedProperty::RotationZ, Loop({{0.0f, 150.0f}, {0.3f, 170.0f}, {0.6f, 150.0f}}));
            Track(*c, "Body", AnimatedProperty::PositionY, Loop({{0.0f, 0.0f}, {0.3f, 0.1f}, {0.6f, 0.0f}}));
            m["cheer"] = c;
        }
        {
            auto c = Clip("wave", 0.8f);
            // Two equal keys hold the left arm still at -8 degrees for the whole clip while the
            // right one waves.
            Track(*c, "Body/ArmL", AnimatedProperty::RotationZ, Loop({{0.0f, -8.0f}, {0.8f, -8.0f}}));
            Track(*c, "Body/ArmR", AnimatedProperty::RotationZ, Loop({{0.0f, 120.0f}, {0.4f, 165.0f}, {0.8f, 120.0f}}));
            m["wave"] = c;
        }
        {
            auto c = Clip("jump", 0.8f);
            // The body is highest at 0.4 seconds, the same moment the arms reach their widest
            // swing.
            Track(*c, "Body", AnimatedProperty::PositionY, Loop({{0.0f, 0.0f}, {0.4f, 0.38f}, {0.8f, 0.0f}}));
            Track(*c, "Body/ArmL", AnimatedProperty::RotationZ, Loop({{0.0f, -30.0f}, {0.4f, -135.0f}, {0.8f, -30.0f}}));
            Track(*c, "Body/ArmR", AnimatedProperty::RotationZ, Loop({{0.0f, 30.0f}, {0.4f, 135.0f}, {0.8f, 30.0f}}));
            m["jump"] = c;
        }
        return m;
    }();
    // An unknown name gives null, which BuildSpectator relies on to leave the clip out.
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

GameObject& BuildSpectator(GameObject& parent, const std::vector<std::string>& clips, int variant) {
    const Color shirt = Shirt(variant), skin = Skin(variant);
    const Color trousers = variant % 2 ? Color(0.18f, 0.22f, 0.35f) : Color(0.30f, 0.26f, 0.20f);
    GameObject& figure = Child(parent, "Spectator");
    // The clips move this inner Body and not the figure itself, so the position a caller gives the
    // returned figure is not overwritten by the bob or the jump.
    GameObject& body = Child(figure, "Body");
    const std::string key = std::to_string(variant % 32);
    // Legs, torso, head and hair never move against each other, so they form one mesh.
    // Measurements start at the feet: the legs begin just above y = 0 and the head tops out at
    // 1.75. The hair is a slightly larger flattened sphere, set a little up and back so the face
    // stays clear.
    Drawn(body, "Figure", Cached("spectator_" + key, [&] {
        Mesh m;
        shapes::Append(m, shapes::Box(Vector3(0.14f, 0.85f, 0.16f)), At(Vector3(-0.11f, 0.43f, 0)), trousers);
        shapes::Append(m, shapes::Box(Vector3(0.14f, 0.85f, 0.16f)), At(Vector3(0.11f, 0.43f, 0)), trousers);
        shapes::Append(m, shapes::Box(Vector3(0.46f, 0.62f, 0.26f)), At(Vector3(0, 1.16f, 0)), shirt);
        shapes::Append(m, shapes::Sphere(0.13f, 10, 8), At(Vector3(0, 1.62f, 0)), skin);
        shapes::Append(m, shapes::Sphere(0.135f, 10, 8), At(Vector3(0, 1.67f, -0.02f), Vector3::zero(), Vector3(1, 0.6f, 1)),
                       variant % 3 ? Color(0.15f, 0.10f, 0.06f) : Color(0.85f, 0.70f, 0.30f));
        return m;
    }));
    // The arm hangs down from its own origin, which sits at the shoulder 1.42 up, so a turn about
    // z swings the whole arm. The mesh is symmetric, so both sides share one cache entry and
    // differ only in name and position.
    for (int side : {-1, 1}) {
        Drawn(body, side < 0 ? "ArmL" : "ArmR", Cached("spectator_arm_" + key, [&] {
            Mesh m;
            shapes::Append(m, shapes::Box(Vector3(0.11f, 0.58f, 0.12f)), At(Vector3(0, -0.27f, 0)), shirt);
            shapes::Append(m, shapes::Sphere(0.06f, 6, 4), At(Vector3(0, -0.58f, 0)), skin);
            return m;
        }), Painted(), Vector3(float(side) * 0.3f, 1.42f, 0));
    }
    auto& anim = figure.AddComponent<engine::Animation>();
    // A name without a clip is logged and skipped, and the rest are still added. Nothing is played
    // here; starting a clip is left to the caller.
    for (const std::string& name : clips) {
        if (auto clip = SpectatorClip(name)) {
            anim.AddClip(clip);
        } else {
            engine::LogOnce::ForRun().Warning("Scenery: the crowd has no clip named '" + name + "'; it is left out");
        }
    }
    return figure;
}

// ---- the wandering creature ----

std::shared_ptr<const AnimationClip> CreatureClip(const std::string& name) {
    static const std::map<std::string, std::shared_ptr<const AnimationClip>> clips = [] {
        std::map<std::string, std::shared_ptr<const AnimationClip>> m;
        {
            auto c = Clip("Idle", 3.0f);
            // The head tilts to 55 degrees by 1.2 seconds, stays around there for a second and is
            // back at 5 when the clip repeats.
            Track(*c, "Body/Head", AnimatedProperty::RotationX, Loop({{0.0f, 5.0f}, {1.2f, 55.0f}, {2.2f, 55.0f}, {3.0f, 5.0f}}));
            Track(*c, "Body", AnimatedProperty::PositionY, Loop({{0.0f, 0.0f}, {1.5f, 0.01f}, {3.0f, 0.0f}}));
            m["Idle"] = c;
        }
        {
            auto c = Clip("Walk", 0.9f);
            const auto swing = [](float sign) {
                return Loop({{0.0f, 24.0f * sign}, {0.45f, -24.0f * sign}, {0.9f, 24.0f * sign}});
            };
            // Diagonal legs swing together: front left with back right, then front right with back
            // left in the opposite phase.
            Track(*c, "Body/LegFL", AnimatedProperty::RotationX, swing(1.0f));
            Track(*c, "Body/LegBR", AnimatedProperty::RotationX, swing(1.0f));
            Track(*c, "Body/LegFR", AnimatedProperty::RotationX, swing(-1.0f));
            Track(*c, "Body/LegBL", AnimatedProperty::RotationX, swing(-1.0f));
            Track(*c, "Body/Head", AnimatedProperty::RotationX, Loop({{0.0f, 0.0f}, {0.45f, 6.0f}, {0.9f, 0.0f}}));
            // The body rises twice per stride, once for each diagonal pair. At 0.225 and 0.675
            // seconds the legs pass through upright, which is when the body is highest; at 0, 0.45
            // and 0.9 they are spread widest and it is lowest.
            Track(*c, "Body", AnimatedProperty::PositionY, Loop({{0.0f, 0.0f}, {0.225f, 0.04f}, {0.45f, 0.0f}, {0.675f, 0.04f}, {0.9f, 0.0f}}));
            m["Walk"] = c;
        }
        return m;
    }();
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

GameObject& BuildCreatureFigure(GameObject& parent, tracks::Environment environment) {
    const bool desert = environment == tracks::Environment::Desert;
    const Color coat = desert ? Color(0.78f, 0.62f, 0.40f) : Color(0.55f, 0.34f, 0.18f);
    const Color belly = desert ? Color(0.86f, 0.74f, 0.55f) : Color(0.85f, 0.75f, 0.62f);
    const Color hoof = Color(0.12f, 0.10f, 0.08f);
    const float legLength = desert ? 0.95f : 0.75f;
    const std::string key = desert ? "desert" : "island";
    GameObject& creature = Child(parent, "Creature");
    GameObject& body = Child(creature, "Body");
    // The trunk, head and belly are all placed from this height, so a change in leg length carries
    // the whole body with it: 1.40 in the desert and 1.20 elsewhere.
    const float back = legLength + 0.45f;
    Drawn(body, "Trunk", Cached("creature_trunk_" + key, [&] {
        Mesh m;
        shapes::Append(m, shapes::Box(Vector3(0.42f, 0.46f, 1.15f)), At(Vector3(0, back - 0.2f, 0)), coat);
        shapes::Append(m, shapes::Box(Vector3(0.36f, 0.1f, 0.95f)), At(Vector3(0, back - 0.45f, 0)), belly);
        // Only the desert animal gets this hump over its back.
        if (desert) shapes::Append(m, shapes::Sphere(0.3f, 10, 8), At(Vector3(0, back + 0.08f, -0.05f), Vector3::zero(), Vector3(1, 0.8f, 1.3f)), coat);
        shapes::Append(m, shapes::Box(Vector3(0.08f, 0.3f, 0.08f)), At(Vector3(0, back - 0.1f, -0.62f), Vector3(-30, 0, 0)), coat);
        return m;
    }));
    // The neck is built upwards from the object's origin at the front of the trunk, so the head
    // tracks turn neck and head together about that point.
    GameObject& head = Drawn(body, "Head", Cached("creature_head_" + key, [&] {
        Mesh m;
        shapes::Append(m, shapes::Box(Vector3(0.2f, 0.55f, 0.22f)), At(Vector3(0, 0.22f, 0.08f), Vector3(-35, 0, 0)), coat);
        shapes::Append(m, shapes::Box(Vector3(0.24f, 0.22f, 0.42f)), At(Vector3(0, 0.5f, 0.3f)), coat);
        shapes::Append(m, shapes::Box(Vector3(0.05f, 0.12f, 0.05f)), At(Vector3(-0.09f, 0.66f, 0.2f), Vector3(0, 0, -20)), belly);
        shapes::Append(m, shapes::Box(Vector3(0.05f, 0.12f, 0.05f)), At(Vector3(0.09f, 0.66f, 0.2f), Vector3(0, 0, 20)), belly);
        // Horns are left off the desert animal, which is why the environment has to be in the
        // head's cache key.
        if (!desert) {
            shapes::Append(m, shapes::Cylinder(0.02f, 0.35f, 5), At(Vector3(-0.08f, 0.8f, 0.2f), Vector3(0, 0, -25)), hoof);
            shapes::Append(m, shapes::Cylinder(0.02f, 0.35f, 5), At(Vector3(0.08f, 0.8f, 0.2f), Vector3(0, 0, 25)), hoof);
        }
        return m;
    }), Painted(), Vector3(0, back - 0.05f, 0.55f));
    (void)head;
    const float hipX = 0.15f, hipZ = 0.45f;
    const char* names[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    // Odd k is the right side and k below 2 the front, in step with the order of the names: k = 2
    // is LegBL at x = -0.15, z = -0.45. Each leg hangs from a hip at legLength, so its hoof ends
    // at y = 0 and it swings from the top. All four share one mesh.
    for (int k = 0; k < 4; ++k) {
        const float x = k % 2 ? hipX : -hipX, z = k < 2 ? hipZ : -hipZ;
        Drawn(body, names[k], Cached("creature_leg_" + key, [&] {
            Mesh m;
            shapes::Append(m, shapes::Box(Vector3(0.1f, legLength, 0.1f)), At(Vector3(0, -legLength * 0.5f, 0)), coat);
            shapes::Append(m, shapes::Box(Vector3(0.11f, 0.08f, 0.12f)), At(Vector3(0, -legLength + 0.04f, 0.01f)), hoof);
            return m;
        }), Painted(), Vector3(x, legLength, z));
    }
    // Both clips are added but neither is started; whatever moves the creature chooses between
    // them.
    auto& anim = creature.AddComponent<engine::Animation>();
    anim.AddClip(CreatureClip("Idle"));
    anim.AddClip(CreatureClip("Walk"));
    return creature;
}

// ---- signs and lights ----

GameObject& BuildArrowPanel(GameObject& parent, bool turnsLeft) {
    GameObject& panel = Child(parent, "ArrowPanel");
    // The frame is the same for both directions, so one cache entry serves them. Its backing board
    // is 3.3 by 1.0, which leaves a dark border of 0.05 round the 3.2 by 0.9 arrow face.
    Drawn(panel, "Frame", Cached("panel_frame", [] {
        Mesh m;
        const Color post(0.35f, 0.35f, 0.38f);
        shapes::Append(m, shapes::Cylinder(0.07f, 1.9f, 8), At(Vector3(-1.4f, 0.95f, 0.06f)), post);
        shapes::Append(m, shapes::Cylinder(0.07f, 1.9f, 8), At(Vector3(1.4f, 0.95f, 0.06f)), post);
        shapes::Append(m, shapes::Box(Vector3(3.3f, 1.0f, 0.08f)), At(Vector3(0, 1.45f, 0.06f)), Color(0.1f, 0.1f, 0.1f));
        return m;
    }));
    // The face is shared by all panels, so the repeat count is set once, before sharing. Each
    // chevron ends up about 1.07 wide.
    static const std::shared_ptr<Mesh> face = [] {
        Mesh m = shapes::Quad(3.2f, 0.9f);
        // The texture repeats three times along the board.
        for (auto& uv : m.uv) uv.x *= 3.0f;
        return shapes::Share(std::move(m));
    }();
    // A new material is made for each panel, so changing it on one board leaves the others alone.
    // The two textures are shared, and both are made on the first call, whichever way that panel
    // points.
    auto material = Material::Create(turnsLeft ? "ArrowPanelLeft" : "ArrowPanelRight", ShaderKind::Unlit);
    static const auto left = ChevronTexture(true, Color(0.98f, 0.98f, 0.98f), Color(0.85f, 0.10f, 0.08f), false);
    static const auto right = ChevronTexture(false, Color(0.98f, 0.98f, 0.98f), Color(0.85f, 0.10f, 0.08f), false);
    material->mainTexture = turnsLeft ? left : right;
    // The backing's front side lies at z = 0.02, so a face at z = 0 sits just before it and the
    // two do not flicker through each other. The name comes from a shared constant, so it can be
    // looked up without repeating the text.
    Drawn(panel, kArrowPanelBoard, face, material, Vector3(0, 1.45f, 0.0f));
    return panel;
}

GameObject& BuildNightArrow(GameObject& parent, bool pointsLeft) {
    GameObject& arrow = Child(parent, "NightArrow");
    Drawn(arrow, "Sign", Cached("night_arrow_sign", [] {
        Mesh m;
        shapes::Append(m, shapes::Cylinder(0.05f, 1.2f, 6), At(Vector3(0, 0.6f, 0.05f)), Color(0.3f, 0.3f, 0.32f));
        shapes::Append(m, shapes::Box(Vector3(0.9f, 0.9f, 0.06f)), At(Vector3(0, 1.55f, 0.05f)), Color(0.08f, 0.08f, 0.09f));
        return m;
    }));
    static const std::shared_ptr<Mesh> face = shapes::Share(shapes::Quad(0.8f, 0.8f));
    // Each direction has one glow material shared by all its arrows, unlike the panels above, so
    // changing its colour changes every arrow pointing that way. Additive drawing adds light to
    // what is behind, so the black paper adds nothing and only the orange chevron shows against
    // the dark board.
    static const auto leftGlow = [] {
        auto m = Material::Create("NightArrowLeft", ShaderKind::Additive, Color(1.0f, 0.62f, 0.1f));
        m->mainTexture = ChevronTexture(true, Color::white(), Color::black(), true);
        return m;
    }();
    static const auto rightGlow = [] {
        auto m = Material::Create("NightArrowRight", ShaderKind::Additive, Color(1.0f, 0.62f, 0.1f));
        m->mainTexture = ChevronTexture(false, Color::white(), Color::black(), true);
        return m;
    }();
    // Placed 0.02 in front of the sign's board, at the same height as its centre.
    Drawn(arrow, "Glow", face, pointsLeft ? leftGlow : rightGlow, Vector3(0, 1.55f, 0.0f));
    return arrow;
}

GameObject& BuildLightPole(GameObject& parent, float height) {
    // The key is the height in tenths, so 6.0 and 6.02 both give 60 and share the mesh of
    // whichever was built first. The pole stands on y = 0 with its ball at the full height.
    const int key = int(std::lround(height * 10.0f));
    return Drawn(parent, "LightPole", Cached("light_pole_" + std::to_string(key), [height] {
        Mesh m;
        shapes::Append(m, shapes::Cylinder(0.08f, height, 8), At(Vector3(0, height * 0.5f, 0)), Color(0.25f, 0.25f, 0.27f));
        shapes::Append(m, shapes::Sphere(0.14f, 8, 6), At(Vector3(0, height, 0)), Color(0.25f, 0.25f, 0.27f));
        return m;
    }));
}

GameObject& BuildBulbSpan(GameObject& parent, const Vector3& from, const Vector3& to, int bulbs, int phases) {
    GameObject& span = Child(parent, "BulbSpan");
    // At least one phase is needed: it sizes the list of lit meshes and divides the bulb number
    // below.
    phases = std::max(phases, 1);
    static const Color kLit[] = {Color(1.0f, 0.85f, 0.35f), Color(1.0f, 0.3f, 0.25f), Color(0.35f, 0.6f, 1.0f)};
    std::vector<Mesh> lit(static_cast<size_t>(phases));
    Mesh unlit;
    // The wire hangs by 8 percent of the distance between its ends, so a 10 unit span drops 0.8 in
    // the middle.
    const float sag = 0.08f * Vector3::Distance(from, to);
    for (int b = 0; b < bulbs; ++b) {
        // The half step keeps the bulbs off the two ends: five bulbs sit at 0.1, 0.3, 0.5, 0.7 and
        // 0.9 of the way. With no bulbs the loop does not run and the meshes stay empty.
        const float s = (float(b) + 0.5f) / float(bulbs);
        Vector3 p = Vector3::Lerp(from, to, s);
        // 4s(1 - s) is 0 at both ends and 1 in the middle, which bends the straight line into a
        // hanging curve. At s = 0.1 the drop is 0.36 of the full sag.
        p.y -= sag * 4.0f * s * (1.0f - s);
        shapes::Append(unlit, shapes::Sphere(0.09f, 6, 4), At(p), Color(0.25f, 0.22f, 0.18f));
        // Bulbs are dealt out to the phases in turn, and the three colours repeat when there are
        // more phases than that. The lit ball is larger than the unlit one at the same point, so
        // showing a phase covers its dim bulbs and hiding it uncovers them.
        shapes::Append(lit[size_t(b % phases)], shapes::Sphere(0.14f, 6, 4), At(p), kLit[size_t(b % phases) % 3]);
    }
    static const auto dim = Material::Create("BulbsOff", ShaderKind::Unlit, Color::white());
    static const auto bright = Material::Create("BulbsOn", ShaderKind::Unlit, Color::white());
    // These meshes depend on the two ends, so they are not cached. The dim bulbs are one object
    // and each phase is its own, named Phase0, Phase1 and so on, so phases can be switched
    // separately.
    Drawn(span, "Bulbs", shapes::Share(std::move(unlit)), dim);
    for (int k = 0; k < phases; ++k) Drawn(span, "Phase" + std::to_string(k), shapes::Share(std::move(lit[size_t(k)])), bright);
    return span;
}

GameObject& BuildCanopy(GameObject& parent, const std::vector<Vector3>& positions, const std::vector<Quaternion>& rotations,
                        float halfWidth, tracks::Environment environment) {
    const bool desert = environment == tracks::Environment::Desert;
    const Color leaves = desert ? Color(0.55f, 0.42f, 0.28f) : Color(0.13f, 0.30f, 0.12f);
    const Color dark = desert ? Color(0.42f, 0.32f, 0.22f) : Color(0.08f, 0.20f, 0.08f);
    const Color trunk = desert ? Color(0.35f, 0.27f, 0.20f) : Color(0.32f, 0.22f, 0.14f);
    Mesh m;
    // Positions and rotations are read in pairs; extra entries in the longer list are ignored. The
    // sections go into a single mesh, so the whole canopy is one object to draw.
    for (size_t k = 0; k < positions.size() && k < rotations.size(); ++k) {
        const Matrix4x4 place = Matrix4x4::TRS(positions[k], rotations[k], Vector3::one());
        // The part's local placement applies first and the section's position and rotation after
        // it, so sizes below are in the section's own frame, with x across the road.
        const auto add = [&](const Mesh& part, const Matrix4x4& local, const Color& c) {
            shapes::Append(m, part, place * local, c);
        };
        // The lower slab reaches 1.5 past halfWidth on each side, and its underside is 7.15 up.
        // Alternating colours keep neighbouring sections apart to the eye.
        add(shapes::Box(Vector3(2.0f * halfWidth + 3.0f, 0.9f, 5.6f)), At(Vector3(0, 7.6f, 0)), k % 2 ? leaves : dark);
        // The upper slab turns by 0, 10 or 20 degrees in a cycle of three, which breaks up the
        // straight line of the roof.
        add(shapes::Box(Vector3(2.0f * halfWidth + 1.0f, 0.6f, 4.0f)), At(Vector3(0, 8.3f, 0), Vector3(0, 10.0f * float(k % 3), 0)), leaves);
        // Trunks stand at every second section, 1.2 beyond halfWidth on both sides. They run from
        // y = -0.1 to 7.9, so the foot sinks slightly into the ground and the top ends inside the
        // leaves.
        if (k % 2 == 0) {
            for (int side : {-1, 1}) {
                add(shapes::Cylinder(0.28f, 8.0f, 8), At(Vector3(float(side) * (halfWidth + 1.2f), 3.9f, 0)), trunk);
                add(shapes::Sphere(1.4f, 8, 6), At(Vector3(float(side) * (halfWidth + 1.2f), 6.9f, 0)), dark);
            }
        }
    }
    return Drawn(parent, "Canopy", shapes::Share(std::move(m)));
}

GameObject& BuildWindmill(GameObject& parent, tracks::Environment environment) {
    const bool desert = environment == tracks::Environment::Desert;
    GameObject& mill = Child(parent, "Windmill");
    const Color wall = desert ? Color(0.80f, 0.68f, 0.52f) : Color(0.92f, 0.90f, 0.86f);
    // The tower stands from y = 0 to 12 and the roof cone continues from there to 14.6. Only the
    // wall colour changes with the environment, so that is all the key has to tell apart.
    Drawn(mill, "Tower", Cached(std::string("windmill_tower_") + (desert ? "d" : "i"), [&] {
        Mesh m;
        shapes::Append(m, shapes::Cone(3.0f, 1.9f, 12.0f, 12), At(Vector3(0, 6.0f, 0)), wall);
        shapes::Append(m, shapes::Cone(2.2f, 0.0f, 2.6f, 12), At(Vector3(0, 13.3f, 0)), Color(0.55f, 0.18f, 0.12f));
        shapes::Append(m, shapes::Box(Vector3(1.0f, 1.8f, 0.1f)), At(Vector3(0, 0.9f, 2.75f), Vector3(-8, 0, 0)), Color(0.35f, 0.22f, 0.12f));
        return m;
    }));
    // The hub is at the object's origin, so turning this child about its z axis spins the sails in
    // place. Nothing turns them here; the constant name is how other code can find them. At a
    // height of 11 the tower is about 2 in radius, so 2.3 forward keeps the sails clear of the
    // wall.
    GameObject& sails = Drawn(mill, kWindmillSails, Cached("windmill_sails", [] {
        Mesh m;
        const Color wood(0.40f, 0.28f, 0.16f), cloth(0.95f, 0.93f, 0.88f);
        shapes::Append(m, shapes::Cylinder(0.35f, 0.6f, 10), At(Vector3::zero(), Vector3(90, 0, 0)), wood);
        for (int k = 0; k < 4; ++k) {
            const Vector3 e(0, 0, 90.0f * float(k));
            // Each blade is placed along y first and then turned by 90 degrees times k. Because
            // the turn comes last, the cloth's sideways offset lands on the same side of every
            // arm, as on a pinwheel. An arm reaches 6.65 from the hub, so the lowest tip passes
            // 4.35 above the ground.
            const Matrix4x4 arm = Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(e), Vector3::one());
            shapes::Append(m, shapes::Box(Vector3(0.18f, 6.5f, 0.12f)), arm * At(Vector3(0, 3.4f, 0)), wood);
            shapes::Append(m, shapes::Box(Vector3(1.3f, 5.0f, 0.05f)), arm * At(Vector3(0.72f, 3.9f, 0.02f)), cloth);
        }
        return m;
    }), Painted(), Vector3(0, 11.0f, 2.3f));
    (void)sails;
    return mill;
}

// Makes a new texture on each call, so a caller that needs it repeatedly should keep the result.
std::shared_ptr<engine::Texture> RainStreakTexture() { return StreakTexture(); }

}  // namespace content::scenery
