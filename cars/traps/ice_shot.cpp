/*
 * Flies the ice shot and freezes the car it meets. IceCubeController switches on its collider
 * after a delay, thrusts forward and, on a hit, hides itself and has the car's IceCubeTrap raise
 * the mass and show the block. An AI car, or a player's car offline, is frozen straight from the
 * collision; a player's car online is frozen by the IceCollided message. The shot and the block
 * each time a thaw, and the frozen_ flag lets the mass be given back just once per freeze.
 */
#include "cars/traps/ice_shot.h"

#include "cars/traps/trap_links.h"
#include "cars/vehicle_handling.h"
#include "platform/physics/physics.h"

using engine::GameObject;

namespace cars {

void IceCubeController::Methods(engine::MethodTable<IceCubeController>& m) {
    m.Add("EnableCollider", &IceCubeController::EnableCollider);
    m.Add("DisAbleIceEffect", &IceCubeController::DisAbleIceEffect);
    m.Add("DisAbleAICarIceEffect", &IceCubeController::DisAbleAICarIceEffect);
    m.Add("IceCollided", &IceCubeController::IceCollidedCall);
}

void IceCubeController::Start() {
    Invoke("EnableCollider", kArmSeconds);
    // This limit keeps running after a hit. A shot that hits at 1 s thaws its car at 9 s, but one
    // that hits at 3 s is destroyed at 10 s, before its own call is due at 11 s; the timer that
    // the block started when it was shown then does the thawing.
    engine::Destroy(gameObject(), kLifeSeconds);
}

void IceCubeController::EnableCollider() {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void IceCubeController::LateUpdate() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(transform().forward() * kThrust);
}

void IceCubeController::OnCollisionEnter(engine::Collision& collision) {
    traps::Spawn(kImpactPath, transform().position(), engine::Quaternion::identity());
    const GameObject* hit = collision.gameObject();
    GameObject* car = hit ? traps::CarRootOf(*hit) : nullptr;
    // AI cars are dealt with before the online check, so no message is sent for them.
    if (hit && hit->CompareTag(kTagAI)) {
        gameObject().SetActive(false);
        Freeze(*car);
        Invoke("DisAbleAICarIceEffect", kFrozenSeconds);
        return;
    }
    if (hit && hit->CompareTag(kTagPlayer)) {
        if (traps::IsOnline()) {
            // The shot is neither hidden nor the car frozen here; both wait for the message, so
            // that the sender goes through the same steps as the other receivers.
            traps::SendToAll(gameObject(), "IceCollided", {traps::RootViewId(*car)});
            return;
        }
        if (ITrapSounds* sounds = traps::SoundsOf(car)) sounds->PlayIceExplosionSound();
        gameObject().SetActive(false);
        Freeze(*car);
        Invoke("DisAbleIceEffect", kFrozenSeconds);
        return;
    }
    // Online a shot flies on through the ground and other players' cars until it finds the local car.
    if (!traps::IsOnline() && !(hit && hit->CompareTag(kTagEnemy))) engine::Destroy(gameObject());
}

void IceCubeController::IceCollidedCall(const RemoteArgs& args) {
    int id = 0;
    if (traps::Arg(args, 0, "IceCollided", id)) IceCollided(id);
}

void IceCubeController::IceCollided(int viewId) {
    engine::Log::Info("IceCollided " + std::to_string(viewId));
    GameObject* car = traps::CarByViewId(viewId, "IceCollided");
    if (!car) return;
    if (ITrapSounds* sounds = traps::SoundsOf(car)) sounds->PlayIceExplosionSound();
    // The shot is hidden rather than destroyed because it still holds the victim and the timed
    // thaw.
    gameObject().SetActive(false);
    Freeze(*car);
    Invoke("DisAbleIceEffect", kFrozenSeconds);
}

void IceCubeController::Freeze(GameObject& car) {
    victim_ = car;
    if (IceCubeTrap* ice = IceCubeTrap::Of(car)) ice->Freeze();
}

void IceCubeController::Thaw() {
    const GameObject* car = victim_.Get();
    if (IceCubeTrap* ice = car ? IceCubeTrap::Of(*car) : nullptr) ice->Thaw();
}

void IceCubeController::DisAbleIceEffect() {
    Thaw();
    traps::DestroyTrap(gameObject());
}

void IceCubeController::DisAbleAICarIceEffect() {
    Thaw();
    engine::Destroy(gameObject());
}

// ---- IceCubeTrap ----

void IceCubeTrap::Methods(engine::MethodTable<IceCubeTrap>& m) { m.Add("DisableIceCube", &IceCubeTrap::DisableIceCube); }

IceCubeTrap* IceCubeTrap::Of(const GameObject& car) {
    const auto* handling = car.GetComponent<vehicleHandling>();
    const GameObject* block = handling ? handling->IceCube.Get() : nullptr;
    IceCubeTrap* ice = block ? block->GetComponent<IceCubeTrap>() : nullptr;
    if (!ice) engine::Log::Warning("Ice shot: car '" + car.name() + "' has no ice block; it is not frozen");
    return ice;
}

engine::Rigidbody* IceCubeTrap::CarBody() const {
    return GetComponentInParent<engine::Rigidbody>();
}

void IceCubeTrap::OnEnable() { Invoke("DisableIceCube", kThawSeconds); }

void IceCubeTrap::DisableIceCube() { Thaw(); }

void IceCubeTrap::Freeze() {
    if (engine::Rigidbody* body = CarBody()) {
        // The mass is read only on the first freeze. If a 1500 kg car were hit again while frozen,
        // a second reading would store 20000 as its own mass and the thaw would leave it that
        // heavy.
        if (!frozen_) {
            ownMass_ = body->mass();
            engine::Log::Info("Ice block froze " + body->gameObject().name());
        }
        frozen_ = true;
        body->SetMass(kFrozenMass);
    }
    gameObject().SetActive(true);
}

void IceCubeTrap::Thaw() {
    // ownMass_ is 0 until the first freeze, so a thaw without the frozen_ check, such as one timed
    // by a block that was merely enabled, would set the car's mass to 0.
    if (engine::Rigidbody* body = CarBody(); body && frozen_) body->SetMass(ownMass_);
    frozen_ = false;
    gameObject().SetActive(false);
}

}  // namespace cars
