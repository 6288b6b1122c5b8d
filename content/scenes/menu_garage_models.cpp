/*
 * Builds showroom models out of simple shapes: upgrade parts for a buggy, and a driver figure with
 * four suits. Both builders hang their pieces on an object supplied by the caller, using Part to
 * create each piece. AddUpgradeParts leaves its pieces hidden and records which ones belong to
 * each level, while BuildShowroomDriver returns the materials, thumbnails and renderer needed to
 * change a suit.
 */
#include "content/scenes/menu_garage_models.h"

#include <string>
#include <vector>

#include "cars/templates/buggy_templates.h"
#include "cars/vehicle_update.h"
#include "frontend/vehicle_parts_upgrade_menu.h"
#include "platform/render/shapes.h"

using engine::Color;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
namespace shapes = engine::shapes;

namespace content {

namespace {

// Position and turn are relative to the parent, so a piece follows whatever it hangs on. The mesh
// is taken by value and moved on, which lets callers hand over a combined mesh without copying it.
GameObject& Part(GameObject& parent, const std::string& name, engine::Mesh mesh, const Color& color,
                 const Vector3& at = Vector3::zero(), const Quaternion& turn = Quaternion::identity()) {
    GameObject& o = engine::CreateChild(parent, name);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(turn);
    o.AddComponent<engine::MeshFilter>().mesh = shapes::Share(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create(name, engine::ShaderKind::Lit, color));
    return o;
}

// An index out of range or an empty tuning entry gives light grey. The range is checked before the
// cast, because a negative index would turn into a huge size_t.
Color BodyColour(int index) {
    const auto& tunings = cars::BuggyTunings();
    if (index >= 0 && index < cars::kBuggyCount && tunings[static_cast<size_t>(index)]) {
        return tunings[static_cast<size_t>(index)]->bodyColor;
    }
    return Color(0.8f, 0.8f, 0.8f);
}

}  // namespace

// If the buggy has no child named "Body", the parts hang on the buggy itself. The index picks the
// paint and becomes the menu's Id.
Velomark::VehiclePartsUpgradeMenu& AddUpgradeParts(GameObject& buggy, int index) {
    // The parts ride on the body shell, whose origin is the middle of its floor pan.
    engine::Transform* shell = buggy.transform().Find("Body");
    GameObject& body = shell ? shell->gameObject() : buggy;
    const Color paint = BodyColour(index);
    const Color steel(0.62f, 0.64f, 0.68f);
    const Vector3 one = Vector3::one();

    GameObject& bullBar = Part(body, "BullBar", shapes::Box(Vector3(1.3f, 0.12f, 0.12f)), steel, Vector3(0.0f, -0.05f, 1.62f));
    engine::Mesh wingMesh = shapes::Box(Vector3(1.5f, 0.06f, 0.45f));
    // The struts are 0.6 high and centred 0.3 below the blade, so they reach from the blade down
    // to -0.6. With the wing at 0.75 their feet end 0.15 above the shell's origin. Being in one
    // mesh, blade and struts switch on together.
    for (float x : {-0.45f, 0.45f}) {
        shapes::Append(wingMesh, shapes::Box(Vector3(0.06f, 0.6f, 0.12f)), Matrix4x4::Translate(Vector3(x, -0.3f, 0.0f)));
    }
    GameObject& wing = Part(body, "RearWing", std::move(wingMesh), paint, Vector3(0.0f, 0.75f, -1.3f));
    engine::Mesh pipes;
    for (float x : {-0.76f, 0.76f}) {
        // A quarter turn about x lays the pipes along the car's length, one on each side.
        shapes::Append(pipes, shapes::Cylinder(0.07f, 1.4f, 10),
                       Matrix4x4::TRS(Vector3(x, 0.0f, 0.0f), Quaternion::Euler(90.0f, 0.0f, 0.0f), one));
    }
    GameObject& exhausts = Part(body, "Exhausts", std::move(pipes), steel, Vector3(0.0f, 0.0f, -0.4f));
    GameObject& lights = Part(body, "RoofLights", shapes::Box(Vector3(1.1f, 0.12f, 0.14f)), Color(1.0f, 0.95f, 0.6f),
                              Vector3(0.0f, 1.22f, -0.3f));
    lights.GetComponent<engine::MeshRenderer>()->sharedMaterial()->emissionColor = Color(0.6f, 0.55f, 0.3f);
    const std::vector<engine::Ref<GameObject>> levels = {bullBar, wing, exhausts, lights};
    for (const auto& part : levels) part->SetActive(false);

    // Each level shows its own part and every lower level's.
    std::vector<::UpgradeParts> entries;
    for (size_t level = 1; level <= levels.size(); ++level) {
        ::UpgradeParts entry;
        entry.name = "Level " + std::to_string(level);
        entry.levelRequired = static_cast<int>(level);
        // The end of the range is the level itself: level 1 gets the bull bar, and level 3 gets
        // the bull bar, the wing and the exhausts.
        entry.partsToEnable.assign(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(level));
        entries.push_back(std::move(entry));
    }
    // The car's own upgrade component shows the stored level's parts as well.
    if (auto* update = buggy.GetComponent<VehicleUpdate>()) update->vehiclePartsToUpgrade = entries;
    auto& menu = buggy.AddComponent<Velomark::VehiclePartsUpgradeMenu>();
    menu.Id = index;
    // The list is moved only after VehicleUpdate has received its copy; in the other order that
    // component would be given a moved-from list.
    menu.vehiclePartsToUpgrade = std::move(entries);
    return menu;
}

// Driver 1 is the girl and any other number gives the boy. The suit starts with skin 0, and
// skins[i] and thumbnails[i] show the same colour.
ShowroomDriver BuildShowroomDriver(GameObject& root, int driver) {
    const bool girl = driver == 1;
    // Racing suits: the boy's red, blue, green and black; the girl's pink, purple, teal and white.
    const Color boySuits[] = {Color(0.85f, 0.15f, 0.12f), Color(0.15f, 0.35f, 0.85f), Color(0.2f, 0.7f, 0.25f), Color(0.12f, 0.12f, 0.14f)};
    const Color girlSuits[] = {Color(0.95f, 0.4f, 0.65f), Color(0.55f, 0.25f, 0.8f), Color(0.1f, 0.7f, 0.7f), Color(0.95f, 0.95f, 0.95f)};
    const Color* suits = girl ? girlSuits : boySuits;
    const std::string who = girl ? "Girl" : "Boy";

    ShowroomDriver out;
    for (size_t i = 0; i < 4; ++i) {
        out.skins[i] = engine::Material::Create(who + "Suit" + std::to_string(i), engine::ShaderKind::Lit, suits[i]);
        auto swatch = engine::Texture::Solid(who + "Swatch" + std::to_string(i), 4, 4);
        // The texture's own pixels are cleared first, because the loop appends: 16 pixels of four
        // bytes make the 64 that a 4 x 4 picture needs.
        swatch->pixels.clear();
        for (int p = 0; p < 16; ++p) {
            // Adding 0.5 rounds to the nearest byte: 0.85 gives 216.75, then 217.25, stored as
            // 217. Channels must stay between 0 and 1 to fit.
            for (float c : {suits[i].r, suits[i].g, suits[i].b, 1.0f}) swatch->pixels.push_back(static_cast<uint8_t>(c * 255.0f + 0.5f));
        }
        out.thumbnails[i] = engine::Sprite::Create(swatch, who + "Skin" + std::to_string(i));
    }
    const Color skin(0.96f, 0.8f, 0.66f);
    const Color hair = girl ? Color(0.45f, 0.25f, 0.1f) : Color(0.2f, 0.13f, 0.08f);
    // Scales the torso's length and the heights of suit, head, hair and eyes. The boy's head is
    // centred at 1.575 against the girl's 1.5, while the legs are the same for both.
    const float height = girl ? 1.0f : 1.05f;
    // Body and arms are one mesh, so a skin dresses them together.
    engine::Mesh suitMesh = shapes::Capsule(0.3f, 1.2f * height, 16);
    for (float side : {-1.0f, 1.0f}) {
        // The side factor of -1 or 1 mirrors both the offset and the 12 degree tilt, so one line
        // makes both arms.
        shapes::Append(suitMesh, shapes::Capsule(0.09f, 0.75f, 10),
                       Matrix4x4::TRS(Vector3(0.36f * side, 0.08f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 12.0f * side), Vector3::one()));
    }
    GameObject& suit = Part(root, "Suit", std::move(suitMesh), Color::white(), Vector3(0.0f, 0.65f * height, 0.0f));
    // Replaces the white material from Part, so the figure wears a real skin from the start.
    suit.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(out.skins[0]);
    out.suit = *suit.GetComponent<engine::MeshRenderer>();
    for (float x : {-0.12f, 0.12f}) {
        Part(root, "Leg", shapes::Capsule(0.11f, 0.6f, 10), Color(0.15f, 0.15f, 0.18f), Vector3(x, 0.3f, 0.0f));
    }
    Part(root, "Head", shapes::Sphere(0.24f, 16, 12), skin, Vector3(0.0f, 1.5f * height, 0.0f));
    Part(root, "Hair", shapes::Sphere(0.25f, 16, 12), hair, Vector3(0.0f, 1.57f * height, -0.05f));
    if (girl) Part(root, "Ponytail", shapes::Capsule(0.09f, 0.45f, 10), hair, Vector3(0.0f, 1.38f, -0.26f), Quaternion::Euler(25.0f, 0.0f, 0.0f));
    for (float x : {-0.09f, 0.09f}) Part(root, "Eye", shapes::Sphere(0.035f, 8, 6), Color(0.1f, 0.1f, 0.1f), Vector3(x, 1.53f * height, 0.21f));
    return out;
}

}  // namespace content
