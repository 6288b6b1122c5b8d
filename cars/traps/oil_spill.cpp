/*
 * Runs the oil spill's trigger and the skid of an AI car. After the arming delay the trigger sorts
 * what it meets by tag: an AI car gets a flag on its AICarSpillEffect and the spill is destroyed,
 * while a player's car gets isOilSpil on its handling, directly offline and by the
 * OilSpillTriggered message online. For a player's car the spill has to live on, hidden, until
 * DisAbleSpillEffect clears that flag. AICarSpillEffect works from Update, going from the OilSpill
 * phase to the SecondSpill phase.
 */
#include "cars/traps/oil_spill.h"

#include "cars/traps/trap_links.h"
#include "cars/vehicle_handling.h"
#include "platform/physics/physics.h"

using engine::Collider;
using engine::GameObject;

namespace cars {

void OilSpillTriggerController::Methods(engine::MethodTable<OilSpillTriggerController>& m) {
    m.Add("EnableAction", &OilSpillTriggerController::EnableAction);
    m.Add("DisAbleSpillEffect", &OilSpillTriggerController::DisAbleSpillEffect);
    m.Add("OilSpillTriggered", &OilSpillTriggerController::OilSpillTriggeredCall);
}

void OilSpillTriggerController::Start() { Invoke("EnableAction", kArmSeconds); }

void OilSpillTriggerController::EnableAction() { Arm(); }

void OilSpillTriggerController::OnTriggerEnter(Collider& other) {
    GameObject& car = *traps::CarRootOf(other.gameObject());
    if (other.CompareTag(kTagPlayer)) {
        if (!traps::IsOnline()) {
            // Offline the player drives over their own spill unharmed, and it stays armed for the
            // AI cars.
            if (isDeployedByPlayer) return;
            auto* handling = car.GetComponent<vehicleHandling>();
            if (!handling) return;
            handling->isOilSpil = true;
            engine::Log::Info("Oil spill caught " + car.name());
            victim_ = handling;
            PlayTrapSound();
            gameObject().SetActive(false);
            Invoke("DisAbleSpillEffect", kEffectSeconds);
            return;
        }
        // The online counterpart of the check above: the deployer's car is known by its view id,
        // and the spill stays in place for the others.
        if (traps::RootViewId(car) == viewId) return;
        rg = traps::RegisterOf(car);
        traps::SendToAll(gameObject(), "OilSpillTriggered", {viewId, traps::LocalPlayerId(), traps::LocalCarViewId()});
        return;
    }
    if (other.CompareTag(kTagAI)) {
        auto* effect = car.GetComponent<AICarSpillEffect>();
        if (effect) {
            effect->OilSpill = true;
            engine::Log::Info("Oil spill caught " + car.name());
        } else {
            engine::Log::Warning("OilSpillTriggerController: AI car '" + car.name() + "' has no AICarSpillEffect");
        }
        if (isDeployedByPlayer) NotifyHit(car);
        PlayTrapSound();
        // The AI car's own component times and ends the skid, so nothing here has to be undone
        // later and the spill can go at once.
        engine::Destroy(gameObject());
    }
}

void OilSpillTriggerController::OilSpillTriggeredCall(const RemoteArgs& args) {
    int deployedBy = 0, attachedTo = 0;
    std::string fbid;
    // One unreadable argument drops the whole call, before the car or the spill is touched.
    if (!traps::Arg(args, 0, "OilSpillTriggered", deployedBy) || !traps::Arg(args, 1, "OilSpillTriggered", fbid) ||
        !traps::Arg(args, 2, "OilSpillTriggered", attachedTo)) {
        return;
    }
    OilSpillTriggered(deployedBy, fbid, attachedTo);
}

void OilSpillTriggerController::OilSpillTriggered(int deployedBy, const std::string& fbid, int attachedTo) {
    GameObject* car = traps::CarByViewId(attachedTo, "OilSpillTriggered");
    if (auto* handling = car ? car->GetComponent<vehicleHandling>() : nullptr) {
        handling->isOilSpil = true;
        victim_ = handling;
    }
    // The spill goes on its own timer even when the car has left, so no hidden copy is left behind.
    Invoke("DisAbleSpillEffect", kEffectSeconds);
    // Every receiver marks the car, but the notice belongs only on the device whose local car
    // dropped the spill.
    if (deployedBy == traps::LocalCarViewId()) NotifyHitOnline(fbid, car);
    gameObject().SetActive(false);
}

void OilSpillTriggerController::DisAbleSpillEffect() {
    // The reference is empty when the message found no car or no handling; the spill is removed
    // all the same.
    if (vehicleHandling* handling = victim_.Get()) handling->isOilSpil = false;
    traps::DestroyTrap(gameObject());
}

// ---- AICarSpillEffect ----

void AICarSpillEffect::Methods(engine::MethodTable<AICarSpillEffect>& m) {
    m.Add("Disable", &AICarSpillEffect::Disable);
    m.Add("DisableSecondSpill", &AICarSpillEffect::DisableSecondSpill);
}

void AICarSpillEffect::Awake() {
    if (!Rigid) Rigid = GetComponent<engine::Rigidbody>();
}

void AICarSpillEffect::Update() {
    engine::Rigidbody* body = Rigid.Get();
    if (OilSpill) {
        if (body) {
            body->AddTorque(transform().up() * kSpinTorque);
            body->AddForce(transform().forward() * kPushForce);
        }
        // Queued anew in each frame of the first phase. The first call ends the phase after 2 s,
        // and those from later frames keep arriving for about 2 s more, each setting SecondSpill
        // again. With a single call the pitching would stop after about 0.5 s.
        Invoke("Disable", kFirstPhaseSeconds);
    }
    if (SecondSpill) {
        if (body) body->AddTorque(-transform().right() * kPitchTorque);
        Invoke("DisableSecondSpill", kSecondPhaseSeconds);
    }
}

void AICarSpillEffect::Disable() {
    OilSpill = false;
    SecondSpill = true;
}

void AICarSpillEffect::DisableSecondSpill() { SecondSpill = false; }

}  // namespace cars
