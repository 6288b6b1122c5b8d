// PostgreSQL through libpq: a small pool of connections, every statement prepared once per
// connection and then executed with its parameters (no text is ever spliced into SQL).
#include <libpq-fe.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "app/buggy-backend/schema_sql.h"
#include "app/buggy-backend/sql_driver.h"

namespace Velomark::backend {
namespace {

// Also the number of leases that can be out at once: a ninth Acquire waits until one comes back.
constexpr int kPoolSize = 8;

// Frees the result on every way out, including the exceptions thrown by Fail. PQclear accepts
// null, so a call that returned no result needs no special case.
struct ResultHolder {
    PGresult* result;
    ~ResultHolder() { PQclear(result); }
};

// One libpq connection with the statements prepared on it. It has no lock of its own and relies on
// the lease from Acquire to give it to one holder at a time.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // Copied into a string before PQfinish, which frees the message along with the
            // connection. The clean-up is done here because a constructor that throws gets no
            // destructor call.
            const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw StoreError("cannot connect to PostgreSQL: " + why);
        }
        Plain("SET client_min_messages TO WARNING");
    }
    ~PostgresConnection() override { PQfinish(conn_); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // A statement without parameters: transaction control and the schema.
    void Plain(const std::string& sql) {
        // PQexec accepts several statements in one string, which the schema script needs; a
        // prepared statement can hold only one.
        ResultHolder r{PQexec(conn_, sql.c_str())};
        const auto status = PQresultStatus(r.result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(r.result);
    }

    std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlParam>& params) override {
        // Has to come before Prepared: a new connection knows none of the old statement names, and
        // Reconnect empties the map that holds them.
        Reconnect();
        const std::string& name = Prepared(sql, static_cast<int>(params.size()));
        // Owns the decimal texts that `values` points to, so it must live until the call returns;
        // 42 is sent as "42". A parameter that is neither number nor text keeps its null pointer,
        // which libpq sends as SQL NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*n);
                values[i] = texts[i].c_str();
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                // libpq takes text parameters NUL-terminated; a NUL byte inside cannot be stored.
                if (s->find('\0') != std::string::npos) throw StoreError("postgres: a text holds a NUL byte");
                values[i] = s->c_str();
            }
        }
        ResultHolder r{PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr,
                                      nullptr, 0)};
        const auto status = PQresultStatus(r.result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(r.result);
        const char* tuples = PQcmdTuples(r.result);
        // PQcmdTuples gives the count as text, "3" for three rows, and an empty text for commands
        // that have none, which stoll would reject.
        changed_ = (tuples && *tuples) ? std::stoll(tuples) : 0;
        std::vector<SqlRow> rows;
        const int n = PQntuples(r.result), columns = PQnfields(r.result);
        rows.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL as well, so NULL has to be asked for
                // separately.
                if (PQgetisnull(r.result, i, c)) row.emplace_back(std::nullopt);
                else row.emplace_back(std::string(PQgetvalue(r.result, i, c), static_cast<std::size_t>(PQgetlength(r.result, i, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::int64_t Changed() override { return changed_; }
    void Begin() override {
        Reconnect();
        Plain("BEGIN");
    }
    void Commit() override { Plain("COMMIT"); }
    void Rollback() override {
        // Does nothing when no transaction is open.
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) Plain("ROLLBACK");
    }

private:
    // Copies the message out before throwing, since the caller's ResultHolder frees the result as
    // the exception passes. An error raised by libpq itself has no SQLSTATE, hence the null test;
    // a broken unique constraint gets its own exception type so callers can tell it apart.
    [[noreturn]] void Fail(PGresult* result) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string why = std::string("postgres: ") + PQresultErrorMessage(result);
        if (state && std::string(state) == "23505") throw UniqueViolation(why);
        throw StoreError(why);
    }

    // A dropped connection is opened again once, outside a transaction; its statements with it.
    void Reconnect() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        PQreset(conn_);
        statements_.clear();
        if (PQstatus(conn_) != CONNECTION_OK) throw StoreError("postgres: the connection is lost");
    }

    // Prepares a statement the first time its text is seen and returns its name from then on.
    // Names follow the size of the map, s0, then s1, and an entry is added only once the server
    // has accepted it. The returned reference stays good because std::map does not move its
    // entries.
    const std::string& Prepared(const std::string& sql, int params) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        const std::string name = "s" + std::to_string(statements_.size());
        ResultHolder r{PQprepare(conn_, name.c_str(), sql.c_str(), params, nullptr)};
        if (PQresultStatus(r.result) != PGRES_COMMAND_OK) Fail(r.result);
        return statements_.emplace(sql, name).first->second;
    }

    PGconn* conn_;
    std::map<std::string, std::string> statements_;
    std::int64_t changed_ = 0;
};

class PostgresDriver final : public SqlDriver {
public:
    explicit PostgresDriver(const std::string& url) {
        // Orders ids by their bytes, whatever the database's locale. The board index in the schema
        // gets the same expression, and PostgreSQL needs the two to match to read rows in index
        // order.
        dialect_.id_order = "account_id COLLATE \"C\"";
        dialect_.json_text_list = "SELECT json_array_elements_text(%::json)";
        dialect_.schema = SchemaSql("BIGSERIAL PRIMARY KEY", "account_id COLLATE \"C\"");
        for (int i = 0; i < kPoolSize; ++i) pool_.push_back(std::make_unique<PostgresConnection>(url));
        // Several processes may start against one database at once: the schema is set up under a
        // lock so their CREATE statements do not race.
        auto& first = *pool_.front();
        first.Plain("BEGIN");
        // The lock belongs to the transaction and goes with the COMMIT below. A second process
        // waits here, then finds the tables in place and creates nothing.
        first.Plain("SELECT pg_advisory_xact_lock(471100)");
        first.Plain(dialect_.schema);
        first.Plain("COMMIT");
        for (auto& c : pool_) free_list_.push_back(c.get());
    }

    // Lends out a free connection, waiting without a time limit when there is none. The lease's
    // callback puts it back and wakes one waiter. The callback uses this driver, so each lease
    // must end before the driver is destroyed.
    SqlLease Acquire() override {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !free_list_.empty(); });
        PostgresConnection* c = free_list_.back();
        free_list_.pop_back();
        return SqlLease(*c, [this, c] {
            {
                std::lock_guard guard(mutex_);
                free_list_.push_back(c);
            }
            // Called after the mutex is released, so the woken thread can take it at once.
            available_.notify_one();
        });
    }
    const SqlDialect& Dialect() const override { return dialect_; }

private:
    std::vector<std::unique_ptr<PostgresConnection>> pool_;
    // Points into pool_, which owns the connections; one that is out on a lease is missing from
    // this list.
    std::vector<PostgresConnection*> free_list_;
    SqlDialect dialect_;
    std::mutex mutex_;
    std::condition_variable available_;
};

}  // namespace

std::unique_ptr<SqlDriver> OpenPostgres(const std::string& url) { return std::make_unique<PostgresDriver>(url); }

}  // namespace Velomark::backend
