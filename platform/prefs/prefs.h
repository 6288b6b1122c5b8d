#pragma once
// The game's persistent key-value store: ints, floats and strings under text keys, kept in one
// SQLite file (<data folder>/prefs.db).
//
// Reads and writes work on memory. Nothing reaches the disk until Save(), which writes every change
// since the last Save in one transaction: after a crash the file holds either the previous saved set
// or the new one, never a mix. Close() and the destructor save what is pending (a clean shutdown);
// changes made after the last Save are lost if the process is killed.
//
// Values are typed. Each key holds one value of one type, and setting it with another type replaces
// it. Reading a key as a type it does not hold returns the default, exactly as for a missing key:
// SetString("coins", "300") then GetInt("coins", 7) gives 7. HasKey is true whatever the type.
//
// A prefs.db that is not a usable store (not a database, damaged, or a database of another shape) is
// moved aside to prefs.db.corrupt-<n> with a warning and the store starts empty; nothing is deleted.
//
// One running process holds a data folder at a time (a flock on prefs.db.lock, which the kernel
// drops when the process ends however it ends); stores opened by the same process share the hold.
// A prefs.db deleted or replaced under a running game (or its whole folder) is noticed at the next
// Save, which recreates it at the same path and writes every value anew.
//
// Not thread-safe: all game code runs on the main thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class FolderLock;

class PrefsStore {
public:
    enum class OpenError {
        None,
        FolderUnusable,  // the data folder cannot be created, or is not a folder
        InUse,           // another running process holds the data folder
        FileUnusable,    // prefs.db cannot be opened or created (no permission, I/O error, a lock)
    };
    enum class Kind { Missing, Int, Float, String };

    // Opens or creates <dataDir>/prefs.db, creating dataDir if needed. nullptr (with an error
    // logged, and the reason in *error when given) when the folder or the file cannot be used at
    // all; a damaged file is not such a case (see above).
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir, OpenError* error = nullptr);
    // A store that lives only in memory: Save succeeds and writes nothing.
    static std::unique_ptr<PrefsStore> InMemory();

    ~PrefsStore();  // saves pending changes, like Close
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int fallback = 0) const;
    // NaN and infinities are kept; -0.0 comes back from the file as 0.0 (SQLite keeps whole REAL
    // values as integers on disk, and an integer zero has no sign).
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    // Any bytes, including NUL.
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    bool HasKey(std::string_view key) const;
    Kind KindOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Removes every key; on Save the file is emptied in the same transaction as any later sets.
    void DeleteAll();

    // Writes pending changes in one transaction. On failure (disk full, I/O error, file locked) logs
    // an error, keeps every pending change for the next attempt and returns false.
    bool Save();
    // Saves, then releases the file. Afterwards the values stay readable and writable in memory, but
    // Save fails with a warning. Calling it again does nothing.
    void Close();

    bool HasUnsavedChanges() const { return cleared_ || !dirty_.empty(); }
    // Whether the last Save that had something to write failed, and how many saves have failed
    // since the store was opened: what a caller checks to tell the player a save was lost.
    bool LastSaveFailed() const { return lastSaveFailed_; }
    int FailedSaves() const { return failedSaves_; }
    bool IsOpen() const { return db_ != nullptr || inMemory_; }
    // Empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_; }

    // Keeps `text` in a new file beside the store, <store file>.<label>-<n> with the first free n,
    // for a person to look at: what a caller does with a stored value it cannot use before a save
    // replaces it. Returns the file written; empty (with an error logged) when nothing could be
    // written, and empty without a log for an in-memory store.
    std::filesystem::path KeepAside(std::string_view label, std::string_view text) const;

private:
    using Value = std::variant<int, float, std::string>;
    struct Database;
    struct DatabaseCloser {
        void operator()(Database* db) const;
    };

    PrefsStore() = default;
    template <typename T>
    T Get(std::string_view key, T fallback) const;
    void Put(std::string_view key, Value value);
    // Reads every row into memory; returns an SQLite result code and, on failure, the reason.
    int Load(std::string& reason);
    // Whether prefs.db is no longer the file this store opened (deleted, or another file put there).
    bool FileWasLost() const;
    // Opens a new prefs.db at the same path after FileWasLost, with every value pending.
    bool Reattach();
    void RememberFileIdentity();

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last Save
    bool cleared_ = false;                      // DeleteAll since the last Save
    bool inMemory_ = false;
    bool closed_ = false;
    bool lastSaveFailed_ = false;
    int failedSaves_ = 0;
    std::filesystem::path file_;
    std::uint64_t fileDevice_ = 0;
    std::uint64_t fileInode_ = 0;
    std::shared_ptr<FolderLock> folderLock_;
    std::unique_ptr<Database, DatabaseCloser> db_;
};

// The process-wide store game code uses: engine::Prefs::GetInt("controls", 2).
// Until a store is opened (and after Shutdown) calls go to an in-memory store, so tests and early
// start-up code work without a file; values written there do not move into a store opened later.
class Prefs {
public:
    // Opens <dataDir>/prefs.db and makes it current, owned here. A store opened earlier by Open is
    // saved and closed first. On failure returns false and the in-memory store stays current;
    // LastOpenError says why (None after a successful Open).
    static bool Open(const std::filesystem::path& dataDir);
    static PrefsStore::OpenError LastOpenError();
    // Makes a store the caller owns current (nullptr: back to the in-memory store). A store that is
    // destroyed while current stops being current, so no dangling use is possible.
    static void Use(PrefsStore* store);
    // Saves and closes the store opened by Open; calls go to the in-memory store again (a store
    // given to Use stays current).
    static void Shutdown();
    // The current store.
    static PrefsStore& Current();
    // Shutdown, then forget everything in the in-memory store.
    static void ResetForTests();

    static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
    static int GetInt(std::string_view key, int fallback = 0) { return Current().GetInt(key, fallback); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static float GetFloat(std::string_view key, float fallback = 0.0f) { return Current().GetFloat(key, fallback); }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static std::string GetString(std::string_view key, std::string_view fallback = {}) {
        return Current().GetString(key, fallback);
    }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Save() { return Current().Save(); }

private:
    friend class PrefsStore;
    static void Forget(const PrefsStore* store);
};

}  // namespace engine
