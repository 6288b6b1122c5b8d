#pragma once
// The accounts client: what the game asks of the accounts service. Every request ends in exactly
// one call of its `done`, on the main thread at the start of a frame, in the order the answers
// arrive; a time-out or a service that cannot be reached is an error like any other. Requests are
// never queued behind each other and never cancelled.
//
// The client keeps the session ticket of the last login or registration that answered; tickets,
// tokens and passwords never reach a log.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AccountsError {
    int status = 0;        // HTTP status; 0 when no answer came (unreachable, timed out)
    std::string code;      // the service's stable code, e.g. "EmailTaken"
    std::string message;   // the service's text for logs
    // One line for a log: the status, the code and the message.
    std::string Report() const;
};

template <class T>
struct AccountsReply {
    std::optional<AccountsError> error;
    T value{};
    bool ok() const { return !error; }
};

struct AccountsNothing {};

struct AccountLogin {
    std::string accountId;
    bool created = false;
};

struct ContactEmail {
    std::string address;
    std::string status;  // "Unverified", "Pending" or "Confirmed"
};

struct PlayerProfile {
    std::string accountId;
    std::string displayName;
    std::vector<ContactEmail> contactEmails;
};

struct UserDataValue {
    std::string value;
    std::string lastUpdated;
};
using UserData = std::map<std::string, UserDataValue>;

struct LeaderboardEntry {
    int position = 0;
    std::string displayName;
    int statValue = 0;
    std::string accountId;
};
using Leaderboard = std::vector<LeaderboardEntry>;

// Which session a call rides on: the login's, or the one a registration opened (kept apart, so
// registering a new account never moves a signed-in player's saves onto it).
enum class AccountsSession { Login, Registration };

class AccountsClient {
public:
    template <class T>
    using Done = std::function<void(const AccountsReply<T>&)>;

    virtual ~AccountsClient() = default;

    // Registration opens a session for the new account (its contact e-mail is set with it).
    virtual void RegisterUser(const std::string& displayName, const std::string& email, const std::string& password,
                              Done<AccountLogin> done) = 0;
    virtual void LoginWithEmail(const std::string& email, const std::string& password, Done<AccountLogin> done) = 0;
    virtual void LoginWithSocial(const std::string& socialToken, bool create, Done<AccountLogin> done) = 0;
    virtual void SendRecoveryEmail(const std::string& email, const std::string& titleId, const std::string& templateId,
                                   Done<AccountsNothing> done) = 0;
    virtual void GetPlayerProfile(const std::string& accountId, bool showContactEmails, bool showDisplayName,
                                  Done<PlayerProfile> done) = 0;
    virtual void UpdateDisplayName(const std::string& displayName, Done<AccountsNothing> done) = 0;
    virtual void AddOrUpdateContactEmail(const std::string& email, AccountsSession session,
                                         Done<AccountsNothing> done) = 0;
    // The session's account and everything it owns.
    virtual void DeleteAccount(AccountsSession session, Done<AccountsNothing> done) = 0;
    virtual void GetUserData(const std::string& accountId, const std::vector<std::string>& keys, Done<UserData> done) = 0;
    virtual void UpdateUserData(const std::map<std::string, std::string>& data, Done<AccountsNothing> done) = 0;
    virtual void UpdateStatistic(const std::string& name, int value, Done<AccountsNothing> done) = 0;
    virtual void GetLeaderboard(const std::string& statistic, int start, int max, Done<Leaderboard> done) = 0;
    virtual void GetFriendLeaderboard(const std::string& statistic, int start, int max, bool includeSocialFriends,
                                      Done<Leaderboard> done) = 0;
    virtual void AddFriendByUserName(const std::string& userName, Done<AccountsNothing> done) = 0;
    // Drops the session ticket; nothing is sent.
    virtual void ForgetAllCredentials() = 0;
    virtual bool HasSession() const = 0;

    // The client the game uses; null until the app (or a test) sets one.
    static AccountsClient* Current();
    static void SetCurrent(std::unique_ptr<AccountsClient> client);
};

}  // namespace engine
