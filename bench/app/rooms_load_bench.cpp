// How many players one rooms service process holds. The service runs as its own process (the
// real buggy-rooms binary); this program plays the players from a few threads, each thread one
// ENet host with many connections. Players fill rooms of seven; each owns one object and sends
// its state ten times a second, stamped with the sending time, and every receiver measures the
// relay latency (sender -> service -> receiver on loopback). Reports, asserts nothing.
//
//   bench_rooms_load [--steps 1000,3000,5000] [--seconds 5] [--threads 8]
#include <enet/enet.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/enet_setup.h"
#include "platform/net/wire.h"

extern char** environ;

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// A steady clock shared by the threads of this process, so a stamp written by one thread can be
// subtracted from a reading in another.
int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

struct ServiceProcess {
    pid_t pid = 0;
    uint16_t port = 0;

    // Returns true only once the service has printed its port, so the caller may connect at once.
    // It blocks until that first line, or the end of the output, arrives.
    bool Start(int maxPlayers) {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string cap = std::to_string(maxPlayers);
        char* args[] = {const_cast<char*>(BUGGY_ROOMS_BINARY), const_cast<char*>("--port"), const_cast<char*>("0"),
                        const_cast<char*>("--max-players"), const_cast<char*>(cap.c_str()), nullptr};
        const int rc = posix_spawn(&pid, BUGGY_ROOMS_BINARY, &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        // Has to come before the reading below: with this write end open, read would never see end
        // of file if the service ended without printing its line.
        close(out[1]);
        if (rc != 0) return false;
        // The readiness line: "buggy-rooms listening on 127.0.0.1:PORT".
        std::string line;
        char ch;
        while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        close(out[0]);
        const auto colon = line.rfind(':');
        if (colon == std::string::npos) return false;
        port = static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
        return port != 0;
    }
    // User + system CPU seconds of the service so far.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The process name stands in brackets and may hold spaces or brackets itself, so the
        // fields are counted from the last ")". Skipping that and one space makes the next word
        // field 3, where the loop starts; 14 and 15 are user and system time.
        const auto close = text.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        // Both times are in clock ticks: 250 + 50 ticks at 100 per second make 3.0 s.
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // Walks the status text word by word; the number after "VmRSS:" is in kB. Gives 0 if the
    // process has gone or has no such line.
    long RssKb() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        long value = 0;
        while (status >> key) {
            if (key == "VmRSS:") {
                status >> value;
                return value;
            }
        }
        return 0;
    }
    // Waits without a limit for the service to end. The guard makes a second call do nothing; it
    // matters because kill with pid 0 would signal this program's own process group.
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }
};

// One simulated player. It is welcomed, then joins a room, and sends state only once made is set.
// peer is null when the connection could not be made or has ended.
struct Sim {
    ENetPeer* peer = nullptr;
    int index = 0;  // global player number
    bool welcomed = false, joined = false, made = false;
    int actor = 0;
    int view = 0;
    int64_t nextSend = 0;
    int64_t retryJoinAt = 0;  // 0: no join waiting
};

// Shared by the player threads. The counters are atomic because they change during the run; the
// latencies are collected per thread and added under the mutex when a thread finishes. Counting of
// sends and receipts depends on measuring.
struct Results {
    std::mutex mutex;
    std::vector<int64_t> latencyNs;
    std::atomic<uint64_t> sent{0}, received{0}, expected{0};
    std::atomic<int> connected{0}, welcomed{0}, joined{0}, failed{0};
    std::atomic<bool> measuring{false};
};

// One thread's share of the players, on one ENet host.
// Players fill rooms of seven in order; the last room may hold fewer.
int RoomSize(int index, int totalPlayers) {
    // With 1000 players in rooms of seven, player 996 is in room 142, which starts at player 994
    // and holds min(7, 1000 - 994) = 6.
    const int room = index / kMaxPlayersPerRoom;
    return std::min(kMaxPlayersPerRoom, totalPlayers - room * kMaxPlayersPerRoom);
}

// Plays count players, numbered from first, on one thread. After connecting them it alternates
// between handling the waiting events and sending the states that are due. The steps follow the
// replies: Hello after the connection, Create or Join after Welcome, Instantiate after Joined, and
// State only after that.
void RunPlayers(int first, int count, int totalPlayers, uint16_t port, int64_t untilNs, Results& results,
                std::atomic<bool>& stop) {
    ENetHost* host = enet_host_create(nullptr, static_cast<size_t>(count), wire::kChannelCount, 0, 0);
    if (!host) {
        results.failed += count;
        return;
    }
    // All connections of this thread share one socket, so bursts meet in its buffers. Packets
    // dropped there would count as lost in the table. The system may grant less than asked.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 8 * 1024 * 1024);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 8 * 1024 * 1024);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    std::vector<Sim> sims(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        sims[i].index = first + i;
        sims[i].peer = enet_host_connect(host, &address, wire::kChannelCount, 0);
        // Events name only the peer, and this pointer leads back to its player. sims must
        // therefore not be resized while the connections live.
        if (sims[i].peer) sims[i].peer->data = &sims[i];
        // Spread the connects so the service's accept path is not one burst.
        if (i % 50 == 49) enet_host_service(host, nullptr, 0);
    }
    std::vector<int64_t> local;
    local.reserve(1 << 20);
    auto send = [](ENetPeer* peer, const std::vector<uint8_t>& bytes, bool reliable) {
        // Protocol steps are sent reliably. State goes unsequenced: a lost packet is not sent
        // again, and a late one does not hold up newer ones.
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        enet_peer_send(peer, reliable ? wire::kReliableChannel : wire::kStateChannel, p);
    };
    while (!stop.load() && NowNs() < untilNs) {
        ENetEvent ev;
        while (enet_host_service(host, &ev, 0) > 0) {
            Sim* sim = static_cast<Sim*>(ev.peer->data);
            if (ev.type == ENET_EVENT_TYPE_CONNECT && sim) {
                ++results.connected;
                send(ev.peer, wire::Encode(wire::c::Hello{wire::kProtocol, "bench", "1.0"}), true);
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                std::string error;
                auto m = wire::DecodeServer(ev.packet->data, ev.packet->dataLength, error);
                // A received packet belongs to the receiver, so it is destroyed here, before the
                // continue below could skip it.
                enet_packet_destroy(ev.packet);
                if (!m || !sim) continue;
                if (std::holds_alternative<wire::s::Welcome>(*m)) {
                    sim->welcomed = true;
                    ++results.welcomed;
                    // Seven to a room, by name; the first of each seven makes it.
                    const std::string room = "load-" + std::to_string(sim->index / kMaxPlayersPerRoom);
                    if (sim->index % kMaxPlayersPerRoom == 0) {
                        RoomOptions o;
                        send(ev.peer, wire::Encode(wire::c::Create{room, o, "p", ""}), true);
                    } else {
                        send(ev.peer, wire::Encode(wire::c::Join{room, "p", ""}), true);
                    }
                } else if (auto* j = std::get_if<room_event::Joined>(&*m)) {
                    sim->joined = true;
                    sim->actor = j->localActor;
                    // Built from the actor number so that players in one room get different views.
                    sim->view = sim->actor * kViewsPerActor + 1;
                    send(ev.peer,
                         wire::Encode(wire::c::Instantiate{sim->view, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {}}), true);
                    sim->made = true;
                    // Spreads the first sends over 0 to 99 ms by player number, so players who
                    // join together do not send in step. Player 250 starts 50 ms after joining.
                    sim->nextSend = NowNs() + (sim->index % 100) * 1000000LL;
                    ++results.joined;
                } else if (std::holds_alternative<room_event::JoinFailed>(*m)) {
                    // The room's maker is not in yet: try again shortly.
                    sim->retryJoinAt = NowNs() + 50000000LL;
                } else if (auto* st = std::get_if<room_event::State>(&*m)) {
                    // The first eight bytes hold the sender's clock reading, and a shorter blob
                    // cannot contain one. Receipts outside the measuring window are ignored.
                    if (st->blob.size() >= 8 && results.measuring.load()) {
                        int64_t stamp = 0;
                        std::memcpy(&stamp, st->blob.data(), 8);
                        local.push_back(NowNs() - stamp);
                        ++results.received;
                    }
                }
            } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT && sim) {
                // Cleared so that neither the send loop nor the closing loop uses a peer whose
                // connection has ended.
                sim->peer = nullptr;
                ++results.failed;
            }
        }
        // One reading serves the whole pass and is also the stamp, so the measured latency
        // includes the wait until the flush below.
        const int64_t now = NowNs();
        for (Sim& sim : sims) {
            if (sim.retryJoinAt != 0 && now >= sim.retryJoinAt && sim.peer) {
                sim.retryJoinAt = 0;
                const std::string room = "load-" + std::to_string(sim.index / kMaxPlayersPerRoom);
                send(sim.peer, wire::Encode(wire::c::Join{room, "p", ""}), true);
            }
            if (!sim.made || !sim.peer || now < sim.nextSend) continue;
            // Counts on from the due time, not from now, so lateness does not add up: due at 1.000
            // s and sent at 1.003 s, the next is due at 1.100 s. After a stall the missed sends go
            // out one per pass.
            sim.nextSend += 100000000LL;  // ten a second
            std::vector<uint8_t> blob(40, 0);  // about a car's pose and velocity
            std::memcpy(blob.data(), &now, 8);
            send(sim.peer, wire::Encode(wire::c::State{sim.view, blob}), false);
            if (results.measuring.load()) {
                ++results.sent;
                // A state should reach everyone in the room but its sender, so one send in a full
                // room of seven adds 6.
                results.expected += static_cast<uint64_t>(RoomSize(sim.index, totalPlayers) - 1);
            }
        }
        // Sending only queues a packet; the flush puts it on the wire before the thread sleeps.
        enet_host_flush(host);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Says goodbye at once and waits for no reply. The event loop is over, so these endings are
    // not counted as failed.
    for (Sim& sim : sims)
        if (sim.peer) enet_peer_disconnect_now(sim.peer, 0);
    enet_host_flush(host);
    enet_host_destroy(host);
    std::lock_guard<std::mutex> lock(results.mutex);
    results.latencyNs.insert(results.latencyNs.end(), local.begin(), local.end());
}

// Returns milliseconds and reorders v, since nth_element puts only the k-th value in its place.
// With 200 samples, p 0.50 picks index 100; p 1.0 would give 200 and is brought back to 199, the
// largest.
double Percentile(std::vector<int64_t>& v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return static_cast<double>(v[k]) / 1e6;
}

// Empty parts are skipped, so "1000,,3000" gives two steps. stoi throws on a part that does not
// start with a number.
std::vector<int> ParseSteps(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(std::stoi(part));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> steps = {1000, 2000, 3000, 4000, 5000};
    double seconds = 5;
    int threads = 8;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--steps") steps = ParseSteps(argv[i + 1]);
        else if (key == "--seconds") seconds = std::stod(argv[i + 1]);
        else if (key == "--threads") threads = std::max(1, std::stoi(argv[i + 1]));
    }
    if (!EnsureEnet()) return 1;
    std::printf("players  joined  dropped  state/s in  relayed/s  lost  p50 ms  p99 ms  max ms  service CPU  service RSS\n");
    for (int players : steps) {
        ServiceProcess service;
        if (!service.Start(players + 16)) {
            std::fprintf(stderr, "the service did not start\n");
            return 1;
        }
        Results results;
        std::atomic<bool> stop{false};
        const double warmup = 3.0;
        const int64_t until = NowNs() + static_cast<int64_t>((warmup + seconds) * 1e9);
        std::vector<std::thread> pool;
        // Rounded up so that no player is left over: 1000 players on 7 threads give six shares of
        // 143 and a last one of 142.
        const int per = (players + threads - 1) / threads;
        for (int t = 0; t < threads; ++t) {
            const int first = t * per;
            const int count = std::min(per, players - first);
            // Rounding up can leave late threads with nothing: 5 players on 4 threads make shares
            // of 2, 2 and 1, and the fourth count is -1.
            if (count > 0)
                pool.emplace_back(RunPlayers, first, count, players, service.port, until, std::ref(results), std::ref(stop));
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
        // Read after the warm-up, so the cost of connecting and joining up to then stays out of
        // the CPU figure.
        const double cpu0 = service.CpuSeconds();
        results.measuring = true;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        results.measuring = false;
        const double cpu1 = service.CpuSeconds();
        // Read before the players are told to stop, while the service still holds their
        // connections.
        const long rss = service.RssKb();
        stop = true;
        // The threads end before the service does; otherwise its shutdown could reach them as
        // disconnects. They also use results and stop, which live in this turn of the loop.
        for (auto& t : pool) t.join();
        service.Stop();
        // Sends and receipts are counted over the same window, so the edges can make it a hair negative.
        const double lost = results.expected.load() == 0
                                ? 0.0
                                : std::max(0.0, 100.0 * (1.0 - static_cast<double>(results.received.load()) /
                                                                   static_cast<double>(results.expected.load())));
        // Each Percentile call selects afresh, so the reordering by the others does not matter.
        // The CPU share is relative to one core: 6 s of CPU in a 5 s window shows as 120%.
        std::printf("%7d  %6d  %7d  %10.0f  %9.0f  %3.1f%%  %6.2f  %6.2f  %6.2f  %10.0f%%  %8ld MB\n", players, results.joined.load(), results.failed.load(),
                    static_cast<double>(results.sent.load()) / seconds,
                    static_cast<double>(results.received.load()) / seconds, lost, Percentile(results.latencyNs, 0.50),
                    Percentile(results.latencyNs, 0.99), Percentile(results.latencyNs, 1.0),
                    100.0 * (cpu1 - cpu0) / seconds, rss / 1024);
        std::fflush(stdout);
    }
    return 0;
}
