/*
 * Runs the client side of a rooms service over one ENet connection. Connect starts the link,
 * Service pumps the network and turns packets into queued events, and Poll hands those events out
 * one at a time, updating the room state as it goes. The request methods check that room state and
 * queue packets on the peer, so what they allow depends on how far the caller has polled. Service
 * must be called regularly: the handshake, timeouts, pings and incoming messages all advance
 * there.
 */
#include "platform/net/enet_rooms_client.h"

#include <enet/enet.h>

#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/net/enet_setup.h"
#include "platform/net/wire.h"

namespace engine {

namespace {
// Seconds on a clock that wall-clock changes do not move. Its starting point is arbitrary, so
// readings mean something only as differences or together with clockOffset_.
double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Tests by exclusion: a new kind added to RoomEvent counts as a room event unless it is listed
// here. Joined is listed because it has to get through Poll while no room is held yet.
bool IsRoomEvent(const RoomEvent& e) {
    return !(std::holds_alternative<room_event::Connected>(e) || std::holds_alternative<room_event::Disconnected>(e) ||
             std::holds_alternative<room_event::CreateFailed>(e) || std::holds_alternative<room_event::JoinFailed>(e) ||
             std::holds_alternative<room_event::RandomJoinFailed>(e) || std::holds_alternative<room_event::Joined>(e));
}
}  // namespace

// Owns the ENet host and its single peer. The peer lives inside the host's memory, so it is let go
// before the host is destroyed. A non-null peer means connecting, connected or disconnecting.
struct EnetRoomsClient::Impl {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    double connectDeadline = 0;

    // Resetting drops the connection without telling the other side. Both pointers are nulled, so
    // a second call does nothing.
    void Close() {
        if (peer) enet_peer_reset(peer);
        peer = nullptr;
        if (host) enet_host_destroy(host);
        host = nullptr;
    }
    ~Impl() {
        if (peer) {
            // Sends the goodbye at once, since no later Service call could deliver it. ENet resets
            // the peer as part of this, so Close has only the host left to destroy.
            enet_peer_disconnect_now(peer, 0);
            peer = nullptr;
        }
        Close();
    }
};

EnetRoomsClient::EnetRoomsClient(EnetClientOptions options) : options_(options), impl_(std::make_unique<Impl>()) {}
EnetRoomsClient::~EnetRoomsClient() = default;

bool EnetRoomsClient::IsConnected() const { return connected_; }

void EnetRoomsClient::Connect(const RoomsEndpoint& endpoint, const std::string& appId, const std::string& version) {
    if (impl_->peer) {
        Log::Warning("Rooms: already connected or connecting; Connect is ignored");
        return;
    }
    appId_ = appId;
    version_ = version;
    connected_ = false;
    disconnecting_ = false;
    state_.Clear();
    if (!EnsureEnet()) {
        Log::Error("Rooms: the network library did not start");
        events_.push_back(room_event::Disconnected{DisconnectCause::Refused});
        return;
    }
    impl_->Close();
    // A null address makes a host that accepts no incoming connections; it has one peer slot and
    // no bandwidth limits.
    impl_->host = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    ENetAddress address{};
    address.port = endpoint.port;
    const std::string host = endpoint.host.empty() ? "127.0.0.1" : endpoint.host;
    if (!impl_->host || enet_address_set_host(&address, host.c_str()) != 0 || endpoint.port == 0) {
        Log::Warning("Rooms: cannot reach " + host + ":" + std::to_string(endpoint.port));
        impl_->Close();
        events_.push_back(room_event::Disconnected{DisconnectCause::Refused});
        return;
    }
    // This only begins the handshake. ENet's connect event makes Service send Hello, and
    // connected_ turns true when the Welcome reply arrives.
    impl_->peer = enet_host_connect(impl_->host, &address, wire::kChannelCount, 0);
    if (!impl_->peer) {
        impl_->Close();
        events_.push_back(room_event::Disconnected{DisconnectCause::Refused});
        return;
    }
    const int timeout = options_.heartbeatTimeoutMs > 0 ? options_.heartbeatTimeoutMs : 10000;
    // ENet gives up on unacknowledged reliable data somewhere between the two times, depending on
    // retries and round trip. The fallback of 10000 ms gives a window of 5 to 10 seconds.
    enet_peer_timeout(impl_->peer, 32, static_cast<enet_uint32>(timeout / 2), static_cast<enet_uint32>(timeout));
    impl_->connectDeadline = SteadyNow() + options_.connectTimeoutMs / 1000.0;
    enet_host_flush(impl_->host);
}

void EnetRoomsClient::Disconnect() {
    if (!impl_->peer) return;
    if (!connected_ && !disconnecting_) {
        // Still connecting: there is no one to say goodbye to.
        impl_->Close();
        state_.Clear();
        events_.push_back(room_event::Disconnected{DisconnectCause::ClientDisconnect});
        return;
    }
    // The peer and connected_ stay as they are until ENet reports the disconnect in Service. The
    // flag lets that event be reported as the client's own choice.
    disconnecting_ = true;
    enet_peer_disconnect(impl_->peer, 0);
    enet_host_flush(impl_->host);
}

void EnetRoomsClient::Service() {
    if (!impl_->host) return;
    const double now = SteadyNow();
    // The deadline runs until Welcome, so it also covers a service that accepts the ENet
    // connection but never answers Hello.
    if (impl_->peer && !connected_ && !disconnecting_ && now > impl_->connectDeadline) {
        Log::Warning("Rooms: the service did not answer the connect in time");
        impl_->Close();
        events_.push_back(room_event::Disconnected{DisconnectCause::TimedOut});
        return;
    }
    ENetEvent ev;
    while (impl_->host && enet_host_service(impl_->host, &ev, 0) > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: SendReliable(wire::Encode(wire::c::Hello{wire::kProtocol, appId_, version_})); break;
            case ENET_EVENT_TYPE_RECEIVE:
                Receive(ev.packet->data, ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                // A timeout carries no drop reason, so it is the default, and an unknown code ends
                // up there too. The client's own request takes precedence over whatever code
                // arrives.
                DisconnectCause cause = DisconnectCause::TimedOut;
                if (disconnecting_) cause = DisconnectCause::ClientDisconnect;
                else if (ev.data == static_cast<unsigned>(EnetDropReason::ServerClosed)) cause = DisconnectCause::ServerClosed;
                else if (ev.data == static_cast<unsigned>(EnetDropReason::Refused)) cause = DisconnectCause::Refused;
                // ENet has already reset the peer when it delivers this event, so the pointer is
                // cleared before Close. Close destroys the host, which is why the loop must not go
                // on.
                impl_->peer = nullptr;
                impl_->Close();
                connected_ = false;
                disconnecting_ = false;
                events_.push_back(room_event::Disconnected{cause});
                return;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    // A Welcome handled in the loop above has already pinged and moved nextPing_ on, so with a
    // positive interval no second ping follows in the same call.
    if (connected_ && now >= nextPing_) Ping();
    Flush();
}

void EnetRoomsClient::Flush() {
    if (impl_->host) enet_host_flush(impl_->host);
}

void EnetRoomsClient::Ping() {
    nextPing_ = SteadyNow() + options_.pingIntervalMs / 1000.0;
    if (!impl_->peer) return;
    const auto bytes = wire::Encode(wire::c::Ping{SteadyNow()});
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    // ENet takes ownership of a packet only when the send succeeds; a refused one must be
    // destroyed here or it leaks.
    if (p && enet_peer_send(impl_->peer, wire::kStateChannel, p) != 0) enet_packet_destroy(p);
}

void EnetRoomsClient::Receive(const uint8_t* data, size_t size) {
    std::string error;
    auto message = wire::DecodeServer(data, size, error);
    if (!message) {
        Log::Warning("Rooms: a packet from the service is dropped: " + error);
        return;
    }
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, wire::s::Welcome>) {
                // A repeated Welcome must not queue a second Connected or overwrite an offset that
                // pings have since refined.
                if (connected_) return;
                connected_ = true;
                // A first estimate that ignores the travel time of the message; the ping sent just
                // below brings a better one.
                clockOffset_ = m.serverTime - SteadyNow();
                events_.push_back(room_event::Connected{});
                Ping();
            } else if constexpr (std::is_same_v<T, wire::s::Pong>) {
                const double now = SteadyNow();
                const double rtt = now - m.clientTime;
                // Written as a negation so that NaN is rejected too, along with negative trips and
                // those over a minute.
                if (!(rtt >= 0) || rtt > 60) return;
                const int ms = static_cast<int>(std::lround(rtt * 1000.0));
                // Zero means no sample yet. After that the new sample weighs a quarter, and the
                // added 2 rounds to nearest: 100 followed by 60 gives (300 + 60 + 2) / 4 = 90.
                rttMs_ = rttMs_ == 0 ? ms : (rttMs_ * 3 + ms + 2) / 4;
                // The sample with the shortest round trip is the truest; let the best age slowly
                // so that a changed route is taken up.
                bestRoundTrip_ *= 1.05;
                // With a best of 40 ms and a route that now takes 60 ms, the limit grows by 5
                // percent per pong and first passes 60 on the ninth, at about 62 ms.
                if (rtt <= bestRoundTrip_) {
                    bestRoundTrip_ = rtt;
                    // Assumes the reply took half the round trip. A server time of 500 with a 0.04
                    // s trip, received at 100, gives an offset of 400.02.
                    clockOffset_ = m.serverTime + rtt / 2 - now;
                }
            } else {
                // Every other server message must be convertible to RoomEvent; it waits in the
                // queue and changes no state until Poll.
                events_.push_back(RoomEvent(std::move(m)));
            }
        },
        *message);
}

// State is applied as an event is handed out, so the room the game sees matches the events it has
// read. On false, out may hold a skipped event and must not be used.
bool EnetRoomsClient::Poll(RoomEvent& out) {
    while (!events_.empty()) {
        out = std::move(events_.front());
        events_.pop_front();
        // What a room sent reaches the game only while it is in that room.
        if (IsRoomEvent(out) && !state_.Room()) continue;
        state_.Apply(out);
        return true;
    }
    return false;
}

void EnetRoomsClient::SendReliable(const std::vector<uint8_t>& bytes) {
    if (!impl_->peer) return;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (p && enet_peer_send(impl_->peer, wire::kReliableChannel, p) != 0) enet_packet_destroy(p);
}

// Failures are queued like the service's own answers, so the caller learns of them through Poll.
// Kind 0 is create, 1 is join, anything else is random join.
void EnetRoomsClient::Fail(RoomError code, const std::string& message, int kind) {
    if (kind == 0) events_.push_back(room_event::CreateFailed{code, message});
    else if (kind == 1) events_.push_back(room_event::JoinFailed{code, message});
    else events_.push_back(room_event::RandomJoinFailed{code, message});
}

void EnetRoomsClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (!connected_) return Fail(RoomError::NotConnected, "not connected", 0);
    if (state_.Room()) return Fail(RoomError::AlreadyInRoom, "already in a room", 0);
    SendReliable(wire::Encode(wire::c::Create{name, options, nickname_, userId_}));
}

void EnetRoomsClient::JoinRoom(const std::string& name) {
    if (!connected_) return Fail(RoomError::NotConnected, "not connected", 1);
    if (state_.Room()) return Fail(RoomError::AlreadyInRoom, "already in a room", 1);
    SendReliable(wire::Encode(wire::c::Join{name, nickname_, userId_}));
}

void EnetRoomsClient::JoinRandomRoom(const NetMap& expectedProperties, int expectedMaxPlayers) {
    if (!connected_) return Fail(RoomError::NotConnected, "not connected", 2);
    if (state_.Room()) return Fail(RoomError::AlreadyInRoom, "already in a room", 2);
    SendReliable(wire::Encode(wire::c::JoinRandom{expectedProperties, expectedMaxPlayers, nickname_, userId_}));
}

void EnetRoomsClient::LeaveRoom() {
    if (!connected_ || !state_.Room()) return;
    SendReliable(wire::Encode(wire::c::Leave{}));
}

void EnetRoomsClient::SetRoomProperties(const NetMap& changed) {
    RoomSnapshot* room = state_.MutableRoom();
    if (!room) return;
    // Merged locally before sending, so the caller reads its own change at once instead of waiting
    // for the service.
    RoomState::MergeProperties(room->properties, changed);
    SendReliable(wire::Encode(wire::c::SetRoomProperties{changed}));
}

void EnetRoomsClient::SetLocalPlayerProperties(const NetMap& changed) {
    RoomSnapshot* room = state_.MutableRoom();
    if (!room) return;
    if (NetPlayer* me = room->Find(state_.LocalActor())) RoomState::MergeProperties(me->properties, changed);
    SendReliable(wire::Encode(wire::c::SetPlayerProperties{changed}));
}

void EnetRoomsClient::SetRoomOpen(bool open) {
    RoomSnapshot* room = state_.MutableRoom();
    if (!room) return;
    if (!IsMasterClient()) {
        Log::Warning("Rooms: only the master opens or closes the room");
        return;
    }
    room->open = open;
    SendReliable(wire::Encode(wire::c::SetOpen{open}));
}

void EnetRoomsClient::LoadLevelForAll(const std::string& level) {
    RoomSnapshot* room = state_.MutableRoom();
    if (!room) return;
    if (!IsMasterClient()) {
        Log::Warning("Rooms: only the master loads a level for the room");
        return;
    }
    room->level = level;
    SendReliable(wire::Encode(wire::c::LoadLevel{level}));
}

void EnetRoomsClient::Instantiate(int viewId, const std::string& path, const Vector3& position,
                                  const Quaternion& rotation, int group, const NetArray& data) {
    if (!state_.Room()) return;
    SendReliable(wire::Encode(wire::c::Instantiate{viewId, path, position, rotation, group, data}));
}

void EnetRoomsClient::Destroy(int viewId) {
    if (!state_.Room()) return;
    SendReliable(wire::Encode(wire::c::Destroy{viewId}));
}

void EnetRoomsClient::Call(int viewId, const std::string& method, CallTarget target, const NetArray& args) {
    if (!state_.Room()) return;
    SendReliable(wire::Encode(wire::c::Call{viewId, target, method, args}));
}

void EnetRoomsClient::SendState(int viewId, const std::vector<uint8_t>& blob) {
    if (!state_.Room() || !impl_->peer) return;
    // A blob of exactly the limit is still sent; a larger one is dropped whole, never cut.
    if (blob.size() > wire::kMaxStateBlob) {
        Log::Warning("Rooms: a state of " + std::to_string(blob.size()) + " bytes for view " + std::to_string(viewId) +
                     " is over the limit and is not sent");
        return;
    }
    const auto bytes = wire::Encode(wire::c::State{viewId, blob});
    // Unsequenced packets may be lost or arrive out of order, and ENet does not resend them, so a
    // state should not rely on an earlier one having arrived.
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (p && enet_peer_send(impl_->peer, wire::kStateChannel, p) != 0) enet_packet_destroy(p);
}

double EnetRoomsClient::ServerTime() const {
    if (!connected_) return lastServerTime_;
    const double t = SteadyNow() + clockOffset_;
    // A refined offset can put the estimate behind a time already given out. The last value is
    // then repeated until the estimate passes it, so callers never see time run backwards.
    if (t > lastServerTime_) lastServerTime_ = t;
    return lastServerTime_;
}

}  // namespace engine
