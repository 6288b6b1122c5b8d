#pragma once
// The little a store needs of a SQL database: parameterised statements (prepared once per
// connection and reused), transactions, and the few spots where the two dialects differ.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/buggy-backend/store.h"

namespace Velomark::backend {

// A statement parameter: NULL, an integer or a text.
using SqlParam = std::variant<std::monostate, std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

// A unique or primary-key constraint refused the statement.
struct UniqueViolation : StoreError {
    using StoreError::StoreError;
};

// One connection, held for the length of one store call.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs a statement whose parameters are written $1, $2, ... in order of first appearance.
    virtual std::vector<SqlRow> Run(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // Rows changed by the last Run.
    virtual std::int64_t Changed() = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

struct SqlDialect {
    std::string id_order;       // the account id as an ORDER BY term, in byte order
    std::string json_text_list;  // a subquery of the texts of the JSON array in parameter $N ("%" marks N)
    std::string schema;          // the CREATE statements (run once, several statements)
};

// A connection lent for one store call; it goes back to its driver when the lease ends.
class SqlLease {
public:
    SqlLease(SqlConnection& connection, std::function<void()> give_back)
        : connection_(&connection), give_back_(std::move(give_back)) {}
    SqlLease(SqlLease&& other) noexcept
        : connection_(other.connection_), give_back_(std::exchange(other.give_back_, nullptr)) {}
    SqlLease(const SqlLease&) = delete;
    SqlLease& operator=(const SqlLease&) = delete;
    SqlLease& operator=(SqlLease&&) = delete;
    ~SqlLease() {
        if (give_back_) give_back_();
    }
    SqlConnection* operator->() const { return connection_; }

private:
    SqlConnection* connection_;
    std::function<void()> give_back_;
};

class SqlDriver {
public:
    virtual ~SqlDriver() = default;
    // A connection for one store call (waits for a free one when all are busy).
    virtual SqlLease Acquire() = 0;
    virtual const SqlDialect& Dialect() const = 0;
};

std::unique_ptr<SqlDriver> OpenSqlite(const std::string& file);
std::unique_ptr<SqlDriver> OpenPostgres(const std::string& url);

// A Store written once over any driver.
std::unique_ptr<Store> MakeSqlStore(std::unique_ptr<SqlDriver> driver);

}  // namespace Velomark::backend
