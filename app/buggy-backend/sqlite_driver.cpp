// SQLite: one connection in WAL mode, lent to one store call at a time. A commit is durable once
// it returns as far as the process is concerned (synchronous=NORMAL keeps it across a killed
// process; only a power cut may lose the last commits).
#include <sqlite3.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "app/buggy-backend/schema_sql.h"
#include "app/buggy-backend/sql_driver.h"

namespace Velomark::backend {
namespace {

// Wraps one SQLite handle and the statements prepared on it. It does no locking of its own;
// callers take turns through SqliteDriver::Acquire.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& file) {
        // NOMUTEX turns off SQLite's own lock on the handle, so two threads must not be inside it
        // at once.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open can still leave a handle that carries the message, so the text is
            // copied before the close frees it.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("cannot open " + file + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        // REFERENCES clauses are not enforced on this connection, so deleting a parent row neither
        // fails nor cascades.
        Exec("PRAGMA foreign_keys=OFF");
    }
    ~SqliteConnection() override {
        // SQLite refuses to close a handle that still has live statements, so they are finalized
        // first.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite's allocator: copy it, then free it, then throw.
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("sqlite: " + why);
        }
    }

    // Runs one statement to its end and returns its rows, with each value as text or null. The
    // statement stays in the cache for the next call with the same SQL.
    std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* stmt = Prepared(sql);
        sqlite3_reset(stmt);
        // A reset keeps old bindings, so they are cleared separately.
        sqlite3_clear_bindings(stmt);
        if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt))
            throw StoreError("sqlite: parameter count differs for a statement");
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers parameters from 1: params[0] binds at 1.
            const int at = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            // Whatever is neither an integer nor a string binds as NULL. SQLITE_TRANSIENT makes
            // SQLite copy the text.
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) rc = sqlite3_bind_int64(stmt, at, *n);
            else if (const auto* s = std::get_if<std::string>(&params[i]))
                rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else rc = sqlite3_bind_null(stmt, at);
            if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Code and message are read before the reset, as later calls on the handle may
                // replace them. The extended code tells a duplicate key from other constraint
                // failures.
                const int extended = sqlite3_extended_errcode(db_);
                const std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(stmt);
                if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
                    throw UniqueViolation("sqlite: " + why);
                throw StoreError("sqlite: " + why);
            }
            SqlRow row;
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    // Fetch the text before the byte count: the fetch converts numbers, so 42
                    // arrives as "42" with length 2. The explicit length keeps embedded zero
                    // bytes.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        // SQLite leaves this count alone on a SELECT, so after one it still describes the last
        // insert, update or delete.
        changed_ = sqlite3_changes(db_);
        sqlite3_reset(stmt);
        return rows;
    }

    std::int64_t Changed() override { return changed_; }
    // IMMEDIATE takes the write lock up front, so waiting for another writer happens here and not
    // halfway through the transaction.
    void Begin() override { Run("BEGIN IMMEDIATE", {}); }
    void Commit() override { Run("COMMIT", {}); }
    void Rollback() override {
        // Some errors make SQLite roll back by itself; a second ROLLBACK would then fail for want
        // of a transaction.
        if (!sqlite3_get_autocommit(db_)) Run("ROLLBACK", {});
    }

private:
    sqlite3_stmt* Prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        statements_.emplace(sql, stmt);
        return stmt;
    }

    sqlite3* db_ = nullptr;
    // Keyed by exact SQL text, so SQL with values pasted in would add an entry per value. The
    // statements are owned here and finalized in the destructor.
    std::map<std::string, sqlite3_stmt*> statements_;
    std::int64_t changed_ = 0;
};

class SqliteDriver final : public SqlDriver {
public:
    explicit SqliteDriver(const std::string& file) : connection_(file) {
        dialect_.id_order = "account_id";
        dialect_.json_text_list = "SELECT value FROM json_each(%)";
        dialect_.schema = SchemaSql("INTEGER PRIMARY KEY AUTOINCREMENT", "account_id");
        // Exec runs all statements in a text, whereas Run would prepare just the first.
        connection_.Exec(dialect_.schema);
    }

    SqlLease Acquire() override {
        // The mutex is held only while busy_ changes hands, not for the length of the lease. busy_
        // marks the connection as lent, so the release may come from another thread.
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] { return !busy_; });
        busy_ = true;
        return SqlLease(connection_, [this] {
            {
                std::lock_guard guard(mutex_);
                busy_ = false;
            }
            free_.notify_one();
        });
    }
    const SqlDialect& Dialect() const override { return dialect_; }

private:
    SqliteConnection connection_;
    SqlDialect dialect_;
    std::mutex mutex_;
    std::condition_variable free_;
    bool busy_ = false;
};

}  // namespace

std::unique_ptr<SqlDriver> OpenSqlite(const std::string& file) { return std::make_unique<SqliteDriver>(file); }

}  // namespace Velomark::backend
