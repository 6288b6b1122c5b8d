// The accounts client's requests and how it reads the answers, over a recording transport.
#include <gtest/gtest.h>

#include "platform/backend/recording_transport.h"
#include "platform/backend/service_accounts_client.h"

namespace {

using namespace engine;
using nlohmann::json;

// The script keeps hold of the transport that the client will own, so it must be made before t is
// moved away; afterwards t is null. The transport itself stays at the same address through the
// move.
struct Client {
    Client() {
        auto t = std::make_unique<RecordingAccountsTransport>();
        script = std::make_unique<AccountsScript>(*t);
        client = std::make_unique<ServiceAccountsClient>(std::move(t), "7E2A1");
    }
    std::unique_ptr<AccountsScript> script;
    std::unique_ptr<ServiceAccountsClient> client;
};

// The script numbers requests in the order they are sent: 0 login, 1 registration, 2 user data, 3
// contact email, 4 deletion, 5 leaderboard. An answer is given by that number, and the callback's
// result is checked only after a drain.
TEST(AccountsClient, TheLoginTicketRidesOnLaterCallsAndARegistrationKeepsItsOwn) {
    Client c;
    std::string loggedIn;
    c.client->LoginWithEmail("a@b.c", "password1", [&](const AccountsReply<AccountLogin>& r) { loggedIn = r.value.accountId; });
    ASSERT_EQ(c.script->Count(), 1u);
    EXPECT_EQ(c.script->At(0).request.titleId, "7E2A1");
    EXPECT_TRUE(c.script->At(0).request.ticket.empty());
    EXPECT_EQ(c.script->At(0).Body()["password"], "password1");
    c.script->Ok(0, {{"account_id", "AAAA"}, {"ticket", "T-login"}});
    FrameStart::DrainAll();
    EXPECT_EQ(loggedIn, "AAAA");
    EXPECT_TRUE(c.client->HasSession());

    // No callback is passed, yet the answer must still be processed, since its ticket is needed by
    // requests 3 and 4.
    c.client->RegisterUser("Newcomer", "n@b.c", "password2", nullptr);
    c.script->Ok(1, {{"account_id", "BBBB"}, {"ticket", "T-register"}});
    FrameStart::DrainAll();

    // Names no session, so it goes out with the login ticket: the later registration must not have
    // replaced it. The next two calls ask for the registration session explicitly.
    c.client->UpdateUserData({{"data", "{}"}}, nullptr);
    c.client->AddOrUpdateContactEmail("n@b.c", AccountsSession::Registration, nullptr);
    c.client->DeleteAccount(AccountsSession::Registration, nullptr);
    EXPECT_EQ(c.script->At(2).request.ticket, "T-login");
    EXPECT_EQ(c.script->At(3).request.ticket, "T-register");
    EXPECT_EQ(c.script->At(4).request.ticket, "T-register");

    c.client->ForgetAllCredentials();
    EXPECT_FALSE(c.client->HasSession());
    // With the credentials forgotten the request is still sent, only without a ticket.
    c.client->GetLeaderboard("score", 0, 50, nullptr);
    EXPECT_TRUE(c.script->At(5).request.ticket.empty());
}

TEST(AccountsClient, ErrorsCarryTheServiceCodeAndUnreadableAnswersAreErrors) {
    Client c;
    std::vector<AccountsReply<Leaderboard>> replies;
    // All four requests share this callback. They are answered in the order 0 to 3 before one
    // drain, so replies[i] belongs to request i.
    auto keep = [&](const AccountsReply<Leaderboard>& r) { replies.push_back(r); };
    c.client->GetLeaderboard("score", 0, 50, keep);
    c.client->GetLeaderboard("score", 0, 50, keep);
    c.client->GetLeaderboard("score", 0, 50, keep);
    c.client->GetLeaderboard("score", 0, 50, keep);
    c.script->Fail(0, 401, "InvalidTicket", "no session");
    // Status 200 with a body that is valid JSON but not an object: the success status alone is not
    // enough, and the reply becomes BadAnswer.
    c.script->Answer(1, 200, json("not an object"));
    c.script->Ok(2, {{"entries", json::array({json{{"position", 0}, {"display_name", "Ann"}, {"stat_value", 9},
                                                     {"account_id", "X"}},
                                                json{{"position", "one"}}})}});
    // A failed status whose body holds no error code falls back to HttpError, unlike request 0,
    // which keeps the code the service sent.
    c.script->Answer(3, 502, json::array());
    FrameStart::DrainAll();
    // The asserts guard what follows: indexing a short vector, or reading error from a reply that
    // succeeded, would be undefined behaviour.
    ASSERT_EQ(replies.size(), 4u);
    ASSERT_FALSE(replies[0].ok());
    EXPECT_EQ(replies[0].error->status, 401);
    EXPECT_EQ(replies[0].error->code, "InvalidTicket");
    EXPECT_EQ(replies[0].error->Report(), "HTTP 401 InvalidTicket: no session");
    ASSERT_FALSE(replies[1].ok());
    EXPECT_EQ(replies[1].error->code, "BadAnswer");
    ASSERT_TRUE(replies[2].ok());
    ASSERT_EQ(replies[2].value.size(), 1u) << "a row without a numeric position is skipped";
    EXPECT_EQ(replies[2].value[0].displayName, "Ann");
    ASSERT_FALSE(replies[3].ok());
    EXPECT_EQ(replies[3].error->code, "HttpError");
}

TEST(AccountsClient, ALoginAnswerWithoutATicketIsAnError) {
    Client c;
    // Starts as true so that the test also fails if the callback never runs.
    bool ok = true;
    c.client->LoginWithEmail("a@b.c", "password1", [&](const AccountsReply<AccountLogin>& r) { ok = r.ok(); });
    c.script->Ok(0, {{"account_id", "AAAA"}});
    FrameStart::DrainAll();
    EXPECT_FALSE(ok);
    // The answer did carry an account id, but without a ticket no session may be left behind.
    EXPECT_FALSE(c.client->HasSession());
}

}  // namespace
