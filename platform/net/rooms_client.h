#pragma once
// The rooms client as the engine drives it: requests go out at once, and what the service sends
// back is queued in arrival order until the engine polls it on the main thread. Two
// implementations: EnetRoomsClient (the real service over UDP) and RecordingRoomsClient (tests).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/rooms_types.h"

namespace engine {

// ---- what the client hands back, in the service's order ----
namespace room_event {
struct Connected {};
struct Disconnected { DisconnectCause cause = DisconnectCause::ClientDisconnect; };
struct CreateFailed { RoomError code; std::string message; };
struct JoinFailed { RoomError code; std::string message; };
struct RandomJoinFailed { RoomError code; std::string message; };
// The room as the service saw it at the join; the client's Room() from then on.
struct Joined { RoomSnapshot room; int localActor = 0; };
struct Left {};
struct PlayerEntered { NetPlayer player; };
// The leaver as last seen: nickname and last properties.
struct PlayerLeft { NetPlayer player; };
struct MasterSwitched { int newMaster = 0; };
struct RoomPropertiesChanged { NetMap changed; };
struct RoomOpenChanged { bool open = false; };
struct PlayerPropertiesChanged { int actor = 0; NetMap changed; };
struct LevelLoaded { std::string level; };
struct Instantiated {
    int owner = 0;
    int viewId = 0;
    std::string path;
    Vector3 position;
    Quaternion rotation;
    int group = 0;
    NetArray data;
};
struct Destroyed { int viewId = 0; };
struct Called { int sender = 0; int viewId = 0; std::string method; NetArray args; };
struct State { int sender = 0; int viewId = 0; double serverTime = 0; std::vector<uint8_t> blob; };
}  // namespace room_event

using RoomEvent = std::variant<room_event::Connected, room_event::Disconnected, room_event::CreateFailed,
                               room_event::JoinFailed, room_event::RandomJoinFailed, room_event::Joined,
                               room_event::Left, room_event::PlayerEntered, room_event::PlayerLeft,
                               room_event::MasterSwitched, room_event::RoomPropertiesChanged,
                               room_event::RoomOpenChanged, room_event::PlayerPropertiesChanged,
                               room_event::LevelLoaded, room_event::Instantiated, room_event::Destroyed,
                               room_event::Called, room_event::State>;

// Where a client connects. An empty host means "the service this process started".
struct RoomsEndpoint {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
};

class RoomsClient {
public:
    virtual ~RoomsClient() = default;

    // ---- connection ----
    // Matchmaking pairs only clients of equal app id and version.
    virtual void Connect(const RoomsEndpoint& endpoint, const std::string& appId, const std::string& version) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    // Sends and receives; the engine calls it once per frame on the main thread.
    virtual void Service() = 0;
    // Sends whatever the frame queued without waiting for the next Service.
    virtual void Flush() {}
    // The next event in arrival order; false when none is waiting.
    virtual bool Poll(RoomEvent& out) = 0;

    // Used by the next create or join.
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual const std::string& Nickname() const = 0;

    // ---- rooms ----
    // An empty name lets the service name the room.
    virtual void CreateRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual void JoinRoom(const std::string& name) = 0;
    // expectedMaxPlayers 0 means any.
    virtual void JoinRandomRoom(const NetMap& expectedProperties, int expectedMaxPlayers) = 0;
    virtual void LeaveRoom() = 0;

    // Null when not in a room.
    virtual const RoomSnapshot* Room() const = 0;
    // This client's actor number in the room, 0 outside one.
    virtual int LocalActor() const = 0;
    bool IsMasterClient() const {
        const RoomSnapshot* room = Room();
        return room && room->masterActor != 0 && room->masterActor == LocalActor();
    }

    // ---- room state (the service drops what this client may not do) ----
    virtual void SetRoomProperties(const NetMap& changed) = 0;
    virtual void SetLocalPlayerProperties(const NetMap& changed) = 0;
    // Master only: open or close the room to new players.
    virtual void SetRoomOpen(bool open) = 0;
    // Master only: every client in the room (and every later joiner) loads this level.
    virtual void LoadLevelForAll(const std::string& level) = 0;

    // ---- objects ----
    // A fresh view id for an object this client instantiates, or 0 when its range is used up.
    virtual int AllocateViewId() = 0;
    // Announces an object this client created locally under that view id; the service keeps it
    // for late joiners until it is destroyed or its owner leaves.
    virtual void Instantiate(int viewId, const std::string& path, const Vector3& position,
                             const Quaternion& rotation, int group, const NetArray& data) = 0;
    // The owner's or the master's request to destroy it everywhere.
    virtual void Destroy(int viewId) = 0;
    // CallTarget::All goes out as Others; the caller runs its own copy at once.
    virtual void Call(int viewId, const std::string& method, CallTarget target, const NetArray& args) = 0;
    // A small, unordered, unreliable update of an object this client owns.
    virtual void SendState(int viewId, const std::vector<uint8_t>& blob) = 0;

    // ---- time ----
    // The service's clock in seconds, corrected for the round trip, never going back.
    virtual double ServerTime() const = 0;
    // Round-trip time in milliseconds.
    virtual int RoundTripMs() const = 0;
};

}  // namespace engine
