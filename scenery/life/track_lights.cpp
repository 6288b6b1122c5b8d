/*
 * Switches lamps and scrolls signs. ArrowsOnOff drives the LightOnOff of its arrows by message, so
 * the names registered in LightOnOff::Methods must match the strings that Run sends. Zones look
 * for HeadLightsScript on whatever enters or leaves, and SwitchOnOff sets its objects once, in
 * Awake.
 */
#include "scenery/life/track_lights.h"

#include "cars/effects/car_flames_and_lights.h"
#include "platform/physics/physics.h"

namespace Velomark {

using engine::GameObject;
using engine::Ref;

void LightOnOff::Methods(engine::MethodTable<LightOnOff>& m) {
    m.Add("TurnLightOn", &LightOnOff::TurnLightOn);
    m.Add("TurnLightOff", &LightOnOff::TurnLightOff);
}

void LightOnOff::Switch(bool on) {
    for (const Ref<GameObject>& light : Lights) {
        if (GameObject* l = light.Get()) l->SetActive(on);
    }
}

void ArrowsOnOff::Start() {
    for (size_t g = 0; g < arrowGroups.size(); ++g) {
        std::vector<Ref<GameObject>> arrows;
        for (const Ref<GameObject>& arrow : arrowGroups[g].Arrows) {
            GameObject* a = arrow.Get();
            if (a && a->GetComponent<LightOnOff>()) {
                arrows.push_back(arrow);
            } else {
                engine::Log::Warning("ArrowsOnOff on '" + name() + "': an arrow of group " + std::to_string(g) +
                                     (a ? " ('" + a->name() + "') has no LightOnOff" : " is missing") + "; it is left out");
            }
        }
        // An empty group must not reach Run, which takes a remainder by arrows.size() and would
        // divide by zero.
        if (arrows.empty()) continue;
        StartCoroutine(Run(std::move(arrows)));
    }
}

engine::Routine ArrowsOnOff::Run(std::vector<Ref<GameObject>> arrows) {
    size_t lit = 0;
    for (;;) {
        // Each step tells every arrow its state, not just the two that change. With three arrows
        // lit runs 0, 1, 2, 0; a destroyed arrow keeps its turn, so no arrow lights during that
        // step.
        for (size_t a = 0; a < arrows.size(); ++a) {
            if (GameObject* arrow = arrows[a].Get()) arrow->SendMessage(a == lit ? "TurnLightOn" : "TurnLightOff");
        }
        co_await engine::wait::Seconds(kStepSeconds);
        lit = (lit + 1) % arrows.size();
    }
}

void ArrowPanelAnimation::FixedUpdate() {
    if (!StartAnimation) return;
    if (!renderer_) renderer_ = GetComponent<engine::Renderer>();
    // Derived from the running time rather than summed, so changing AnimationSpeed or ToLeft
    // midway makes the texture jump.
    offset = engine::Time::time() * AnimationSpeed;
    if (ToLeft) offset = -offset;
    engine::Renderer* r = renderer_.Get();
    if (!r) {
        if (!warned_) engine::Log::Warning("ArrowPanelAnimation on '" + name() + "': no renderer; nothing scrolls");
        warned_ = true;
        return;
    }
    if (const std::shared_ptr<engine::Material> m = r->material()) m->mainTextureOffset.x = offset;
}

void ToggleHeadlights::Toggle(engine::Collider& other, bool on) {
    HeadLightsScript* lights = other.gameObject().GetComponent<HeadLightsScript>();
    if (!lights) {
        // The collider may belong to a child of the car, so the object that holds the rigid body
        // is tried next.
        if (engine::Rigidbody* body = other.attachedRigidbody()) lights = body->gameObject().GetComponent<HeadLightsScript>();
    }
    if (lights) lights->ToggleLights(on);
}

void SwitchOnOff::Awake() {
    for (const Ref<GameObject>& o : objects) {
        if (GameObject* g = o.Get()) g->SetActive(SwitchOn);
    }
}

}  // namespace Velomark
