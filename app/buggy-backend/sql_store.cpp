// The accounts store over a SQL driver: the same statements serve SQLite and PostgreSQL.
#include <nlohmann/json.hpp>

#include "app/buggy-backend/sql_driver.h"

namespace Velomark::backend {
namespace {

// ReadAccount reads these columns by position, so a change of order or number must be made in both
// places. The email_key and contact_key columns are left out because they serve only for lookups.
const char* const kAccountColumns =
    "id, email, password_hash, display_name, user_name, contact_email, contact_status, data_version, created";

// NULL reads as an empty string, the reverse of OrNull.
std::string Text(const std::optional<std::string>& v) { return v.value_or(std::string()); }
// NULL and empty text count as 0. Text that is no number, or one beyond 64 bits, becomes a
// StoreError instead of a wrong value.
std::int64_t Number(const std::optional<std::string>& v) {
    if (!v || v->empty()) return 0;
    try {
        return std::stoll(*v);
    } catch (...) {
        throw StoreError("a stored number does not read: " + *v);
    }
}
// Unset keys are stored as NULL because a unique constraint lets NULLs repeat, while a second
// empty string would clash with the first.
SqlParam OrNull(const std::string& s) { return s.empty() ? SqlParam{} : SqlParam{s}; }

Account ReadAccount(const SqlRow& r) {
    Account a;
    a.id = Text(r.at(0));
    a.email = Text(r.at(1));
    a.password_hash = Text(r.at(2));
    a.display_name = Text(r.at(3));
    a.user_name = Text(r.at(4));
    a.contact_email = Text(r.at(5));
    a.contact_status = Text(r.at(6));
    a.data_version = Number(r.at(7));
    a.created = Number(r.at(8));
    return a;
}

// Begins on creation; rolls back unless committed.
class Transaction {
public:
    // Declare the lease before the transaction: the destructors then run in reverse, and the
    // rollback happens while the connection is still ours. If Begin throws, the destructor does
    // not run and nothing is rolled back.
    explicit Transaction(const SqlLease& c) : c_(c) { c_->Begin(); }
    ~Transaction() {
        if (open_) {
            // This may run while another exception is unwinding, where a second one leaving the
            // destructor would end the process.
            try {
                c_->Rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        // open_ is cleared only after the commit succeeds, so a commit that throws is still
        // followed by a rollback.
        c_->Commit();
        open_ = false;
    }

private:
    const SqlLease& c_;
    bool open_ = true;
};

// Packs a list into one parameter, so a single prepared statement serves lists of any length: a
// and b become ["a","b"]. Invalid UTF-8 is replaced, since dump would otherwise throw.
std::string JsonList(const std::vector<std::string>& items) {
    return nlohmann::json(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Apart from the driver it holds only SQL text fixed at construction. Each call leases one
// connection for its whole length. A method must not call another that leases while it holds its
// own: Acquire waits when all connections are busy, so the call could wait for itself.
class SqlStore final : public Store {
public:
    explicit SqlStore(std::unique_ptr<SqlDriver> driver) : driver_(std::move(driver)) {
        const auto& d = driver_->Dialect();
        // Equal values are ordered by account id, so pages of a board neither repeat nor skip tied
        // rows while the data stays the same.
        const std::string order = " ORDER BY s.value DESC, s." + d.id_order;
        world_sql_ =
            "SELECT s.account_id, a.display_name, s.value FROM statistics s JOIN accounts a ON a.id = s.account_id "
            "WHERE s.name = $1" + order + " LIMIT $2 OFFSET $3";
        // Parameters must be numbered in order of first appearance, as SqlConnection::Run asks, so
        // the name comes before the list.
        board_of_sql_ =
            "SELECT s.account_id, a.display_name, s.value FROM statistics s JOIN accounts a ON a.id = s.account_id "
            "WHERE s.name = $1 AND s.account_id IN (" + List("$2") + ")" + order;
        // Several social ids can lead to one account; DISTINCT lists it once.
        social_sql_ = "SELECT DISTINCT account_id FROM social_links WHERE social_id IN (" + List("$1") + ")";
    }

    // Inserts first and lets the constraints decide, as two sign-ups could both pass a check made
    // beforehand. The contact key starts as NULL, so AccountByContactEmail finds nothing until
    // SetContactEmail stores one.
    CreateResult CreateAccount(const Account& a, const std::string& email_key) override {
        auto c = driver_->Acquire();
        try {
            c->Run("INSERT INTO accounts (id, email, email_key, password_hash, display_name, user_name, contact_email, "
                   "contact_key, contact_status, data_version, created) VALUES ($1, $2, $3, $4, $5, $6, $7, NULL, $8, "
                   "0, $9)",
                   {a.id, a.email, OrNull(email_key), a.password_hash, a.display_name, OrNull(a.user_name),
                    a.contact_email, a.contact_status.empty() ? std::string("Unverified") : a.contact_status,
                    a.created});
        } catch (const UniqueViolation&) {
            // The violation does not say which value clashed, so the email is looked up. If both
            // email and user name are taken, the answer is EmailTaken.
            if (!email_key.empty() &&
                !c->Run("SELECT 1 FROM accounts WHERE email_key = $1", {email_key}).empty())
                return CreateResult::EmailTaken;
            // With the email ruled out, the user name is taken as the cause. Without a user name
            // it must be another clash, such as the id, and the error goes on to the caller.
            if (!a.user_name.empty()) return CreateResult::UserNameTaken;
            throw;
        }
        return CreateResult::Created;
    }

    std::optional<Account> AccountById(const std::string& id) override { return One("id", id); }
    std::optional<Account> AccountByEmail(const std::string& key) override { return One("email_key", key); }
    std::optional<Account> AccountByUserName(const std::string& n) override { return One("user_name", n); }
    std::optional<Account> AccountByContactEmail(const std::string& key) override { return One("contact_key", key); }

    bool SetDisplayName(const std::string& id, const std::string& name) override {
        auto c = driver_->Acquire();
        c->Run("UPDATE accounts SET display_name = $1 WHERE id = $2", {name, id});
        // The count is of matched rows, even if the name stays the same, so false means there is
        // no such account.
        return c->Changed() > 0;
    }

    // An empty key clears the stored one, and the account is then no longer found by contact
    // email.
    bool SetContactEmail(const std::string& id, const std::string& email, const std::string& key,
                         const std::string& status) override {
        auto c = driver_->Acquire();
        c->Run("UPDATE accounts SET contact_email = $1, contact_key = $2, contact_status = $3 WHERE id = $4",
               {email, OrNull(key), status, id});
        return c->Changed() > 0;
    }

    // The new hash and the removal of the account's sessions take effect together, so no ticket
    // from before the change outlives the old password.
    bool SetPassword(const std::string& id, const std::string& hash) override {
        auto c = driver_->Acquire();
        Transaction t(c);
        c->Run("UPDATE accounts SET password_hash = $1 WHERE id = $2", {hash, id});
        // Read before the next Run, which replaces the count.
        const bool found = c->Changed() > 0;
        c->Run("DELETE FROM sessions WHERE account_id = $1", {id});
        t.Commit();
        return found;
    }

    bool DeleteAccount(const std::string& id) override {
        auto c = driver_->Acquire();
        Transaction t(c);
        c->Run("DELETE FROM accounts WHERE id = $1", {id});
        const bool found = c->Changed() > 0;
        // Friend rows go in both directions, so nobody keeps a deleted friend. Outbox mails stay,
        // as they are stored by recipient and not by account.
        for (const char* sql : {"DELETE FROM sessions WHERE account_id = $1", "DELETE FROM social_links WHERE account_id = $1",
                                "DELETE FROM mail_tokens WHERE account_id = $1", "DELETE FROM user_data WHERE account_id = $1",
                                "DELETE FROM statistics WHERE account_id = $1",
                                "DELETE FROM friends WHERE account_id = $1 OR friend_id = $1"})
            c->Run(sql, {id});
        t.Commit();
        return found;
    }

    std::optional<std::string> AccountOfSocialId(const std::string& social_id) override {
        auto c = driver_->Acquire();
        auto rows = c->Run("SELECT account_id FROM social_links WHERE social_id = $1", {social_id});
        if (rows.empty()) return std::nullopt;
        return Text(rows[0].at(0));
    }

    // Returns false when a constraint refuses the link; the existing link is left as it was, never
    // moved to the new account.
    bool LinkSocialId(const std::string& social_id, const std::string& account_id) override {
        auto c = driver_->Acquire();
        try {
            c->Run("INSERT INTO social_links (social_id, account_id) VALUES ($1, $2)", {social_id, account_id});
        } catch (const UniqueViolation&) {
            return false;
        }
        return true;
    }

    // Ids without a linked account are simply absent, and the result does not follow the order of
    // the input.
    std::vector<std::string> AccountsOfSocialIds(const std::vector<std::string>& ids) override {
        if (ids.empty()) return {};
        auto c = driver_->Acquire();
        std::vector<std::string> out;
        for (const auto& r : c->Run(social_sql_, {JsonList(ids)})) out.push_back(Text(r.at(0)));
        return out;
    }

    std::vector<std::string> SocialIdsOfAccount(const std::string& account_id) override {
        auto c = driver_->Acquire();
        std::vector<std::string> out;
        for (const auto& r : c->Run("SELECT social_id FROM social_links WHERE account_id = $1", {account_id}))
            out.push_back(Text(r.at(0)));
        return out;
    }

    void AddSession(const std::string& ticket_hash, const std::string& account_id, std::int64_t expires) override {
        auto c = driver_->Acquire();
        c->Run("INSERT INTO sessions (ticket_hash, account_id, expires) VALUES ($1, $2, $3)",
               {ticket_hash, account_id, expires});
    }

    // The expiry is exclusive: a session with expires 1000 is found at 999 and no longer at 1000.
    // PurgeExpired uses the matching <=, so it removes nothing this would still accept.
    std::optional<std::string> SessionAccount(const std::string& ticket_hash, std::int64_t now) override {
        auto c = driver_->Acquire();
        auto rows = c->Run("SELECT account_id FROM sessions WHERE ticket_hash = $1 AND expires > $2", {ticket_hash, now});
        if (rows.empty()) return std::nullopt;
        return Text(rows[0].at(0));
    }

    void PurgeExpired(std::int64_t now) override {
        auto c = driver_->Acquire();
        c->Run("DELETE FROM sessions WHERE expires <= $1", {now});
        c->Run("DELETE FROM mail_tokens WHERE expires <= $1", {now});
    }

    void AddToken(const std::string& token_hash, const std::string& kind, const MailToken& token,
                  std::int64_t expires) override {
        auto c = driver_->Acquire();
        c->Run("INSERT INTO mail_tokens (token_hash, kind, account_id, email, expires) VALUES ($1, $2, $3, $4, $5)",
               {token_hash, kind, token.account_id, token.email, expires});
    }

    // Deletes the token it returns, so a later call with the same hash finds nothing. Asking with
    // the wrong kind leaves the token in place.
    std::optional<MailToken> TakeToken(const std::string& token_hash, const std::string& kind,
                                       std::int64_t now) override {
        auto c = driver_->Acquire();
        Transaction t(c);
        auto rows = c->Run("SELECT account_id, email, expires FROM mail_tokens WHERE token_hash = $1 AND kind = $2",
                           {token_hash, kind});
        if (rows.empty()) return std::nullopt;
        c->Run("DELETE FROM mail_tokens WHERE token_hash = $1", {token_hash});
        t.Commit();
        // Checked after the commit, so an expired token is removed too, though the caller gets
        // nothing.
        if (Number(rows[0].at(2)) <= now) return std::nullopt;
        return MailToken{Text(rows[0].at(0)), Text(rows[0].at(1))};
    }

    bool ConfirmWithToken(const std::string& token_hash, std::int64_t now) override {
        auto c = driver_->Acquire();
        Transaction t(c);
        auto rows = c->Run("SELECT account_id, email, expires FROM mail_tokens WHERE token_hash = $1 AND kind = $2",
                           {token_hash, std::string("verify")});
        // Unlike TakeToken, an expired token is left in the table for PurgeExpired.
        if (rows.empty() || Number(rows[0].at(2)) <= now) return false;
        // The address must still be the one the token was made for. If the contact email has
        // changed since, no row matches, the new address stays unconfirmed and the result is
        // false, but the token is used up all the same.
        c->Run("UPDATE accounts SET contact_status = $1 WHERE id = $2 AND contact_email = $3",
               {std::string("Confirmed"), Text(rows[0].at(0)), Text(rows[0].at(1))});
        const bool confirmed = c->Changed() > 0;
        c->Run("DELETE FROM mail_tokens WHERE token_hash = $1", {token_hash});
        t.Commit();
        return confirmed;
    }

    // The mail's id is not written here; the database assigns it, and Mails sorts by it.
    void AddMail(const Mail& m) override {
        auto c = driver_->Acquire();
        c->Run("INSERT INTO outbox (recipient, kind, subject, body, link, created) VALUES ($1, $2, $3, $4, $5, $6)",
               {m.to, m.kind, m.subject, m.body, m.link, m.created});
    }

    std::vector<Mail> Mails(const std::string& to) override {
        auto c = driver_->Acquire();
        const std::string columns = "SELECT id, recipient, kind, subject, body, link, created FROM outbox";
        // An empty recipient lists the whole outbox.
        auto rows = to.empty() ? c->Run(columns + " ORDER BY id")
                               : c->Run(columns + " WHERE recipient = $1 ORDER BY id", {to});
        std::vector<Mail> out;
        for (const auto& r : rows)
            out.push_back(Mail{Number(r.at(0)), Text(r.at(1)), Text(r.at(2)), Text(r.at(3)), Text(r.at(4)),
                               Text(r.at(5)), Number(r.at(6))});
        return out;
    }

    // Applies all changes or none: any return before Commit rolls everything back, including the
    // raised version. In changes, a key with a value is stored and a key with nullopt is removed.
    DataResult UpdateData(const std::string& account_id,
                          const std::map<std::string, std::optional<std::string>>& changes, std::size_t max_bytes,
                          std::int64_t now, std::int64_t* version) override {
        auto c = driver_->Acquire();
        Transaction t(c);
        // Taking the account row first serialises two saves of one account, so the size check
        // below sees the other's keys.
        c->Run("UPDATE accounts SET data_version = data_version + 1 WHERE id = $1", {account_id});
        if (c->Changed() == 0) return DataResult::NoAccount;
        for (const auto& [key, value] : changes) {
            if (value)
                c->Run("INSERT INTO user_data (account_id, data_key, value, updated) VALUES ($1, $2, $3, $4) "
                       "ON CONFLICT (account_id, data_key) DO UPDATE SET value = excluded.value, updated = excluded.updated",
                       {account_id, key, *value, now});
            else
                c->Run("DELETE FROM user_data WHERE account_id = $1 AND data_key = $2", {account_id, key});
        }
        // Measures what the account would hold after the changes, keys included: a 5-byte key with
        // a 95-byte value counts 100 and still fits a limit of 100. Checking afterwards lets one
        // call remove old keys to make room for new ones.
        std::size_t total = 0;
        for (const auto& r : c->Run("SELECT data_key, value FROM user_data WHERE account_id = $1", {account_id}))
            total += Text(r.at(0)).size() + Text(r.at(1)).size();
        if (total > max_bytes) return DataResult::TooLarge;
        // Read inside the transaction, so the number is the one this save produced and not that of
        // a later save.
        auto v = c->Run("SELECT data_version FROM accounts WHERE id = $1", {account_id});
        t.Commit();
        if (version) *version = v.empty() ? 0 : Number(v[0].at(0));
        return DataResult::Stored;
    }

    std::map<std::string, DataValue> Data(const std::string& account_id) override {
        auto c = driver_->Acquire();
        std::map<std::string, DataValue> out;
        for (const auto& r : c->Run("SELECT data_key, value, updated FROM user_data WHERE account_id = $1", {account_id}))
            out[Text(r.at(0))] = DataValue{Text(r.at(1)), Number(r.at(2))};
        return out;
    }

    // The new value replaces the old one even when it is lower.
    void SetStatistic(const std::string& account_id, const std::string& name, std::int64_t value,
                      std::int64_t now) override {
        auto c = driver_->Acquire();
        c->Run("INSERT INTO statistics (account_id, name, value, updated) VALUES ($1, $2, $3, $4) "
               "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value, updated = excluded.updated",
               {account_id, name, value, now});
    }

    std::vector<BoardRow> WorldBoard(const std::string& name, std::int64_t start, std::int64_t max) override {
        auto c = driver_->Acquire();
        // The order follows the statement, with the limit before the offset: start 20 and max 10
        // give the 21st to 30th rows.
        return Rows(c->Run(world_sql_, {name, max, start}));
    }

    // Accounts without a value for this statistic are missing from the result, so it can be
    // shorter than ids.
    std::vector<BoardRow> BoardOf(const std::string& name, const std::vector<std::string>& ids) override {
        if (ids.empty()) return {};
        auto c = driver_->Acquire();
        return Rows(c->Run(board_of_sql_, {name, JsonList(ids)}));
    }

    // Stores one direction only: friend_id appears in account_id's list, not the other way round.
    // The account is looked up first so that an unknown friend gets its own answer.
    FriendResult AddFriend(const std::string& account_id, const std::string& friend_id) override {
        auto c = driver_->Acquire();
        if (c->Run("SELECT 1 FROM accounts WHERE id = $1", {friend_id}).empty()) return FriendResult::NoAccount;
        try {
            c->Run("INSERT INTO friends (account_id, friend_id) VALUES ($1, $2)", {account_id, friend_id});
        } catch (const UniqueViolation&) {
            return FriendResult::AlreadyFriends;
        }
        return FriendResult::Added;
    }

    std::vector<std::string> Friends(const std::string& account_id) override {
        auto c = driver_->Acquire();
        std::vector<std::string> out;
        for (const auto& r : c->Run("SELECT friend_id FROM friends WHERE account_id = $1 ORDER BY friend_id",
                                    {account_id}))
            out.push_back(Text(r.at(0)));
        return out;
    }

    // Empties the tables but keeps them, so the store can be used again at once. One transaction
    // keeps others from seeing a half-cleared store.
    void Reset() override {
        auto c = driver_->Acquire();
        Transaction t(c);
        for (const char* table : {"accounts", "social_links", "sessions", "mail_tokens", "outbox", "user_data",
                                  "statistics", "friends"})
            c->Run(std::string("DELETE FROM ") + table);
        t.Commit();
    }

private:
    // Puts the whole parameter, such as "$2", in place of the first "%". A dialect text without
    // that mark makes replace throw, so the store's constructor fails rather than a later query.
    std::string List(const std::string& param) const {
        std::string s = driver_->Dialect().json_text_list;
        return s.replace(s.find('%'), 1, param);
    }

    // The column name becomes part of the SQL text, so pass only fixed names as the lookups above
    // do; the value travels as a parameter. An empty value means unset and matches no account.
    std::optional<Account> One(const std::string& column, const std::string& value) {
        if (value.empty()) return std::nullopt;
        auto c = driver_->Acquire();
        auto rows = c->Run(std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE " + column + " = $1", {value});
        if (rows.empty()) return std::nullopt;
        return ReadAccount(rows[0]);
    }

    // Both board statements must select account id, display name and value in this order.
    static std::vector<BoardRow> Rows(const std::vector<SqlRow>& rows) {
        std::vector<BoardRow> out;
        out.reserve(rows.size());
        for (const auto& r : rows) out.push_back(BoardRow{Text(r.at(0)), Text(r.at(1)), Number(r.at(2))});
        return out;
    }

    std::unique_ptr<SqlDriver> driver_;
    std::string world_sql_, board_of_sql_, social_sql_;
};

}  // namespace

std::unique_ptr<Store> MakeSqlStore(std::unique_ptr<SqlDriver> driver) {
    return std::make_unique<SqlStore>(std::move(driver));
}

// Only these two prefixes, in lower case, choose PostgreSQL. Anything else, such as
// "backend.sqlite", is taken as a SQLite file name.
std::unique_ptr<Store> OpenStore(const std::string& db) {
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) return MakeSqlStore(OpenPostgres(db));
    return MakeSqlStore(OpenSqlite(db));
}

}  // namespace Velomark::backend
