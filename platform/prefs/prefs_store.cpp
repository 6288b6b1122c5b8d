#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/folder_lock.h"

namespace engine {

struct PrefsStore::Database {
    sqlite3* handle = nullptr;  // owned; closed by DatabaseCloser
};

void PrefsStore::DatabaseCloser::operator()(Database* db) const {
    // close_v2 also releases a handle whose open failed, and never fails for lack of finalised
    // statements (we finalise all of ours anyway).
    sqlite3_close_v2(db->handle);
    std::default_delete<Database>()(db);
}

namespace {

constexpr const char* kFileName = "prefs.db";
constexpr int kSchemaVersion = 1;
// Long enough to ride out another instance of the game saving at the same moment, short enough
// that a stuck lock turns into a failed (and retried) save rather than a frozen game.
constexpr int kBusyTimeoutMs = 1000;

enum class ValueType : int { Int = 1, Float = 2, String = 3 };

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// What went wrong with an existing file decides what we may do with it: a file that is not a store
// we can use is moved aside, but one we merely cannot reach right now (permissions, a lock, an I/O
// error) must be left exactly where it is.
enum class Outcome { Ok, Unusable, Failed };

Outcome Classify(int rc) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE) return Outcome::Ok;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT) return Outcome::Unusable;
    return Outcome::Failed;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that returns one row with one column and hands back that column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement st(db, sql);
    if (!st.Ok()) return st.PrepareCode();
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        out = text != nullptr ? text : "";
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct Connection {
    Outcome outcome = Outcome::Ok;
    std::string reason;  // for Unusable and Failed
};

// Opens the file and makes sure it is a prefs store of our shape, creating the table in a new or
// empty file. Leaves db holding the open handle when the outcome is Ok.
Connection Connect(const std::filesystem::path& file, sqlite3*& db) {
    const auto fail = [&](Outcome outcome, std::string reason) { return Connection{outcome, std::move(reason)}; };
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(Outcome::Failed, ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Reads every page, so a truncated or scribbled-over file is caught here rather than at some
    // later read or, worse, at the next save. The file is small; this costs well under a millisecond.
    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    if (check != "ok") return fail(Outcome::Unusable, "damaged: " + check);

    std::string version, tables;
    if ((rc = QueryText(db, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK) {
        return fail(Classify(rc), ErrorText(db, rc));
    }
    const bool fresh = version == "0" && tables == "0";
    if (!fresh) {
        if (version != std::to_string(kSchemaVersion))
            return fail(Outcome::Unusable, "schema version " + version + ", expected " + std::to_string(kSchemaVersion));
        Statement probe(db, "SELECT key, type, ival, fval, sval FROM prefs LIMIT 0");
        if (!probe.Ok()) return fail(Outcome::Unusable, "no prefs table of the expected shape");
    }

    // Durability. In WAL mode a commit is complete once its frames are in the -wal file, which the
    // OS keeps even if the process is killed the next instant; a reader after that sees either the
    // whole save or none of it. synchronous=FULL adds an fsync of the WAL at every commit, so a save
    // also survives a power cut or OS crash. Saves are rare (menus, race end), so the fsync is cheap
    // where it matters and the player never loses a save the game reported as done.
    std::string mode;
    if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));
    if (mode != "wal") {
        // Some file systems cannot share the WAL index. The rollback journal with FULL is just as
        // atomic, only slower.
        Log::Warning("prefs: '" + file.string() + "' cannot use a WAL journal; using the '" + mode + "' journal");
    }
    if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(Classify(rc), ErrorText(db, rc));

    if (fresh) {
        // STRICT refuses values of the wrong storage class, so every row has the shape Load expects
        // unless someone edits the file by hand. Table and version go in one transaction: a kill in
        // between must not leave a file that looks like a foreign database.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS prefs ("
            "  key  TEXT PRIMARY KEY NOT NULL,"
            "  type INTEGER NOT NULL CHECK (type IN (1, 2, 3)),"
            "  ival INTEGER,"
            "  fval REAL,"
            "  sval TEXT"
            ") STRICT, WITHOUT ROWID;"
            "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
            "COMMIT;";
        if ((rc = Exec(db, create.c_str())) != SQLITE_OK) {
            const Connection result = fail(Classify(rc), ErrorText(db, rc));
            if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
            return result;
        }
    }
    return {};
}

std::filesystem::path LockFile(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

// Keeps a damaged file (and its journals) under a free name next to it, for a person to look at.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        const bool taken = fs::exists(candidate, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        if (taken) continue;
        fs::rename(file, candidate, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            fs::path side = file;
            side += suffix;
            if (!fs::exists(side, ec)) continue;
            fs::path sideTarget = candidate;
            sideTarget += suffix;
            fs::rename(side, sideTarget, ec);
            if (ec) fs::remove(side, ec);  // a stale journal must not be applied to the new file
        }
        movedTo = std::move(candidate);
        return true;
    }
    error = "no free name to move it to";
    return false;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->inMemory_ = true;
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataDir, OpenError* error) {
    namespace fs = std::filesystem;
    OpenError ignored = OpenError::None;
    OpenError& why = error != nullptr ? *error : ignored;
    why = OpenError::None;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::error_code statError;
    if (!fs::is_directory(dataDir, statError)) {
        Log::Error("prefs: cannot use data folder '" + dataDir.string() + "'" + (ec ? ": " + ec.message() : std::string()));
        why = OpenError::FolderUnusable;
        return nullptr;
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->file_ = dataDir / kFileName;
    const std::string name = store->file_.string();
    FolderLock::Result held = FolderLock::Result::Failed;
    std::string lockError;
    store->folderLock_ = FolderLock::Acquire(LockFile(store->file_), held, lockError);
    if (!store->folderLock_) {
        if (held == FolderLock::Result::InUse) {
            Log::Error("prefs: the data folder '" + dataDir.string() + "' is in use by another running process");
            why = OpenError::InUse;
        } else {
            Log::Error("prefs: cannot hold the data folder '" + dataDir.string() + "': " + lockError);
            why = OpenError::FolderUnusable;
        }
        return nullptr;
    }
    std::error_code sizeError;
    if (fs::is_regular_file(store->file_, sizeError) && fs::file_size(store->file_, sizeError) == 0 && !sizeError) {
        Log::Warning("prefs: '" + name + "' is empty (0 bytes); starting a new store in it");
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* handle = nullptr;
        Connection c = Connect(store->file_, handle);
        store->db_.reset(new Database{handle});
        if (c.outcome == Outcome::Ok) {
            const int rc = store->Load(c.reason);
            if (rc == SQLITE_OK) {
                store->RememberFileIdentity();
                return store;
            }
            c.outcome = Classify(rc);
        }
        store->db_.reset();
        store->values_.clear();
        if (c.outcome == Outcome::Failed || attempt > 0) {
            Log::Error("prefs: cannot open '" + name + "': " + c.reason);
            why = OpenError::FileUnusable;
            return nullptr;
        }
        fs::path movedTo;
        std::string moveError;
        if (!MoveAside(store->file_, movedTo, moveError)) {
            Log::Error("prefs: '" + name + "' is not a usable prefs store (" + c.reason +
                       ") and could not be moved aside: " + moveError);
            why = OpenError::FileUnusable;
            return nullptr;
        }
        Log::Warning("prefs: '" + name + "' is not a usable prefs store (" + c.reason + "); moved it to '" +
                     movedTo.string() + "' and started empty");
    }
    why = OpenError::FileUnusable;
    return nullptr;
}

void PrefsStore::RememberFileIdentity() {
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0) {
        fileDevice_ = static_cast<std::uint64_t>(st.st_dev);
        fileInode_ = static_cast<std::uint64_t>(st.st_ino);
    }
}

bool PrefsStore::FileWasLost() const {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    return static_cast<std::uint64_t>(st.st_dev) != fileDevice_ || static_cast<std::uint64_t>(st.st_ino) != fileInode_;
}

bool PrefsStore::Reattach() {
    namespace fs = std::filesystem;
    const std::string name = file_.string();
    Log::Warning("prefs: '" + name + "' was deleted or replaced while the game ran; writing every value to it anew");
    // The old handle writes to a file nobody can find any more; let it go before opening the new one.
    db_.reset();
    folderLock_.reset();
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    FolderLock::Result held = FolderLock::Result::Failed;
    std::string reason;
    folderLock_ = FolderLock::Acquire(LockFile(file_), held, reason);
    if (!folderLock_) {
        Log::Error("prefs: cannot hold the data folder '" + file_.parent_path().string() + "' again: " +
                   (held == FolderLock::Result::InUse ? std::string("another running process holds it") : reason));
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        sqlite3* handle = nullptr;
        const Connection c = Connect(file_, handle);
        db_.reset(new Database{handle});
        if (c.outcome == Outcome::Ok) break;
        db_.reset();
        fs::path movedTo;
        std::string moveError;
        // What was put in its place is not ours to write over: keep it, as Open would.
        if (c.outcome == Outcome::Failed || attempt > 0 || !MoveAside(file_, movedTo, moveError)) {
            Log::Error("prefs: cannot recreate '" + name + "': " + c.reason + (moveError.empty() ? "" : "; " + moveError));
            return false;
        }
        Log::Warning("prefs: '" + name + "' is not a usable prefs store (" + c.reason + "); moved it to '" +
                     movedTo.string() + "'");
    }
    RememberFileIdentity();
    for (const auto& [key, value] : values_) dirty_.insert(key);
    return true;
}

std::filesystem::path PrefsStore::KeepAside(std::string_view label, std::string_view text) const {
    if (inMemory_) return {};
    for (int n = 1; n < 100000; ++n) {
        std::filesystem::path candidate = file_;
        candidate += "." + std::string(label) + "-" + std::to_string(n);
        // O_EXCL: an earlier copy is never overwritten, even by another process choosing the same name.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            Log::Error("prefs: cannot keep a copy in '" + candidate.string() + "': " + std::strerror(errno));
            return {};
        }
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n2 = ::write(fd, text.data() + written, text.size() - written);
            if (n2 < 0 && errno == EINTR) continue;
            if (n2 <= 0) break;
            written += static_cast<std::size_t>(n2);
        }
        const bool complete = written == text.size() && ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!complete) {
            Log::Error("prefs: could not write the copy '" + candidate.string() + "': " + std::strerror(error));
            return {};
        }
        return candidate;
    }
    Log::Error("prefs: no free name beside '" + file_.string() + "' to keep a copy under");
    return {};
}

int PrefsStore::Load(std::string& reason) {
    sqlite3* db = db_->handle;
    Statement st(db, "SELECT key, type, ival, fval, sval FROM prefs");
    if (!st.Ok()) {
        reason = ErrorText(db, st.PrepareCode());
        return st.PrepareCode();
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = st.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const sqlite3_int64 type = sqlite3_column_int64(row, 1);
        bool readable = false;
        if (type == static_cast<int>(ValueType::Int) && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values_[key] = static_cast<int>(v);
                readable = true;
            }
        } else if (type == static_cast<int>(ValueType::Float)) {
            // SQLite has no NaN: it stores one as NULL, so NULL here is the NaN a caller set.
            if (sqlite3_column_type(row, 3) == SQLITE_FLOAT) {
                values_[key] = static_cast<float>(sqlite3_column_double(row, 3));
                readable = true;
            } else if (sqlite3_column_type(row, 3) == SQLITE_NULL) {
                values_[key] = std::numeric_limits<float>::quiet_NaN();
                readable = true;
            }
        } else if (type == static_cast<int>(ValueType::String) && sqlite3_column_type(row, 4) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 4));
            values_[key] = std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 4)));
            readable = true;
        }
        if (!readable) Log::Warning("prefs: ignoring unreadable entry '" + key + "' in '" + file_.string() + "'");
    }
    if (rc != SQLITE_DONE) {
        values_.clear();
        reason = ErrorText(db, rc);
        return rc;
    }
    return SQLITE_OK;
}

PrefsStore::~PrefsStore() {
    Close();
    Prefs::Forget(this);
}

template <typename T>
T PrefsStore::Get(std::string_view key, T fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : fallback;
}

void PrefsStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value()).first;
    it->second = std::move(value);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }
int PrefsStore::GetInt(std::string_view key, int fallback) const { return Get<int>(key, fallback); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
float PrefsStore::GetFloat(std::string_view key, float fallback) const { return Get<float>(key, fallback); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(fallback);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

PrefsStore::Kind PrefsStore::KindOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return Kind::Missing;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

bool PrefsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (inMemory_) {
        dirty_.clear();
        cleared_ = false;
        return true;
    }
    const std::size_t pending = dirty_.size() + (cleared_ ? 1 : 0);
    if (closed_) {
        Log::Warning("prefs: Save after Close of '" + file_.string() + "'; " + std::to_string(pending) +
                     " changes stay in memory only");
        lastSaveFailed_ = true;
        ++failedSaves_;
        return false;
    }
    if ((!db_ || FileWasLost()) && !Reattach()) {
        Log::Error("prefs: could not save to '" + file_.string() + "'; " + std::to_string(pending) +
                   " changes kept for the next save");
        lastSaveFailed_ = true;
        ++failedSaves_;
        return false;
    }
    sqlite3* db = db_->handle;
    const auto fail = [&](int rc) {
        const std::string why = ErrorText(db, rc);  // before ROLLBACK replaces the message
        if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
        Log::Error("prefs: could not save to '" + file_.string() + "': " + why + "; " + std::to_string(pending) +
                   " changes kept for the next save");
        lastSaveFailed_ = true;
        ++failedSaves_;
        return false;
    };

    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc);
    if (cleared_ && (rc = Exec(db, "DELETE FROM prefs")) != SQLITE_OK) return fail(rc);
    {
        Statement upsert(db, "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)");
        Statement erase(db, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert.Ok()) return fail(upsert.PrepareCode());
        if (!erase.Ok()) return fail(erase.PrepareCode());
        for (const std::string& key : dirty_) {
            const auto it = values_.find(key);
            sqlite3_stmt* st = it == values_.end() ? erase.get() : upsert.get();
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (it != values_.end()) {
                const Value& v = it->second;
                if (const int* i = std::get_if<int>(&v)) {
                    sqlite3_bind_int(st, 2, static_cast<int>(ValueType::Int));
                    sqlite3_bind_int(st, 3, *i);
                } else if (const float* f = std::get_if<float>(&v)) {
                    sqlite3_bind_int(st, 2, static_cast<int>(ValueType::Float));
                    sqlite3_bind_double(st, 4, static_cast<double>(*f));
                } else if (const std::string* s = std::get_if<std::string>(&v)) {
                    sqlite3_bind_int(st, 2, static_cast<int>(ValueType::String));
                    sqlite3_bind_text64(st, 5, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
                }
            }
            if ((rc = sqlite3_step(st)) != SQLITE_DONE) return fail(rc);
        }
    }
    if ((rc = Exec(db, "COMMIT")) != SQLITE_OK) return fail(rc);
    dirty_.clear();
    cleared_ = false;
    lastSaveFailed_ = false;
    return true;
}

void PrefsStore::Close() {
    if (closed_ || inMemory_) return;
    if (HasUnsavedChanges() && !Save()) {
        Log::Error("prefs: closed '" + file_.string() + "' without saving its last changes");
    }
    db_.reset();
    folderLock_.reset();
    closed_ = true;
}

}  // namespace engine
