#include "app/buggy-rooms/rooms_service.h"

#include <enet/enet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "app/buggy-rooms/room_logic.h"
#include "platform/net/enet_setup.h"
#include "platform/net/wire.h"

namespace app::rooms {

using engine::EnetDropReason;

namespace {

// One ENet host addresses at most 4095 peers (its protocol's peer id field); a host takes up to
// this many players, with room for refusals beyond the cap.
constexpr int kPeersPerHost = 4000;
constexpr int kSparePeers = 16;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void StderrLog(std::string_view line) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::fprintf(stderr, "[rooms] %.*s\n", static_cast<int>(line.size()), line.data());
}

// Messages a peer may send: `rate` a second with bursts up to twice that.
struct Bucket {
    double tokens = 0;
    double last = 0;
    bool Take(double rate, double now) {
        const double cap = rate * 2;
        if (last == 0) tokens = cap;
        else tokens = std::min(cap, tokens + (now - last) * rate);
        last = now;
        if (tokens < 1) return false;
        tokens -= 1;
        return true;
    }
};

}  // namespace

struct Service::Impl : Outbox {
    ServiceOptions options;
    std::vector<ENetHost*> hosts;
    std::unique_ptr<RoomsLogic> logic;
    struct PeerSlot {
        ENetPeer* peer = nullptr;
        Bucket reliable, state;
    };
    std::unordered_map<PeerId, PeerSlot> peers;
    PeerId nextId = 1;
    std::atomic<int> players{0}, rooms{0};
    std::atomic<uint64_t> connections{0}, dropped{0}, relayedState{0};
    double epoch = SteadySeconds();

    double Now() const { return SteadySeconds() - epoch; }

    void Send(const PeerId* ids, size_t count, const std::vector<uint8_t>& bytes, bool reliable) override {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (!packet) return;
        const enet_uint8 channel = reliable ? engine::wire::kReliableChannel : engine::wire::kStateChannel;
        for (size_t i = 0; i < count; ++i) {
            auto it = peers.find(ids[i]);
            if (it != peers.end()) enet_peer_send(it->second.peer, channel, packet);
        }
        // Nobody took it: ENet frees a packet only once a peer has.
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Drop(PeerId id, EnetDropReason reason) override {
        auto it = peers.find(id);
        if (it != peers.end()) enet_peer_disconnect(it->second.peer, static_cast<enet_uint32>(reason));
    }

    void Handle(ENetEvent& ev);
    // Handles what one host has, waiting up to timeoutMs for the first; the count handled.
    int Drain(ENetHost* host, int timeoutMs);

    void Log(std::string_view line) const {
        if (options.log) options.log(line);
        else StderrLog(line);
    }
};

Service::Service(ServiceOptions options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

Service::~Service() {
    for (ENetHost* h : impl_->hosts) enet_host_destroy(h);
}

namespace {
// A socket for one more host on a port others already hold: each socket asks to share it before
// binding, and the kernel keeps each client's datagrams on one socket.
bool ShareAndBind(ENetHost* host, const ENetAddress& address) {
    const int yes = 1;
    if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes) != 0) return false;
    return enet_socket_bind(host->socket, &address) == 0;
}
}  // namespace

bool Service::Start() {
    Impl& s = *impl_;
    if (!engine::EnsureEnet()) {
        s.Log("the network library did not start");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, s.options.bindAddress.c_str()) != 0) {
        s.Log("cannot bind to '" + s.options.bindAddress + "': not an IPv4 address");
        return false;
    }
    address.port = s.options.port;
    const int cap = std::clamp(s.options.maxConnections, 1, kMaxPlayersPerProcess);
    if (cap != s.options.maxConnections) {
        s.Log("player cap " + std::to_string(s.options.maxConnections) + " taken as " + std::to_string(cap));
        s.options.maxConnections = cap;
    }
    // One host while the cap fits one; past that several hosts share the port.
    const int hostCount = (cap + kPeersPerHost - 1) / kPeersPerHost;
    const size_t peersPerHost = static_cast<size_t>(std::min(cap, kPeersPerHost) + kSparePeers);
    for (int i = 0; i < hostCount; ++i) {
        ENetHost* host = hostCount == 1
                             ? enet_host_create(&address, peersPerHost, engine::wire::kChannelCount, 0, 0)
                             : enet_host_create(nullptr, peersPerHost, engine::wire::kChannelCount, 0, 0);
        if (host && hostCount > 1 && !ShareAndBind(host, address)) {
            enet_host_destroy(host);
            host = nullptr;
        }
        if (!host) {
            s.Log("cannot bind " + s.options.bindAddress + ":" + std::to_string(address.port));
            return false;
        }
        // Thousands of players' state arrives in bursts; the default buffer of a quarter megabyte
        // overflows and the kernel drops datagrams (it caps the request at its own maximum).
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 8 * 1024 * 1024);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 8 * 1024 * 1024);
        host->maximumPacketSize = engine::wire::kMaxServerPacket;
        host->maximumWaitingData = 256 * 1024;
        s.hosts.push_back(host);
        if (i == 0) {
            // The port 0 picked is the one the other hosts share.
            ENetAddress bound{};
            enet_socket_get_address(host->socket, &bound);
            address.port = bound.port;
        }
    }
    port_ = address.port;
    s.logic = std::make_unique<RoomsLogic>(
        s, [this](std::string_view line) { impl_->Log(line); }, [this] { return impl_->Now(); });
    return true;
}

void Service::Impl::Handle(ENetEvent& ev) {
    switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            if (static_cast<int>(peers.size()) >= options.maxConnections) {
                Log("a connection beyond the player cap of " + std::to_string(options.maxConnections) + " is refused");
                ev.peer->data = nullptr;
                enet_peer_disconnect(ev.peer, static_cast<enet_uint32>(EnetDropReason::Refused));
                break;
            }
            const PeerId id = nextId++;
            if (nextId == 0) nextId = 1;
            ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
            const int timeout = options.heartbeatTimeoutMs > 0 ? options.heartbeatTimeoutMs : 10000;
            enet_peer_timeout(ev.peer, 32, static_cast<enet_uint32>(timeout / 2), static_cast<enet_uint32>(timeout));
            peers[id].peer = ev.peer;
            logic->OnConnect(id);
            ++connections;
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(ev.peer->data));
            auto it = peers.find(id);
            if (id != 0 && it != peers.end()) {
                const bool state = ev.channelID == engine::wire::kStateChannel;
                const double now = Now();
                const bool allowed = state ? it->second.state.Take(options.statePerSecond, now)
                                           : it->second.reliable.Take(options.reliablePerSecond, now);
                if (allowed) logic->OnPacket(id, ev.packet->data, ev.packet->dataLength);
                else logic->Refuse(id, state ? "over the state rate limit" : "over the request rate limit");
            }
            enet_packet_destroy(ev.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(ev.peer->data));
            ev.peer->data = nullptr;
            if (id != 0 && peers.erase(id)) logic->OnDisconnect(id);
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
    }
}

int Service::Impl::Drain(ENetHost* host, int timeoutMs) {
    ENetEvent ev;
    int handled = 0;
    int got = enet_host_service(host, &ev, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
    while (got > 0) {
        Handle(ev);
        ++handled;
        got = enet_host_check_events(host, &ev);
    }
    return handled;
}

void Service::RunOnce(int timeoutMs) {
    Impl& s = *impl_;
    if (s.hosts.empty()) return;
    if (s.hosts.size() == 1) {
        // What this pass queued goes out at the start of the next one, which sends before it
        // waits: a flush here would walk every peer once more per pass.
        s.Drain(s.hosts[0], timeoutMs);
    } else {
        int handled = 0;
        for (ENetHost* h : s.hosts) handled += s.Drain(h, 0);
        if (handled == 0) {
            std::vector<pollfd> fds;
            for (ENetHost* h : s.hosts) fds.push_back({h->socket, POLLIN, 0});
            poll(fds.data(), fds.size(), timeoutMs < 0 ? 0 : timeoutMs);
            for (ENetHost* h : s.hosts) handled += s.Drain(h, 0);
        }
        // A message handled on one host is often for peers of another, which was serviced
        // before it: send those now rather than after the next wait.
        if (handled) for (ENetHost* h : s.hosts) enet_host_flush(h);
    }
    s.players = s.logic->playerCount();
    s.rooms = s.logic->roomCount();
    s.dropped = s.logic->dropped();
    s.relayedState = s.logic->relayedState();
}

void Service::Shutdown() {
    Impl& s = *impl_;
    if (s.hosts.empty()) return;
    for (auto& [id, slot] : s.peers) enet_peer_disconnect(slot.peer, static_cast<enet_uint32>(EnetDropReason::ServerClosed));
    for (ENetHost* h : s.hosts) enet_host_flush(h);
    // Give the goodbyes a moment to be acknowledged.
    const double until = SteadySeconds() + 0.2;
    while (!s.peers.empty() && SteadySeconds() < until) {
        for (ENetHost* h : s.hosts) {
            ENetEvent ev;
            while (enet_host_service(h, &ev, 1) > 0) {
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
                if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                    const auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(ev.peer->data));
                    if (s.peers.erase(id)) s.logic->OnDisconnect(id);
                }
            }
        }
    }
    for (ENetHost* h : s.hosts) enet_host_destroy(h);
    s.hosts.clear();
}

Service::Counters Service::counters() const {
    return {impl_->connections.load(), static_cast<uint64_t>(impl_->rooms.load()), impl_->dropped.load(),
            impl_->relayedState.load()};
}
int Service::playerCount() const { return impl_->players.load(); }
int Service::roomCount() const { return impl_->rooms.load(); }

// ---- in-process ----

std::unique_ptr<InProcessService> InProcessService::Start(ServiceOptions options) {
    auto service = std::make_unique<Service>(std::move(options));
    if (!service->Start()) return nullptr;
    std::unique_ptr<InProcessService> running(new InProcessService());
    running->port_ = service->port();
    running->service_ = std::move(service);
    InProcessService* self = running.get();
    running->thread_ = std::thread([self] {
        while (!self->stop_.load()) self->service_->RunOnce(5);
        self->service_->Shutdown();
    });
    return running;
}

InProcessService::~InProcessService() { Stop(); }

void InProcessService::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace app::rooms
