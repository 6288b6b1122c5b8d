#pragma once
// The rooms service's rules, apart from the transport: rooms, matchmaking, the master, the
// buffered objects and the checks on everything a peer sends. One thread calls it, so each room
// has one order of events, and every member is sent them in that order.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/enet_setup.h"
#include "platform/net/room_state.h"
#include "platform/net/wire.h"

namespace app::rooms {

using PeerId = uint32_t;

// Where the rules' messages go: the transport (or a test's recorder).
class Outbox {
public:
    virtual ~Outbox() = default;
    // The same bytes to each peer; reliable ones keep the order they were sent in.
    virtual void Send(const PeerId* peers, size_t count, const std::vector<uint8_t>& bytes, bool reliable) = 0;
    virtual void Drop(PeerId peer, engine::EnetDropReason reason) = 0;
};

struct LogicLimits {
    int instantiationsPerRoom = 512;
};

class RoomsLogic {
public:
    using LogSink = std::function<void(std::string_view)>;
    using Clock = std::function<double()>;
    RoomsLogic(Outbox& out, LogSink log, Clock clock, LogicLimits limits = {});
    ~RoomsLogic();

    void OnConnect(PeerId peer);
    void OnDisconnect(PeerId peer);
    void OnPacket(PeerId peer, const uint8_t* data, size_t size);
    // A message the transport refused before decoding (rate limit, size): logged like the rest.
    void Refuse(PeerId peer, const std::string& why);

    int playerCount() const { return static_cast<int>(peers_.size()); }
    int roomCount() const { return static_cast<int>(rooms_.size()); }
    uint64_t dropped() const { return dropped_; }
    uint64_t relayedState() const { return relayedState_; }

private:
    struct Player {
        PeerId peer = 0;
        bool welcomed = false;
        std::string appKey;
        std::string room;  // key in rooms_, empty outside a room
        int actor = 0;
        std::string nickname, userId;
        engine::NetMap properties;
        uint32_t logged = 0;
        // State often races its object's creation (they travel on different channels), so only
        // the first state drop of a peer is logged.
        bool loggedState = false;
    };
    struct Buffered {
        int viewId = 0;
        int owner = 0;
        std::vector<uint8_t> bytes;  // the encoded Instantiated message
    };
    struct Room {
        std::string key, name, appKey;
        int maxPlayers = engine::kMaxPlayersPerRoom;
        bool visible = true, open = true, publishUserId = false;
        engine::NetMap properties;
        std::set<std::string> lobbyProperties;
        std::vector<PeerId> members;  // in join order
        int master = 0;
        int nextActor = 1;
        std::string level;
        std::vector<Buffered> objects;  // in the order they were made

        Buffered* FindObject(int viewId);
    };

    void Handle(Player& p, const engine::wire::c::Hello& m);
    void Handle(Player& p, const engine::wire::c::Create& m);
    void Handle(Player& p, const engine::wire::c::Join& m);
    void Handle(Player& p, const engine::wire::c::JoinRandom& m);
    void Handle(Player& p, const engine::wire::c::Leave& m);
    void Handle(Player& p, const engine::wire::c::SetRoomProperties& m);
    void Handle(Player& p, const engine::wire::c::SetPlayerProperties& m);
    void Handle(Player& p, const engine::wire::c::SetOpen& m);
    void Handle(Player& p, const engine::wire::c::LoadLevel& m);
    void Handle(Player& p, const engine::wire::c::Instantiate& m);
    void Handle(Player& p, const engine::wire::c::Destroy& m);
    void Handle(Player& p, const engine::wire::c::Call& m);
    void Handle(Player& p, const engine::wire::c::State& m);
    void Handle(Player& p, const engine::wire::c::Ping& m);
    void Drop(Player& p, const std::string& why);
    void SendTo(PeerId peer, const engine::wire::ServerMessage& m);
    void SendToRoom(const Room& room, const engine::wire::ServerMessage& m, PeerId except, bool reliable = true);
    void SendBytesToRoom(const Room& room, const std::vector<uint8_t>& bytes, PeerId except, bool reliable);
    void Enter(Player& p, Room& room, const std::string& nickname, const std::string& userId);
    void LeaveRoom(Player& p, bool tellLeaver);
    Room* RoomOf(const Player& p);
    Player* PlayerByActor(const Room& room, int actor);
    engine::NetPlayer Public(const Player& p, const Room& room, PeerId viewer) const;
    std::string UniqueName(const std::string& appKey);

    Outbox& out_;
    LogSink log_;
    Clock clock_;
    LogicLimits limits_;
    std::unordered_map<PeerId, Player> peers_;
    std::unordered_map<std::string, Room> rooms_;
    // Per app key, room keys in creation order: what a random join looks through.
    std::unordered_map<std::string, std::vector<std::string>> byApp_;
    uint64_t nameCounter_ = 0;
    uint64_t dropped_ = 0;
    uint64_t relayedState_ = 0;
};

}  // namespace app::rooms
