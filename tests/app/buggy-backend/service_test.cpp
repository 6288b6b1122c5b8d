// The accounts service through its HTTP routes, on both storages: the flows the game relies on.
#include "tests/app/buggy-backend/service_flows.h"

#include "app/buggy-backend/social_api.h"

namespace backendtest {
namespace {

// Each test gets a backend of its own on the storage under test, so accounts, mails and clock
// changes do not carry over from one test to the next.
class ServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        SkipWithoutStorage(GetParam());
        if (IsSkipped()) return;
        backend_ = std::make_unique<Backend>(GetParam());
    }
    // Tests call this again after Restart() to reach the restarted service.
    Caller accounts() { return backend_->accounts(); }
    std::unique_ptr<Backend> backend_;
};

TEST_P(ServiceTest, RegisterVerifyLoginSaveAndGetTheRecordBackOnTheNextLogin) {
    Caller c = accounts();
    // The capitals are deliberate: the address has to be shown as it was typed but matched
    // whatever its case, and the logins below use two other spellings.
    Session reg = Register(c, "Ann Racer", "Ann@Example.com", "sandstorm1");
    ASSERT_FALSE(reg.ticket.empty());
    json profile = Profile(c, reg);
    EXPECT_EQ(profile["display_name"], "Ann Racer");
    EXPECT_EQ(profile["contact_emails"], json::array()) << "no contact address until the client adds one";

    ASSERT_EQ(c.Post("/v1/contact-email", {{"email", "Ann@Example.com"}}, reg.ticket).status, 200);
    // Asking for the contact address only makes it pending. Opening the mailed link is what
    // confirms it.
    EXPECT_EQ(Profile(c, reg)["contact_emails"][0]["status"], "Pending");
    const json mail = LastMail(c, "Ann@Example.com", "verify");
    ASSERT_TRUE(mail.contains("link")) << mail;
    // The link also has to be in the mail's text, since that is what a reader of the mail gets to
    // see.
    EXPECT_NE(mail["body"].get<std::string>().find(mail["link"].get<std::string>()), std::string::npos);
    Answer page = c.Get(PathOf(mail["link"]));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.text.find("confirmed"), std::string::npos);
    EXPECT_EQ(c.Get(PathOf(mail["link"])).status, 400) << "a verify link works once";

    // The address is matched without case at login.
    Session s = Login(c, "ann@example.com", "sandstorm1");
    ASSERT_EQ(s.account_id, reg.account_id);
    json p = Profile(c, s);
    // The whole object is compared, so an added field would fail too. The address keeps its
    // capitals although this login used small letters.
    EXPECT_EQ(p["contact_emails"][0], (json{{"address", "Ann@Example.com"}, {"status", "Confirmed"}}));

    // The record is sent as a string inside the JSON, not as an object. The service has to give
    // back the same text, with the key order and spacing unchanged.
    const std::string record = R"({"coins":1450,"score":320,"buggies":[true,true,false]})";
    Answer saved = c.Post("/v1/data/update", {{"data", {{"data", record}}}}, s.ticket);
    ASSERT_EQ(saved.status, 200) << saved.text;
    ASSERT_EQ(c.Post("/v1/statistics/update", {{"statistics", {{{"name", "score"}, {"value", 320}}}}}, s.ticket).status, 200);

    // Another machine: the service restarted, a new login, and the record comes back.
    backend_->Restart();
    Caller fresh = accounts();
    Session again = Login(fresh, "ANN@example.com", "sandstorm1");
    ASSERT_EQ(again.account_id, reg.account_id);
    // A new login gives a new ticket and does not hand out the earlier one again.
    EXPECT_NE(again.ticket, s.ticket);
    Answer data = fresh.Post("/v1/data/get", {{"account_id", again.account_id}, {"keys", {"data"}}}, again.ticket);
    ASSERT_EQ(data.status, 200) << data.text;
    EXPECT_EQ(data.body["data"]["data"]["value"], record);
    // An exact time can be expected because the backend runs on the test's clock, which this test
    // does not move.
    EXPECT_EQ(data.body["data"]["data"]["last_updated"], "2027-01-15T08:00:00Z");
    Answer board = fresh.Post("/v1/leaderboard/world", {{"statistic", "score"}, {"start", 0}, {"max", 50}}, again.ticket);
    // Positions count from 0, so the only player with a score is at 0 and not at 1.
    EXPECT_EQ(board.body["entries"][0],
              (json{{"position", 0}, {"display_name", "Ann Racer"}, {"stat_value", 320}, {"account_id", reg.account_id}}));
}

TEST_P(ServiceTest, AnAccountWithoutDataGetsAnEmptyAnswer) {
    Caller c = accounts();
    Session s = Register(c, "Newbie", "new@example.com", "password1");
    Answer data = c.Post("/v1/data/get", {{"account_id", s.account_id}, {"keys", {"data"}}}, s.ticket);
    EXPECT_EQ(data.status, 200);
    // The data member has to be there as an empty object. A missing member or a null would fail
    // this comparison.
    EXPECT_EQ(data.body, (json{{"data", json::object()}}));
}

TEST_P(ServiceTest, ADuplicateAddressSaysAlreadyExistsAndCreatesNothing) {
    Caller c = accounts();
    Register(c, "First", "dup@example.com", "password1");
    // Only the case of the address differs, which must still count as the same address.
    Answer a = c.Post("/v1/register", {{"display_name", "Second"}, {"email", "DUP@example.com"}, {"password", "password2"}});
    EXPECT_EQ(a.status, 409);
    EXPECT_EQ(a.body["error"], "EmailTaken");
    EXPECT_NE(a.body["message"].get<std::string>().find("already exists"), std::string::npos);
    // Both logins are needed: the second password failing shows that no second account was made,
    // and the first one working shows that the old account was not overwritten.
    EXPECT_TRUE(Login(c, "dup@example.com", "password2").ticket.empty());
    EXPECT_FALSE(Login(c, "dup@example.com", "password1").ticket.empty());
}

TEST_P(ServiceTest, AnUnverifiedAddressReadsPendingAndItsLoginChangesNothingStored) {
    Caller c = accounts();
    Session reg = Register(c, "Slow", "slow@example.com", "password1");
    ASSERT_EQ(c.Post("/v1/contact-email", {{"email", "slow@example.com"}}, reg.ticket).status, 200);
    // Counted after the verify mail and before the login, so a mail sent by the login itself would
    // show as a difference.
    const std::size_t mails = MailCount(c);
    Session s = Login(c, "slow@example.com", "password1");
    // The game reads this status and reports "Email not verified", staying logged out.
    EXPECT_EQ(Profile(c, s)["contact_emails"][0]["status"], "Pending");
    EXPECT_EQ(MailCount(c), mails);
    EXPECT_EQ(c.Post("/v1/data/get", {{"keys", {"data"}}}, s.ticket).body["data"], json::object());
    // Nobody has a score in this test, so the whole board has to be empty after the login.
    EXPECT_TRUE(BoardIds(c.Post("/v1/leaderboard/world", json::object(), s.ticket)).empty());
}

TEST_P(ServiceTest, RecoveryWritesTheResetMailAndTheResetPageSetsANewPassword) {
    Caller c = accounts();
    Session old = VerifiedAccount(c, "Forgetful", "forget@example.com", "oldpassword");
    const json wrong_template = {{"email", "forget@example.com"}, {"title_id", "7E2A1"}, {"template_id", "0000000000000000"}};
    // The address and title are right here, so only the template can be the reason for this
    // refusal.
    EXPECT_EQ(c.Post("/v1/recovery/send", wrong_template).body["error"], "InvalidTemplateId");
    const json unknown = {{"email", "nobody@example.com"}, {"title_id", "7E2A1"}, {"template_id", "A1B2C3D4E5F60718"}};
    EXPECT_EQ(c.Post("/v1/recovery/send", unknown).status, 404);
    // The account has had its verify mail by now but no reset mail, so neither refused request
    // wrote one.
    EXPECT_EQ(LastMail(c, "forget@example.com", "reset"), json::object());

    const json ask = {{"email", "forget@example.com"}, {"title_id", "7E2A1"}, {"template_id", "A1B2C3D4E5F60718"}};
    ASSERT_EQ(c.Post("/v1/recovery/send", ask).status, 200);
    const std::string link = LastMail(c, "forget@example.com", "reset").value("link", "");
    ASSERT_NE(link.find("/reset?token="), std::string::npos);
    // Cuts the token out of the link, since the form posts it in its body and not in the address.
    const std::string token = link.substr(link.find('=') + 1);

    // Opening the page must not use up the link, because the same token is posted afterwards.
    Answer form = c.Get(PathOf(link));
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.text.find("name=\"password\""), std::string::npos);
    // A password that is too short is refused without spending the token: the next post uses the
    // same token and succeeds.
    EXPECT_EQ(c.PostRaw("/reset", "token=" + token + "&password=short", "", "application/x-www-form-urlencoded").status, 400);
    // The body is form-encoded, so %20 has to be stored as a space. The login below uses "new
    // password" with a real space to prove it.
    Answer set = c.PostRaw("/reset", "token=" + token + "&password=new%20password", "", "application/x-www-form-urlencoded");
    EXPECT_EQ(set.status, 200) << set.text;
    EXPECT_EQ(c.PostRaw("/reset", "token=" + token + "&password=another1", "", "application/x-www-form-urlencoded").status, 400)
        << "a reset link works once";

    EXPECT_TRUE(Login(c, "forget@example.com", "oldpassword").ticket.empty());
    EXPECT_FALSE(Login(c, "forget@example.com", "new password").ticket.empty());
    // The old ticket was valid until the reset, so someone still logged in with the old password
    // is put out as well.
    EXPECT_EQ(c.Post("/v1/profile/get", json::object(), old.ticket).status, 401) << "a reset ends the old sessions";
}

TEST_P(ServiceTest, LeaderboardsAreOrderedWithADeterministicTieBreakAndPaged) {
    Caller c = accounts();
    json seeds = json::array();
    // Two scores of 90 and three of 40 force ties. The order has to be 90, 90, 40, 40, 40, 10,
    // with the smaller account id first among equals.
    const int scores[] = {40, 90, 40, 10, 90, 40};
    for (int i = 0; i < 6; ++i) seeds.push_back({{"display_name", "Seed" + std::to_string(i)}, {"score", scores[i]}});
    json made = Seed(c, seeds);
    // This account only supplies a ticket. It has no score and must not appear, which is why the
    // board has 6 entries and not 7.
    Session me = Register(c, "Me Myself", "me@example.com", "password1");

    Answer world = c.Post("/v1/leaderboard/world", {{"statistic", "score"}, {"start", 0}, {"max", 50}}, me.ticket);
    ASSERT_EQ(world.status, 200);
    const auto& entries = world.body["entries"];
    ASSERT_EQ(entries.size(), 6u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]["position"], i);
        // The first entry has no neighbour above it to be compared with.
        if (i == 0) continue;
        const auto &a = entries[i - 1], &b = entries[i];
        // The id comparison is strict, so the same account listed twice in a row would also fail
        // here.
        const bool ordered = a["stat_value"] > b["stat_value"] ||
                             (a["stat_value"] == b["stat_value"] && a["account_id"] < b["account_id"]);
        EXPECT_TRUE(ordered) << a << " then " << b;
    }
    // The same answer every time, and a page is a slice of the whole board.
    EXPECT_EQ(c.Post("/v1/leaderboard/world", json::object(), me.ticket).body, world.body);
    // Start 2 and max 3 give places 2, 3 and 4. The positions are those on the whole board and do
    // not begin again at 0 on each page.
    Answer page = c.Post("/v1/leaderboard/world", {{"start", 2}, {"max", 3}}, me.ticket);
    ASSERT_EQ(page.body["entries"].size(), 3u);
    EXPECT_EQ(page.body["entries"][0], entries[2]);
    EXPECT_EQ(page.body["entries"][2]["position"], 4);

    // A max of 0 or a negative start is an error and is not quietly corrected, unlike a max that
    // is too large.
    EXPECT_EQ(c.Post("/v1/leaderboard/world", {{"max", 0}}, me.ticket).body["error"], "InvalidRange");
    EXPECT_EQ(c.Post("/v1/leaderboard/world", {{"start", -1}}, me.ticket).body["error"], "InvalidRange");
    EXPECT_EQ(c.Post("/v1/leaderboard/world", {{"statistic", "sc ore"}}, me.ticket).body["error"], "InvalidStatistic");
}

TEST_P(ServiceTest, AWorldBoardAsksForAtMostAHundred) {
    Caller c = accounts();
    json seeds = json::array();
    // 120 players are more than the limit of 100, so both the cap and the default of 50 can be
    // seen.
    for (int i = 0; i < 120; ++i) seeds.push_back({{"display_name", "Many" + std::to_string(i)}, {"score", i}});
    Seed(c, seeds);
    Session me = Register(c, "Counter", "count@example.com", "password1");
    // Asking for 500 is not refused. The answer is cut to 100.
    EXPECT_EQ(c.Post("/v1/leaderboard/world", {{"max", 500}}, me.ticket).body["entries"].size(), 100u);
    EXPECT_EQ(c.Post("/v1/leaderboard/world", json::object(), me.ticket).body["entries"].size(), 50u);
}

TEST_P(ServiceTest, TheFriendsBoardHoldsTheCallerFriendsAndSocialFriends) {
    Caller c = accounts();
    Caller social = backend_->social();
    // Alice (10001) has the social friends 10002 and 10003; 10004 is a friend of a friend.
    json made = Seed(c, {{{"display_name", "Bruno"}, {"social_id", "10002"}, {"score", 30}},
                         {{"display_name", "Chloe"}, {"social_id", "10003"}, {"score", 50}},
                         {{"display_name", "Dario"}, {"social_id", "10004"}, {"score", 99}},
                         {{"display_name", "Pal"}, {"user_name", "pal"}, {"score", 20}},
                         {{"display_name", "Stranger"}, {"score", 70}}});
    // The token comes from the social service, and the accounts service then has to accept it and
    // find out whose it is.
    Answer token = social.Post("/login", {{"user_id", "10001"}, {"permissions", {"public_profile", "user_friends"}}});
    ASSERT_EQ(token.status, 200);
    // With create set, the first login makes the account and takes its display name from the
    // social profile, which is why it reads "Alice Dune" below.
    Answer login = c.Post("/v1/login/social", {{"social_token", token.body["access_token"]}, {"create", true}});
    ASSERT_EQ(login.status, 200) << login.text;
    EXPECT_TRUE(login.body["created"].get<bool>());
    const Session alice{login.body["account_id"], login.body["ticket"]};
    EXPECT_EQ(Profile(c, alice)["display_name"], "Alice Dune");
    ASSERT_EQ(c.Post("/v1/statistics/update", {{"statistics", {{{"name", "score"}, {"value", 40}}}}}, alice.ticket).status, 200);
    ASSERT_EQ(c.Post("/v1/friends/add", {{"friend_user_name", "pal"}}, alice.ticket).status, 200);
    // The three refusals must leave the friends as they were. The board below still lists Pal once
    // and Alice once.
    EXPECT_EQ(c.Post("/v1/friends/add", {{"friend_user_name", "pal"}}, alice.ticket).body["error"], "AlreadyFriends");
    EXPECT_EQ(c.Post("/v1/friends/add", {{"friend_user_name", "nobody"}}, alice.ticket).body["error"], "FriendNotFound");
    EXPECT_EQ(c.Post("/v1/friends/add", {{"friend_account_id", alice.account_id}}, alice.ticket).body["error"],
              "CannotAddSelf");

    Answer board = c.Post("/v1/leaderboard/friends", {{"statistic", "score"}, {"start", 0}, {"max", 50}}, alice.ticket);
    ASSERT_EQ(board.status, 200) << board.text;
    std::vector<std::string> names;
    for (const auto& e : board.body["entries"]) names.push_back(e["display_name"]);
    // Scores 50, 40, 30 and 20. Dario with 99 and the stranger with 70 would stand at the top if
    // the board let in anyone else.
    EXPECT_EQ(names, (std::vector<std::string>{"Chloe", "Alice Dune", "Bruno", "Pal"}));
    EXPECT_EQ(board.body["entries"][3]["position"], 3);

    Answer without = c.Post("/v1/leaderboard/friends", {{"include_social_friends", false}}, alice.ticket);
    // Without the social friends, only Alice and Pal remain.
    EXPECT_EQ(without.body["entries"].size(), 2u);

    // A second social login finds the linked account; the social id works as a user name.
    Answer again = c.Post("/v1/login/social", {{"social_token", token.body["access_token"]}, {"create", false}});
    EXPECT_EQ(again.body["account_id"], alice.account_id);
    EXPECT_FALSE(again.body["created"].get<bool>());
    Session other = Register(c, "Other", "other@example.com", "password1");
    // Alice was never given a user name here, so only her social id can match.
    EXPECT_EQ(c.Post("/v1/friends/add", {{"friend_user_name", "10001"}}, other.ticket).status, 200);
}

TEST_P(ServiceTest, SocialLoginsWithBadTokensOrNoAccount) {
    Caller c = accounts();
    Caller social = backend_->social();
    EXPECT_EQ(c.Post("/v1/login/social", {{"social_token", "forged"}, {"create", true}}).body["error"], "InvalidSocialToken");
    // The token is good and only the account is missing, which has to give a different error from
    // a bad token.
    Answer token = social.Post("/login", {{"user_id", "10005"}, {"permissions", {"public_profile"}}});
    EXPECT_EQ(c.Post("/v1/login/social", {{"social_token", token.body["access_token"]}, {"create", false}}).body["error"],
              "AccountNotFound");
    // The clock moves by exactly the token's lifetime, so a token has to be refused from that very
    // second and not one later. With create set, a token that was still accepted would have made
    // an account.
    backend_->now += backend::SocialApi::kTokenTtl;
    EXPECT_EQ(c.Post("/v1/login/social", {{"social_token", token.body["access_token"]}, {"create", true}}).body["error"],
              "InvalidSocialToken")
        << "an expired social token";
}

TEST_P(ServiceTest, DisplayNamesAndAccountDeletion) {
    Caller c = accounts();
    Session s = Register(c, "Namey", "name@example.com", "password1");
    EXPECT_EQ(c.Post("/v1/profile/display-name", {{"display_name", ""}}, s.ticket).body["error"], "InvalidDisplayName");
    // 31 characters is one over the limit, the same bound that registration uses below.
    EXPECT_EQ(c.Post("/v1/profile/display-name", {{"display_name", std::string(31, 'n')}}, s.ticket).status, 400);
    EXPECT_EQ(c.Post("/v1/profile/display-name", {{"display_name", "Nova"}}, s.ticket).status, 200);
    EXPECT_EQ(Profile(c, s)["display_name"], "Nova");
    // Names of 3 and 30 characters register; 2 and 31 do not (30 counts characters, not bytes).
    EXPECT_EQ(c.Post("/v1/register", {{"display_name", "abc"}, {"email", "n3@example.com"}, {"password", "password1"}}).status, 200);
    std::string thirty;
    // Each of these letters takes two bytes in UTF-8, so the name is 30 characters in 60 bytes. A
    // limit counted in bytes would refuse it.
    for (int i = 0; i < 30; ++i) thirty += "é";
    EXPECT_EQ(c.Post("/v1/register", {{"display_name", thirty}, {"email", "n30@example.com"}, {"password", "password1"}}).status, 200);
    // Each registration uses a new address, so the 400 can come only from the name and not from an
    // address already taken.
    EXPECT_EQ(c.Post("/v1/register", {{"display_name", "ab"}, {"email", "n2@example.com"}, {"password", "password1"}}).status, 400);
    EXPECT_EQ(c.Post("/v1/register", {{"display_name", thirty + "e"}, {"email", "n31@example.com"}, {"password", "password1"}}).status,
              400);

    ASSERT_EQ(c.Post("/v1/account/delete", json::object(), s.ticket).status, 200);
    // Deletion has to end the open session at once as well as block new logins. Registering again
    // comes last, since it would make the login above work again.
    EXPECT_EQ(c.Post("/v1/profile/get", json::object(), s.ticket).status, 401);
    EXPECT_TRUE(Login(c, "name@example.com", "password1").ticket.empty());
    EXPECT_EQ(c.Post("/v1/register", {{"display_name", "Namey"}, {"email", "name@example.com"}, {"password", "password1"}}).status,
              200) << "a deleted account leaves its address free";
}

// Every flow runs on both storages with the same expectations, so the two cannot drift apart. A
// storage that is not available is skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(Storages, ServiceTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace backendtest
