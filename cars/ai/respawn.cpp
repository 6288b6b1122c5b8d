/*
 * Puts the player's car back on the track, and restarts the race scene when a race car stays in
 * water. PlayerRespawn polls in Update: a stuck car is respawned at once, while a wrong-way or
 * out-of-bounds flag must first outlast a countdown. Both paths go through RespawnPlayer, which
 * moves the car and starts the blinking, and then call SetCurrentIndexOnRespawn on the racer
 * register. ReSpawner shares no state with it and works from collision callbacks that start or
 * cancel one delayed reload.
 */
#include "cars/ai/respawn.h"

#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "race/finish_seams.h"
#include "race/racer_register.h"

using namespace engine;

// ---- PlayerRespawn ----

void PlayerRespawn::Methods(MethodTable<PlayerRespawn>& m) {
    m.Add("RespawnPlayer", &PlayerRespawn::RespawnPlayer);
    m.Add("BlinkEffect", &PlayerRespawn::BlinkEffect);
}

void PlayerRespawn::Start() {
    wrongWayRespawnTimer = respawnTime;
    TakeCar();
}

// Once Car is held, the early return skips the lookups, so both component references are fetched
// on the one call that obtains the car. A false result is not final: Start ignores it and Update
// asks again.
bool PlayerRespawn::TakeCar() {
    if (Car) return true;
    if (const PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) Car = hub->Car;
    if (GameObject* car = Car.Get()) {
        carHandling = car->GetComponent<vehicleHandling>();
        racerRegister = car->GetComponent<Velomark::Racer_Register>();
        return true;
    }
    log_.Warning("PlayerRespawn: the player hub holds no car yet; respawning waits for one");
    return false;
}

void PlayerRespawn::Update() {
    if (stopRespawning) return;
    // The hub may take its car after this started (an online car arrives late); until then
    // there is nothing to respawn.
    if (!TakeCar()) return;

    if (vehicleHandling* handling = carHandling.Get(); handling && handling->carStuck) {
        RespawnPlayer();
        if (Velomark::Racer_Register* reg = racerRegister.Get()) reg->SetCurrentIndexOnRespawn();
        // Without this the next Update would respawn the car again.
        handling->carStuck = false;
        if (Constants::isMultiplayerSelected) AnnounceRespawn();
    }

    Velomark::Racer_Register* reg = racerRegister.Get();
    Velomark::Racer_Detail* record = reg ? reg->RacerDetail.get() : nullptr;
    if (!record) return;
    const bool flagged = record->RacerWrongWay() || record->RacerOutOfBound();
    // The flag has to last. With respawnTime 1 and frames of 0.25 s the timer reads 0.75, 0.5,
    // 0.25, 0 and then -0.25, so the fifth frame respawns; zero itself does not count.
    if (flagged && !reg->IsRacerFinished) {
        wrongWayRespawnTimer -= Time::deltaTime();
        if (wrongWayRespawnTimer < 0.0f) {
            wrongWayRespawnTimer = respawnTime;
            RespawnPlayer();
            record->SetRacerWrongWay(false);
            record->SetRacerOutOfBound(false);
            reg->SetCurrentIndexOnRespawn();
        }
    } else if (!flagged) {
        // A cleared flag refills the countdown, so short lapses do not add up. A finished racer
        // that is still flagged enters neither branch and the timer keeps its value.
        wrongWayRespawnTimer = respawnTime;
    }
}

void PlayerRespawn::RespawnPlayer() {
    GameObject* car = Car.Get();
    if (!car) {
        Log::Warning("PlayerRespawn.RespawnPlayer: no car to respawn");
        return;
    }
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) {
        body->SetKinematic(true);
        body->SetKinematic(false);
    }
    if (vehicleHandling* handling = carHandling.Get()) handling->vehicleSpeed = 0.0f;
    const Velomark::Racer_Register* reg = racerRegister.Get();
    // With no register or no distance point the car stays where it is, but its speed is still
    // zeroed and it still blinks.
    if (const Transform* point = reg ? reg->ClosestDP.Get() : nullptr) {
        car->transform().SetPositionAndRotation(point->position() + Vector3::up() * kRaise, point->rotation());
    }
    StartCoroutine(BlinkEffect());
}

void PlayerRespawn::AnnounceRespawn() {
    const GameObject* car = Car.Get();
    const NetworkView* view = car ? car->GetComponent<NetworkView>() : nullptr;
    Velomark::IRemoteCallSender* sender = Velomark::RemoteCallLink::Get();
    if (!view || !sender) {
        Log::Warning(std::string("PlayerRespawn: no network view or online client; \"") + kRespawned +
                     "\" not sent");
        return;
    }
    sender->CallOthers(*view, kRespawned, {});
}

// The first switch hides and the eighth shows, so kBlinkSwitches must stay even for the car to end
// visible. No wait follows the last switch: 7 waits of 0.2 s make 1.4 s. The list holds Refs
// because a renderer may be gone after a wait.
Routine PlayerRespawn::BlinkEffect() {
    std::vector<Ref<MeshRenderer>> renderers;
    if (GameObject* car = Car.Get()) {
        for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>(true)) renderers.emplace_back(r);
    }
    bool show = false;
    for (int i = 0; i < kBlinkSwitches; ++i) {
        ShowRenderers(renderers, show);
        if (i + 1 < kBlinkSwitches) co_await wait::Seconds(kBlinkInterval);
        show = !show;
    }
}

void PlayerRespawn::ShowRenderers(const std::vector<Ref<MeshRenderer>>& renderers, bool show) {
    for (const auto& ref : renderers) {
        if (MeshRenderer* r = ref.Get()) r->SetEnabled(show);
    }
}

// ---- ReSpawner ----

namespace {

std::string TagOf(const Collision& collision) {
    const GameObject* other = collision.gameObject();
    return other ? other->tag() : std::string();
}

}  // namespace

void ReSpawner::Methods(MethodTable<ReSpawner>& m) { m.Add("ReloadScene", &ReSpawner::ReloadScene); }

void ReSpawner::OnCollisionEnter(Collision& collision) {
    const std::string tag = TagOf(collision);
    Log::Debug("ReSpawner OnCollisionEnter " + tag);
    if (tag == kRaceCarTag) isInWater = true;
}

void ReSpawner::OnCollisionStay(Collision& collision) {
    const std::string tag = TagOf(collision);
    Log::Debug("ReSpawner OnCollisionStay " + tag);
    if (tag != kRaceCarTag) return;
    isInWater = true;
    if (RespawnCheck) return;
    // Stay repeats while the car is in contact; this latch lets only the first one schedule a
    // reload.
    RespawnCheck = true;
    // The method is found by name, so this string must match the one in Methods and the one given
    // to CancelInvoke.
    Invoke("ReloadScene", kReloadDelay);
}

// Leaving before the delay is over cancels the reload and frees the latch, so a later contact gets
// the full 3 s again.
void ReSpawner::OnCollisionExit(Collision& collision) {
    const std::string tag = TagOf(collision);
    Log::Debug("ReSpawner OnCollisionExit " + tag);
    if (tag != kRaceCarTag) return;
    isInWater = false;
    RespawnCheck = false;
    CancelInvoke("ReloadScene");
}

void ReSpawner::ReloadScene() {
    RespawnCheck = false;
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
