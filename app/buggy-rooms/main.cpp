// buggy-rooms: the real-time rooms service on its own. It binds 127.0.0.1 unless told otherwise,
// prints one readiness line with the port it bound, and runs until interrupted.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/buggy-rooms/rooms_service.h"

namespace {
// Shared between the signal handler and the loop in main; once set it stays set.
std::atomic<bool> g_stop{false};
// Storing the flag is all the handler does; the shutdown itself runs in main, outside signal
// context.
void OnSignal(int) { g_stop = true; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"buggy-rooms: the rooms service for online races"};
    app::rooms::ServiceOptions options;
    // Parsed as an int so the range check sees the real number: 80000 is refused, where a 16-bit
    // value would wrap to 14464.
    int port = 0;
    cli.add_option("--port", port, "UDP port to bind; 0 picks a free one")->check(CLI::Range(0, 65535));
    cli.add_option("--bind", options.bindAddress, "IPv4 address to bind (loopback unless told)");
    cli.add_option("--max-players", options.maxConnections, "connections the service holds at once")
        ->check(CLI::Range(1, app::rooms::kMaxPlayersPerProcess));
    cli.add_option("--heartbeat-ms", options.heartbeatTimeoutMs, "silence after which a client is dropped")
        ->check(CLI::Range(500, 120000));
    CLI11_PARSE(cli, argc, argv);
    options.port = static_cast<uint16_t>(port);

    app::rooms::Service service(options);
    if (!service.Start()) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Prints service.port() and not the option, since with --port 0 the number is known only after
    // Start.
    std::printf("buggy-rooms listening on %s:%u\n", options.bindAddress.c_str(), static_cast<unsigned>(service.port()));
    // Output to a pipe is buffered, so without the flush a waiting parent process would not see
    // the line.
    std::fflush(stdout);
    while (!g_stop.load()) service.RunOnce(10);
    service.Shutdown();
    return 0;
}
