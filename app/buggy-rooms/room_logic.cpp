/*
 * Holds the rooms, their members and the objects in them, and turns client messages into changes
 * of that state and events for the members. OnPacket decodes a message, insists on a hello first
 * and passes it to the matching Handle. Membership changes only in Enter and LeaveRoom, which keep
 * peers_, rooms_ and byApp_ in step. A player names its room by key, and an empty key means none.
 * Failed creates and joins are answered with an event; other refused requests are just counted and
 * logged by Drop. Nothing here locks, so calls must not overlap.
 */
#include "app/buggy-rooms/room_logic.h"

#include <algorithm>

namespace app::rooms {

using namespace engine;
namespace re = engine::room_event;
namespace c = engine::wire::c;

namespace {
// After this many logged drops a peer's further drops are only counted.
constexpr uint32_t kLoggedDropsPerPeer = 20;

// Room names are unique within an app key only, so two apps, or two versions of one, can each have
// a room called "a".
std::string Key(const std::string& appKey, const std::string& name) { return appKey + '\x1f' + name; }

// Makes client text fit for one log line: control characters become '?', so a name with a line
// break cannot start a new line.
std::string Printable(const std::string& s) {
    std::string out;
    for (char ch : s) out += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ? '?' : ch;
    return out;
}
}  // namespace

RoomsLogic::RoomsLogic(Outbox& out, LogSink log, Clock clock, LogicLimits limits)
    : out_(out), log_(std::move(log)), clock_(std::move(clock)), limits_(limits) {}
RoomsLogic::~RoomsLogic() = default;

void RoomsLogic::OnConnect(PeerId peer) {
    Player p;
    p.peer = peer;
    peers_[peer] = std::move(p);
}

void RoomsLogic::OnDisconnect(PeerId peer) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    // Leave while the Player still exists: LeaveRoom reads its nickname and properties for the
    // others. The leaver is gone, so it gets no message.
    if (!it->second.room.empty()) LeaveRoom(it->second, false);
    peers_.erase(it);
}

// Records a refused request; it sends nothing and does not disconnect. The total always rises,
// while the log stops at the peer's limit. The actor is shown only when it is not 0, that is,
// inside a room.
void RoomsLogic::Drop(Player& p, const std::string& why) {
    ++dropped_;
    if (p.logged++ < kLoggedDropsPerPeer)
        log_("dropped from peer " + std::to_string(p.peer) + (p.actor ? " (actor " + std::to_string(p.actor) + ")" : "") +
             ": " + why);
}

void RoomsLogic::Refuse(PeerId peer, const std::string& why) {
    auto it = peers_.find(peer);
    if (it != peers_.end()) Drop(it->second, why);
}

void RoomsLogic::OnPacket(PeerId peer, const uint8_t* data, size_t size) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    Player& p = it->second;
    std::string error;
    auto message = wire::DecodeClient(data, size, error);
    if (!message) {
        Drop(p, "malformed packet (" + error + ")");
        return;
    }
    // The other handlers depend on this: the hello sets appKey, under which rooms are created and
    // looked up.
    if (!p.welcomed && !std::holds_alternative<c::Hello>(*message)) {
        Drop(p, "a request before the hello");
        return;
    }
    std::visit([&](const auto& m) { Handle(p, m); }, *message);
}

// The pointer goes into the objects vector, so adding or erasing an object may invalidate it.
RoomsLogic::Buffered* RoomsLogic::Room::FindObject(int viewId) {
    for (Buffered& b : objects)
        if (b.viewId == viewId) return &b;
    return nullptr;
}

// ---- sending ----

void RoomsLogic::SendTo(PeerId peer, const wire::ServerMessage& m) {
    const auto bytes = wire::Encode(m);
    out_.Send(&peer, 1, bytes, true);
}

// Sends one encoding to all members but `except`; callers pass 0 to leave nobody out. With no
// targets left, nothing is sent.
void RoomsLogic::SendBytesToRoom(const Room& room, const std::vector<uint8_t>& bytes, PeerId except, bool reliable) {
    PeerId targets[kMaxPlayersPerRoom];
    size_t n = 0;
    for (PeerId m : room.members)
        if (m != except && n < kMaxPlayersPerRoom) targets[n++] = m;
    if (n) out_.Send(targets, n, bytes, reliable);
}

void RoomsLogic::SendToRoom(const Room& room, const wire::ServerMessage& m, PeerId except, bool reliable) {
    SendBytesToRoom(room, wire::Encode(m), except, reliable);
}

// ---- lookups ----

RoomsLogic::Room* RoomsLogic::RoomOf(const Player& p) {
    if (p.room.empty()) return nullptr;
    auto it = rooms_.find(p.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

RoomsLogic::Player* RoomsLogic::PlayerByActor(const Room& room, int actor) {
    for (PeerId m : room.members) {
        auto it = peers_.find(m);
        if (it != peers_.end() && it->second.actor == actor) return &it->second;
    }
    return nullptr;
}

NetPlayer RoomsLogic::Public(const Player& p, const Room& room, PeerId viewer) const {
    NetPlayer out;
    out.actor = p.actor;
    out.nickname = p.nickname;
    // The user id goes out only if the room publishes ids or the viewer is the player itself.
    if (room.publishUserId || viewer == p.peer) out.userId = p.userId;
    out.properties = p.properties;
    return out;
}

// One counter serves all apps and never steps back. Names a client chose are skipped: if "room-1"
// exists, the first generated name is "room-2".
std::string RoomsLogic::UniqueName(const std::string& appKey) {
    for (;;) {
        std::string name = "room-" + std::to_string(++nameCounter_);
        if (!rooms_.count(Key(appKey, name))) return name;
    }
}

// ---- rooms ----

void RoomsLogic::Enter(Player& p, Room& room, const std::string& nickname, const std::string& userId) {
    // The caller has already checked that the player is in no room and that this one has space.
    // Actor numbers only go up, so a later joiner does not inherit a leaver's number or its view
    // ids.
    p.room = room.key;
    p.actor = room.nextActor++;
    p.nickname = nickname;
    p.userId = userId;
    // Properties belong to one stay in a room and do not follow the player to the next.
    p.properties.clear();
    // Added before the Joined event is built, so the list of players in it includes the newcomer.
    room.members.push_back(p.peer);
    // Master 0 means nobody yet, so the first to enter a new room becomes its master.
    if (room.master == 0) room.master = p.actor;

    re::Joined joined;
    joined.room.name = room.name;
    joined.room.maxPlayers = room.maxPlayers;
    joined.room.open = room.open;
    joined.room.visible = room.visible;
    joined.room.properties = room.properties;
    for (PeerId m : room.members) {
        auto it = peers_.find(m);
        if (it != peers_.end()) joined.room.players.push_back(Public(it->second, room, p.peer));
    }
    joined.room.masterActor = room.master;
    joined.room.level = room.level;
    joined.localActor = p.actor;
    // Joined goes out before the buffered objects, so the client knows its room and the players
    // before it hears of their objects.
    SendTo(p.peer, joined);
    // A late joiner gets every object still alive, in the order they were made.
    for (const Buffered& obj : room.objects) out_.Send(&p.peer, 1, obj.bytes, true);
    // Encoded per member because Public depends on who is looking.
    for (PeerId m : room.members) {
        if (m == p.peer) continue;
        SendTo(m, re::PlayerEntered{Public(p, room, m)});
    }
}

// Takes the player out, then tidies the room. The room and actor number are fetched first because
// the player's own fields are cleared at once. Nickname and properties stay until the next Enter,
// so the leave event can still carry them.
void RoomsLogic::LeaveRoom(Player& p, bool tellLeaver) {
    Room* roomPtr = RoomOf(p);
    const int actor = p.actor;
    p.room.clear();
    p.actor = 0;
    if (tellLeaver) SendTo(p.peer, re::Left{});
    if (!roomPtr) return;
    Room& room = *roomPtr;
    room.members.erase(std::remove(room.members.begin(), room.members.end(), p.peer), room.members.end());
    if (room.members.empty()) {
        // The last one out removes the room. Its key leaves the app's list first, since `room` is
        // a dangling reference once rooms_ erases it.
        auto& list = byApp_[room.appKey];
        list.erase(std::remove(list.begin(), list.end(), room.key), list.end());
        if (list.empty()) byApp_.erase(room.appKey);
        rooms_.erase(room.key);
        return;
    }
    // The leaver's objects go first, on every device, then the leave itself.
    for (auto it = room.objects.begin(); it != room.objects.end();) {
        if (it->owner == actor) {
            SendToRoom(room, re::Destroyed{it->viewId}, 0);
            it = room.objects.erase(it);
        } else {
            ++it;
        }
    }
    for (PeerId m : room.members) {
        // Filled by hand because Public would read p.actor, which is already 0.
        NetPlayer leaver;
        leaver.actor = actor;
        leaver.nickname = p.nickname;
        if (room.publishUserId) leaver.userId = p.userId;
        leaver.properties = p.properties;
        SendTo(m, re::PlayerLeft{std::move(leaver)});
    }
    if (room.master == actor) {
        // The earliest joiner left takes over.
        auto first = peers_.find(room.members.front());
        // Members stay in joining order: if actor 1 leaves a room of 1, 2 and 3, actor 2 becomes
        // master.
        room.master = first != peers_.end() ? first->second.actor : 0;
        SendToRoom(room, re::MasterSwitched{room.master}, 0);
    }
}

// ---- handlers ----

void RoomsLogic::Handle(Player& p, const c::Hello& m) {
    if (p.welcomed) return Drop(p, "a second hello");
    if (m.protocol != wire::kProtocol || m.appId.empty() || m.version.empty()) {
        Drop(p, "hello with protocol " + std::to_string(m.protocol) + " or an empty app id or version; refused");
        // Unlike the Drop above, which only records, this one disconnects the peer.
        out_.Drop(p.peer, EnetDropReason::Refused);
        return;
    }
    p.welcomed = true;
    // The version is part of the key, so clients of different versions do not meet in a room.
    p.appKey = m.appId + '\x1f' + m.version;
    SendTo(p.peer, wire::s::Welcome{clock_()});
}

void RoomsLogic::Handle(Player& p, const c::Create& m) {
    if (!p.room.empty()) return SendTo(p.peer, re::CreateFailed{RoomError::AlreadyInRoom, "already in a room"});
    if (wire::EncodedSize(m.options.customProperties) > wire::kMaxPropertiesBytes)
        return SendTo(p.peer, re::CreateFailed{RoomError::BadRequest, "room properties are too large"});
    const std::string name = m.name.empty() ? UniqueName(p.appKey) : m.name;
    const std::string key = Key(p.appKey, name);
    if (rooms_.count(key)) return SendTo(p.peer, re::CreateFailed{RoomError::NameTaken, "a room of that name exists"});
    Room room;
    room.key = key;
    room.name = name;
    room.appKey = p.appKey;
    // Zero, a negative number or one above the limit all mean the limit. This also keeps the
    // member count within the fixed target array in SendBytesToRoom.
    const int max = m.options.maxPlayers;
    room.maxPlayers = (max <= 0 || max > kMaxPlayersPerRoom) ? kMaxPlayersPerRoom : max;
    room.visible = m.options.visible;
    room.open = m.options.open;
    room.publishUserId = m.options.publishUserId;
    room.properties = m.options.customProperties;
    // These are names of properties, not values; random joins may match only on them.
    room.lobbyProperties.insert(m.options.lobbyProperties.begin(), m.options.lobbyProperties.end());
    // `room` is moved from here, so only `stored` may be used below.
    Room& stored = rooms_.emplace(key, std::move(room)).first->second;
    byApp_[p.appKey].push_back(key);
    Enter(p, stored, m.nickname, m.userId);
}

// Visibility is not checked: a hidden room can still be joined by anyone who gives its name. A
// room under another app or version reads as not found.
void RoomsLogic::Handle(Player& p, const c::Join& m) {
    if (!p.room.empty()) return SendTo(p.peer, re::JoinFailed{RoomError::AlreadyInRoom, "already in a room"});
    auto it = rooms_.find(Key(p.appKey, m.name));
    if (it == rooms_.end()) return SendTo(p.peer, re::JoinFailed{RoomError::NotFound, "no room of that name"});
    Room& room = it->second;
    if (!room.open) return SendTo(p.peer, re::JoinFailed{RoomError::Closed, "the room is closed"});
    if (static_cast<int>(room.members.size()) >= room.maxPlayers)
        return SendTo(p.peer, re::JoinFailed{RoomError::Full, "the room is full"});
    Enter(p, room, m.nickname, m.userId);
}

void RoomsLogic::Handle(Player& p, const c::JoinRandom& m) {
    if (!p.room.empty()) return SendTo(p.peer, re::RandomJoinFailed{RoomError::AlreadyInRoom, "already in a room"});
    auto list = byApp_.find(p.appKey);
    if (list != byApp_.end()) {
        // The list is in order of creation, so the oldest room that fits wins and fills up first.
        for (const std::string& key : list->second) {
            auto it = rooms_.find(key);
            if (it == rooms_.end()) continue;
            Room& room = it->second;
            // A room that lists nothing for the lobby (a private one) is never found at random.
            if (!room.visible || !room.open || room.lobbyProperties.empty()) continue;
            if (static_cast<int>(room.members.size()) >= room.maxPlayers) continue;
            // An expected size of 0 accepts any room; otherwise the limit must be equal, so asking
            // for 4 skips a room for 8.
            if (m.expectedMaxPlayers != 0 && room.maxPlayers != m.expectedMaxPlayers) continue;
            bool match = true;
            // Each expected property must be listed for the lobby, be set and have the same value.
            // A room whose "map" is 2 does not match a request for "map" 2 if it does not list
            // "map".
            for (const auto& [k, v] : m.expected) {
                auto prop = room.properties.find(k);
                if (!room.lobbyProperties.count(k) || prop == room.properties.end() || !(prop->second == v)) {
                    match = false;
                    break;
                }
            }
            if (!match) continue;
            Enter(p, room, m.nickname, m.userId);
            return;
        }
    }
    SendTo(p.peer, re::RandomJoinFailed{RoomError::NoMatch, "no room matches"});
}

void RoomsLogic::Handle(Player& p, const c::Leave&) {
    if (p.room.empty()) return Drop(p, "leave outside a room");
    LeaveRoom(p, true);
}

void RoomsLogic::Handle(Player& p, const c::SetRoomProperties& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "room properties outside a room");
    // Merged on a copy, so a refused change leaves the old properties whole. The limit applies to
    // the merged result, as many small changes could otherwise add up past it. Any member may do
    // this, not only the master.
    NetMap merged = room->properties;
    RoomState::MergeProperties(merged, m.changed);
    if (merged.size() > wire::kMaxElements || wire::EncodedSize(merged) > wire::kMaxPropertiesBytes)
        return Drop(p, "room properties would grow past the limit");
    room->properties = std::move(merged);
    // Only the changes are sent on, and not to the sender, who gets no confirmation.
    SendToRoom(*room, re::RoomPropertiesChanged{m.changed}, p.peer);
}

void RoomsLogic::Handle(Player& p, const c::SetPlayerProperties& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "player properties outside a room");
    NetMap merged = p.properties;
    RoomState::MergeProperties(merged, m.changed);
    if (merged.size() > wire::kMaxElements || wire::EncodedSize(merged) > wire::kMaxPropertiesBytes)
        return Drop(p, "player properties would grow past the limit");
    // Kept on the player so that later joiners receive the merged set through Public.
    p.properties = std::move(merged);
    SendToRoom(*room, re::PlayerPropertiesChanged{p.actor, m.changed}, p.peer);
}

void RoomsLogic::Handle(Player& p, const c::SetOpen& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "open or close outside a room");
    if (room->master != p.actor) return Drop(p, "only the master opens or closes the room");
    room->open = m.open;
    SendToRoom(*room, re::RoomOpenChanged{m.open}, p.peer);
}

void RoomsLogic::Handle(Player& p, const c::LoadLevel& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "load level outside a room");
    if (room->master != p.actor) return Drop(p, "only the master loads a level for the room");
    // Stored as well as sent, so Enter can tell late joiners which level is loaded.
    room->level = m.level;
    SendToRoom(*room, re::LevelLoaded{m.level}, p.peer);
}

void RoomsLogic::Handle(Player& p, const c::Instantiate& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "instantiation outside a room");
    // Each actor has its own block of ids: with K for kViewsPerActor, actor 3 may use 3K+1 to
    // 4K-1. Multiples of K are refused, so clients can pick ids without asking and not collide.
    if (m.viewId / kViewsPerActor != p.actor || m.viewId % kViewsPerActor == 0 || m.viewId <= 0)
        return Drop(p, "view id " + std::to_string(m.viewId) + " is not in this actor's range");
    if (room->FindObject(m.viewId)) return Drop(p, "view id " + std::to_string(m.viewId) + " is taken");
    if (static_cast<int>(room->objects.size()) >= limits_.instantiationsPerRoom)
        return Drop(p, "the room holds as many objects as it may");
    re::Instantiated e{p.actor, m.viewId, m.path, m.position, m.rotation, m.group, m.data};
    // The encoded event is kept, and Enter replays the same bytes to late joiners under the
    // original owner.
    Buffered b{m.viewId, p.actor, wire::Encode(wire::ServerMessage(std::move(e)))};
    // Send before the push_back, which moves the bytes out of `b`.
    SendBytesToRoom(*room, b.bytes, p.peer, true);
    room->objects.push_back(std::move(b));
}

void RoomsLogic::Handle(Player& p, const c::Destroy& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "destroy outside a room");
    Buffered* obj = room->FindObject(m.viewId);
    if (!obj) return Drop(p, "destroy of unknown view " + std::to_string(m.viewId));
    if (obj->owner != p.actor && room->master != p.actor)
        return Drop(p, "only the owner or the master destroys view " + std::to_string(m.viewId));
    // The pointer's distance from the start of the vector gives the index to erase; `obj` must not
    // be used afterwards.
    room->objects.erase(room->objects.begin() + (obj - room->objects.data()));
    SendToRoom(*room, re::Destroyed{m.viewId}, p.peer);
}

void RoomsLogic::Handle(Player& p, const c::Call& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "call outside a room");
    // Ids from 1 to kViewsPerActor-1 lie in no actor's block and are never in the objects list, so
    // calls on them pass without a lookup.
    const bool sceneView = m.viewId > 0 && m.viewId < kViewsPerActor;
    if (!sceneView && !room->FindObject(m.viewId))
        return Drop(p, "call '" + Printable(m.method) + "' for unknown view " + std::to_string(m.viewId));
    const auto bytes = wire::Encode(wire::ServerMessage(re::Called{p.actor, m.viewId, m.method, m.args}));
    // AllViaServer includes the caller, who then gets the call in the same stream as the others.
    // For other targets the caller is left out.
    SendBytesToRoom(*room, bytes, m.target == CallTarget::AllViaServer ? 0 : p.peer, true);
}

void RoomsLogic::Handle(Player& p, const c::State& m) {
    Room* room = RoomOf(p);
    if (!room) return Drop(p, "state outside a room");
    const Buffered* obj = room->FindObject(m.viewId);
    if (!obj || obj->owner != p.actor) {
        // State comes often, so one bad view could use up the peer's whole log allowance. The
        // first such drop is logged, and later ones just add to the count.
        if (p.loggedState) {
            ++dropped_;
            return;
        }
        p.loggedState = true;
        return Drop(p, "state for view " + std::to_string(m.viewId) +
                           ", which this actor does not own (further state drops of this peer are only counted)");
    }
    ++relayedState_;
    // Sent unreliably and stamped with this service's clock. It is not buffered, so a late joiner
    // sees nothing of it until the owner's next update.
    SendToRoom(*room, re::State{p.actor, m.viewId, clock_(), m.blob}, p.peer, false);
}

void RoomsLogic::Handle(Player& p, const c::Ping& m) {
    // Echoes the client's own time beside the service's, so the client can work out the round trip
    // without keeping a record. It is unreliable because a resent pong would measure the delay
    // wrongly.
    const auto bytes = wire::Encode(wire::ServerMessage(wire::s::Pong{m.clientTime, clock_()}));
    out_.Send(&p.peer, 1, bytes, false);
}

}  // namespace app::rooms
