/*
 * Builds a complete kit car under one root object: rigidbody, collision shell, visible body,
 * engine, wheels, marker points, race register and a driver. The options are fixed when the
 * template is made, and the builder applies them to the root it is given. The tag goes on the
 * root, shell and wheel objects and also picks the paint. The driver choice decides which racer
 * component is added, and the takeover option adds the controllers for handing the car over.
 */
#include "cars/kit/kit_car_template.h"

#include "cars/kit/kit_racers.h"
#include "cars/kit/qtx_car_engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"
#include "race/racer_register.h"

namespace Velomark::Cars {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kHalfTrack = 0.8f;
constexpr float kHalfWheelbase = 1.3f;
constexpr float kWheelRadius = 0.4f;
constexpr float kSuspension = 0.3f;
constexpr float kMass = 1000.0f;

GameObject& Child(engine::Transform& parent, const char* name, const Vector3& at) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent, false);
    o.transform().SetLocalPosition(at);
    return o;
}

}  // namespace

engine::TemplateBuilder KitCar(KitCarOptions options) {
    // The options are captured by value, so the builder stays valid after the caller's copy is
    // gone.
    return [options](GameObject& root) {
        root.SetName("KitCar");
        root.SetTag(options.tag);
        engine::Transform& rt = root.transform();
        // Common height of shell, body and wheels: 0.4 + 0.3 - 9810 / 140000, about 0.63. A larger
        // kMass lowers them all together.
        const Vector3 up(0.0f, kWheelRadius + kSuspension - kMass * 9.81f / (4.0f * 35000.0f), 0.0f);
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetMass(kMass);
        body.drag = 0.05f;

        GameObject& shell = Child(rt, "BodyCollider", up);
        shell.SetTag(options.tag);
        auto& box = shell.AddComponent<engine::BoxCollider>();
        box.size = Vector3(1.6f, 0.6f, 3.4f);
        box.center = Vector3(0.0f, 0.05f, 0.0f);

        const bool player = options.tag == "Player";
        auto paint = engine::Material::Create(player ? "KitCarPlayer" : "KitCar", engine::ShaderKind::Lit,
                                              player ? engine::Color(0.95f, 0.8f, 0.1f) : engine::Color(0.2f, 0.45f, 0.9f));
        GameObject& look = Child(rt, "Body", up + Vector3(0, 0.1f, 0));
        look.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(engine::shapes::Box(Vector3(1.5f, 0.5f, 3.3f)));
        look.AddComponent<engine::MeshRenderer>().SetSharedMaterial(paint);
        auto tyre = engine::Material::Create("KitTyre", engine::ShaderKind::Lit, engine::Color(0.08f, 0.08f, 0.08f));

        auto& engineComponent = root.AddComponent<QTXCar_Engine>();
        engineComponent.Configure(options.engine);
        const Vector3 places[4] = {{kHalfTrack, 0, kHalfWheelbase},
                                   {-kHalfTrack, 0, kHalfWheelbase},
                                   {kHalfTrack, 0, -kHalfWheelbase},
                                   {-kHalfTrack, 0, -kHalfWheelbase}};
        // Names and places share one index, which is also the slot in the engine's Wheels: 0 front
        // right, 1 front left, 2 rear right, 3 rear left. Reordering one list alone would mislabel
        // the wheels.
        const char* names[4] = {"WheelColliderFR", "WheelColliderFL", "WheelColliderRR", "WheelColliderRL"};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = Child(rt, names[i], up + places[i]);
            w.SetTag(options.tag);
            auto& wheel = w.AddComponent<engine::WheelCollider>();
            wheel.radius = kWheelRadius;
            wheel.suspensionDistance = kSuspension;
            engineComponent.Wheels[static_cast<std::size_t>(i)] = &wheel;
            // The tyre hangs from the root, not from its wheel object, and sits 0.3 * 0.6 = 0.18
            // below the collider's origin.
            GameObject& t = Child(rt, "Tyre", up + places[i] - Vector3(0, kSuspension * 0.6f, 0));
            t.transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
            t.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(engine::shapes::Cylinder(kWheelRadius, 0.3f, 14));
            t.AddComponent<engine::MeshRenderer>().SetSharedMaterial(tyre);
        }

        // The racers find these children by name: FindRace warns when _ReversePoint is absent, and
        // the Pro racer's Start when _DistancePoint is.
        Child(rt, "_DistancePoint", Vector3(0, up.y, 0));
        Child(rt, "_ReversePoint", Vector3(0, up.y, -1.8f));
        Child(rt, "_CameraTarget", Vector3(0, 1.5f, 0));

        auto& reg = root.AddComponent<Racer_Register>();
        reg.RacerName = options.racerName;
        reg.body = &rt;

        if (options.driver == KitDriverKind::Pro) {
            auto& pro = root.AddComponent<Racers::QTX_Racer_Pro_AI>();
            pro.AILevelBehavior = options.level;
        } else if (options.driver == KitDriverKind::Basic) {
            // With the racer's random bonus left on, each routing step draws a bonus between 1.0
            // and 1.2.
            root.AddComponent<Racers::QTX_Racer_Basic_AI>().ThrottleBonus = 1.2f;
        } else {
            root.AddComponent<Racers::QTX_Racer_AI_Awareness>();
        }
        if (options.aiTakeover) {
            // A car whose driver is already a Basic racer gets no second one.
            if (options.driver != KitDriverKind::Basic) root.AddComponent<Racers::QTX_Racer_Basic_AI>().SetEnabled(false);
            root.AddComponent<QTXCar_AIController>().SetEnabled(false);
            root.AddComponent<QTXCar_HumanController>();
        }
    };
}

}  // namespace Velomark::Cars
