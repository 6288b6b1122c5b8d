#pragma once
// Where the car code meets pieces built later: tyre effects on the wheels, the weather, the car's
// sound, power-ups, traps, weapons, the AI driver and the online client. Each seam is a small
// interface that the later component implements; the car code finds it as an engine
// InterfaceRef on the objects it already knows, and when nothing implements it the call is
// skipped (logged once per kind), never a crash.
#include <any>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/network_view.h"

namespace engine {
class Button;
}

namespace cars {

// On an AI buggy's root object: the driver that writes the car's inputs in place of the driving
// controls; vehicleHandling notices it when the car is created.
class IAiDriver {
public:
    virtual ~IAiDriver() = default;
};

// Somewhere on the car: its weapon, which the HUD's fire buttons reach by method name.
class ICarWeapon {
public:
    virtual ~ICarWeapon() = default;
};

// On a wheel collider's object: smoke and skid sound when the car code drives the wheel.
class ITyreEffects {
public:
    virtual ~ITyreEffects() = default;
    virtual void EmitTyreSmoke() = 0;
};

// The scene's weather: whether it is night (the player's head lights follow it).
class IWeather {
public:
    virtual ~IWeather() = default;
    virtual bool IsNight() const = 0;
};

// The local car's sounds that the hub and the turbo start and stop.
class ICarSounds {
public:
    virtual ~ICarSounds() = default;
    virtual void PlayNitroSound() = 0;
    virtual void StopNitroSound() = 0;
};

// The power-up holder: the kind the player rolled, and the nitro kind's action.
class IPowerUps {
public:
    virtual ~IPowerUps() = default;
    virtual int selectedPowerUp() const = 0;
    // Fills the tank and starts a turbo.
    virtual void NitroPressed() = 0;
    // The deploy button goes once its trap has been used.
    virtual void HideDeployButton() = 0;
};

// On an AI buggy's root object: what it does with a power-up box it drove through (a trap or a
// shot of its own, a moment later). The box finds it among the parents of the collider it met.
class IAiTrapUser {
public:
    virtual ~IAiTrapUser() = default;
    virtual void DeployTrap() = 0;
};

// On the local car: the one-shot pick-up sounds of a coin and of a power-up box.
class IPickUpSounds {
public:
    virtual ~IPickUpSounds() = default;
    virtual void PlayCoinPickUp() = 0;
    virtual void PlayPowerUpPickUp() = 0;
};

// The power-up buttons a player taps, for the autopilot that plays as a player would: each is
// the button while it is on screen, else null.
class IPowerUpButtons {
public:
    virtual ~IPowerUpButtons() = default;
    virtual engine::Button* ShownTutorialButton() const = 0;
    virtual engine::Button* ShownDeployButton() const = 0;
};

// On a dropped trap or fired shot (or one of its children): it was the local player's.
class IPlayerDeployed {
public:
    virtual ~IPlayerDeployed() = default;
    virtual void MarkDeployedByPlayer() = 0;
};

// The online client, as far as dropping traps needs it.
class INetworkSpawner {
public:
    virtual ~INetworkSpawner() = default;
    // Creates the object on every device of the room; the local copy, or null.
    virtual engine::GameObject* NetworkInstantiate(const std::string& path, const engine::Vector3& position,
                                                   const engine::Quaternion& rotation, int group,
                                                   const std::vector<std::any>& data) = 0;
    // The network view id of an object that has one, else -1.
    virtual int ViewIdOf(const engine::GameObject& object) const = 0;
};

// The arguments of a remote call, in order: int, float, bool or std::string each.
using RemoteArgs = std::vector<std::any>;

// The online room as the traps need it. Remote calls go to a networked object's view and reach
// the method of that name on its components (one RemoteArgs argument) on every device, the
// sender's at once; calls naming a view that no longer exists are dropped there.
class INetworkRoom {
public:
    virtual ~INetworkRoom() = default;
    virtual bool IsMasterClient() const = 0;
    virtual void CallAll(engine::GameObject& viewObject, const std::string& method, const RemoteArgs& args) = 0;
    // Destroys a networked object on every device (the master may destroy anyone's).
    virtual void NetworkDestroy(engine::GameObject& object) = 0;
    // The local player's id, the one trap calls carry.
    virtual std::string LocalPlayerId() const = 0;
};

// On a networked object's components: the instantiation data it was created with, delivered by
// the online client right after creation.
using INetworkInstantiated = engine::INetworkInstantiated;

// On a car: the hit sounds the traps play on it, each unless it is already playing.
class ITrapSounds {
public:
    virtual ~ITrapSounds() = default;
    virtual void PlayMissileExplosionSound() = 0;
    virtual void PlayIceExplosionSound() = 0;
    virtual void PlayTrapSound() = 0;
};

// The scene's main camera, as far as the player's car and the weather need it: the water trails
// it shows in water and the drops on its lens it shows in the rain (none by default).
class IWaterCamera {
public:
    virtual ~IWaterCamera() = default;
    virtual engine::GameObject* waterTrails() const = 0;
    virtual engine::GameObject* waterDrops() const { return nullptr; }
};

}  // namespace cars
