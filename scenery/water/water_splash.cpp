/*
 * Trigger callbacks turn a collider entering water into visible effects along two separate paths.
 * One looks on the entering object itself for the component that carries a splash, which shows it
 * and leaves the hiding to a coroutine. The other filters by tag, climbs to the root of the
 * entering transform to find the collision handler, and keeps Constants::inWater in step with
 * entering and leaving.
 */
#include "scenery/water/water_splash.h"

#include "cars/player_car_controller.h"
#include "core/shared_state.h"

namespace Velomark {

using engine::GameObject;

void ActivateWaterSplash::ActivateSplash() {
    GameObject* splash = Splash.Get();
    if (!splash) {
        log_.Info("no splash", "'" + name() + "' has no splash to show; skipped");
        return;
    }
    splash->SetActive(true);
    StartCoroutine(HideLater());
}

engine::Routine ActivateWaterSplash::HideLater() {
    co_await engine::wait::Seconds(kShowSeconds);
    // The reference is resolved again after the wait, as the splash may have been destroyed in the
    // meantime.
    if (GameObject* splash = Splash.Get()) splash->SetActive(false);
}

void TriggerWaterSplash::OnTriggerEnter(engine::Collider& other) {
    if (auto* splash = other.gameObject().GetComponent<ActivateWaterSplash>()) splash->ActivateSplash();
}

void WaterCameraEffects::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tagToDetect)) return;
    if (engine::AudioSource* sound = sfx.Get()) sound->Play();
    for (const auto& e : effectsToEmit)
        if (engine::ParticleSystem* p = e.Get()) p->Play();
    ShowCarEffects(other, true);
    // Tested before the flag is set, so a further tagged collider entering while already in water
    // adds no log line.
    if (!Constants::inWater) engine::Log::Info("'" + other.transform().root().gameObject().name() + "' drives into the water of '" + name() + "'");
    Constants::inWater = true;
}

void WaterCameraEffects::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tagToDetect)) return;
    ShowCarEffects(other, false);
    Constants::inWater = false;
}

void WaterCameraEffects::ShowCarEffects(engine::Collider& other, bool show) {
    GameObject& root = other.transform().root().gameObject();
    if (auto* handler = root.GetComponent<cars::PlayerCollisionHandler>()) {
        handler->ShowWaterEffects(show);
    } else {
        log_.Info("no handler", "'" + root.name() + "' has no collision handler; no wheel spray");
    }
}

}  // namespace Velomark
