// The data folder belongs to one running process, and a save that cannot reach the disk says so,
// whether the store was made read-only, locked, filled or taken away under the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;

// Runs `body` in a child process and returns its exit status (-1 when it did not exit). The child
// touches only what `body` does and leaves with _exit, so the parent's test machinery runs once.
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when the child opened the folder, 10 + the reason when it was refused.
int OpenInChild(const std::filesystem::path& dir) {
    return InChild([&] {
        PrefsStore::OpenError error = PrefsStore::OpenError::None;
        auto store = PrefsStore::Open(dir, &error);
        return store ? 0 : 10 + static_cast<int>(error);
    });
}
constexpr int kRefusedInUse = 10 + static_cast<int>(PrefsStore::OpenError::InUse);

TEST(PrefsFolder, ASecondProcessIsRefusedWhileTheFirstHoldsTheFolder) {
    TempDir dir;
    {
        auto store = PrefsStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(OpenInChild(dir.path()), kRefusedInUse);
        // The same process may open the folder again while it holds it: the hold is shared.
        auto again = PrefsStore::Open(dir.path());
        ASSERT_NE(again, nullptr);
        store.reset();
        EXPECT_EQ(OpenInChild(dir.path()), kRefusedInUse);  // `again` still holds it
    }
    EXPECT_EQ(OpenInChild(dir.path()), 0);

    // A holder that dies without closing anything lets go as well.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        auto store = PrefsStore::Open(dir.path());
        const char ready = store ? 'y' : 'n';
        if (::write(fds[1], &ready, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char ready = 0;
    ASSERT_EQ(::read(fds[0], &ready, 1), 1);
    EXPECT_EQ(ready, 'y');
    LogCapture log;
    EXPECT_EQ(PrefsStore::Open(dir.path()), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "is in use by another running process"));
    PrefsStore::OpenError error = PrefsStore::OpenError::None;
    EXPECT_EQ(PrefsStore::Open(dir.path(), &error), nullptr);
    EXPECT_EQ(error, PrefsStore::OpenError::InUse);
    EXPECT_FALSE(Prefs::Open(dir.path()));
    EXPECT_EQ(Prefs::LastOpenError(), PrefsStore::OpenError::InUse);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_NE(PrefsStore::Open(dir.path(), &error), nullptr);
    EXPECT_EQ(error, PrefsStore::OpenError::None);
    Prefs::ResetForTests();
}

TEST(PrefsFolder, AFolderThatCannotBeUsedSaysSo) {
    TempDir dir;
    testing::WriteFile(dir / "plainfile", "x");
    PrefsStore::OpenError error = PrefsStore::OpenError::None;
    EXPECT_EQ(PrefsStore::Open(dir / "plainfile", &error), nullptr);
    EXPECT_EQ(error, PrefsStore::OpenError::FolderUnusable);
    EXPECT_EQ(PrefsStore::Open(dir / "plainfile" / "below", &error), nullptr);
    EXPECT_EQ(error, PrefsStore::OpenError::FolderUnusable);
    std::filesystem::create_directories(dir / "prefs.db");
    EXPECT_EQ(PrefsStore::Open(dir.path(), &error), nullptr);
    EXPECT_EQ(error, PrefsStore::OpenError::FileUnusable);
}

TEST(PrefsFolder, AnEmptyStoreFileIsNamedAndStartedAfresh) {
    TempDir dir;
    testing::WriteFile(dir / "prefs.db", "");
    LogCapture log;
    auto store = PrefsStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "is empty (0 bytes)"));
    store->SetInt("coins", 4);
    EXPECT_TRUE(store->Save());
}

struct LossCase {
    const char* name;
    std::function<void(const TempDir&)> lose;
};

TEST(PrefsFolder, AStoreTakenAwayUnderTheGameIsWrittenAnewAtTheNextSave) {
    const auto removeStore = [](const TempDir& dir) {
        for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) std::filesystem::remove(dir / name);
    };
    const LossCase cases[] = {
        {"the file deleted", [](const TempDir& dir) { std::filesystem::remove(dir / "prefs.db"); }},
        {"the file and its journals deleted", removeStore},
        {"the whole folder deleted", [](const TempDir& dir) { std::filesystem::remove_all(dir.path()); }},
        {"another store put in its place",
         [&](const TempDir& dir) {
             removeStore(dir);
             sqlite3* db = nullptr;
             sqlite3_open((dir / "prefs.db").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto store = PrefsStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        store->SetInt("coins", 5000);
        store->SetString("data", "{\"score\":777}");
        ASSERT_TRUE(store->Save());
        c.lose(dir);
        store->SetInt("coins", 5006);
        {
            LogCapture log;
            EXPECT_TRUE(store->Save());
            EXPECT_FALSE(store->LastSaveFailed());
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "was deleted or replaced while the game ran"));
        }
        EXPECT_EQ(OpenInChild(dir.path()), kRefusedInUse);  // the new folder is held too
        store.reset();
        auto reopened = PrefsStore::Open(dir.path());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetInt("coins"), 5006);
        EXPECT_EQ(reopened->GetString("data"), "{\"score\":777}");
        // A file put in its place is not a store of ours: it is kept, as a damaged one would be.
        EXPECT_EQ(std::filesystem::exists(dir / "prefs.db.corrupt-1"), std::string(c.name) == "another store put in its place");
    }
}

TEST(PrefsFolder, SavesThatCannotReachTheDiskFailAndSaySo) {
    // Each runs in a child, which gives up root (where the tests run as root) so that file
    // permissions hold, and reports 0 when the save failed as it should.
    const auto readOnly = [](const TempDir& dir) {
        {
            auto store = PrefsStore::Open(dir.path());
            store->SetInt("coins", 1);
        }
        ::chmod((dir / "prefs.db").c_str(), 0444);
        return InChild([&] {
            if (::geteuid() == 0 && ::setuid(65534) != 0) return 20;
            auto store = PrefsStore::Open(dir.path());
            if (!store) return 21;
            store->SetInt("coins", 2);
            if (store->Save() || !store->LastSaveFailed() || store->FailedSaves() != 1) return 22;
            return store->GetInt("coins") == 2 ? 0 : 23;
        });
    };
    const auto lockedByAnother = [](const TempDir& dir) {
        auto store = PrefsStore::Open(dir.path());
        store->SetInt("coins", 1);
        store->Save();
        // Another program (not a game: it takes no folder hold) keeps the file locked for writing.
        int fds[2];
        if (::pipe(fds) != 0) return 30;
        const pid_t locker = ::fork();
        if (locker == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            sqlite3* db = nullptr;
            sqlite3_open((dir / "prefs.db").c_str(), &db);
            const char ok = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
            if (::write(fds[1], &ok, 1) != 1) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char ok = 0;
        const bool locked = ::read(fds[0], &ok, 1) == 1 && ok == 'y';
        store->SetInt("coins", 2);
        const bool saved = store->Save();
        const bool flagged = store->LastSaveFailed();
        ::kill(locker, SIGKILL);
        ::waitpid(locker, nullptr, 0);
        ::close(fds[0]);
        ::close(fds[1]);
        if (!locked) return 31;
        if (saved || !flagged) return 32;
        return store->Save() && !store->LastSaveFailed() ? 0 : 33;  // and it goes through afterwards
    };
    const auto diskFull = [](const TempDir& dir) {
        return InChild([&] {
            auto store = PrefsStore::Open(dir.path());
            if (!store) return 40;
            store->SetInt("coins", 1);
            if (!store->Save()) return 41;
            // The file may not grow any more, as on a full disk: writes fail with EFBIG.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, RLIM_INFINITY};
            if (::getrlimit(RLIMIT_FSIZE, &none) != 0) return 42;
            none.rlim_cur = 0;
            if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return 42;
            store->SetString("data", std::string(100000, 'd'));
            if (store->Save() || !store->LastSaveFailed()) return 43;
            return 0;
        });
    };
    const std::pair<const char*, std::function<int(const TempDir&)>> cases[] = {
        {"read-only", readOnly}, {"locked by another program", lockedByAnother}, {"disk full", diskFull}};
    for (const auto& [name, run] : cases) {
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        EXPECT_EQ(run(dir), 0) << name;
    }
}

}  // namespace
}  // namespace engine
