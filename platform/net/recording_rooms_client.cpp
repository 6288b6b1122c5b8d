/*
 * Appends each request to a list a test can inspect, and queues scripted events that Poll hands
 * out one at a time, first in, first out. Poll applies an event to the client's room copy only as
 * it hands it out, so Room() lags behind anything pushed but not yet polled. Property, open and
 * level requests instead edit that copy directly and queue no event.
 */
#include "platform/net/recording_rooms_client.h"

namespace engine {

std::vector<RecordedRequest> RecordingRoomsClient::Requests(Kind kind) const {
    std::vector<RecordedRequest> out;
    for (const auto& r : requests)
        if (r.kind == kind) out.push_back(r);
    return out;
}

std::vector<RecordedRequest> RecordingRoomsClient::Calls(const std::string& method) const {
    std::vector<RecordedRequest> out;
    for (const auto& r : requests)
        if (r.kind == Kind::Call && r.name == method) out.push_back(r);
    return out;
}

// The reference points into requests and is good only until the next Record call grows the vector,
// so callers fill in their fields at once. Fields they leave alone keep the struct's defaults.
RecordedRequest& RecordingRoomsClient::Record(Kind kind) {
    requests.push_back(RecordedRequest{kind});
    return requests.back();
}

void RecordingRoomsClient::PushConnected() {
    // IsConnected() turns true here, before the Connected event has been polled.
    connected = true;
    Push(room_event::Connected{});
}

void RecordingRoomsClient::PushJoined(RoomSnapshot room, int localActor) {
    Push(room_event::Joined{std::move(room), localActor});
}

void RecordingRoomsClient::PushPlayerEntered(NetPlayer player) { Push(room_event::PlayerEntered{std::move(player)}); }

void RecordingRoomsClient::PushPlayerLeft(int actor) {
    NetPlayer p;
    // The actor number is enough: when the event is polled, RoomState::Apply adds the nickname,
    // user id and properties from the player still listed in the room.
    p.actor = actor;
    Push(room_event::PlayerLeft{std::move(p)});
}

void RecordingRoomsClient::PushMasterSwitched(int actor) { Push(room_event::MasterSwitched{actor}); }

void RecordingRoomsClient::PushCall(int sender, int viewId, const std::string& method, NetArray args) {
    Push(room_event::Called{sender, viewId, method, std::move(args)});
}

bool RecordingRoomsClient::Poll(RoomEvent& out) {
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    // Apply works on out, not on a copy, so what it fills into a PlayerLeft reaches the caller.
    state_.Apply(out);
    return true;
}

void RecordingRoomsClient::Connect(const RoomsEndpoint&, const std::string& appId, const std::string& version) {
    auto& r = Record(Kind::Connect);
    r.name = appId;
    r.version = version;
}

void RecordingRoomsClient::Disconnect() {
    Record(Kind::Disconnect);
    // A second Disconnect is recorded too but queues no second event. The room copy stays until
    // the Disconnected event is polled.
    if (connected) {
        connected = false;
        Push(room_event::Disconnected{DisconnectCause::ClientDisconnect});
    }
}

void RecordingRoomsClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    auto& r = Record(Kind::CreateRoom);
    r.name = name;
    r.options = options;
}

void RecordingRoomsClient::JoinRoom(const std::string& name) { Record(Kind::JoinRoom).name = name; }

void RecordingRoomsClient::JoinRandomRoom(const NetMap& expectedProperties, int expectedMaxPlayers) {
    auto& r = Record(Kind::JoinRandom);
    r.properties = expectedProperties;
    r.number = expectedMaxPlayers;
}

void RecordingRoomsClient::LeaveRoom() {
    Record(Kind::LeaveRoom);
    // Outside a room the request is recorded without a Left event. Inside one, Room() stays
    // non-null until Left is polled.
    if (state_.Room()) Push(room_event::Left{});
}

void RecordingRoomsClient::SetRoomProperties(const NetMap& changed) {
    Record(Kind::SetRoomProperties).properties = changed;
    if (RoomSnapshot* room = state_.MutableRoom()) RoomState::MergeProperties(room->properties, changed);
}

void RecordingRoomsClient::SetLocalPlayerProperties(const NetMap& changed) {
    Record(Kind::SetPlayerProperties).properties = changed;
    if (RoomSnapshot* room = state_.MutableRoom())
        if (NetPlayer* me = room->Find(state_.LocalActor())) RoomState::MergeProperties(me->properties, changed);
}

void RecordingRoomsClient::SetRoomOpen(bool open) {
    Record(Kind::SetRoomOpen).flag = open;
    // A client that is not the master still gets its request recorded, but its room copy does not
    // change.
    if (RoomSnapshot* room = state_.MutableRoom(); room && IsMasterClient()) room->open = open;
}

void RecordingRoomsClient::LoadLevelForAll(const std::string& level) {
    Record(Kind::LoadLevel).name = level;
    if (RoomSnapshot* room = state_.MutableRoom(); room && IsMasterClient()) room->level = level;
}

void RecordingRoomsClient::Instantiate(int viewId, const std::string& path, const Vector3& position,
                                       const Quaternion& rotation, int group, const NetArray& data) {
    auto& r = Record(Kind::Instantiate);
    r.number = viewId;
    r.name = path;
    r.position = position;
    r.rotation = rotation;
    r.group = group;
    r.values = data;
}

void RecordingRoomsClient::Destroy(int viewId) { Record(Kind::Destroy).number = viewId; }

void RecordingRoomsClient::Call(int viewId, const std::string& method, CallTarget target, const NetArray& args) {
    // Nothing is echoed back, not even for AllViaServer; a test that wants the call to arrive uses
    // PushCall.
    auto& r = Record(Kind::Call);
    r.number = viewId;
    r.name = method;
    r.target = target;
    r.values = args;
}

void RecordingRoomsClient::SendState(int viewId, const std::vector<uint8_t>& blob) {
    auto& r = Record(Kind::SendState);
    r.number = viewId;
    r.blob = blob;
}

}  // namespace engine
