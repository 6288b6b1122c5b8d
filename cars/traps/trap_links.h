#pragma once
// What every trap asks of the race around it: whether the race is online and through which room,
// the local player's car and its view id, a car's own view id, the remote-call arguments, the
// destruction rule for networked traps and the effect templates placed by path.
#include <any>
#include <string>
#include <typeinfo>

#include "cars/car_seams.h"
#include "platform/core/engine.h"

namespace Velomark {
class Racer_Register;
}
class vehicleHandling;

namespace cars {

// Tags the traps branch on (the other players' cars online keep the online template's "Enemy").
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagAI = "AI";
inline constexpr const char* kTagEnemy = "Enemy";

namespace traps {

bool IsOnline();
// The room, online; null offline or when no online client is in the scene (logged once).
INetworkRoom* Room();
bool IsMaster();
// The hub's car: the local player's car.
engine::GameObject* LocalCar();
// The network view id of an object's root (a car entering a trigger), or -1 without one.
int RootViewId(const engine::GameObject& object);
// The view id of the nearest network view at or above the object, or -1.
int ParentViewId(const engine::GameObject& object);
int LocalCarViewId();
// The car root a collider belongs to (the object with its handling), else the part's top-most object.
engine::GameObject* CarRootOf(const engine::GameObject& part);
Velomark::Racer_Register* RegisterOf(const engine::GameObject& car);
std::string LocalPlayerId();

// The car whose root carries this view id; null, with a log line naming the call, when it has left.
engine::GameObject* CarByViewId(int viewId, const std::string& call);

// Networked traps are destroyed over the network by the master client; every other device, and
// every device offline, destroys only its own copy.
void DestroyTrap(engine::GameObject& trap);

// Sends a trap call to every device on the trap's own view (a warning when offline or roomless).
void SendToAll(engine::GameObject& trap, const std::string& method, const RemoteArgs& args);

// Builds a template at a place; a path no template has logs a warning naming it and builds nothing.
engine::GameObject* Spawn(const std::string& path, const engine::Vector3& position,
                          const engine::Quaternion& rotation);

// The arguments of a remote call, type-checked: false with a warning naming the call when one is
// missing or of another type.
template <class T>
bool Arg(const RemoteArgs& args, size_t index, const std::string& call, T& out) {
    if (index < args.size()) {
        if (const T* value = std::any_cast<T>(&args[index])) {
            out = *value;
            return true;
        }
    }
    engine::Log::Warning(call + ": argument " + std::to_string(index) + " is missing or not a " + engine::TypeName<T>() +
                         "; the call is dropped");
    return false;
}

ITrapSounds* SoundsOf(const engine::GameObject* car);

}  // namespace traps
}  // namespace cars
