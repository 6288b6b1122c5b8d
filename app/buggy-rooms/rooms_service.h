#pragma once
// The rooms service: rooms of up to seven players, matchmaking on app id, version and the rooms'
// lobby-listed properties, and one total order of events per room. One thread runs it; the game
// starts one in-process when no service address is configured.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace app::rooms {

struct ServiceOptions {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 0;  // 0 picks a free one
    int maxConnections = 8000;
    int heartbeatTimeoutMs = 10000;
    // Reliable messages (room requests, calls) and state messages a peer may send per second,
    // with a burst of twice as many.
    int reliablePerSecond = 200;
    int statePerSecond = 100;
    // Where log lines go (they come from the service's thread); stderr when unset.
    std::function<void(std::string_view)> log;
};

class Service {
public:
    explicit Service(ServiceOptions options);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Binds; false (logged) when the address or port can't be had.
    bool Start();
    uint16_t port() const { return port_; }
    // Handles what arrived, waiting up to timeoutMs for something; the service's one thread calls it.
    void RunOnce(int timeoutMs);
    // Tells every client the service is closing and lets the goodbyes go out.
    void Shutdown();

    // For tests and the benchmark: counts since start.
    struct Counters {
        uint64_t connections = 0, rooms = 0, dropped = 0, relayedState = 0;
    };
    Counters counters() const;
    int playerCount() const;
    int roomCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint16_t port_ = 0;
};

// The service on a thread of its own, for the game and for tests.
class InProcessService {
public:
    // Started and bound, or null (logged) when it could not bind.
    static std::unique_ptr<InProcessService> Start(ServiceOptions options = {});
    ~InProcessService();
    uint16_t port() const { return port_; }
    void Stop();

private:
    InProcessService() = default;
    std::unique_ptr<Service> service_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    uint16_t port_ = 0;
};

}  // namespace app::rooms
