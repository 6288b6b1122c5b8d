#pragma once
// What the accounts service keeps, behind one interface with an SQLite and a PostgreSQL
// implementation. Every call is one transaction; a failing database throws StoreError and
// changes nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velomark::backend {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Account {
    std::string id;
    std::string email;          // the login address (empty for social accounts)
    std::string password_hash;  // empty for social accounts
    std::string display_name;
    std::string user_name;      // optional, unique when set
    std::string contact_email;  // empty when none was added
    std::string contact_status; // "Unverified", "Pending" or "Confirmed"
    std::int64_t data_version = 0;
    std::int64_t created = 0;
};

struct MailToken {
    std::string account_id;
    std::string email;
};

struct Mail {
    std::int64_t id = 0;
    std::string to;
    std::string kind;  // "verify" or "reset"
    std::string subject;
    std::string body;
    std::string link;
    std::int64_t created = 0;
};

struct DataValue {
    std::string value;
    std::int64_t updated = 0;
};

struct BoardRow {
    std::string account_id;
    std::string display_name;
    std::int64_t value = 0;
};

enum class CreateResult { Created, EmailTaken, UserNameTaken };
enum class DataResult { Stored, TooLarge, NoAccount };
enum class FriendResult { Added, AlreadyFriends, NoAccount };

class Store {
public:
    virtual ~Store() = default;

    // Accounts. `email_key` is the case-folded login address (unique); empty for none.
    virtual CreateResult CreateAccount(const Account& account, const std::string& email_key) = 0;
    virtual std::optional<Account> AccountById(const std::string& id) = 0;
    virtual std::optional<Account> AccountByEmail(const std::string& email_key) = 0;
    virtual std::optional<Account> AccountByUserName(const std::string& user_name) = 0;
    virtual std::optional<Account> AccountByContactEmail(const std::string& email_key) = 0;
    virtual bool SetDisplayName(const std::string& id, const std::string& name) = 0;
    virtual bool SetContactEmail(const std::string& id, const std::string& email, const std::string& email_key,
                                 const std::string& status) = 0;
    // A new password hash; every session of the account ends with it.
    virtual bool SetPassword(const std::string& id, const std::string& hash) = 0;
    virtual bool DeleteAccount(const std::string& id) = 0;

    // Social links: one account per social id.
    virtual std::optional<std::string> AccountOfSocialId(const std::string& social_id) = 0;
    virtual bool LinkSocialId(const std::string& social_id, const std::string& account_id) = 0;
    virtual std::vector<std::string> AccountsOfSocialIds(const std::vector<std::string>& social_ids) = 0;
    virtual std::vector<std::string> SocialIdsOfAccount(const std::string& account_id) = 0;

    // Sessions, by the stored hash of the ticket; times in seconds since the epoch.
    virtual void AddSession(const std::string& ticket_hash, const std::string& account_id, std::int64_t expires) = 0;
    virtual std::optional<std::string> SessionAccount(const std::string& ticket_hash, std::int64_t now) = 0;
    // Removes expired sessions and mailed tokens.
    virtual void PurgeExpired(std::int64_t now) = 0;

    // Mailed one-use tokens (kind "verify" or "reset"); Take removes the token.
    virtual void AddToken(const std::string& token_hash, const std::string& kind, const MailToken& token,
                          std::int64_t expires) = 0;
    virtual std::optional<MailToken> TakeToken(const std::string& token_hash, const std::string& kind,
                                               std::int64_t now) = 0;
    // Confirms the contact address the token was mailed to, and uses the token up, in one step.
    virtual bool ConfirmWithToken(const std::string& token_hash, std::int64_t now) = 0;

    virtual void AddMail(const Mail& mail) = 0;
    virtual std::vector<Mail> Mails(const std::string& to_or_empty) = 0;

    // User data: `changes` sets keys (a missing value deletes one); refused as a whole when the
    // account's keys and values would pass `max_bytes`.
    virtual DataResult UpdateData(const std::string& account_id,
                                  const std::map<std::string, std::optional<std::string>>& changes,
                                  std::size_t max_bytes, std::int64_t now, std::int64_t* version) = 0;
    virtual std::map<std::string, DataValue> Data(const std::string& account_id) = 0;

    // Statistics and boards, ordered by value descending, then account id (byte order).
    virtual void SetStatistic(const std::string& account_id, const std::string& name, std::int64_t value,
                              std::int64_t now) = 0;
    virtual std::vector<BoardRow> WorldBoard(const std::string& name, std::int64_t start, std::int64_t max) = 0;
    virtual std::vector<BoardRow> BoardOf(const std::string& name, const std::vector<std::string>& account_ids) = 0;

    virtual FriendResult AddFriend(const std::string& account_id, const std::string& friend_id) = 0;
    virtual std::vector<std::string> Friends(const std::string& account_id) = 0;

    // Empties every table.
    virtual void Reset() = 0;
};

// Opens the store a --db value names: a postgresql:// or postgres:// URL, else an SQLite file.
// Throws StoreError when it cannot open or set up its tables.
std::unique_ptr<Store> OpenStore(const std::string& db);

}  // namespace Velomark::backend
