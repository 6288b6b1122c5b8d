// buggy-backend as its own process: the command line, the readiness line, and a kill -9 in the
// middle of a burst of saves, on both storages.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/app/buggy-backend/service_flows.h"

namespace backendtest {
namespace {

// A running buggy-backend child with its stdout and stderr read by a thread.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Both streams go into one pipe, so Output() shows the readiness line and the error
            // messages in one text.
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            std::string binary = BUGGY_BACKEND_BINARY;
            argv.push_back(binary.data());
            // execv takes pointers to writable characters, so the arguments are copied. The copies
            // and the binary's name must stay alive, and the vector must not change, until the
            // call is made.
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            // Reached only when execv failed. _exit skips the exit handlers and buffered output
            // inherited from the test process, and 127 differs from the codes 0, 1 and 2 that the
            // tests expect.
            _exit(127);
        }
        // The parent must give up its write end, or read() would never report the end of the
        // output and joining the reader would hang.
        close(out[1]);
        fd_ = out[0];
        // Reading all the time also keeps the child from blocking on a full pipe while the test is
        // busy elsewhere.
        reader_ = std::thread([this] {
            char buf[4096];
            ssize_t n;
            while ((n = read(fd_, buf, sizeof buf)) > 0) {
                std::lock_guard lock(mutex_);
                output_.append(buf, static_cast<std::size_t>(n));
            }
        });
    }
    ~Child() {
        // The order matters: the child is killed and reaped first, which closes its end of the
        // pipe, then the reader sees the end and can be joined, and only then is the descriptor it
        // was using closed.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The accounts port from the readiness line, or 0 when none came within the time.
    int WaitReady(int* social_port = nullptr) {
        // 3000 rounds of 10 ms give the child about 30 seconds.
        for (int i = 0; i < 3000; ++i) {
            {
                std::lock_guard lock(mutex_);
                const std::size_t at = output_.find("buggy-backend ready port=");
                // The line may arrive in pieces, so the newline is needed too. Without it
                // "port=80" could be read while the rest of 8080 is still on its way.
                const std::size_t end = output_.find('\n', at == std::string::npos ? 0 : at);
                if (at != std::string::npos && end != std::string::npos) {
                    int port = 0, social = 0;
                    std::sscanf(output_.c_str() + at, "buggy-backend ready port=%d social_port=%d", &port, &social);
                    if (social_port) *social_port = social;
                    return port;
                }
            }
            // A child that has already ended will never be ready, so there is no point in waiting
            // out the time.
            if (reaped_ || Exited()) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
    void Kill(int signal) { kill(pid_, signal); }
    int Wait() {
        int status = 0;
        // A child can be reaped only once, so later calls return the kept exit code. A death by
        // signal is reported as 128 plus its number: SIGKILL, 9, gives 137.
        if (!reaped_) waitpid(pid_, &status, 0);
        if (!reaped_) exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        reaped_ = true;
        return exit_code_;
    }
    std::string Output() {
        // Once the child is reaped, joining the reader makes sure that its last words are in.
        // While it still runs the join would block, so the text so far is returned. The lock comes
        // after the join because the reader needs it to finish.
        if (reader_.joinable() && reaped_) reader_.join();
        std::lock_guard lock(mutex_);
        return output_;
    }

private:
    bool Exited() {
        int status = 0;
        // WNOHANG makes waitpid return 0 at once while the child is still running.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            reaped_ = true;
        }
        return reaped_;
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
    int exit_code_ = -1;
    std::thread reader_;
    // Guards output_ only. The process fields are used by the test's thread and not by the reader.
    std::mutex mutex_;
    std::string output_;
};

TEST(BackendProcess, TheCommandLineRefusesBadOptionsClearly) {
    {
        Child help({"--help"});
        EXPECT_EQ(help.Wait(), 0);
        EXPECT_NE(help.Output().find("--db"), std::string::npos);
    }
    // 70000 is above the highest port, 65535. Exit code 2 stands for a bad command line, while 1
    // below means that the options were fine but the storage could not be opened.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port", "70000"}, {"--bogus"},
                                                 {"--template-id", "XYZ"}, {"--db", ""}}) {
        Child c(bad);
        EXPECT_EQ(c.Wait(), 2) << bad[0];
        EXPECT_NE(c.Output().find("buggy-backend:"), std::string::npos) << c.Output();
    }
    Child no_folder({"--db", "/proc/no/such/folder/backend.sqlite"});
    EXPECT_EQ(no_folder.Wait(), 1);
    EXPECT_NE(no_folder.Output().find("cannot open"), std::string::npos) << no_folder.Output();
}

TEST(BackendProcess, ItPrintsTheReadinessLineAndStopsOnTerm) {
    StoragePlace place("sqlite");
    // Port 0 lets the system choose a free port, so the real numbers can be learned only from the
    // readiness line.
    Child c({"--port", "0", "--social-port", "0", "--db", place.db()});
    int social = 0;
    const int port = c.WaitReady(&social);
    ASSERT_GT(port, 0) << c.Output();
    EXPECT_GT(social, 0);
    EXPECT_EQ(Caller(port).Get("/health").status, 200);
    EXPECT_EQ(Caller(social).Get("/health").status, 200);
    EXPECT_EQ(Caller(port).Get("/admin/outbox").status, 404) << "no admin routes without the test flag";
    c.Kill(SIGTERM);
    // Exit code 0 shows that the service handled the signal and stopped in order. Dying from
    // SIGTERM would give 128 + 15 = 143.
    EXPECT_EQ(c.Wait(), 0);
}

class KillTest : public ::testing::TestWithParam<std::string> {};

TEST_P(KillTest, AKilledServiceLosesNoAcknowledgedSaveAndOpensCleanly) {
    SkipWithoutStorage(GetParam());
    if (IsSkipped()) return;
    StoragePlace place(GetParam());
    // Both starts use the same arguments, so the second process opens the storage that the first
    // one left behind.
    const std::vector<std::string> args = {"--port", "0", "--db", place.db(), "--test-admin"};
    constexpr int kPlayers = 4;
    std::vector<Session> players(kPlayers);
    std::vector<std::atomic<long>> acknowledged(kPlayers);
    {
        Child service(args);
        const int port = service.WaitReady();
        ASSERT_GT(port, 0) << service.Output();
        Caller c(port);
        json seeds = json::array();
        for (int i = 0; i < kPlayers; ++i)
            seeds.push_back({{"display_name", "Saver" + std::to_string(i)},
                             {"email", "saver" + std::to_string(i) + "@example.com"},
                             {"password", "password1"}});
        Seed(c, seeds);
        for (int i = 0; i < kPlayers; ++i) {
            players[i] = Login(c, "saver" + std::to_string(i) + "@example.com", "password1");
            ASSERT_FALSE(players[i].ticket.empty());
            // -1 means that nothing was acknowledged yet, and the check at the end then allows
            // only save 0.
            acknowledged[i] = -1;
        }
        std::atomic<bool> stop{false};
        std::atomic<long> saves{0};
        std::vector<std::thread> savers;
        for (int i = 0; i < kPlayers; ++i) {
            savers.emplace_back([&, i] {
                Caller mine(port);
                for (long n = 0; !stop; ++n) {
                    // The save's number is stored as the coins, so the record found later tells
                    // which save survived. The padding makes each write bigger.
                    const std::string record = "{\"coins\":" + std::to_string(n) + ",\"pad\":\"" + std::string(2000, 'p') + "\"}";
                    Answer a = mine.Post("/v1/data/update", {{"data", {{"data", record}}}}, players[i].ticket);
                    if (a.status != 200) break;  // the service is gone
                    // Set only after a 200, so it never runs ahead of what the service promised to
                    // keep.
                    acknowledged[i] = n;
                    ++saves;
                }
            });
        }
        // Kill it mid-burst, once every player has had a good number of saves acknowledged.
        for (int i = 0; i < 1000 && saves < 200; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        service.Kill(SIGKILL);
        service.Wait();
        // The savers are stopped after the kill and not before, so that requests are under way
        // when the process dies.
        stop = true;
        for (auto& t : savers) t.join();
        // Checked after the joins, because leaving the scope with a thread not yet joined would
        // end the test process. It fails if the wait of about 5 seconds ran out before 200 saves.
        ASSERT_GE(saves.load(), 200);
    }
    if (GetParam() == "sqlite") {
        sqlite3* db = nullptr;
        // The file is opened directly, before the service starts again, so the check sees what the
        // kill left. A sound database gives one row saying "ok".
        ASSERT_EQ(sqlite3_open(place.db().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
    Child again(args);
    const int port = again.WaitReady();
    ASSERT_GT(port, 0) << again.Output();
    Caller c(port);
    for (int i = 0; i < kPlayers; ++i) {
        Session s = Login(c, "saver" + std::to_string(i) + "@example.com", "password1");
        Answer data = c.Post("/v1/data/get", {{"keys", {"data"}}}, s.ticket);
        ASSERT_EQ(data.status, 200);
        const json record = json::parse(data.body["data"]["data"]["value"].get<std::string>());
        // The last acknowledged save, or the one in flight when the service died.
        const long kept = record["coins"];
        // Each player sends one save at a time, so at most one can be stored without its answer
        // having arrived. With 57 acknowledged, 57 and 58 are right, 56 is a lost save and 59 was
        // never sent.
        EXPECT_GE(kept, acknowledged[i].load()) << "player " << i;
        EXPECT_LE(kept, acknowledged[i].load() + 1) << "player " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Storages, KillTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace backendtest
