#pragma once
// A rooms client for unit tests: it records every request and hands back the events a test
// pushes, in order, as the real client would hand back the service's.
#include <deque>
#include <string>
#include <vector>

#include "platform/net/room_state.h"
#include "platform/net/rooms_client.h"

namespace engine {

struct RecordedRequest {
    enum class Kind {
        Connect, Disconnect, CreateRoom, JoinRoom, JoinRandom, LeaveRoom, SetRoomProperties,
        SetPlayerProperties, SetRoomOpen, LoadLevel, Instantiate, Destroy, Call, SendState,
    };
    Kind kind;
    // Room name, level, template path or method name; the app id for Connect.
    std::string name;
    std::string version;  // Connect
    RoomOptions options;  // CreateRoom
    NetMap properties;    // properties set, or the expected ones of a random join
    int number = 0;       // view id, or the expected max players of a random join
    bool flag = false;    // SetRoomOpen
    CallTarget target = CallTarget::Others;
    NetArray values;  // call arguments or instantiation data
    Vector3 position;
    Quaternion rotation;
    int group = 0;
    std::vector<uint8_t> blob;
};

class RecordingRoomsClient : public RoomsClient {
public:
    using Kind = RecordedRequest::Kind;

    // ---- what the test sees ----
    std::vector<RecordedRequest> requests;
    std::vector<RecordedRequest> Requests(Kind kind) const;
    // The calls made by method name, in order.
    std::vector<RecordedRequest> Calls(const std::string& method) const;

    // ---- what the test scripts ----
    void Push(RoomEvent event) { events_.push_back(std::move(event)); }
    void PushConnected();
    // Pushes Joined with that room; the local actor must be one of its players.
    void PushJoined(RoomSnapshot room, int localActor);
    void PushPlayerEntered(NetPlayer player);
    // The leaver is taken from the room as the events have left it.
    void PushPlayerLeft(int actor);
    void PushMasterSwitched(int actor);
    void PushCall(int sender, int viewId, const std::string& method, NetArray args);
    double serverTime = 0;
    int roundTripMs = 40;
    // Whether the client reports being connected (Connect sets it, Disconnect clears it).
    bool connected = false;

    // ---- RoomsClient ----
    void Connect(const RoomsEndpoint& endpoint, const std::string& appId, const std::string& version) override;
    void Disconnect() override;
    bool IsConnected() const override { return connected; }
    void Service() override {}
    bool Poll(RoomEvent& out) override;
    void SetNickname(const std::string& nickname) override { nickname_ = nickname; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    const std::string& Nickname() const override { return nickname_; }
    const std::string& UserId() const { return userId_; }
    void CreateRoom(const std::string& name, const RoomOptions& options) override;
    void JoinRoom(const std::string& name) override;
    void JoinRandomRoom(const NetMap& expectedProperties, int expectedMaxPlayers) override;
    void LeaveRoom() override;
    const RoomSnapshot* Room() const override { return state_.Room(); }
    int LocalActor() const override { return state_.LocalActor(); }
    void SetRoomProperties(const NetMap& changed) override;
    void SetLocalPlayerProperties(const NetMap& changed) override;
    void SetRoomOpen(bool open) override;
    void LoadLevelForAll(const std::string& level) override;
    int AllocateViewId() override { return state_.AllocateViewId(); }
    void Instantiate(int viewId, const std::string& path, const Vector3& position, const Quaternion& rotation,
                     int group, const NetArray& data) override;
    void Destroy(int viewId) override;
    void Call(int viewId, const std::string& method, CallTarget target, const NetArray& args) override;
    void SendState(int viewId, const std::vector<uint8_t>& blob) override;
    double ServerTime() const override { return serverTime; }
    int RoundTripMs() const override { return roundTripMs; }

private:
    RecordedRequest& Record(Kind kind);
    std::deque<RoomEvent> events_;
    RoomState state_;
    std::string nickname_, userId_;
};

}  // namespace engine
