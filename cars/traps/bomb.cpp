/*
 * Runs the bomb from arming to blast. BombTrigger arms after a delay, sticks to the car that
 * enters its box, and when the fuse ends sets off the BombEffect on that car, which lifts and
 * rolls it in Update until a timed call stops it. Offline the contact does this directly; for a
 * player's car online it only sends a message, and BombTriggered does the work on the devices that
 * receive it. Invoke and the messages find methods by name, so those names must be in the Methods
 * tables.
 */
#include "cars/traps/bomb.h"

#include "cars/traps/trap_links.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"

using engine::Collider;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace cars {

void BombTrigger::Methods(engine::MethodTable<BombTrigger>& m) {
    m.Add("EnableTrigger", &BombTrigger::EnableTrigger);
    m.Add("BlastPlayerCar", &BombTrigger::BlastPlayerCar);
    m.Add("BlastPlayerCarOnline", &BombTrigger::BlastPlayerCarOnline);
    m.Add("BlastEnemyCar", &BombTrigger::BlastEnemyCar);
    m.Add("BombTriggered", &BombTrigger::BombTriggeredCall);
}

void BombTrigger::Start() { Invoke("EnableTrigger", kArmSeconds); }

void BombTrigger::EnableTrigger() { Arm(); }

// Looked up at each use, since the car may be gone by the time the fuse ends; null then, or when
// the car has no BombEffect.
BombEffect* BombTrigger::VictimEffect() const {
    const GameObject* car = victim_.Get();
    return car ? car->GetComponent<BombEffect>() : nullptr;
}

void BombTrigger::Stick(GameObject& car) {
    victim_ = car;
    if (BombEffect* effect = VictimEffect()) {
        engine::Log::Info("Bomb stuck to " + car.name());
        effect->ShowAttachedBomb(true);
    } else {
        engine::Log::Warning("BombTrigger: car '" + car.name() + "' has no BombEffect; the bomb does nothing to it");
    }
}

void BombTrigger::OnTriggerEnter(Collider& other) {
    GameObject& car = *traps::CarRootOf(other.gameObject());
    if (other.CompareTag(kTagPlayer)) {
        if (traps::IsOnline()) {
            if (traps::RootViewId(car) == viewId) return;
            rg = traps::RegisterOf(car);
            traps::SendToAll(gameObject(), "BombTriggered", {viewId, traps::LocalPlayerId(), traps::ParentViewId(other.gameObject())});
            return;
        }
        if (isDeployedByPlayer) return;
        // Switched off so no second car sets it off, but not destroyed: the blast invoked below
        // still runs on this object.
        gameObject().SetActive(false);
        Stick(car);
        Invoke("BlastPlayerCar", kFuseSeconds);
        return;
    }
    if (other.CompareTag(kTagAI)) {
        gameObject().SetActive(false);
        Stick(car);
        if (isDeployedByPlayer) NotifyHit(car);
        Invoke("BlastEnemyCar", kFuseSeconds);
    }
}

void BombTrigger::BombTriggeredCall(const RemoteArgs& args) {
    int deployedBy = 0, attachedTo = 0;
    std::string fbid;
    // The order matches the list sent from OnTriggerEnter; if one argument fails to read, the
    // message is dropped whole.
    if (!traps::Arg(args, 0, "BombTriggered", deployedBy) || !traps::Arg(args, 1, "BombTriggered", fbid) ||
        !traps::Arg(args, 2, "BombTriggered", attachedTo)) {
        return;
    }
    BombTriggered(deployedBy, fbid, attachedTo);
}

void BombTrigger::BombTriggered(int deployedBy, const std::string& fbid, int attachedTo) {
    GameObject* car = traps::CarByViewId(attachedTo, "BombTriggered");
    if (car) {
        Stick(*car);
        const auto* view = car->GetComponent<engine::NetworkView>();
        // The device that owns the car moves it; the others only show the blast.
        Invoke(view && view->isMine ? "BlastPlayerCar" : "BlastPlayerCarOnline", kFuseSeconds);
    }
    if (deployedBy == traps::LocalCarViewId()) NotifyHitOnline(fbid, car);
    gameObject().SetActive(false);
}

void BombTrigger::BlastPlayerCar() {
    if (BombEffect* effect = VictimEffect()) {
        // The collider swap comes before the lift starts and lasts until EnableHandle; the
        // Constants flag is cleared earlier, in DisableForce.
        effect->SwapToDummyCollider();
        effect->Value = true;
        Constants::isBombEffectEnable = true;
        effect->ShowAttachedBomb(false);
        effect->BlastEffect();
    }
    traps::DestroyTrap(gameObject());
}

void BombTrigger::BlastPlayerCarOnline() {
    if (BombEffect* effect = VictimEffect()) {
        effect->ShowAttachedBomb(false);
        effect->BlastEffect();
    }
    // The owner's device may not be the master; the master's copy goes here, or never.
    traps::DestroyTrap(gameObject());
}

// No collider swap or global flag for an AI car, which is why DisableEnemyCarForce has neither to
// undo.
void BombTrigger::BlastEnemyCar() {
    if (BombEffect* effect = VictimEffect()) {
        effect->ShowAttachedBomb(false);
        effect->Value = true;
        effect->BlastEffect();
    }
    traps::DestroyTrap(gameObject());
}

// ---- BombEffect ----

void BombEffect::Methods(engine::MethodTable<BombEffect>& m) {
    m.Add("DisableForce", &BombEffect::DisableForce);
    m.Add("EnableHandle", &BombEffect::EnableHandle);
    m.Add("DisableEnemyCarForce", &BombEffect::DisableEnemyCarForce);
}

void BombEffect::Update() {
    if (!Value) return;
    engine::Rigidbody* body = rigid.Get();
    engine::Transform& t = transform();
    // With the template's smoothness of 2.0, a 0.02 s frame gives 0.04: the car turns 4 percent of
    // the remaining way, so the roll eases out.
    const float blend = engine::Time::deltaTime() * Rotation_Smoothness;
    if (isPlayerCar) {
        if (body) body->AddForce(t.up() * kPlayerLift, engine::ForceMode::Impulse);
        t.SetLocalRotation(Quaternion::Lerp(t.localRotation(), Quaternion::Euler(0.0f, 0.0f, 180.0f), blend));
        if (player) Invoke("DisableForce", kPlayerLiftSeconds);
    }
    if (isAiCar) {
        if (body) body->AddForce(t.up() * kAiLift, engine::ForceMode::Impulse);
        const Quaternion q = t.rotation();
        t.SetLocalRotation(Quaternion::Lerp(t.localRotation(), Quaternion::Euler(q.x, q.y, 90.0f), blend));
        Invoke("DisableEnemyCarForce", kAiLiftSeconds);
    }
}

// Stops the lift and the car's motion first; handling and the real collider come back
// kHandleBackSeconds later, in EnableHandle.
void BombEffect::DisableForce() {
    Value = false;
    if (engine::Rigidbody* body = rigid.Get()) body->SetVelocity(Vector3::zero());
    Constants::isBombEffectEnable = false;
    Invoke("EnableHandle", kHandleBackSeconds);
}

void BombEffect::EnableHandle() {
    if (vehicleHandling* handling = player.Get()) handling->SetEnabled(true);
    if (GameObject* body = BodyCollider.Get()) body->SetActive(true);
    if (GameObject* dummy = DummyCollider.Get()) dummy->SetActive(false);
}

void BombEffect::DisableEnemyCarForce() {
    if (engine::Rigidbody* body = rigid.Get()) body->SetVelocity(Vector3::zero());
    Value = false;
}

void BombEffect::SwapToDummyCollider() {
    if (GameObject* body = BodyCollider.Get()) body->SetActive(false);
    if (GameObject* dummy = DummyCollider.Get()) dummy->SetActive(true);
}

// BombTrigger here is the field holding the bomb model on the car, not the class.
void BombEffect::ShowAttachedBomb(bool show) {
    if (GameObject* bomb = BombTrigger.Get()) bomb->SetActive(show);
}

void BombEffect::BlastEffect() {
    traps::Spawn(kExplosionPath, transform().position(), Quaternion::identity());
    // Played from the car's own source, because the bomb is destroyed right after the blast.
    if (engine::AudioSource* s = audioSource.Get(); s && clip) s->PlayOneShot(clip);
}

}  // namespace cars
