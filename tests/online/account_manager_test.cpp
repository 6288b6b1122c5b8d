// The account manager's e-mail flows, cloud copy and what the device remembers, against the
// accounts client over a recording transport.
#include "frontend/shop_rules.h"
#include "online_fixture.h"

namespace {

using Velomark::PlayfabManager;
using engine::Prefs;

// The tests share a rhythm: call the manager, answer the open request by its path, then step the
// world before looking at the outcome. A login takes two such rounds, first the login itself and
// then the profile.
class AccountManager : public OnlineTest {};

TEST_F(AccountManager, ARefusedEmailLoginReportsItsMessageAndChangesNothing) {
    struct Case {
        const char* name;
        int loginStatus;        // 200 or an error status
        // 0 when the login itself is refused, so there is no profile request to answer.
        int profileStatus;
        const char* emailStatus;  // "" for no contact address
        const char* message;
    } cases[] = {
        {"wrong password", 401, 0, "", "Please check email or password"},
        {"profile error", 200, 500, "", "Error while login"},
        {"pending address", 200, 200, "Pending", "Email not verified"},
        {"unverified address", 200, 200, "Unverified", "Email not verified"},
        {"no contact address", 200, 200, "", "Email not verified"},
    };
    // A marker value: a verified login stores 1 here, so still reading 2 after each case shows
    // that the refusal wrote nothing.
    Prefs::SetInt(PlayfabManager::LOGINTYPEKEY, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder().answers.clear();
        // Marks where this case's requests begin, so the scan at the end of the loop does not look
        // at earlier cases.
        const size_t before = accounts->Count();
        Manager().Login("p@example.org", "password1", Recorder().Callback());
        if (c.loginStatus == 200) {
            accounts->OkPending("/v1/login/email", Login("AAAA"));
        } else {
            accounts->FailPending("/v1/login/email", c.loginStatus, "InvalidCredentials");
        }
        world.Step();
        if (c.profileStatus == 500) {
            accounts->FailPending("/v1/profile/get", 500, "StorageError");
        } else if (c.profileStatus == 200) {
            // In the last three cases both requests succeed, and the contact address's status
            // alone decides. Login must therefore hold back every lasting change until the profile
            // has been read.
            accounts->OkPending("/v1/profile/get", Profile("Ann", c.emailStatus));
        }
        world.Step();
        ASSERT_EQ(Recorder().answers.size(), 1u);
        EXPECT_FALSE(Recorder().answers[0].first);
        EXPECT_EQ(Recorder().answers[0].second, c.message);
        EXPECT_FALSE(PlayfabManager::isLoggedIn);
        EXPECT_TRUE(PlayfabManager::PlayFabID.empty());
        EXPECT_EQ(Prefs::GetInt(PlayfabManager::LOGINTYPEKEY), 2);
        EXPECT_FALSE(engine::CredentialStore::Current().Get(PlayfabManager::kPasswordCredential));
        EXPECT_EQ(CloudSave::Current(), nullptr);
        // A refused login must not ask for the cloud record either, since the answer could replace
        // the local one.
        for (size_t i = before; i < accounts->Count(); ++i) EXPECT_NE(accounts->At(i).request.path, "/v1/data/get");
    }
}

TEST_F(AccountManager, AVerifiedLoginSignsInRemembersItAndAsksForTheRecordAndBoards) {
    // Signs in with a confirmed address but leaves the record request open, which the tests below
    // rely on.
    LogInVerified("AAAA", "Ann Dune", "s3cret-pass");
    ASSERT_EQ(Recorder().answers.size(), 1u);
    EXPECT_EQ(Recorder().answers[0], std::make_pair(true, std::string("Login Success")));
    EXPECT_TRUE(PlayfabManager::isLoggedIn);
    EXPECT_EQ(PlayfabManager::PlayFabID, "AAAA");
    EXPECT_EQ(PlayfabManager::PlayerID, "AAAA");
    EXPECT_EQ(PlayfabManager::PlayerName, "Ann Dune");
    EXPECT_EQ(PlayfabManager::PlayerGameName, "Ann Dune");
    EXPECT_EQ(Prefs::GetInt(PlayfabManager::LOGINTYPEKEY), 1);
    EXPECT_EQ(Prefs::GetString(PlayfabManager::EMAILPREFSKEY), "p@example.org");
    EXPECT_FALSE(Prefs::HasKey(PlayfabManager::PASSWORDPREFSKEY));
    // A missing credential becomes an empty string and fails the comparison, so no separate check
    // for presence is needed. The password belongs in this store and must not appear in the
    // preferences.
    EXPECT_EQ(engine::CredentialStore::Current().Get(PlayfabManager::kPasswordCredential).value_or(""), "s3cret-pass");
    EXPECT_FALSE(Prefs::HasKey(PlayfabManager::PLAYFABIDKEY)) << "the e-mail login leaves the social id alone";
    EXPECT_EQ(accounts->CountOf("/v1/data/get"), 1);
    // Pending gives the index of the open request for a path, and At reads that request back.
    EXPECT_EQ(accounts->At(accounts->Pending("/v1/data/get")).Body()["keys"], json::array({"data"}));
    EXPECT_EQ(accounts->CountOf("/v1/leaderboard/world"), 1);
    EXPECT_EQ(accounts->CountOf("/v1/leaderboard/friends"), 1);
    // Signing in makes the manager the current cloud save, where a refused login leaves null.
    EXPECT_EQ(CloudSave::Current(), &Manager());
}

TEST_F(AccountManager, SpendingAndSavesWaitForTheFirstCloudRecord) {
    // The record request is still unanswered here, so this half of the test runs in the gap
    // between signing in and the record's arrival. Neither spending nor uploading may happen in
    // it.
    LogInVerified("AAAA");
    EXPECT_FALSE(GameData::data().Buy(10)) << "a purchase before the record came would be undone by it";
    EXPECT_FALSE(Velomark::MaySpendStrictly(GameData::data().coins, 10)) << "the garage could spend";
    GameData::data().Save();
    EXPECT_EQ(accounts->CountOf("/v1/data/update"), 0);
    EXPECT_EQ(accounts->CountOf("/v1/statistics/update"), 0);

    // Starts from a blank record, so the coins and score checked below can only come from this
    // answer.
    GameData::Data cloud(GameData::Data::Blank{});
    cloud.coins = 5000;
    cloud.score = 77;
    ASSERT_TRUE(accounts->OkPending("/v1/data/get", Data(cloud.ToJson())));
    world.Step();
    EXPECT_EQ(GameData::data().coins, 5000);
    // 5000 less 100 leaves the 4900 that the upload below must carry.
    EXPECT_TRUE(GameData::data().Buy(100));
    EXPECT_TRUE(Velomark::MaySpendStrictly(GameData::data().coins, 10));
    GameData::data().Save();
    ASSERT_EQ(accounts->CountOf("/v1/data/update"), 1);
    const json sent = accounts->At(accounts->Pending("/v1/data/update")).Body();
    // The record travels as JSON text inside JSON: the outer data is the request's map, the inner
    // one the key. That is why the coins are searched for as text.
    EXPECT_NE(sent["data"]["data"].get<std::string>().find("\"coins\":4900"), std::string::npos);
    const json stat = accounts->At(accounts->Pending("/v1/statistics/update")).Body();
    EXPECT_EQ(stat["statistics"][0]["name"], "score");
    // The score goes out a second time as a statistic of its own, so one save sends two requests.
    EXPECT_EQ(stat["statistics"][0]["value"], 77);
}

TEST_F(AccountManager, AnAccountWithoutACloudRecordKeepsTheLocalOneAndUploadsItAtTheNextSave) {
    // Set before the login, so the value stands for progress made on the device without an
    // account.
    GameData::data().coins = 3333;
    LogInVerified("AAAA");
    LogInVerified("AAAA");  // logging in again to the same account keeps the record too
    // Two logins left two record requests open, and each call answers one. An empty data object
    // means that the account has no record, which must end the wait for the cloud just as a record
    // does.
    ASSERT_TRUE(accounts->OkPending("/v1/data/get", json{{"data", json::object()}}));
    ASSERT_TRUE(accounts->OkPending("/v1/data/get", json{{"data", json::object()}}));
    world.Step();
    EXPECT_EQ(GameData::data().coins, 3333);
    GameData::data().Save();
    EXPECT_EQ(accounts->CountOf("/v1/data/update"), 1);
}

TEST_F(AccountManager, SwitchingAccountsStartsFromAFreshRecordNeverTheLastPlayers) {
    LogInVerified("AAAA");
    GameData::Data cloud(GameData::Data::Blank{});
    cloud.coins = 4000;
    // Together with the 4000 coins, this marks the record as A's. A fresh record has vehicle 2
    // locked.
    cloud.vehicles[2].isUnlocked = 1;
    accounts->OkPending("/v1/data/get", Data(cloud.ToJson()));
    world.Step();
    ASSERT_EQ(GameData::data().coins, 4000);

    // Player B logs in on the same device while A's second record request is still open.
    Manager().GetData();
    // The index is taken before B logs in, because that login opens a request with the same path
    // and the path alone would no longer tell them apart.
    const int lateForA = accounts->Pending("/v1/data/get");
    LogInVerified("BBBB", "Bruno");
    // Checked before B's record request is answered, so the reset has to happen at login. A fresh
    // record has 1200 coins and only the first of these two vehicles unlocked.
    EXPECT_EQ(GameData::data().coins, 1200);
    EXPECT_EQ(GameData::data().vehicles[2].isUnlocked, 0);
    EXPECT_EQ(GameData::data().vehicles[0].isUnlocked, 1);
    // Carries A's 4000 coins while B is signed in. An answer has to be matched to the account that
    // asked for it, or B would inherit A's progress.
    accounts->Ok(static_cast<size_t>(lateForA), Data(cloud.ToJson()));
    world.Step();
    EXPECT_EQ(GameData::data().coins, 1200) << "A's late record reached B";
    // A's request is already answered, so this reaches B's own. B has no cloud record and keeps
    // the fresh one.
    accounts->OkPending("/v1/data/get", json{{"data", json::object()}});
    world.Step();
    EXPECT_EQ(GameData::data().coins, 1200);
}

// Registration takes two steps: creating the account, then attaching the contact address. If only
// the second fails, the new account has to be deleted, or the address would stay taken by an
// account its owner cannot verify.
TEST_F(AccountManager, RegistrationReportsEachOutcomeAndTakesBackAnAccountWithoutAnAddress) {
    struct Case {
        const char* name;
        int status;
        const char* code;
        // The player is not shown this text: the bad password case answers "8 to 100 bytes" and
        // expects the manager's own message.
        const char* serviceMessage;
        int contactStatus;  // 0: no contact step
        bool ok;
        const char* message;
    } cases[] = {
        {"duplicate", 409, "EmailTaken", "An account with this e-mail address already exists", 0, false,
         "Email address already exists."},
        {"bad password", 400, "InvalidPassword", "8 to 100 bytes", 0, false, "Error while creating account"},
        {"created", 200, "", "", 200, true, "Account created successfully"},
        {"address refused", 200, "", "", 400, false, "Something wrong with email address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder().answers.clear();
        Manager().RegisterNewAccount("Newcomer", "n@example.org", "password9", Recorder().Callback());
        if (c.status == 200) {
            accounts->OkPending("/v1/register", Login("NEW1"));
        } else {
            accounts->FailPending("/v1/register", c.status, c.code, c.serviceMessage);
        }
        world.Step();
        if (c.contactStatus) {
            const int i = accounts->Pending("/v1/contact-email");
            // A negative index means that no such request is open. It must be ruled out before the
            // cast to an unsigned type, which would turn it into a huge index.
            ASSERT_GE(i, 0);
            // The manager is not signed in at this point, so the ticket from the registration
            // answer has to be carried along to this request.
            EXPECT_EQ(accounts->At(static_cast<size_t>(i)).request.ticket, "ticket-NEW1");
            EXPECT_EQ(accounts->At(static_cast<size_t>(i)).Body()["email"], "n@example.org");
            if (c.contactStatus == 200) {
                accounts->Ok(static_cast<size_t>(i));
            } else {
                accounts->Fail(static_cast<size_t>(i), c.contactStatus, "InvalidEmail");
            }
            world.Step();
        }
        ASSERT_EQ(Recorder().answers.size(), 1u);
        EXPECT_EQ(Recorder().answers[0].first, c.ok);
        EXPECT_EQ(Recorder().answers[0].second, c.message);
        // Even a successful registration leaves the player signed out with no login type stored.
        // Signing in is a separate step.
        EXPECT_FALSE(PlayfabManager::isLoggedIn);
        EXPECT_EQ(Prefs::GetInt(PlayfabManager::LOGINTYPEKEY), 0);
        const int deleted = accounts->Pending("/v1/account/delete");
        // Only the refused address leads to a deletion, and it uses the new account's own ticket.
        if (c.contactStatus == 400) {
            ASSERT_GE(deleted, 0);
            EXPECT_EQ(accounts->At(static_cast<size_t>(deleted)).request.ticket, "ticket-NEW1");
            accounts->Ok(static_cast<size_t>(deleted));
            world.Step();
        } else {
            EXPECT_LT(deleted, 0);
        }
    }
}

TEST_F(AccountManager, RecoveryMailCarriesTheTitleAndTemplateAndReportsBothWays) {
    // Both requests are open at once under one path, so they are answered by index, in the order
    // they were sent.
    Manager().ForgetPassword("p@example.org", Recorder().Callback());
    Manager().ForgetPassword("nobody@example.org", Recorder().Callback());
    const json body = accounts->At(0).Body();
    EXPECT_EQ(body["title_id"], PlayfabManager::TitleId);
    EXPECT_EQ(body["template_id"], "A1B2C3D4E5F60718");
    // Someone who forgot the password has no session, so the request must go out without a ticket.
    EXPECT_TRUE(accounts->At(0).request.ticket.empty());
    accounts->Ok(0);
    accounts->Fail(1, 404, "AccountNotFound");
    world.Step();
    ASSERT_EQ(Recorder().answers.size(), 2u);
    EXPECT_EQ(Recorder().answers[0], std::make_pair(true, std::string("An account recovery email has been sent to email address")));
    EXPECT_EQ(Recorder().answers[1], std::make_pair(false, std::string("Error while sending account recovery email.")));
}

TEST_F(AccountManager, TheStartUpCheckRetriesOnlyAStoredEmailLogin) {
    // The callback runs inside the call: the world is not stepped and no request is recorded. The
    // empty message leaves a screen nothing to show.
    Manager().CheckLogin(Recorder().Callback());
    ASSERT_EQ(Recorder().answers.size(), 1u) << "with no stored e-mail login the answer comes at once";
    EXPECT_EQ(Recorder().answers[0], std::make_pair(false, std::string()));
    EXPECT_EQ(accounts->Count(), 0u);

    // An older install kept the password in the key-value store: it moves to the credential store.
    Prefs::SetInt(PlayfabManager::LOGINTYPEKEY, 1);
    Prefs::SetString(PlayfabManager::EMAILPREFSKEY, "old@example.org");
    Prefs::SetString(PlayfabManager::PASSWORDPREFSKEY, "legacy-pass");
    Manager().CheckLogin(Recorder().Callback());
    ASSERT_EQ(accounts->Count(), 1u);
    EXPECT_EQ(accounts->At(0).Body()["email"], "old@example.org");
    EXPECT_EQ(accounts->At(0).Body()["password"], "legacy-pass");
    // The login request is still unanswered here, so the password moves when it is read and not
    // when the login succeeds. The request itself must carry the moved password.
    EXPECT_FALSE(Prefs::HasKey(PlayfabManager::PASSWORDPREFSKEY));
    EXPECT_EQ(engine::CredentialStore::Current().Get(PlayfabManager::kPasswordCredential).value_or(""), "legacy-pass");
}

TEST_F(AccountManager, LogoutForgetsTheLoginAndResetsTheRecordButKeepsTheIds) {
    LogInVerified("AAAA");
    // Ends the wait for the cloud record, so the quiet save at the end is due to the logout and
    // not to that wait.
    accounts->OkPending("/v1/data/get", json{{"data", json::object()}});
    world.Step();
    // Differs from the 1200 of a fresh record, so the reset shows.
    GameData::data().coins = 9000;
    Manager().Logout();
    for (const char* key : {PlayfabManager::LOGINTYPEKEY, PlayfabManager::EMAILPREFSKEY, PlayfabManager::PLAYFABIDKEY})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_FALSE(engine::CredentialStore::Current().Get(PlayfabManager::kPasswordCredential));
    EXPECT_FALSE(PlayfabManager::isLoggedIn);
    EXPECT_FALSE(engine::AccountsClient::Current()->HasSession());
    EXPECT_EQ(GameData::data().coins, 1200);
    EXPECT_EQ(GameData::data().vehicles[0].isUnlocked, 1);
    // The id and name outlive the logout, so other code must ask isLoggedIn and not take a filled
    // id as a sign of a session.
    EXPECT_EQ(PlayfabManager::PlayFabID, "AAAA");
    EXPECT_EQ(PlayfabManager::PlayerName, "Ann");
    const size_t before = accounts->Count();
    GameData::data().Save();
    EXPECT_EQ(accounts->Count(), before) << "a save while logged out sent something";
}

TEST_F(AccountManager, ALoginWhoseScreenHasGoneStillSignsInWithoutCallingIt) {
    Manager().Login("p@example.org", "password1", Recorder().Callback());
    // The object that owns the callback goes away while the login is still open, and the step lets
    // the destruction take effect. Both answers arrive after that, and the recorder is not touched
    // again.
    engine::Destroy(Recorder().gameObject());
    world.Step();
    accounts->OkPending("/v1/login/email", Login("AAAA"));
    world.Step();
    accounts->OkPending("/v1/profile/get", Profile("Ann", "Confirmed"));
    world.Step();
    EXPECT_TRUE(PlayfabManager::isLoggedIn);
}

TEST_F(AccountManager, PasswordsAndTicketsNeverReachTheLog) {
    // Must exist before the first login, or lines logged earlier would escape the search.
    engine::LogCapture log;
    LogInVerified("AAAA", "Ann", "pw-logged-never-1");
    Manager().RegisterNewAccount("Newcomer", "n@example.org", "pw-logged-never-2", Recorder().Callback());
    // Refusals are included beside the good login because error paths tend to log the most. The
    // three passwords share a prefix, so one search finds any of them.
    accounts->FailPending("/v1/register", 400, "InvalidPassword", "bad");
    Manager().Login("p@example.org", "pw-logged-never-3", Recorder().Callback());
    accounts->FailPending("/v1/login/email", 401, "InvalidCredentials");
    world.Step(2);
    // With nothing captured, the loop below would pass without having checked a line.
    ASSERT_FALSE(log.Entries().empty());
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.text.find("pw-logged-never"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("ticket-AAAA"), std::string::npos) << e.text;
    }
}

}  // namespace
