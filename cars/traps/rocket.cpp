/*
 * Thrusts the rocket forward and turns a collision into an explosion, a sound and, for a car, a
 * blast through its BombEffect. Offline the collision handler sets that effect itself; online it
 * sends RocketCollided and the receivers set it on the car with that view id. Value is set for any
 * car with the effect, while the collider swap and the shared isBombEffectEnable flag are kept for
 * the player's own car.
 */
#include "cars/traps/rocket.h"

#include "cars/traps/bomb.h"
#include "cars/traps/trap_links.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderers.h"

using engine::GameObject;

namespace cars {

void RocketController::Methods(engine::MethodTable<RocketController>& m) {
    m.Add("RocketCollided", &RocketController::RocketCollidedCall);
}

void RocketController::Start() { engine::Destroy(gameObject(), kLifeSeconds); }

void RocketController::LateUpdate() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(transform().forward() * kThrust);
}

void RocketController::OnCollisionEnter(engine::Collision& collision) {
    if (GameObject* explosion = explosionParticle.Get()) {
        // Set loose, or it would go with the rocket.
        explosion->transform().SetParent(nullptr, true);
        explosion->transform().SetPosition(transform().position());
        explosion->SetActive(true);
        if (auto* particles = explosion->GetComponent<engine::ParticleSystem>()) particles->Play();
        // Once detached, the explosion no longer goes when the rocket does, so it needs its own
        // timed removal.
        engine::Destroy(explosion, kExplosionSeconds);
    }
    for (auto* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) renderer->SetEnabled(false);
    const GameObject* hit = collision.gameObject();
    engine::Log::Info("Missile hit " + (hit ? hit->name() : std::string()));
    GameObject* car = hit ? traps::CarRootOf(*hit) : nullptr;
    // The tag is read from the car's root, not from the part that was struck, so a hit on an
    // untagged child of the car counts too.
    if (car && (car->CompareTag(kTagPlayer) || car->CompareTag(kTagAI))) {
        if (traps::IsOnline()) {
            traps::SendToAll(gameObject(), "RocketCollided", {traps::RootViewId(*car)});
        } else if (auto* effect = car->GetComponent<BombEffect>()) {
            effect->Value = true;
            if (effect->isPlayerCar) {
                effect->SwapToDummyCollider();
                Constants::isBombEffectEnable = true;
            }
        }
    }
    engine::Destroy(gameObject());
    if (GameData::isSound) {
        // The sound comes from the local car, whatever the rocket struck, and so it is heard for a
        // hit on scenery as well.
        if (ITrapSounds* sounds = traps::SoundsOf(traps::LocalCar())) sounds->PlayMissileExplosionSound();
    }
}

void RocketController::RocketCollidedCall(const RemoteArgs& args) {
    int id = 0;
    if (traps::Arg(args, 0, "RocketCollided", id)) RocketCollided(id);
}

void RocketController::RocketCollided(int viewId) {
    if (GameObject* car = traps::CarByViewId(viewId, "RocketCollided")) {
        if (auto* effect = car->GetComponent<BombEffect>()) {
            effect->Value = true;
            const auto* view = car->GetComponent<engine::NetworkView>();
            // isBombEffectEnable is one flag for the whole device, so it may be raised only where
            // the struck car is the local one; elsewhere Value alone is set.
            if (view && view->isMine) {
                effect->SwapToDummyCollider();
                Constants::isBombEffectEnable = true;
            }
        }
    }
    // Only the master removes the networked rocket, so the receivers don't all try to; this
    // happens even when no car was found.
    if (traps::IsMaster()) traps::DestroyTrap(gameObject());
}

}  // namespace cars
