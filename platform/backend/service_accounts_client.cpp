/*
 * Turns account operations into JSON requests on a transport and their answers into typed replies.
 * Call serves the ordinary routes and CallLogin those that yield a ticket; both build the request,
 * send it and read the answer with ReadReply in a handler that ends by calling done. CallLogin's
 * handler stores the ticket in the login or the registration slot, and Call copies it from there
 * into later requests. The end of the file holds the one current client of the process.
 */
#include "platform/backend/service_accounts_client.h"

#include <nlohmann/json.hpp>

#include "platform/backend/accounts_wire.h"

namespace engine {

using nlohmann::json;
namespace wire = accounts_wire;

// Takes ownership of the transport, which must not be null because the calls use it unchecked.
ServiceAccountsClient::ServiceAccountsClient(std::unique_ptr<AccountsTransport> transport, std::string titleId)
    : transport_(std::move(transport)), titleId_(std::move(titleId)) {}

// The handler captures read and done but not this, so it does not depend on the client still
// existing when the answer comes. An empty done is allowed and simply skipped.
template <class T, class Read>
void ServiceAccountsClient::Call(const std::string& path, const std::string& body, bool withTicket, Read read,
                                 Done<T> done, AccountsSession session) {
    AccountsRequest request;
    request.path = path;
    request.body = body;
    request.titleId = titleId_;
    // The ticket is copied at the time of the call, so a login that completes later does not
    // affect this request. An empty ticket does not stop the call; the HTTP transport then leaves
    // the header out.
    if (withTicket) request.ticket = session == AccountsSession::Login ? *ticket_ : *registrationTicket_;
    transport_->Send(std::move(request), [read, done = std::move(done)](int status, const std::string& answer) {
        const AccountsReply<T> reply = wire::ReadReply<T>(status, answer, read);
        if (done) done(reply);
    });
}

void ServiceAccountsClient::CallLogin(const std::string& path, const std::string& body, AccountsSession session,
                                      Done<AccountLogin> done) {
    AccountsRequest request;
    request.path = path;
    request.body = body;
    request.titleId = titleId_;
    // The handler holds the slot weakly: if the client is destroyed before the answer comes, no
    // ticket is stored, yet done is still called.
    std::weak_ptr<std::string> ticket = session == AccountsSession::Login ? ticket_ : registrationTicket_;
    transport_->Send(std::move(request), [ticket, done = std::move(done)](int status, const std::string& answer) {
        AccountsReply<AccountLogin> reply = wire::ReadReply<AccountLogin>(status, answer, wire::ReadLogin);
        if (reply.ok()) {
            // The body is parsed a second time here to take the ticket out of it, after ReadLogin
            // has accepted the rest.
            auto tree = json::parse(answer, nullptr, false);
            auto t = tree.is_object() ? tree.find("ticket") : tree.end();
            if (tree.is_object() && t != tree.end() && t->is_string() && !t->get<std::string>().empty()) {
                // Stored before done runs, so done can make calls that need the ticket at once.
                if (auto slot = ticket.lock()) *slot = t->get<std::string>();
            } else {
                // A 2xx answer whose ticket is absent, empty or not a string becomes an error, and
                // the slot keeps what it held before.
                reply.error = AccountsError{status, "BadAnswer", "the login answer carries no ticket"};
            }
        }
        if (done) done(reply);
    });
}

// The ticket goes into the registration slot, so HasSession does not change.
// AddOrUpdateContactEmail and DeleteAccount can use that ticket when given
// AccountsSession::Registration.
void ServiceAccountsClient::RegisterUser(const std::string& displayName, const std::string& email,
                                         const std::string& password, Done<AccountLogin> done) {
    CallLogin("/v1/register", json{{"display_name", displayName}, {"email", email}, {"password", password}}.dump(),
              AccountsSession::Registration, std::move(done));
}

// Fills the same slot as LoginWithSocial, so the login answered last decides which ticket later
// calls send.
void ServiceAccountsClient::LoginWithEmail(const std::string& email, const std::string& password,
                                           Done<AccountLogin> done) {
    CallLogin("/v1/login/email", json{{"email", email}, {"password", password}}.dump(), AccountsSession::Login,
              std::move(done));
}

void ServiceAccountsClient::LoginWithSocial(const std::string& socialToken, bool create, Done<AccountLogin> done) {
    CallLogin("/v1/login/social", json{{"social_token", socialToken}, {"create", create}}.dump(),
              AccountsSession::Login, std::move(done));
}

// Goes out without a ticket, as the user need not be logged in. The titleId given here travels in
// the body, while the client's own titleId_ is still set on the request.
void ServiceAccountsClient::SendRecoveryEmail(const std::string& email, const std::string& titleId,
                                              const std::string& templateId, Done<AccountsNothing> done) {
    Call<AccountsNothing>("/v1/recovery/send",
                          json{{"email", email}, {"title_id", titleId}, {"template_id", templateId}}.dump(), false,
                          wire::ReadNothing, std::move(done));
}

void ServiceAccountsClient::GetPlayerProfile(const std::string& accountId, bool showContactEmails,
                                             bool showDisplayName, Done<PlayerProfile> done) {
    Call<PlayerProfile>("/v1/profile/get",
                        json{{"account_id", accountId},
                             {"show_contact_emails", showContactEmails},
                             {"show_display_name", showDisplayName}}
                            .dump(),
                        true, wire::ReadProfile, std::move(done));
}

// ReadNothing accepts any JSON object, so {} counts as success, but a 2xx answer with an empty
// body is reported as BadAnswer.
void ServiceAccountsClient::UpdateDisplayName(const std::string& displayName, Done<AccountsNothing> done) {
    Call<AccountsNothing>("/v1/profile/display-name", json{{"display_name", displayName}}.dump(), true,
                          wire::ReadNothing, std::move(done));
}

void ServiceAccountsClient::AddOrUpdateContactEmail(const std::string& email, AccountsSession session,
                                                    Done<AccountsNothing> done) {
    Call<AccountsNothing>("/v1/contact-email", json{{"email", email}}.dump(), true, wire::ReadNothing,
                          std::move(done), session);
}

// The session chooses whose ticket is sent. Success does not clear the slot; ForgetAllCredentials
// does that.
void ServiceAccountsClient::DeleteAccount(AccountsSession session, Done<AccountsNothing> done) {
    Call<AccountsNothing>("/v1/account/delete", "{}", true, wire::ReadNothing, std::move(done), session);
}

void ServiceAccountsClient::GetUserData(const std::string& accountId, const std::vector<std::string>& keys,
                                        Done<UserData> done) {
    json body{{"keys", keys}};
    // With an empty accountId the key is left out of the body, not sent as an empty string.
    if (!accountId.empty()) body["account_id"] = accountId;
    Call<UserData>("/v1/data/get", body.dump(), true, wire::ReadUserData, std::move(done));
}

// The map becomes a JSON object: one entry a = 1 is sent as {"data":{"a":"1"}}, with the values as
// strings.
void ServiceAccountsClient::UpdateUserData(const std::map<std::string, std::string>& data,
                                           Done<AccountsNothing> done) {
    Call<AccountsNothing>("/v1/data/update", json{{"data", data}}.dump(), true, wire::ReadNothing, std::move(done));
}

// The route takes a list, so a single statistic is wrapped in an array: wins and 3 give
// {"statistics":[{"name":"wins","value":3}]}.
void ServiceAccountsClient::UpdateStatistic(const std::string& name, int value, Done<AccountsNothing> done) {
    Call<AccountsNothing>("/v1/statistics/update",
                          json{{"statistics", json::array({json{{"name", name}, {"value", value}}})}}.dump(), true,
                          wire::ReadNothing, std::move(done));
}

void ServiceAccountsClient::GetLeaderboard(const std::string& statistic, int start, int max, Done<Leaderboard> done) {
    Call<Leaderboard>("/v1/leaderboard/world", json{{"statistic", statistic}, {"start", start}, {"max", max}}.dump(),
                      true, wire::ReadLeaderboard, std::move(done));
}

void ServiceAccountsClient::GetFriendLeaderboard(const std::string& statistic, int start, int max,
                                                 bool includeSocialFriends, Done<Leaderboard> done) {
    Call<Leaderboard>("/v1/leaderboard/friends",
                      json{{"statistic", statistic},
                           {"start", start},
                           {"max", max},
                           {"include_social_friends", includeSocialFriends}}
                          .dump(),
                      true, wire::ReadLeaderboard, std::move(done));
}

void ServiceAccountsClient::AddFriendByUserName(const std::string& userName, Done<AccountsNothing> done) {
    Call<AccountsNothing>("/v1/friends/add", json{{"friend_user_name", userName}}.dump(), true, wire::ReadNothing,
                          std::move(done));
}

// Empties both strings in place, after which HasSession is false. Requests already sent keep their
// own copy of the ticket.
void ServiceAccountsClient::ForgetAllCredentials() {
    ticket_->clear();
    registrationTicket_->clear();
}

namespace {
// A function-local static is built on first use, so it does not depend on the order in which other
// globals are initialised.
std::unique_ptr<AccountsClient>& CurrentClient() {
    static std::unique_ptr<AccountsClient> client;
    return client;
}
}  // namespace

// Null until SetCurrent has been given a client. The pointer is borrowed and ends with that
// client.
AccountsClient* AccountsClient::Current() { return CurrentClient().get(); }
// Replacing the client destroys the previous one, so pointers taken earlier from Current must not
// be used afterwards. Passing null leaves no current client.
void AccountsClient::SetCurrent(std::unique_ptr<AccountsClient> client) { CurrentClient() = std::move(client); }

}  // namespace engine
