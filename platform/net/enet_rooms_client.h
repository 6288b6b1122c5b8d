#pragma once
// The rooms client over ENet: one reliable ordered channel for room events and remote calls, one
// unsequenced channel for state. No threads: Service() sends and receives on the caller's thread
// (the engine's main thread, once per frame) and queues what arrived for Poll().
#include <deque>
#include <memory>
#include <string>

#include "platform/net/room_state.h"
#include "platform/net/rooms_client.h"

namespace engine {

struct EnetClientOptions {
    // Silence from the service for this long ends the connection (DisconnectCause::TimedOut).
    int heartbeatTimeoutMs = 10000;
    // How long a connect may wait for the service's answer.
    int connectTimeoutMs = 5000;
    // The clock and the ping are refreshed this often.
    int pingIntervalMs = 1000;
};

class EnetRoomsClient : public RoomsClient {
public:
    explicit EnetRoomsClient(EnetClientOptions options = {});
    ~EnetRoomsClient() override;

    void Connect(const RoomsEndpoint& endpoint, const std::string& appId, const std::string& version) override;
    void Disconnect() override;
    bool IsConnected() const override;
    void Service() override;
    void Flush() override;
    bool Poll(RoomEvent& out) override;
    void SetNickname(const std::string& nickname) override { nickname_ = nickname; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    const std::string& Nickname() const override { return nickname_; }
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
    double ServerTime() const override;
    int RoundTripMs() const override { return rttMs_; }

private:
    struct Impl;
    void Receive(const uint8_t* data, size_t size);
    void SendReliable(const std::vector<uint8_t>& bytes);
    void Fail(RoomError code, const std::string& message, int kind);
    void Ping();

    EnetClientOptions options_;
    std::unique_ptr<Impl> impl_;
    std::deque<RoomEvent> events_;
    RoomState state_;
    std::string nickname_, userId_, appId_, version_;
    bool connected_ = false;      // the service said welcome
    bool disconnecting_ = false;  // this client asked to leave
    int rttMs_ = 0;
    double clockOffset_ = 0;  // server time - local steady time
    double bestRoundTrip_ = 1e9;
    mutable double lastServerTime_ = 0;
    double nextPing_ = 0;
};

}  // namespace engine
