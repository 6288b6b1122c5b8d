/*
 * Runs the spike trap through three parts: a trigger zone that notices a car, the spikes that it
 * strikes, and a spawner on the root that holds the notice's picture and the remote call. Once
 * armed, the zone notes the car in rg, hides itself, switches on the spikes' collider, swings them
 * up and times the trap's removal. The spikes then answer the contact itself with a sound and a
 * shatter. Online the contact is sent to all, and the deployer's device shows the notice from the
 * zone's viewId and rg.
 */
#include "cars/traps/spike_trap.h"

#include "cars/traps/trap_detail_manager.h"
#include "cars/traps/trap_links.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "race/racer_register.h"

using engine::Collider;
using engine::GameObject;

namespace cars {

// ---- TrapSpawnerOnline ----

void TrapSpawnerOnline::Methods(engine::MethodTable<TrapSpawnerOnline>& m) {
    m.Add("CollisionDetected", &TrapSpawnerOnline::CollisionDetected);
    m.Add("CollisionDetectedOnline", &TrapSpawnerOnline::CollisionDetectedOnlineCall);
}

void TrapSpawnerOnline::OnNetworkInstantiate(const std::vector<std::any>& data) {
    const int id = DeployerViewId(data, "TrapSpawnerOnline");
    if (TrapTriggerController* trigger = triggerController.Get()) {
        // The id is kept on the zone, which needs it to let the deployer's car pass; the spawner
        // reads it back from there when it reports a hit.
        trigger->viewId = id;
    } else {
        engine::Log::Warning("TrapSpawnerOnline: no trigger zone to take the deployer's view id");
    }
}

void TrapSpawnerOnline::CollisionDetected(const std::string& fbid) {
    const TrapTriggerController* trigger = triggerController.Get();
    traps::SendToAll(gameObject(), "CollisionDetectedOnline", {trigger ? trigger->viewId : -1, fbid});
}

void TrapSpawnerOnline::CollisionDetectedOnlineCall(const RemoteArgs& args) {
    int id = 0;
    std::string fbid;
    if (!traps::Arg(args, 0, "CollisionDetectedOnline", id) || !traps::Arg(args, 1, "CollisionDetectedOnline", fbid)) return;
    CollisionDetectedOnline(id, fbid);
}

void TrapSpawnerOnline::CollisionDetectedOnline(int id, const std::string& fbid) {
    // With a trap dropped by the car with view id 1001, only the device whose local car is 1001
    // goes on; the others drop the call.
    if (id != traps::LocalCarViewId()) return;
    const TrapTriggerController* trigger = triggerController.Get();
    // The message carries no car, so the picture comes from the racer that this device's own zone
    // noted. If it noted none, the notice appears without a picture.
    const Velomark::Racer_Register* caught = trigger ? trigger->rg.Get() : nullptr;
    if (TrapDetailManager* notice = TrapDetailManager::Get()) {
        notice->ShowTrapDetailOnline(icon, fbid, AvatarOf(caught ? &caught->gameObject() : nullptr));
    }
}

// ---- TrapTriggerController ----

void TrapTriggerController::Methods(engine::MethodTable<TrapTriggerController>& m) {
    m.Add("EnableTrigger", &TrapTriggerController::EnableTrigger);
    m.Add("DisableTrap", &TrapTriggerController::DisableTrap);
    m.Add("PlayHitSound", &TrapTriggerController::PlayHitSound);
}

void TrapTriggerController::Start() { Invoke("EnableTrigger", kArmSeconds); }

void TrapTriggerController::EnableTrigger() {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

bool TrapTriggerController::DroppedByPlayer() const {
    const engine::BoxCollider* spikes = TrapToMoveCollider.Get();
    // The player's mark sits on the spikes, not on the zone, so it is looked up through their
    // collider; if either link is missing, the trap counts as not the player's.
    const auto* detection = spikes ? spikes->GetComponent<TrapCollisionDetection>() : nullptr;
    return detection && detection->isDeployedByPlayer;
}

void TrapTriggerController::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(kTagPlayer) && !other.CompareTag(kTagAI) && !other.CompareTag(kTagEnemy)) return;
    GameObject& car = *traps::CarRootOf(other.gameObject());
    if (traps::IsOnline()) {
        if (traps::RootViewId(car) == viewId) return;
    } else if (DroppedByPlayer()) {
        return;
    }
    // Noted before the spikes can be struck, because the online notice takes the caught racer's
    // picture from here.
    rg = traps::RegisterOf(car);
    // Hiding the zone keeps a second car from springing the trap again. The removal is queued on
    // this same component, so it relies on timed calls arriving while the object is inactive.
    gameObject().SetActive(false);
    if (engine::BoxCollider* spikes = TrapToMoveCollider.Get()) spikes->SetEnabled(true);
    SpringSpikes();
    Invoke("DisableTrap", kSprungSeconds);
}

void TrapTriggerController::SpringSpikes() {
    engine::Transform* spikes = TrapToMove.Get();
    if (!spikes) return;
    engine::TweenOptions up;
    up.time = kSpringSeconds;
    // The target of zero is measured against the parent, so the spikes line up with the trap
    // whichever way it faces; in world terms, a trap dropped at a heading of 90 degrees would have
    // its spikes twisted away from it.
    up.local = true;
    engine::Tween::RotateTo(spikes->gameObject(), engine::Vector3::zero(), up);
}

void TrapTriggerController::DisableTrap() {
    GameObject* trap = Trap.Get();
    // Without an assigned Trap the whole hierarchy goes, so that the spawner and the spikes don't
    // stay behind.
    if (!trap) trap = &transform().root().gameObject();
    trap->SetActive(false);
    traps::DestroyTrap(*trap);
}

void TrapTriggerController::PlayHitSound() {
    engine::AudioSource* s = audioSource.Get();
    // A sound that is still playing is left to finish, so hits in quick succession don't restart
    // it.
    if (!s || !clip || s->isPlaying()) return;
    s->clip = clip;
    s->loop = false;
    s->Play();
}

// ---- TrapCollisionDetection ----

void TrapCollisionDetection::OnCollisionEnter(engine::Collision& collision) {
    const GameObject* hit = collision.gameObject();
    if (!hit) return;
    const bool player = hit->CompareTag(kTagPlayer);
    const bool ai = hit->CompareTag(kTagAI);
    const bool enemy = hit->CompareTag(kTagEnemy);
    GameObject* car = traps::CarRootOf(*hit);
    if (player || enemy) {
        if (ITrapSounds* sounds = traps::SoundsOf(car)) sounds->PlayTrapSound();
    }
    if (player || ai || enemy) {
        engine::Log::Info("Spike trap caught " + (car ? car->name() : hit->name()));
        // Shatter only deactivates the spikes, so the lookups through the root below still work
        // after it.
        Shatter();
    }
    if (ai && isDeployedByPlayer) {
        const auto* spawner = transform().root().gameObject().GetComponent<TrapSpawnerOnline>();
        if (TrapDetailManager* notice = TrapDetailManager::Get()) {
            // A root without a spawner costs the notice its icon, not the notice itself.
            notice->ShowTrapDetail(spawner ? spawner->icon : nullptr, AvatarOf(car));
        }
    }
    if (traps::IsOnline() && player) {
        if (auto* spawner = transform().root().gameObject().GetComponent<TrapSpawnerOnline>()) {
            // This sends the local player's id, which is why it is done only for a car with the
            // player tag and not for the other tags.
            spawner->CollisionDetected(traps::LocalPlayerId());
        }
    }
}

void TrapCollisionDetection::Shatter() {
    // The pieces fly from where the spikes stood; the spikes themselves are gone.
    if (GameObject* pieces = traps::Spawn("Traps/FX_SpikePieces", transform().position(), transform().rotation())) {
        // The pieces are an object of their own and stay visible after the spikes are hidden, so
        // they get their own removal time.
        engine::Destroy(pieces, kPiecesSeconds);
    }
    gameObject().SetActive(false);
}

}  // namespace cars
