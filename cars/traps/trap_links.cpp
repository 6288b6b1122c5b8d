/*
 * Answers the traps' questions about the race and carries out their spawning, sending and
 * destruction. Room is the gate for online work: it yields null offline, so IsMaster,
 * LocalPlayerId and SendToAll take their no-room path there. Remote calls can name a car by its
 * view id, with -1 standing for no view. Lookups that find nothing return null, -1 or an empty
 * string, which callers have to handle.
 */
#include "cars/traps/trap_links.h"

#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/net/network_view.h"
#include "race/race_seams.h"
#include "race/racer_register.h"

using engine::GameObject;
using engine::Log;

namespace cars::traps {

bool IsOnline() { return Constants::isMultiplayerSelected; }

INetworkRoom* Room() {
    if (!IsOnline()) return nullptr;
    INetworkRoom* room = engine::FindInterface<INetworkRoom>().Get();
    if (!room) engine::LogOnce::ForRun().Warning("Traps: online, but no online room in the scene; trap calls are not sent");
    return room;
}

bool IsMaster() {
    const INetworkRoom* room = Room();
    // Without a room this is false, so an offline device does not count as the master.
    return room && room->IsMasterClient();
}

GameObject* LocalCar() {
    const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    return hub ? hub->Car.Get() : nullptr;
}

int RootViewId(const GameObject& object) {
    // Only the root itself is searched for a view here, while ParentViewId takes the nearest one
    // on the way up.
    const auto* view = CarRootOf(object)->GetComponent<engine::NetworkView>();
    return view ? view->viewId : -1;
}

int ParentViewId(const GameObject& object) {
    const auto* view = object.GetComponentInParent<engine::NetworkView>();
    return view ? view->viewId : -1;
}

int LocalCarViewId() {
    const GameObject* car = LocalCar();
    return car ? RootViewId(*car) : -1;
}

GameObject* CarRootOf(const GameObject& part) {
    // A car's root carries its handling; anything else counts from its top-most object.
    if (const vehicleHandling* car = part.GetComponentInParent<vehicleHandling>()) return &car->gameObject();
    return &part.transform().root().gameObject();
}

Velomark::Racer_Register* RegisterOf(const GameObject& car) {
    return car.GetComponentInParent<Velomark::Racer_Register>();
}

std::string LocalPlayerId() {
    // The room's id comes first, then the online race's; with neither, the id is empty.
    if (const INetworkRoom* room = Room()) return room->LocalPlayerId();
    if (const Velomark::IOnlineRace* online = Velomark::OnlineRaceLink::Get()) return online->PlayerID();
    return {};
}

GameObject* CarByViewId(int viewId, const std::string& call) {
    GameObject* car = GlobalVariables::FindGameObjectByViewId(viewId);
    if (!car) Log::Info(call + ": no object has view id " + std::to_string(viewId) + " (it left the race); the car's effect is skipped");
    return car;
}

void DestroyTrap(GameObject& trap) {
    if (IsOnline()) {
        INetworkRoom* room = Room();
        if (room && room->IsMasterClient()) {
            room->NetworkDestroy(trap);
            // Returning here keeps the master from also destroying the trap locally. An online
            // device that is not the master, or has no room, falls through to the local destroy.
            return;
        }
    }
    engine::Destroy(trap);
}

void SendToAll(GameObject& trap, const std::string& method, const RemoteArgs& args) {
    if (INetworkRoom* room = Room()) {
        room->CallAll(trap, method, args);
    } else {
        // Room warns at most once per run, so this line is what names each call that was not sent.
        Log::Warning("Traps: \"" + method + "\" of '" + trap.name() + "' has no room to go to; not sent");
    }
}

GameObject* Spawn(const std::string& path, const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (!engine::Resources::HasTemplate(path)) {
        Log::Warning("Traps: no template \"" + path + "\"; nothing is spawned");
        return nullptr;
    }
    return engine::Instantiate(engine::Resources::LoadTemplate(path), position, rotation);
}

ITrapSounds* SoundsOf(const GameObject* car) {
    // A null car is accepted silently; only a car without sounds is logged.
    if (!car) return nullptr;
    ITrapSounds* sounds = car->GetInterface<ITrapSounds>().Get();
    if (!sounds) engine::LogOnce::ForRun().Info("Traps: '" + car->name() + "' has no hit sounds; they are skipped");
    return sounds;
}

}  // namespace cars::traps
