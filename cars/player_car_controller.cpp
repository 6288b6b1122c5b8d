/*
 * Answers physics events with effects: a water trigger switches on the camera's trails, a
 * collision moves the sparks to the contact and plays them, and ShowWaterEffects starts or stops
 * the spray. An effect that is not set is skipped.
 */
#include "cars/player_car_controller.h"

#include "cars/player_manager.h"

namespace cars {

void PlayerCarController::Start() {
    if (!mainCamera) mainCamera = engine::FindInterface<IWaterCamera>();
}

void PlayerCarController::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kWaterTag)) return;
    const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    // Only the car the hub holds may switch the trails on; without a hub nothing happens.
    if (!hub || hub->Car.Get() != &gameObject()) return;
    IWaterCamera* camera = mainCamera.Get();
    engine::GameObject* trails = camera ? camera->waterTrails() : nullptr;
    if (trails) {
        trails->SetActive(true);
    } else {
        engine::LogOnce::ForRun().Info("PlayerCarController: no main camera with water trails; none are shown");
    }
}

void PlayerCollisionHandler::Methods(engine::MethodTable<PlayerCollisionHandler>& m) {
    m.Add("ShowWaterEffects", &PlayerCollisionHandler::ShowWaterEffects);
}

void PlayerCollisionHandler::OnCollisionEnter(engine::Collision& collision) {
    engine::ParticleSystem* sparks = contactSparkles.Get();
    // GetContact(0) below needs at least one contact.
    if (!sparks || collision.contactCount() == 0) return;
    sparks->transform().SetPosition(collision.GetContact(0).point);
    sparks->Play();
}

void PlayerCollisionHandler::ShowWaterEffects(bool show) {
    engine::ParticleSystem* spray = waterWheelEffects.Get();
    if (!spray) return;
    if (!show) {
        spray->Stop(true);
        return;
    }
    const engine::WheelCollider* wheel = wheelCollider.Get();
    // At 500 rpm or less no spray is started, but one already playing is left alone.
    if (wheel && wheel->rpm() > kSprayRpm) spray->Play(true);
}

}  // namespace cars
