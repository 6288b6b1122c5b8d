#pragma once
// What a rooms client and the rooms service agree on: options, snapshots, targets and causes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/net/net_value.h"

namespace engine {

// The most players one room holds; the service enforces it whatever a client asks for.
inline constexpr int kMaxPlayersPerRoom = 7;
// Instantiated views are numbered actor * kViewsPerActor + n (n from 1); ids below
// kViewsPerActor are scene views, fixed by the scene and the same on every device.
inline constexpr int kViewsPerActor = 1000;

enum class DisconnectCause : uint8_t {
    ClientDisconnect = 0,  // this client asked to leave
    ServerClosed = 1,      // the service shut down or dropped this client
    TimedOut = 2,          // no answer within the heartbeat time-out (also: nothing answered the connect)
    Refused = 3,           // the service turned the connection down (full, wrong protocol)
};
const char* ToString(DisconnectCause cause);

// Who runs a remote call.
enum class CallTarget : uint8_t {
    Others = 0,        // everyone else in the room
    All = 1,           // the sender at once, everyone else through the service
    AllViaServer = 2,  // everyone, the sender included, in the service's order
};

// Why a create, join or random join failed.
enum class RoomError : int {
    NameTaken = 32766,
    NotFound = 32758,
    Closed = 32764,
    Full = 32765,
    NoMatch = 32760,
    NotConnected = 1,
    AlreadyInRoom = 2,
    BadRequest = 3,
};

struct RoomOptions {
    int maxPlayers = kMaxPlayersPerRoom;  // 0 or more than the cap means the cap
    bool visible = true;
    bool open = true;
    NetMap customProperties;
    // The custom properties a random join may match on; a room listing none never matches.
    std::vector<std::string> lobbyProperties;
    bool publishUserId = false;
};

struct NetPlayer {
    int actor = 0;
    std::string nickname;
    std::string userId;  // empty unless the room publishes user ids (and always for oneself)
    NetMap properties;
};

struct RoomSnapshot {
    std::string name;
    int maxPlayers = 0;
    bool open = true;
    bool visible = true;
    NetMap properties;
    std::vector<NetPlayer> players;  // in the order they joined
    int masterActor = 0;
    // The level the master last loaded for everyone; empty when none yet.
    std::string level;

    int playerCount() const { return static_cast<int>(players.size()); }
    const NetPlayer* Find(int actor) const;
    NetPlayer* Find(int actor);
};

}  // namespace engine
