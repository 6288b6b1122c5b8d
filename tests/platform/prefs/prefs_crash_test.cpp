// A save is atomic and durable against a process kill: whatever moment the game dies at, the next
// start finds the last save it reported (or the one it was committing), never a mix of two saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/temp_dir.h"

namespace engine {
namespace {

// About the size of the game's save record, with the counter spread through it so that a record
// pieced together from two saves cannot pass for either.
std::string Record(std::int64_t n) {
    const std::string tag = "{n:" + std::to_string(n) + "}";
    std::string record;
    while (record.size() < 2000) record += tag;
    return record;
}

// The child: save forever, reporting each committed counter. Touches only the store, the pipe and
// _exit, so nothing of the parent's test machinery (or the sanitizers' exit checks) runs twice.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& dir, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that died mid-test
    auto store = PrefsStore::Open(dir);
    if (!store) ::_exit(2);
    for (std::int64_t n = store->GetInt("n") + 1; n < 1'000'000; ++n) {
        store->SetString("data", Record(n));
        store->SetInt("n", static_cast<int>(n));
        if (!store->Save()) ::_exit(3);
        if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
    }
    ::_exit(5);
}

bool ReadReport(int fd, std::int64_t& n) {
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&n);
    while (got < sizeof n) {
        const ssize_t r = ::read(fd, bytes + got, sizeof n - got);
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

TEST(PrefsCrash, AKilledSaverLeavesTheLastCommittedRecord) {
    testing::TempDir dir;
    std::mt19937 rng(20261226);  // fixed seed: the same kill points on every run
    std::int64_t lastSeen = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveUntilKilled(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        // Let it get through a few saves, then kill it at some point inside the next one.
        const int reads = static_cast<int>(rng() % 6);
        std::int64_t reported = lastSeen;
        for (int i = 0; i < reads; ++i) ASSERT_TRUE(ReadReport(fds[0], reported));
        ::usleep(rng() % 3000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        // Reports written after our reads still count: the child had committed those saves.
        std::int64_t more = 0;
        while (ReadReport(fds[0], more)) reported = more;
        ::close(fds[0]);

        LogCapture cap;
        auto store = PrefsStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        const std::int64_t n = store->GetInt("n", 0);
        // Either the last reported save, or the next one, killed after its commit but before its
        // report.
        EXPECT_TRUE(n == reported || n == reported + 1) << "n=" << n << " reported=" << reported;
        if (n == 0) EXPECT_FALSE(store->HasKey("data"));
        else {
            const std::string data = store->GetString("data");
            EXPECT_TRUE(data == Record(n)) << "n=" << n << " but data starts " << data.substr(0, 24);
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-1"));
        lastSeen = n;
        store.reset();
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
}  // namespace engine
