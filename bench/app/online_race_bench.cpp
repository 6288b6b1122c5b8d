// An online race of three headless clients through one rooms service on loopback: the host hosts
// a private room and starts once the two guests are in; each races forest:1 with the autopilot.
// Reports for each client the game time raced, the wall time, the real-time factor (game time
// over wall time: the clients run at the wall clock's pace, so 1.00 means the client kept up), its
// CPU time over its wall time (the share of a core it needed), peak memory, and whether the
// three standings agree. Figures are reported, never asserted. Other arguments are ignored.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One started process and what is learnt about it. Drain adds to the output while it runs; Reap
// fills in the times, peak, status and done flag once it has ended.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string output;
    std::chrono::steady_clock::time_point began;
    double wall = 0, cpu = 0;
    long peakKb = 0;
    int status = -1;
    bool done = false;
};

// Joins the child's stdout and stderr in one pipe and keeps the read end in fd for Drain.
Child Start(std::vector<std::string> argv) {
    Child c;
    int out[2];
    if (pipe(out) != 0) return c;
    c.began = std::chrono::steady_clock::now();
    c.pid = fork();
    if (c.pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit leaves without flushing the stdio buffers copied
        // from the parent, and 127 then shows as the exit code.
        _exit(127);
    }
    // While the parent held a write end, the pipe would never report end of file after the child's
    // exit.
    close(out[1]);
    c.fd = out[0];
    return c;
}

// Reads what is there without waiting.
void Drain(Child& c) {
    char buf[4096];
    for (;;) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(c.fd, &set);
        timeval none{0, 0};
        // The zero timeout turns select into a poll: with nothing waiting it returns 0. At end of
        // file the descriptor counts as readable, read gives 0, and the loop ends there.
        if (select(c.fd + 1, &set, nullptr, nullptr, &none) <= 0) return;
        const ssize_t n = read(c.fd, buf, sizeof buf);
        if (n <= 0) return;
        c.output.append(buf, size_t(n));
    }
}

// Collects the child if it has ended; with WNOHANG, wait4 returns 0 while it still runs. The done
// flag keeps a collected pid from being waited for again, as the system may reuse the number.
void Reap(Child& c) {
    if (c.done) return;
    int status = 0;
    rusage usage{};
    if (wait4(c.pid, &status, WNOHANG, &usage) != c.pid) return;
    c.done = true;
    // A child ended by a signal has no exit code and shows as -1.
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The clock stops when the exit is noticed, so the polling pause, 100 ms in main's loop, can
    // be part of the figure.
    c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - c.began).count();
    c.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    c.peakKb = usage.ru_maxrss;
}

// Needs the closing newline, so a line that has only half arrived gives nullopt and the caller
// tries again after the next Drain. "Room code: ABCD" plus newline, with the marker "Room code: ",
// gives "ABCD".
std::optional<std::string> After(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return std::nullopt;
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    return text.substr(at + marker.size(), end - at - marker.size());
}

// Keeps place and name and drops the time, so two clients agree when they list the same order. "1.
// Player  time 95.2" becomes "1. Player".
std::vector<std::string> Standings(const std::string& output) {
    std::vector<std::string> rows;
    static const std::regex line(R"(^(\d+)\. (.+?)  time )");
    std::istringstream in(output);
    std::string l;
    while (std::getline(in, l)) {
        std::smatch m;
        if (std::regex_search(l, m, line)) rows.push_back(m[1].str() + ". " + m[2].str());
    }
    return rows;
}

}  // namespace

int main() {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("bench_online_" + std::to_string(getpid()));
    std::filesystem::remove_all(scratch);
    // Port 0 lets the system choose a free port, which is why the address has to be read from the
    // service's output.
    Child service = Start({BUGGY_ROOMS_BINARY, "--port", "0"});
    std::optional<std::string> address;
    for (int i = 0; i < 200 && !address; ++i) {
        Drain(service);
        address = After(service.output, "listening on ");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!address) {
        std::printf("online race: the rooms service did not start\n%s\n", service.output.c_str());
        return 0;
    }
    auto client = [&](const std::string& name, std::vector<std::string> extra, int seed) {
        std::vector<std::string> argv = {BUGGY_BINARY, "--headless", "--autopilot", "--rooms", *address, "--online", "forest:1",
                                         "--log-level", "warning", "--data-dir", (scratch / name).string(),
                                         "--seed", std::to_string(seed)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return Start(argv);
    };
    std::vector<Child> clients;
    clients.push_back(client("host", {"--host-private", "--players", "3"}, 11));
    std::optional<std::string> code;
    // Waits up to about 30 s, 600 turns of 50 ms. The guests cannot start earlier because the code
    // goes on their command line.
    for (int i = 0; i < 600 && !code; ++i) {
        Drain(service);
        Drain(clients[0]);
        code = After(clients[0].output, "Room code: ");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!code) {
        std::printf("online race: the host printed no room code\n%s\n", clients[0].output.c_str());
    } else {
        clients.push_back(client("guest1", {"--private", *code}, 12));
        clients.push_back(client("guest2", {"--private", *code}, 13));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    for (;;) {
        // The service's log too: a pipe nobody reads would stop it at the next line it writes.
        Drain(service);
        bool all = true;
        for (Child& c : clients) {
            Drain(c);
            Reap(c);
            all = all && c.done;
        }
        if (all || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("online race, 3 headless clients on forest:1 through one rooms service:\n");
    const std::vector<std::string> first = Standings(clients[0].output);
    bool agree = true;
    for (size_t i = 0; i < clients.size(); ++i) {
        Child& c = clients[i];
        Drain(c);
        if (!c.done) {
            // A client still running at the deadline is killed and then given about a second to be
            // collected; its status becomes -1.
            kill(c.pid, SIGKILL);
            for (int w = 0; w < 50 && !c.done; ++w) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                Reap(c);
            }
        }
        double game = 0;
        // Without this line in the output game stays 0, and the factor shows as 0.00. Otherwise 95
        // s of game time in 100 s of wall time gives 0.95.
        if (auto line = After(c.output, "Online job: ")) std::sscanf(line->c_str(), "%lf", &game);
        const double rtf = c.wall > 0 ? game / c.wall : 0.0;
        std::printf("  client %zu: exit %d, %.1f s of game time in %.1f s wall: real-time factor %.2f; CPU %.1f s (%.0f%% of a core), peak %ld MB\n",
                    i + 1, c.status, game, c.wall, rtf, c.cpu, c.wall > 0 ? 100.0 * c.cpu / c.wall : 0.0, c.peakKb / 1024);
        agree = agree && Standings(c.output) == first;
    }
    // Empty lists are equal too, so clients that printed no standings must not count as agreeing.
    std::printf("  standings agree on every client: %s (%zu racers)\n", agree && !first.empty() ? "yes" : "no", first.size());
    kill(service.pid, SIGTERM);
    for (int i = 0; i < 50 && !service.done; ++i) {
        Reap(service);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
