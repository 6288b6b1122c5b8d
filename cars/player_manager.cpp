/*
 * Holds the local player's car for the scene and runs its nitro tank, trap drops and nitro button.
 * Awake publishes the hub, Start takes the car from the race manager, and later calls work on that
 * car. Both deploy entries end in Deploy, which picks a position and rotation and has Place create
 * the object locally or over the network. For nitro, the button starts the turbo, burn drains the
 * tank, and an empty tank calls back to the button, whose FixedUpdate runs the recharge before it
 * can be pressed again.
 */
#include "cars/player_manager.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "cars/car_seams.h"
#include "cars/character_animation.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "race/race_manager.h"
#include "race/race_seams.h"

using engine::GameObject;
using engine::Log;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Indexed by TrapKind, so the order must follow that enum. Deploy never passes the nitro entry to
// Place, as that kind creates no object.
constexpr const char* kTrapPaths[PlayerManagerScript::kTrapKindCount] = {
    "Traps/BombTrigger", "Traps/IceShoot", "", "Traps/Trap_Anim", "Traps/OilSpillTrigger", "Traps/RocketShoot"};

// One trap may carry several behaviours that care who dropped it, on itself or on its children, so
// the search does not stop at the first match.
void MarkDeployed(GameObject& object) {
    for (auto* t : object.GetComponentsInChildren<engine::Behaviour>(true)) {
        if (auto* deployed = dynamic_cast<cars::IPlayerDeployed*>(t)) deployed->MarkDeployedByPlayer();
    }
}

}  // namespace

void PlayerManagerScript::Methods(engine::MethodTable<PlayerManagerScript>& m) {
    m.Add("SetCar", &PlayerManagerScript::SetCar);
    m.Add("addNitro", &PlayerManagerScript::addNitro);
    m.Add("burn", &PlayerManagerScript::burn);
    m.Add("DeployTrap", &PlayerManagerScript::DeployTrap);
    m.Add("DeployTrapFromHud", &PlayerManagerScript::DeployTrapFromHud);
}

// Looked up on each call, so the result follows Car when SetCar changes it. Callers must expect
// null.
vehicleHandling* PlayerManagerScript::_vehicleHandling() const {
    const GameObject* car = Car.Get();
    return car ? car->GetComponent<vehicleHandling>() : nullptr;
}

// Set in Awake so that code running in Start, such as BoosterScript::Start, can already find the
// hub.
void PlayerManagerScript::Awake() { instance = this; }

void PlayerManagerScript::OnEnable() {
    if (const GameObject* button = NitroButton.Get()) buttonScale = button->transform().localScale();
}

void PlayerManagerScript::Start() { SetCar(); }

void PlayerManagerScript::SetCar() {
    if (!_RaceManager) {
        if (GameObject* object = GameObject::Find("_RaceManager")) {
            _RaceManager = object->GetComponent<Velomark::Race_Manager>();
            Log::Warning("PlayerManagerScript: no race manager was set; using the scene's \"_RaceManager\"");
        }
    }
    const Velomark::Race_Manager* manager = _RaceManager.Get();
    if (!manager) {
        Log::Warning("PlayerManagerScript: no race manager; the hub holds no car");
        return;
    }
    // Car is overwritten even when the manager has no racer. In that case LocalPlayerCar and
    // _animController keep their earlier values, because the method returns before setting them.
    Car = manager->racer;
    GameObject* car = Car.Get();
    if (!car) {
        Log::Warning("PlayerManagerScript: the race manager has created no player car");
        return;
    }
    Velomark::LocalPlayerCar::Set(car);
    if (engine::Transform* character = car->transform().Find("Character")) {
        _animController = character->gameObject().GetComponent<CharacterAnimationController>();
    }
}

bool PlayerManagerScript::isMine(const GameObject* g) const {
    // Offline every object counts as the player's, null included; online only the hub's own car
    // does.
    if (!Constants::isMultiplayerSelected) return true;
    return g != nullptr && Car.Get() == g;
}

// A full tank is 1, so adding 1 fills it from any level: 0.3 + 1 is cut back to 1.
void PlayerManagerScript::addNitro(int val) { _Nitro = std::min(_Nitro + static_cast<float>(val), 1.0f); }

void PlayerManagerScript::burn(float delta) {
    BoostON = true;
    // The drain is a share of what is left, so the tank nears zero without reaching it. With a
    // delta of 0.1 it goes 1, 0.9, 0.81 and drops below kEmptyBelow on the 44th call, which is
    // what ends the boost.
    _Nitro -= _Nitro * delta;
    if (_Nitro >= kEmptyBelow) return;
    _Nitro = 0.0f;
    BoostON = false;
    if (vehicleHandling* car = _vehicleHandling()) car->EndTurbo();
    // Unless the game is paused, the button's handler fills the tank again at once. The wait the
    // player sees is the button's filler, not the tank.
    BoosterScript* button = NitroButton ? NitroButton->GetComponent<BoosterScript>() : nullptr;
    if (button) {
        button->OnEmptyNitro();
    } else {
        engine::LogOnce::ForRun().Info("PlayerManagerScript.burn: no nitro button; the empty tank is not refilled");
    }
}

float PlayerManagerScript::GroundHeight() {
    const GameObject* car = Car.Get();
    if (!car) return 0.0f;
    const Vector3 origin = car->transform().position();
    const Vector3 down = -transform().up();
    // A car's origin rests on the ground, so the ray starts a little above it; the distance is
    // still counted from the origin.
    constexpr float kLift = 1.0f;
    engine::RaycastHit hit;
    // The ray must pass through the dropping car's own colliders to find the ground below it.
    const engine::Rigidbody* own = car->GetComponent<engine::Rigidbody>();
    // The mask takes in every layer but kGroundRayIgnoredLayer, and trigger volumes do not count
    // as ground.
    const bool found = engine::Physics::RaycastIgnoring(own, origin - down * kLift, down, hit, engine::Physics::kInfinity,
                                                        ~(1 << kGroundRayIgnoredLayer),
                                                        engine::QueryTriggerInteraction::Ignore);
    // Without a hit trapRot keeps the rotation of the last drop that found ground, or identity if
    // there was none.
    if (!found) return origin.y - kDropWithoutGround;
    Log::Info("Did Hit");
    Log::Info("Ray Angle " + hit.normal.ToString());
    trapRot = Quaternion::Euler(0.0f, car->transform().eulerAngles().y, 0.0f);
    // With the origin at height 10 and a hit at distance 1.2, the ground lies 0.2 below the
    // origin, so the drop height is 10 - 0.2 + 0.15 = 9.95.
    return origin.y - (hit.distance - kLift) + kDropAboveGround;
}

void PlayerManagerScript::DeployTrap() {
    cars::IPowerUps* powerUps = engine::FindInterface<cars::IPowerUps>().Get();
    if (!powerUps) {
        engine::LogOnce::ForRun().Info("PlayerManagerScript.DeployTrap: no power-up holder in the scene; nothing to deploy");
        return;
    }
    // The deploy button is hidden afterwards even if Deploy created nothing.
    Deploy(powerUps->selectedPowerUp(), false);
    powerUps->HideDeployButton();
}

void PlayerManagerScript::DeployTrapFromHud(int i) { Deploy(i, true); }

void PlayerManagerScript::Deploy(int kind, bool fromHud) {
    // The kind indexes kTrapPaths below, so it must be checked first.
    if (kind < 0 || kind >= kTrapKindCount) {
        Log::Warning("PlayerManagerScript: trap kind " + std::to_string(kind) + " does not exist; nothing deployed");
        return;
    }
    GameObject* car = Car.Get();
    if (!car) {
        Log::Warning("PlayerManagerScript: no player car to deploy a trap from");
        return;
    }
    if (fromHud) Log::Info("Car Angle " + car->transform().eulerAngles().ToString());
    const Vector3 carPosition = car->transform().position();
    // GroundHeight also updates trapRot, so it has to run before the trap is placed with that
    // rotation.
    const Vector3 drop(carPosition.x, GroundHeight(), carPosition.z);

    const std::string path = kTrapPaths[kind];
    switch (kind) {
        case kBomb:
        case kSpikeTrap:
        case kOilSpill: {
            if (GameObject* trap = Place(path, drop, trapRot, true)) MarkDeployed(*trap);
            // The sound does not depend on Place having succeeded.
            if (kind == kSpikeTrap) Play(trapClip);
            if (kind == kOilSpill) Play(oilClip);
            break;
        }
        case kIceShot:
        case kRocket: {
            const engine::Transform* muzzle = car->transform().Find("IcePosition");
            if (!muzzle) {
                Log::Warning("PlayerManagerScript: the car has no \"IcePosition\"; the shot is not fired");
                break;
            }
            Quaternion rotation = muzzle->rotation();
            // Shots from the power-up button lose their pitch and fly level; those from the HUD
            // keep the muzzle's full rotation.
            if (!fromHud) {
                Vector3 euler = rotation.eulerAngles();
                euler.x = 0.0f;
                rotation = Quaternion::Euler(euler);
            }
            if (GameObject* shot = Place(path, muzzle->position(), rotation, false)) {
                const auto* carBody = car->GetComponent<engine::Rigidbody>();
                // The shot takes over the car's velocity so that it does not start at rest in
                // front of a moving car.
                if (auto* body = shot->GetComponent<engine::Rigidbody>(); body && carBody) body->SetVelocity(carBody->velocity());
            }
            Play(kind == kIceShot ? iceClip : rocketClip);
            break;
        }
        case kNitro: {
            if (cars::IPowerUps* powerUps = engine::FindInterface<cars::IPowerUps>().Get()) {
                powerUps->NitroPressed();
            } else {
                engine::LogOnce::ForRun().Info("PlayerManagerScript: no power-up holder for the nitro kind; no turbo");
            }
            if (auto* sounds = car->GetInterface<cars::ICarSounds>().Get()) sounds->PlayNitroSound();
            break;
        }
        default: break;
    }
}

GameObject* PlayerManagerScript::Place(const std::string& path, const Vector3& at, const Quaternion& rotation,
                                       bool withViewId) {
    if (Constants::isMultiplayerSelected) {
        cars::INetworkSpawner* network = engine::FindInterface<cars::INetworkSpawner>().Get();
        if (!network) {
            engine::LogOnce::ForRun().Info("PlayerManagerScript: no online client to create \"" + path + "\"; skipped");
            return nullptr;
        }
        std::vector<std::any> data;
        // Traps carry the view id of the car that dropped them, or -1 without a car; shots are
        // sent with empty data.
        if (withViewId) {
            const GameObject* car = Car.Get();
            data.emplace_back(car ? network->ViewIdOf(*car) : -1);
        }
        return network->NetworkInstantiate(path, at, rotation, 0, data);
    }
    if (!engine::Resources::HasTemplate(path)) {
        Log::Warning("PlayerManagerScript: no template \"" + path + "\"; nothing is spawned");
        return nullptr;
    }
    return engine::Instantiate(engine::Resources::LoadTemplate(path), at, rotation);
}

void PlayerManagerScript::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::AudioSource* s = source.Get(); s && clip) s->PlayOneShot(clip);
}

// ---- BoosterScript ----

void BoosterScript::Methods(engine::MethodTable<BoosterScript>& m) {
    m.Add("NOSButtonDown", &BoosterScript::NOSButtonDown);
    m.Add("OnEmptyNitro", &BoosterScript::OnEmptyNitro);
    m.Add("fillNitro", &BoosterScript::fillNitro);
    m.Add("windOn_Off", &BoosterScript::windOn_Off);
}

void BoosterScript::Start() {
    if (FillNitroButton) FillNitroButton->SetActive(false);
    if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) {
        // The tank starts full, whatever the filler shows.
        hub->addNitro(1);
    } else {
        Log::Warning("BoosterScript: no player hub; the nitro tank is not filled");
    }
    SetFill(0.01f);
}

void BoosterScript::SetFill(float value) {
    fill_ = value;
    if (engine::Image* filler = NitroButtonFiller.Get()) filler->SetFillAmount(value);
}

void BoosterScript::NOSButtonDown() {
    if (GlobalVariables::isPause) return;
    NitroAction();
    // This must follow NitroAction, which may set the flag through OnEmptyNitro. Clearing it makes
    // FixedUpdate check for a running turbo before it recharges.
    IsNitroEmpty = false;
    if (engine::Button* b = button()) b->interactable = false;
    SetFill(0.0f);
}

void BoosterScript::NitroAction() {
    PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    vehicleHandling* car = hub ? hub->_vehicleHandling() : nullptr;
    // A car is only found through a hub, so hub is not null past this check.
    if (!car) {
        Log::Warning("BoosterScript: no player car for the nitro button");
        return;
    }
    if (car->turboLocked) {
        car->EndTurbo();
    } else if (hub->isEmpty()) {
        OnEmptyNitro();
    } else {
        car->StartTurbo();
    }
}

void BoosterScript::OnEmptyNitro() {
    if (GlobalVariables::isPause) return;
    if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) hub->addNitro(1);
    IsNitroEmpty = true;
}

void BoosterScript::FixedUpdate() {
    engine::Button* b = button();
    // A button that can be pressed has nothing to recharge; NOSButtonDown switches it off to begin
    // the cycle.
    if (!b || b->interactable) return;
    if (!IsNitroEmpty) {
        // A turbo that ended without emptying the tank (ended early, refused within its cooldown,
        // or never started) never calls OnEmptyNitro; without this the button stayed dead.
        const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
        const vehicleHandling* car = hub ? hub->_vehicleHandling() : nullptr;
        // The turbo counts as running while it is locked or its factor differs from 1, and the
        // filler stays put until both have ended.
        const bool burning = car && (car->turboLocked || car->turbo() != 1.0f);
        if (burning) return;
        IsNitroEmpty = true;
    }
    // At a step of 0.02 s the filler grows by 0.002, about 500 steps from empty. The cap at 1 is
    // also the value that makes the button usable again.
    SetFill(std::min(fill_ + kRechargeRate * engine::Time::deltaTime(), 1.0f));
    if (fill_ >= 1.0f) b->interactable = true;
}

// Fills the tank only; the recharge filler and the nitro button's state stay as they are.
void BoosterScript::fillNitro() {
    if (GlobalVariables::isPause) return;
    if (PlayerManagerScript* hub = PlayerManagerScript::instance.Get()) hub->addNitro(1);
    if (FillNitroButton) FillNitroButton->SetActive(false);
}

void BoosterScript::windOn_Off() {
    if (GlobalVariables::isPause) return;
    WindOn = !WindOn;
    if (Wind) Wind->SetActive(WindOn);
}
