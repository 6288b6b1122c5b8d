/*
 * Builds trap meshes by appending simple shapes, each with its own transform and colour, into one
 * Mesh, paints the notice pictures pixel by pixel, and makes the materials and sounds. A mesh
 * function builds a new mesh on each call and returns it by value. The icons, the clips and the
 * materials except Glow's are created on the first call and kept in function-local statics, so
 * callers share one object and a change made through one pointer shows wherever it is used.
 */
#include "cars/templates/trap_models.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/audio/synth.h"
#include "platform/render/shapes.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;
namespace shapes = engine::shapes;

namespace cars::models {

namespace {

Matrix4x4 At(const Vector3& p, const Quaternion& q = Quaternion::identity(), const Vector3& s = Vector3::one()) {
    return Matrix4x4::TRS(p, q, s);
}

const Color kSteel(0.55f, 0.57f, 0.6f);
const Color kDarkSteel(0.22f, 0.23f, 0.25f);
const Color kWarning(0.95f, 0.75f, 0.1f);

// A small picture drawn by a function of the pixel's position (0..1, y down), for the notice.
std::shared_ptr<const engine::Sprite> Picture(const std::string& name, const std::function<Color(float, float)>& paint) {
    constexpr int kSize = 48;
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = kSize;
    texture->height = kSize;
    texture->pixels.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Color c = paint((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            for (float channel : {c.r, c.g, c.b, c.a}) {
                // The clamp keeps an out-of-range channel from wrapping in a byte, and the added
                // 0.5 turns truncation into rounding: 0.23 becomes 58.65, then 59 instead of 58.
                texture->pixels.push_back(static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f));
            }
        }
    }
    return engine::Sprite::Create(texture, name);
}

const Color kClear(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

Mesh Bomb() {
    Mesh m;
    m.name = "Bomb";
    shapes::Append(m, shapes::Sphere(0.35f, 20, 14), Matrix4x4::Translate(Vector3(0.0f, 0.35f, 0.0f)), Color(0.06f, 0.06f, 0.07f));
    // The cap and the fuse, bent back from the top.
    shapes::Append(m, shapes::Cylinder(0.1f, 0.1f, 12), Matrix4x4::Translate(Vector3(0.0f, 0.72f, 0.0f)), kDarkSteel);
    // Leaning 25 degrees puts the upper end near y = 0.97, z = -0.10; the template hangs its spark
    // there, so move both together.
    shapes::Append(m, shapes::Cylinder(0.025f, 0.25f, 6), At(Vector3(0.0f, 0.86f, -0.05f), Quaternion::Euler(-25.0f, 0.0f, 0.0f)),
                   Color(0.75f, 0.65f, 0.45f));
    return m;
}

Mesh SpikePlate() {
    Mesh m;
    m.name = "SpikePlate";
    shapes::Append(m, shapes::Box(Vector3(2.8f, 0.06f, 0.9f)), Matrix4x4::Translate(Vector3(0.0f, 0.03f, 0.0f)), kDarkSteel);
    // Yellow warning bands at both ends.
    for (float x : {-1.3f, 1.3f}) {
        // A band is 0.01 taller than the plate, so its top shows above the steel instead of
        // sharing its surface; its outer edge, 1.3 + 0.1, ends flush with the plate's 1.4.
        shapes::Append(m, shapes::Box(Vector3(0.2f, 0.07f, 0.9f)), Matrix4x4::Translate(Vector3(x, 0.035f, 0.0f)), kWarning);
    }
    return m;
}

Mesh Spikes() {
    Mesh m;
    m.name = "Spikes";
    shapes::Append(m, shapes::Box(Vector3(2.5f, 0.08f, 0.12f)), Matrix4x4::Translate(Vector3(0.0f, 0.04f, 0.0f)), kSteel);
    for (int i = 0; i < 9; ++i) {
        // Nine cones 0.275 apart run from -1.1 to 1.1, within the bar's half length of 1.25. Their
        // centre height of 0.33 less half of 0.5 stands them on the bar's top at 0.08.
        const float x = -1.1f + 0.275f * float(i);
        shapes::Append(m, shapes::Cone(0.07f, 0.0f, 0.5f, 8), Matrix4x4::Translate(Vector3(x, 0.33f, 0.0f)), kSteel);
    }
    return m;
}

Mesh OilPool() {
    Mesh m;
    m.name = "OilPool";
    const Color oil(0.03f, 0.03f, 0.04f);
    shapes::Append(m, shapes::Cylinder(1.3f, 0.03f, 28), At(Vector3(0.0f, 0.02f, 0.0f), Quaternion::identity(), Vector3(1.0f, 1.0f, 0.8f)), oil);
    // Splashes round the edge, so it reads as a spill and not a disc.
    const Vector3 blobs[] = {{1.1f, 0.0f, 0.7f}, {-1.2f, 0.0f, -0.4f}, {0.3f, 0.0f, -1.05f}, {-0.6f, 0.0f, 0.9f}};
    for (const Vector3& b : blobs) {
        // Tops are staggered at 0.035 for the pool, 0.04 for the splashes and 0.045 for the sheen,
        // so overlapping discs do not share a surface and flicker.
        shapes::Append(m, shapes::Cylinder(0.35f, 0.03f, 16), Matrix4x4::Translate(b + Vector3(0.0f, 0.025f, 0.0f)), oil);
    }
    // A rainbow sheen in the middle.
    shapes::Append(m, shapes::Cylinder(0.45f, 0.01f, 20), Matrix4x4::Translate(Vector3(0.2f, 0.04f, 0.1f)), Color(0.18f, 0.12f, 0.3f));
    return m;
}

Mesh Rocket() {
    Mesh m;
    m.name = "Rocket";
    // Cylinders and cones stand along Y; this turn lays them along Z with the nose forward. The
    // body ends at 0.35, where the 0.3 long nose centred on 0.5 begins.
    const Quaternion alongZ = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    shapes::Append(m, shapes::Cylinder(0.13f, 0.7f, 14), At(Vector3::zero(), alongZ), Color(0.85f, 0.1f, 0.08f));
    shapes::Append(m, shapes::Cone(0.13f, 0.0f, 0.3f, 14), At(Vector3(0.0f, 0.0f, 0.5f), alongZ), Color(0.95f, 0.95f, 0.95f));
    for (float roll : {0.0f, 90.0f}) {
        shapes::Append(m, shapes::Box(Vector3(0.5f, 0.03f, 0.2f)), At(Vector3(0.0f, 0.0f, -0.3f), Quaternion::Euler(0.0f, 0.0f, roll)),
                       Color(0.95f, 0.95f, 0.95f));
    }
    return m;
}

Mesh IceShot() {
    Mesh m;
    m.name = "IceShot";
    shapes::Append(m, shapes::Box(Vector3(0.55f, 0.55f, 0.55f)), At(Vector3::zero(), Quaternion::Euler(35.0f, 45.0f, 0.0f)),
                   Color(0.75f, 0.92f, 1.0f, 0.7f));
    return m;
}

std::shared_ptr<engine::Material> VertexPaint() {
    static const auto m = engine::Material::Create("TrapPaint", engine::ShaderKind::Lit, Color::white());
    return m;
}

std::shared_ptr<engine::Material> Glow(const char* name, const Color& color) {
    return engine::Material::Create(name, engine::ShaderKind::Additive, color);
}

std::shared_ptr<engine::Material> Ice() {
    static const auto m = [] {
        // The lambda sets the emission before the static is initialised, so no caller sees the
        // material half set up.
        auto ice = engine::Material::Create("IceShot", engine::ShaderKind::Transparent, Color(0.8f, 0.95f, 1.0f, 0.7f));
        ice->emissionColor = Color(0.1f, 0.2f, 0.3f);
        return ice;
    }();
    return m;
}

std::shared_ptr<engine::Material> Oil() {
    static const auto m = engine::Material::Create("Oil", engine::ShaderKind::Lit, Color::white());
    return m;
}

std::shared_ptr<const engine::Sprite> BombIcon() {
    static const auto icon = Picture("BombIcon", [](float x, float y) {
        const float dx = x - 0.45f, dy = y - 0.58f;
        if (dx * dx + dy * dy < 0.33f * 0.33f) return Color(0.05f, 0.05f, 0.06f);
        const float fx = x - 0.72f, fy = y - 0.2f;
        if (fx * fx + fy * fy < 0.08f * 0.08f) return Color(1.0f, 0.6f, 0.1f);
        // A band round the line x + y = 0.85, which climbs from the ball to the spark because y
        // runs down; (0.6, 0.25) lies on its middle.
        if (std::abs((x - 0.55f) - (0.3f - y)) < 0.04f && x > 0.55f && x < 0.7f) return Color(0.8f, 0.7f, 0.5f);
        return kClear;
    });
    return icon;
}

std::shared_ptr<const engine::Sprite> SpikeIcon() {
    static const auto icon = Picture("SpikeIcon", [](float x, float y) {
        if (y > 0.78f && y < 0.9f) return kDarkSteel;
        const float cell = std::fmod(x * 4.0f, 1.0f);
        const float half = std::abs(cell - 0.5f);
        // Four columns, one spike in each. A spike starts as a point at y = 0.2 and widens
        // downwards to a half width of 0.464 of a column at 0.78, just short of the 0.5 where
        // neighbours would touch.
        if (y < 0.78f && y > 0.2f && half < (y - 0.2f) * 0.8f) return kSteel;
        return kClear;
    });
    return icon;
}

std::shared_ptr<const engine::Sprite> OilIcon() {
    static const auto icon = Picture("OilIcon", [](float x, float y) {
        const float dx = (x - 0.5f) / 0.42f, dy = (y - 0.62f) / 0.3f;
        if (dx * dx + dy * dy < 1.0f) return Color(0.05f, 0.04f, 0.06f);
        // A falling drop above the pool.
        const float ex = (x - 0.5f) / 0.1f, ey = (y - 0.22f) / 0.14f;
        if (ex * ex + ey * ey < 1.0f) return Color(0.05f, 0.04f, 0.06f);
        return kClear;
    });
    return icon;
}

std::shared_ptr<engine::AudioClip> BlastClip() {
    static const auto clip = engine::synth::NoiseBurst(0.9f, 0.25f, 7);
    return clip;
}

std::shared_ptr<engine::AudioClip> SquelchClip() {
    static const auto clip = engine::synth::NoiseBurst(0.4f, 0.1f, 11);
    return clip;
}

std::shared_ptr<engine::AudioClip> SnapClip() {
    static const auto clip = engine::synth::NoiseBurst(0.2f, 0.9f, 13);
    return clip;
}

}  // namespace cars::models
