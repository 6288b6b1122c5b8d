/*
 * Runs PrefsStore and the Prefs facade against a real SQLite file in a temporary folder. Most
 * tests change values through one store, save or close it, then open another on the same folder to
 * see what reached the file. Some go behind the store's back with raw SQL, overwritten bytes, a
 * lock or a file size limit, and check what is kept, moved aside or logged. The facade is
 * process-wide state, so it is reset after each test.
 */
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

#include "platform/core/log.h"
#include "tests/platform/prefs/temp_dir.h"

namespace engine {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// GoogleTest builds a new fixture object per test, so each one starts with its own empty folder.
class PrefsStoreTest : public ::testing::Test {
public:  // the corrupt-file table builds its files through these
    // Runs before dir_ is destroyed, so the facade has let go of its store by the time the folder
    // is deleted, and the next test does not inherit it.
    void TearDown() override { Prefs::ResetForTests(); }

    // ASSERT macros cannot be used in a function that returns a value, so a failed open is
    // recorded as a test failure and the null pointer is still returned.
    std::unique_ptr<PrefsStore> OpenStore() {
        auto store = PrefsStore::Open(dir_.path());
        EXPECT_NE(store, nullptr);
        return store;
    }
    std::filesystem::path DbFile() const { return dir_ / "prefs.db"; }

    // Runs SQL on the file directly, as another program (or a person) would.
    void RunSql(const std::string& sql) {
        sqlite3* db = nullptr;
        // sqlite3_open creates a missing file, so the corrupt-file cases can also use this to
        // build a database from nothing.
        ASSERT_EQ(sqlite3_open(DbFile().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        // The message belongs to SQLite and must be copied before it is freed. The result is
        // asserted only after the connection is closed, because a failing ASSERT returns at once
        // and would leak it.
        const std::string text = message != nullptr ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }

    TempDir dir_;
};

TEST_F(PrefsStoreTest, MissingKeysGiveTheDefault) {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("controls"));
    EXPECT_EQ(store->GetInt("controls"), 0);
    EXPECT_EQ(store->GetInt("controls", 2), 2);
    EXPECT_EQ(store->GetFloat("volume"), 0.0f);
    EXPECT_EQ(store->GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "guest"), "guest");
    // Looking up missing keys, with or without a default, must not create them or mark the store
    // as changed.
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PrefsStoreTest, ValuesComeBackExactlyAfterReopening) {
    const std::pair<std::string, int> ints[] = {
        {"zero", 0}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}, {"neg", -1}};
    const std::pair<std::string, float> floats[] = {
        {"tenth", 0.1f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
    };
    // Strings with embedded NULs are given an explicit length, since construction from a plain
    // literal would stop at the first NUL. The quoted entry would break a save that pasted values
    // into its SQL text.
    const std::pair<std::string, std::string> strings[] = {
        {"empty", ""},
        {"unicode", "caf\xc3\xa9 \xf0\x9f\x8f\x81"},
        {"nul", std::string("a\0b\0", 4)},
        {"quotes", "it's \"quoted\"; DROP TABLE prefs; --"},
        {"record", std::string(4096, 'r') + "{\"coins\":1200}"},
        {"", "the empty key is a key too"},
        {std::string("key\0with nul", 12), "odd key"},
    };
    {
        auto store = OpenStore();
        for (const auto& [k, v] : ints) store->SetInt(k, v);
        for (const auto& [k, v] : floats) store->SetFloat(k, v);
        for (const auto& [k, v] : strings) store->SetString(k, v);
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
    }
    LogCapture cap;
    auto store = OpenStore();
    // The defaults passed here and below (12345, 5.0f, "<missing>") differ from every stored
    // value, so a lost key or a changed type cannot pass by luck.
    for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 12345), v) << k;
    // The bits are compared because NaN is not equal to itself, so an ordinary comparison would
    // fail on a value that was stored correctly.
    for (const auto& [k, v] : floats)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(k, 5.0f)), std::bit_cast<std::uint32_t>(v)) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(store->GetString(k, "<missing>"), v) << k;
    // Loading a healthy file logs nothing, not even for the odd keys.
    EXPECT_EQ(cap.Entries().size(), 0u);
}

TEST_F(PrefsStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    {
        auto store = OpenStore();
        store->SetString("coins", "300");
        store->SetInt("level", 3);
        store->SetFloat("volume", 0.5f);
        store->SetInt("retyped", 1);
        store->SetString("retyped", "now text");  // a set replaces value and type
        for (PrefsStore* s : {store.get()}) {
            // The text "300" is not parsed as a number. A key of another type counts as missing
            // for the getter, though HasKey still finds it.
            EXPECT_EQ(s->GetInt("coins", 7), 7);
            EXPECT_EQ(s->GetFloat("coins", 7.5f), 7.5f);
            EXPECT_EQ(s->GetString("level", "d"), "d");
            EXPECT_EQ(s->GetFloat("level", 1.5f), 1.5f);  // no conversion between int and float either
            EXPECT_EQ(s->GetInt("volume", 9), 9);
            EXPECT_EQ(s->GetInt("retyped", 9), 9);
            EXPECT_TRUE(s->HasKey("coins"));
        }
    }
    auto store = OpenStore();  // the same after a round trip through the file
    EXPECT_EQ(store->GetInt("coins", 7), 7);
    EXPECT_EQ(store->GetString("coins"), "300");
    EXPECT_EQ(store->GetFloat("level", 1.5f), 1.5f);
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(store->GetString("retyped"), "now text");
    EXPECT_EQ(store->GetInt("retyped", 9), 9);
}

// Each block is one session on the same file, so every check at the start of a block sees only
// what the previous session wrote.
TEST_F(PrefsStoreTest, DeletesReachTheFileOnSave) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("b");
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("b"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetInt("c"), 3);
        store->DeleteKey("never-there");
        // Deleting a key that does not exist is not a change, so there is nothing to save.
        EXPECT_FALSE(store->HasUnsavedChanges());

        store->DeleteAll();
        store->SetInt("d", 4);  // a set after DeleteAll goes in the same transaction
        EXPECT_FALSE(store->HasKey("a"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
        EXPECT_EQ(store->GetInt("d"), 4);
        store->DeleteAll();
        // Unlike deleting an unknown key, DeleteAll on a store that holds something counts as an
        // unsaved change.
        EXPECT_TRUE(store->HasUnsavedChanges());
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("d"));
}

TEST_F(PrefsStoreTest, UnsavedChangesStayOffDiskUntilSaveOrClose) {
    auto store = OpenStore();
    store->SetInt("coins", 100);
    ASSERT_TRUE(store->Save());
    store->SetInt("coins", 250);
    store->SetString("name", "ann");
    store->DeleteAll();
    // By now four edits are pending, including a DeleteAll. In memory only coins = 300 is left,
    // while the file must still hold the 100 from the last save.
    store->SetInt("coins", 300);

    // A second store reads the file as a new process would after a kill at this point.
    {
        auto onDisk = OpenStore();
        EXPECT_EQ(onDisk->GetInt("coins"), 100);
        EXPECT_FALSE(onDisk->HasKey("name"));
    }
    store->Close();
    EXPECT_EQ(store->GetInt("coins"), 300);  // still readable after Close
    {
        auto onDisk = OpenStore();
        EXPECT_EQ(onDisk->GetInt("coins"), 300);
        onDisk->SetString("name", "bob");
    }  // the destructor saves too
    auto onDisk = OpenStore();
    EXPECT_EQ(onDisk->GetString("name"), "bob");

    LogCapture cap;
    store->SetInt("late", 1);
    // After Close a save is refused with a warning, but the change stays in memory, where it is
    // readable and still counted as unsaved.
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(cap.HasContaining(LogLevel::Warning, "Save after Close"));
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("late"), 1);
}

TEST_F(PrefsStoreTest, ReopeningKeepsTheStoreIntact) {
    for (int run = 0; run < 3; ++run) {
        LogCapture cap;
        auto store = OpenStore();
        // Run 0 finds no key and gets the default 0. Later runs must find the count written by the
        // one before, so the file ends at 3.
        EXPECT_EQ(store->GetInt("runs"), run);
        store->SetInt("runs", run + 1);
        store->Close();
        store->Close();  // a second Close does nothing
        EXPECT_EQ(cap.Entries().size(), 0u);
    }
    // Two stores on one file merge by key, as two runs of the game one after the other would.
    auto first = OpenStore();
    // The second store is opened before the first one saves, so it has never seen "a". Its save
    // must leave alone the rows it does not know, or the first store's value would be lost.
    auto second = OpenStore();
    first->SetInt("a", 1);
    second->SetInt("b", 2);
    EXPECT_TRUE(first->Save());
    EXPECT_TRUE(second->Save());
    first.reset();
    second.reset();
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(store->GetInt("runs"), 3);
}

// One way to spoil prefs.db. The name labels failures, and make writes the file through the
// fixture's public helpers.
struct CorruptCase {
    const char* name;
    std::function<void(PrefsStoreTest&)> make;
};

// std::mt19937 gives the same sequence for a seed on every platform, so the same garbage is tested
// on each run.
std::string RandomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

// Builds each kind of unusable file in turn and expects the same outcome: the file renamed with
// its bytes unchanged, one warning, and an empty store that works.
TEST_F(PrefsStoreTest, UnusableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    const CorruptCase cases[] = {
        {"plain text", [](PrefsStoreTest& t) { WriteFile(t.DbFile(), "coins=1200\nname=ann\n"); }},
        {"random bytes", [](PrefsStoreTest& t) { WriteFile(t.DbFile(), RandomBytes(5000, 7)); }},
        {"sqlite header then garbage",
         [](PrefsStoreTest& t) { WriteFile(t.DbFile(), std::string("SQLite format 3\0", 16) + RandomBytes(4080, 8)); }},
        {"database of another program", [](PrefsStoreTest& t) { t.RunSql("CREATE TABLE scores (x INTEGER);"); }},
        {"prefs table of another shape",
         [](PrefsStoreTest& t) { t.RunSql("CREATE TABLE prefs (k TEXT, v TEXT); PRAGMA user_version = 1;"); }},
        {"newer schema version",
         [](PrefsStoreTest& t) {
             { auto s = t.OpenStore(); s->SetInt("a", 1); }
             // The inner scope above has closed and saved the store, so this starts from a sound
             // file and only its version number is wrong.
             t.RunSql("PRAGMA user_version = 2;");
         }},
        {"truncated store",
         [](PrefsStoreTest& t) {
             {
                 // 200 values of 500 bytes make about 100,000 bytes, well over the 40,000 asserted
                 // below, so cutting the file in half loses real data and not just slack. The
                 // scope's end saves and closes the store before the bytes are read.
                 auto s = t.OpenStore();
                 for (int i = 0; i < 200; ++i) s->SetString("key" + std::to_string(i), std::string(500, 'x'));
             }
             const std::string bytes = ReadFile(t.DbFile());
             ASSERT_GT(bytes.size(), 40000u);
             WriteFile(t.DbFile(), bytes.substr(0, bytes.size() / 2));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder between cases, otherwise the copy from the case before would still
        // hold the name corrupt-1.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        c.make(*this);
        // Read before opening, because Open moves the file away.
        const std::string original = ReadFile(DbFile());

        LogCapture cap;
        auto store = PrefsStore::Open(dir_.path());
        ASSERT_NE(store, nullptr);
        // These are keys written by the newer-version and truncated cases. Nothing is salvaged
        // from a rejected file, even where rows might still be readable.
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("key0"));
        const std::filesystem::path aside = dir_ / "prefs.db.corrupt-1";
        EXPECT_EQ(ReadFile(aside), original);  // kept byte for byte
        EXPECT_TRUE(cap.HasContaining(LogLevel::Warning, "'" + DbFile().string() + "' is not a usable prefs store"));
        EXPECT_TRUE(cap.HasContaining(LogLevel::Warning, "moved it to '" + aside.string() + "'"));
        // With just one warning logged, both fragments checked above must come from the same
        // message.
        EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);

        // The fresh file works like any other.
        store->SetInt("after", 5);
        EXPECT_TRUE(store->Save());
        // The old store must close first. Assigning the new one directly would run OpenStore while
        // the old store was still open.
        store.reset();
        LogCapture reopened;
        store = OpenStore();
        EXPECT_EQ(store->GetInt("after"), 5);
        EXPECT_EQ(reopened.Entries().size(), 0u);
    }
}

TEST_F(PrefsStoreTest, EarlierCorruptCopiesAreNotOverwritten) {
    WriteFile(DbFile(), "first");
    // Opens and at once closes a store, which moves "first" to corrupt-1 and leaves a fresh
    // prefs.db for the next write to replace.
    OpenStore().reset();
    WriteFile(DbFile(), "second");
    LogCapture cap;
    OpenStore().reset();
    EXPECT_EQ(ReadFile(dir_ / "prefs.db.corrupt-1"), "first");
    EXPECT_EQ(ReadFile(dir_ / "prefs.db.corrupt-2"), "second");
    EXPECT_TRUE(cap.HasContaining(LogLevel::Warning, "prefs.db.corrupt-2"));
}

TEST_F(PrefsStoreTest, UnreadableRowsAreSkippedAndTheRestKept) {
    // The temporary store is destroyed at the end of this statement, which saves the row and
    // closes the file. The raw inserts below need the prefs table it leaves behind.
    OpenStore()->SetInt("good", 1);
    // Rows a person might leave after editing the file by hand: an int too wide for int, a value in
    // the wrong column for its type.
    RunSql(
        "INSERT INTO prefs VALUES ('wide', 1, 5000000000, NULL, NULL);"
        "INSERT INTO prefs VALUES ('misplaced', 3, 7, NULL, NULL);"
        "INSERT INTO prefs VALUES ('nullint', 1, NULL, NULL, NULL);");
    LogCapture cap;
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("wide"));
    EXPECT_FALSE(store->HasKey("misplaced"));
    EXPECT_FALSE(store->HasKey("nullint"));
    EXPECT_TRUE(cap.HasContaining(LogLevel::Warning, "ignoring unreadable entry 'wide'"));
    // One warning for each bad row. 5000000000 is over the int limit of 2147483647 and is
    // rejected, not cut down to fit. Bad rows alone do not condemn the file, so it is not moved
    // aside.
    EXPECT_EQ(cap.Count(LogLevel::Warning), 3);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.db.corrupt-1"));
}

TEST_F(PrefsStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    auto store = OpenStore();
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());
    // Queues a set, a DeleteAll and another set. The failed save has to keep all of that, since
    // replaying only the last set would leave older keys in the file.
    store->SetInt("coins", 2);
    store->SetString("data", std::string(3000, 'd'));
    store->DeleteAll();
    store->SetInt("coins", 3);

    // A disk that refuses to grow any file: every write fails with EFBIG, as on a full disk.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write returns an error the store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = previous;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    bool saved = true;
    {
        LogCapture cap;
        saved = store->Save();
        // The limit covers the whole process, including test output sent to a file, so it is
        // lifted before any check can report. That is why the result is held in saved and checked
        // later.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(cap.HasContaining(LogLevel::Error, "could not save to '" + DbFile().string() + "'"));
        EXPECT_TRUE(cap.HasContaining(LogLevel::Error, "changes kept for the next save"));
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("coins"), 3);
    // Opened separately to read the file itself, as the first store would answer from its pending
    // values.
    EXPECT_EQ(OpenStore()->GetInt("coins"), 1);  // the file still holds the last good save

    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    store.reset();
    store = OpenStore();
    EXPECT_EQ(store->GetInt("coins"), 3);
    EXPECT_FALSE(store->HasKey("data"));  // the DeleteAll survived the retry too
}

TEST_F(PrefsStoreTest, SaveWhileAnotherProgramHoldsTheWriteLockFailsAndRetries) {
    auto store = OpenStore();
    store->SetInt("coins", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbFile().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock straight away, without writing anything, so the
    // store's save is blocked until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture cap;
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(cap.HasContaining(LogLevel::Error, "could not save"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The value set before the failed save is still pending, so saving again without setting it is
    // enough.
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("coins"), 5);
}

TEST_F(PrefsStoreTest, FoldersAndFilesThatCannotBeUsedGiveNullAndLeaveThingsAlone) {
    {
        WriteFile(dir_ / "plainfile", "x");
        LogCapture cap;
        EXPECT_EQ(PrefsStore::Open(dir_ / "plainfile"), nullptr);
        EXPECT_TRUE(cap.HasContaining(LogLevel::Error, "cannot use data folder"));
    }
    {
        // Unlike a file with bad contents, a folder in the way is not moved aside: Open reports an
        // error and leaves it where it is.
        std::filesystem::create_directories(DbFile());  // prefs.db is a folder
        LogCapture cap;
        EXPECT_EQ(PrefsStore::Open(dir_.path()), nullptr);
        EXPECT_TRUE(cap.HasContaining(LogLevel::Error, "cannot open '" + DbFile().string() + "'"));
        EXPECT_TRUE(std::filesystem::is_directory(DbFile()));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.db.corrupt-1"));
    }
}

TEST_F(PrefsStoreTest, OpenCreatesMissingFolders) {
    const auto nested = dir_ / "a" / "b" / "buggy";
    {
        auto store = PrefsStore::Open(nested);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->FilePath(), nested / "prefs.db");
        // Not saved explicitly. The store's destructor writes it at the end of the block, and the
        // last line reads it back.
        store->SetInt("x", 1);
    }
    EXPECT_EQ(PrefsStore::Open(nested)->GetInt("x"), 1);
}

TEST_F(PrefsStoreTest, FacadeWorksInMemoryUntilAStoreIsOpened) {
    Prefs::SetInt("controls", 1);
    EXPECT_EQ(Prefs::GetInt("controls", 2), 1);
    EXPECT_TRUE(Prefs::Save());
    // Discards the in-memory values, so the next read falls back to its default of 2.
    Prefs::ResetForTests();
    EXPECT_EQ(Prefs::GetInt("controls", 2), 2);

    ASSERT_TRUE(Prefs::Open(dir_.path()));
    EXPECT_FALSE(Prefs::HasKey("controls"));  // in-memory values do not move into the file
    Prefs::SetInt("controls", 0);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "ann");
    Prefs::Shutdown();  // saves
    // After Shutdown the facade no longer answers from the file, so it gives the default 2
    // although 0 was saved. Storing 0 and asking with default 2 tells a stored zero from a missing
    // key.
    EXPECT_EQ(Prefs::GetInt("controls", 2), 2);

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("controls", 2), 0);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("name"), "ann");
}

TEST_F(PrefsStoreTest, FacadeUsesABorrowedStoreAndDropsItWhenDestroyed) {
    auto store = OpenStore();
    // The test keeps ownership. The facade only forwards to the store, so changes made through
    // either are seen by both at once.
    Prefs::Use(store.get());
    Prefs::SetInt("level", 4);
    EXPECT_EQ(store->GetInt("level"), 4);
    Prefs::DeleteKey("level");
    EXPECT_FALSE(store->HasKey("level"));
    Prefs::SetInt("level", 5);
    store.reset();                        // saves and leaves the facade
    EXPECT_EQ(Prefs::GetInt("level"), 0);  // back on the in-memory store, no dangling use
    EXPECT_EQ(OpenStore()->GetInt("level"), 5);
}

TEST_F(PrefsStoreTest, FacadeOpenFailureKeepsWorkingInMemory) {
    WriteFile(dir_ / "plainfile", "x");
    LogCapture cap;
    EXPECT_FALSE(Prefs::Open(dir_ / "plainfile"));
    // The failed open is logged once, and the facade then carries on with its in-memory store.
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    Prefs::SetString("name", "ann");
    EXPECT_EQ(Prefs::GetString("name"), "ann");
}

}  // namespace
}  // namespace engine
