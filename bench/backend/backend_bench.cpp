// Load on buggy-backend run as its own process on 4 cores (taskset -c 0-3), from client threads
// on the other cores: logins per second against the bound argon2id sets (4 cores / one hash's
// time, measured in this run), then saves, leaderboard reads and profile reads per second, each
// with p50 and p99 latency. Figures are reported, not asserted. SQLite always; PostgreSQL when
// BUGGY_TEST_POSTGRES names a cluster (scripts/with-postgres starts one).
//
//   bench_backend [--seconds N] [--clients N]   (other arguments are ignored)
#include <httplib.h>
#include <libpq-fe.h>
#include <sched.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "7E2A1";
constexpr int kServiceCores = 4;
constexpr int kLoginAccounts = 64;
constexpr int kBoardAccounts = 2000;

void PinToCores(int first, int last) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = first; c <= last; ++c) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// buggy-backend under taskset, its readiness line read from a pipe.
class ServiceProcess {
public:
    explicit ServiceProcess(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            const std::string cores = "0-" + std::to_string(kServiceCores - 1);
            execlp("taskset", "taskset", "-c", cores.c_str(), BUGGY_BACKEND_BINARY, "--port", "0", "--db", db.c_str(),
                   "--test-admin", "--threads", "32", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        std::sscanf(line.c_str(), "buggy-backend ready port=%d", &port_);
    }
    ~ServiceProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

struct Figures {
    double per_second = 0;
    double p50_ms = 0;
    double p99_ms = 0;
    long failures = 0;
};

// `clients` threads each run `call` (true when it succeeded) for `seconds`.
Figures Load(int clients, double seconds, const std::function<bool(httplib::Client&, int thread, long n)>& call, int port) {
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<long> failures{0};
    std::atomic<bool> go{false};
    const auto deadline_after = std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    Clock::time_point start;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            while (!go) std::this_thread::yield();
            const auto end = start + deadline_after;
            for (long n = 0; Clock::now() < end; ++n) {
                const auto before = Clock::now();
                const bool ok = call(client, t, n);
                latencies[static_cast<std::size_t>(t)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                if (!ok) ++failures;
            }
        });
    }
    start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Figures f;
    f.failures = failures;
    if (all.empty()) return f;
    f.per_second = static_cast<double>(all.size()) / elapsed;
    f.p50_ms = all[all.size() / 2];
    f.p99_ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return f;
}

httplib::Headers Headers(const std::string& ticket = "") {
    httplib::Headers h{{"X-Title-Id", kTitle}};
    if (!ticket.empty()) h.emplace("X-Session-Ticket", ticket);
    return h;
}

std::mutex g_failure_mutex;
std::string g_first_failure;

bool PostOk(httplib::Client& c, const char* path, const std::string& body, const std::string& ticket = "") {
    auto r = c.Post(path, Headers(ticket), body, "application/json");
    if (r && r->status == 200) return true;
    std::lock_guard lock(g_failure_mutex);
    if (g_first_failure.empty())
        g_first_failure = std::string(path) + ": " + (r ? std::to_string(r->status) + " " + r->body : httplib::to_string(r.error()));
    return false;
}

double OneHashSeconds() {
    // Measured on one of the service's cores, as the service would hash.
    PinToCores(0, 0);
    char out[crypto_pwhash_STRBYTES];
    const char* password = "benchmark-password";
    (void)!crypto_pwhash_str(out, password, std::strlen(password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE);  // warm-up
    const int runs = 5;
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i)
        (void)!crypto_pwhash_str(out, password, std::strlen(password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE);
    const double s = std::chrono::duration<double>(Clock::now() - start).count() / runs;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    PinToCores(kServiceCores, std::max(kServiceCores, cores - 1));
    return s;
}

void Print(const char* what, const Figures& f, const std::string& note = "") {
    std::printf("  %-18s %9.0f req/s   p50 %7.2f ms   p99 %7.2f ms   failed %ld%s\n", what, f.per_second, f.p50_ms,
                f.p99_ms, f.failures, note.c_str());
    std::lock_guard lock(g_failure_mutex);
    if (!g_first_failure.empty()) std::printf("    first failure: %s\n", g_first_failure.substr(0, 160).c_str());
    g_first_failure.clear();
}

// Four hashes at once, one on each service core: what the machine's memory allows in parallel.
double ParallelHashSeconds() {
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int core = 0; core < kServiceCores; ++core) {
        threads.emplace_back([core] {
            PinToCores(core, core);
            char out[crypto_pwhash_STRBYTES];
            const char* password = "benchmark-password";
            for (int i = 0; i < 3; ++i)
                (void)!crypto_pwhash_str(out, password, std::strlen(password), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         crypto_pwhash_MEMLIMIT_INTERACTIVE);
        });
    }
    for (auto& t : threads) t.join();
    return std::chrono::duration<double>(Clock::now() - start).count() / 3;
}

void RunOn(const std::string& label, const std::string& db, double seconds, int clients, double hash_seconds) {
    ServiceProcess service(db);
    if (service.port() <= 0) {
        std::printf("%s: the service did not start\n", label.c_str());
        return;
    }
    const int port = service.port();
    httplib::Client admin("127.0.0.1", port);
    admin.set_read_timeout(120, 0);
    // Login accounts (hashed by the service) and a crowd of scored accounts for the board.
    json logins = json::array();
    for (int i = 0; i < kLoginAccounts; ++i)
        logins.push_back({{"display_name", "Bench" + std::to_string(i)},
                          {"email", "bench" + std::to_string(i) + "@example.com"},
                          {"password", "password" + std::to_string(i)},
                          {"score", i * 7 % 500}});
    PostOk(admin, "/admin/seed", json{{"accounts", logins}}.dump());
    for (int batch = 0; batch < kBoardAccounts / 500; ++batch) {
        json crowd = json::array();
        for (int i = 0; i < 500; ++i)
            crowd.push_back({{"display_name", "Crowd" + std::to_string(batch * 500 + i)}, {"score", (i * 37 + batch) % 1000}});
        PostOk(admin, "/admin/seed", json{{"accounts", crowd}}.dump());
    }
    std::vector<std::string> tickets(kLoginAccounts), ids(kLoginAccounts);
    for (int i = 0; i < kLoginAccounts; ++i) {
        auto r = admin.Post("/v1/login/email", Headers(),
                            json{{"email", "bench" + std::to_string(i) + "@example.com"}, {"password", "password" + std::to_string(i)}}.dump(),
                            "application/json");
        if (!r || r->status != 200) {
            std::printf("%s: a login failed while setting up\n", label.c_str());
            return;
        }
        auto j = json::parse(r->body);
        tickets[i] = j["ticket"];
        ids[i] = j["account_id"];
    }

    std::printf("%s (service on %d cores, %d client threads, %.0f s per figure)\n", label.c_str(), kServiceCores, clients, seconds);
    const double bound = kServiceCores / hash_seconds;
    Figures login = Load(kServiceCores * 4, seconds, [&](httplib::Client& c, int t, long n) {
        const int i = static_cast<int>((t * 7 + n) % kLoginAccounts);
        return PostOk(c, "/v1/login/email",
                      json{{"email", "bench" + std::to_string(i) + "@example.com"}, {"password", "password" + std::to_string(i)}}.dump());
    }, port);
    char note[128];
    std::snprintf(note, sizeof note, "   (bound %.1f/s: %.0f%% of it)", bound, 100.0 * login.per_second / bound);
    Print("logins", login, note);

    const std::string pad(1500, 'x');
    Figures saves = Load(clients, seconds, [&](httplib::Client& c, int t, long n) {
        const std::string record = "{\"coins\":" + std::to_string(n) + ",\"score\":" + std::to_string(n % 900) + ",\"pad\":\"" + pad + "\"}";
        return PostOk(c, "/v1/data/update", json{{"data", {{"data", record}}}}.dump(), tickets[static_cast<std::size_t>(t % kLoginAccounts)]);
    }, port);
    Print("saves", saves);
    Figures boards = Load(clients, seconds, [&](httplib::Client& c, int t, long) {
        return PostOk(c, "/v1/leaderboard/world", R"({"statistic":"score","start":0,"max":50})",
                      tickets[static_cast<std::size_t>(t % kLoginAccounts)]);
    }, port);
    Print("leaderboard reads", boards);
    Figures profiles = Load(clients, seconds, [&](httplib::Client& c, int t, long) {
        const auto i = static_cast<std::size_t>(t % kLoginAccounts);
        return PostOk(c, "/v1/profile/get",
                      json{{"account_id", ids[i]}, {"show_contact_emails", true}, {"show_display_name", true}}.dump(), tickets[i]);
    }, port);
    Print("profile reads", profiles);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 4;
    int clients = 32;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds") seconds = std::atof(argv[i + 1]);
        if (std::string(argv[i]) == "--clients") clients = std::atoi(argv[i + 1]);
    }
    if (sodium_init() < 0) return 1;
    signal(SIGPIPE, SIG_IGN);
    if (std::thread::hardware_concurrency() < static_cast<unsigned>(kServiceCores + 2)) {
        std::printf("bench_backend: needs at least %d cores\n", kServiceCores + 2);
        return 0;
    }
    const double hash = OneHashSeconds();
    std::printf("argon2id at the interactive limits: %.1f ms per hash on one core; bound for %d cores: %.1f logins/s\n",
                hash * 1000, kServiceCores, kServiceCores / hash);
    const double parallel = ParallelHashSeconds();
    std::printf("  (%d hashes at once, one per service core: %.1f ms each, so %.1f hashes/s)\n", kServiceCores,
                parallel * 1000, kServiceCores / parallel);

    const auto dir = std::filesystem::temp_directory_path() / ("buggy-backend-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    RunOn("SQLite", (dir / "bench.sqlite").string(), seconds, clients, hash);
    std::filesystem::remove_all(dir);

    const char* pg = std::getenv("BUGGY_TEST_POSTGRES");
    if (!pg || !*pg) {
        std::printf("PostgreSQL: skipped (run under scripts/with-postgres to include it)\n");
        return 0;
    }
    const std::string name = "bench_" + std::to_string(getpid());
    auto admin = [&](const std::string& sql) {
        PGconn* c = PQconnectdb(pg);
        PQclear(PQexec(c, sql.c_str()));
        PQfinish(c);
    };
    admin("CREATE DATABASE " + name);
    std::string url = pg;
    const std::size_t path = url.find('/', std::string("postgresql://").size());
    const std::size_t query = url.find('?');
    url = url.substr(0, path + 1) + name + (query == std::string::npos ? "" : url.substr(query));
    RunOn("PostgreSQL", url, seconds, clients, hash);
    admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    return 0;
}
