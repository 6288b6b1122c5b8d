/*
 * Builds the two pick-ups out of engine components and registers each builder under its template
 * name. A builder puts the trigger and the behaviour that answers it on the root, and hangs a
 * child with a PickUpSpinner below it. That split lets the visible parts turn or disappear while
 * the root and its trigger stay as they are.
 */
#include "cars/powerups/pickup_templates.h"

#include "cars/powerups/gold_coin_trigger.h"
#include "cars/powerups/power_up_manager.h"
#include "cars/powerups/power_up_pictures.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace cars {
namespace {

constexpr float kCrateSize = 1.1f;

void Draw(GameObject& o, engine::Mesh mesh, std::shared_ptr<engine::Material> material) {
    o.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
}

void BuildBox(GameObject& root) {
    root.SetName("PowerUpBox");
    root.SetLayer(engine::kLayerIgnoreRaycast);
    // Its glow lets it read from afar, by day and at night.
    auto crate = engine::Material::Create("PowerUpCrate", engine::ShaderKind::Lit);
    crate->mainTexture = QuestionCrateTexture();
    crate->emissionColor = Color(0.45f, 0.3f, 0.05f);
    Draw(root, engine::shapes::Box(Vector3::one() * kCrateSize), crate);
    // Roomier than the crate, so a car that only grazes it still takes it.
    auto& trigger = root.AddComponent<engine::BoxCollider>();
    // With both boxes centred on the root, the 1.1 crate leaves (1.8 - 1.1) / 2 = 0.35 to spare on
    // each side and 0.45 above and below.
    trigger.size = Vector3(1.8f, 2.0f, 1.8f);
    trigger.SetTrigger(true);
    root.AddComponent<PowerUps>();

    GameObject& halo = GameObject::Create("Glow");
    halo.transform().SetParent(&root.transform(), false);
    halo.SetLayer(engine::kLayerIgnoreRaycast);
    // The halo turns, not the crate: the crate carries the trigger, which stays put.
    halo.AddComponent<PickUpSpinner>().degreesPerSecond = 60.0f;
    // 1.1 * 1.25 gives a halo 1.375 to a side, just larger than the crate.
    Draw(halo, engine::shapes::Box(Vector3::one() * (kCrateSize * 1.25f)),
         engine::Material::Create("PowerUpGlow", engine::ShaderKind::Additive, Color(0.5f, 0.35f, 0.05f, 1.0f)));
}

void BuildCoin(GameObject& root) {
    root.SetName("GoldCoin");
    root.SetLayer(engine::kLayerIgnoreRaycast);
    auto& trigger = root.AddComponent<engine::SphereCollider>();
    trigger.radius = 0.9f;
    trigger.SetTrigger(true);
    auto& coin = root.AddComponent<GoldCoinTrigger>();

    GameObject& disc = GameObject::Create("Disc");
    disc.transform().SetParent(&root.transform(), false);
    disc.SetLayer(engine::kLayerIgnoreRaycast);
    disc.AddComponent<PickUpSpinner>().degreesPerSecond = 180.0f;
    GameObject& face = GameObject::Create("Face");
    face.transform().SetParent(&disc.transform(), false);
    // The quarter turn stands the cylinder on edge. It sits on Face, not on Disc, because the
    // spinner turns Disc about its own axis: with the tilt on the same object, the coin would roll
    // about its centre line and hardly seem to move.
    face.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto gold = engine::Material::Create("Gold", engine::ShaderKind::Lit, Color(1.0f, 0.78f, 0.1f));
    gold->emissionColor = Color(0.35f, 0.25f, 0.0f);
    Draw(face, engine::shapes::Cylinder(0.45f, 0.08f, 20), gold);
    // Disc alone is enough, since Face is its child and is switched along with it.
    coin.objs.emplace_back(&disc);
}

}  // namespace

void PickUpSpinner::Update() {
    engine::Transform& t = transform();
    // Multiplying on the right applies the step in the object's own frame, which makes `axis` a
    // local one. At 180 degrees per second, a frame of 0.02 s turns the coin by 3.6 degrees.
    t.SetLocalRotation(t.localRotation() * Quaternion::AngleAxis(degreesPerSecond * engine::Time::deltaTime(), axis));
}

void RegisterPickUpTemplates(engine::Runtime& runtime) {
    runtime.RegisterTemplate(kPowerUpBoxTemplate, BuildBox);
    runtime.RegisterTemplate(kCoinTemplate, BuildCoin);
}

}  // namespace cars
