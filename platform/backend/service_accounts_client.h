/*
 * Declares a client that turns account operations into requests on its transport and reports
 * outcomes through callbacks. Login and registration answers fill two separate ticket slots, which
 * later calls read. A caller logs in or registers, waits for done, and then makes the calls that
 * need a ticket; ForgetAllCredentials empties both slots.
 */
#pragma once
// The accounts client over the service's HTTP/JSON routes, on any transport.
#include <memory>

#include "platform/backend/accounts_client.h"
#include "platform/backend/accounts_transport.h"

namespace engine {

// The ticket strings have no lock, so calls and answer handlers must run on the same thread.
class ServiceAccountsClient : public AccountsClient {
public:
    ServiceAccountsClient(std::unique_ptr<AccountsTransport> transport, std::string titleId);

    void RegisterUser(const std::string& displayName, const std::string& email, const std::string& password,
                      Done<AccountLogin> done) override;
    void LoginWithEmail(const std::string& email, const std::string& password, Done<AccountLogin> done) override;
    void LoginWithSocial(const std::string& socialToken, bool create, Done<AccountLogin> done) override;
    void SendRecoveryEmail(const std::string& email, const std::string& titleId, const std::string& templateId,
                           Done<AccountsNothing> done) override;
    void GetPlayerProfile(const std::string& accountId, bool showContactEmails, bool showDisplayName,
                          Done<PlayerProfile> done) override;
    void UpdateDisplayName(const std::string& displayName, Done<AccountsNothing> done) override;
    void AddOrUpdateContactEmail(const std::string& email, AccountsSession session,
                                 Done<AccountsNothing> done) override;
    void DeleteAccount(AccountsSession session, Done<AccountsNothing> done) override;
    void GetUserData(const std::string& accountId, const std::vector<std::string>& keys, Done<UserData> done) override;
    void UpdateUserData(const std::map<std::string, std::string>& data, Done<AccountsNothing> done) override;
    void UpdateStatistic(const std::string& name, int value, Done<AccountsNothing> done) override;
    void GetLeaderboard(const std::string& statistic, int start, int max, Done<Leaderboard> done) override;
    void GetFriendLeaderboard(const std::string& statistic, int start, int max, bool includeSocialFriends,
                              Done<Leaderboard> done) override;
    void AddFriendByUserName(const std::string& userName, Done<AccountsNothing> done) override;
    void ForgetAllCredentials() override;
    // Looks at the login ticket alone: registering does not make it true, and it does not ask the
    // service whether the ticket is still accepted.
    bool HasSession() const override { return !ticket_->empty(); }

private:
    // The session matters only when withTicket is true. The template's body is in the .cpp, so its
    // uses must be there too.
    template <class T, class Read>
    void Call(const std::string& path, const std::string& body, bool withTicket, Read read, Done<T> done,
              AccountsSession session = AccountsSession::Login);
    void CallLogin(const std::string& path, const std::string& body, AccountsSession session,
                   Done<AccountLogin> done);

    // Declared first and so destroyed last: the client's ticket slots are already released when
    // the transport is torn down.
    std::unique_ptr<AccountsTransport> transport_;
    std::string titleId_;
    // Shared with answers in flight, which outlive nothing but may outlive a call.
    std::shared_ptr<std::string> ticket_ = std::make_shared<std::string>();
    // Kept apart from ticket_ so that registering does not replace the ticket of a login.
    std::shared_ptr<std::string> registrationTicket_ = std::make_shared<std::string>();
};

}  // namespace engine
