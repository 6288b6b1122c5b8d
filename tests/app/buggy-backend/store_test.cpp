// The storage interface, the same cases on SQLite and on PostgreSQL.
#include "tests/app/buggy-backend/backend_fixture.h"

#include "app/buggy-backend/login_throttle.h"
#include "app/buggy-backend/store.h"

namespace backendtest {
namespace {

using backend::Account;
using backend::CreateResult;
using backend::DataResult;
using backend::FriendResult;

// Each case runs once per storage named in the INSTANTIATE line, and GetParam gives that name.
// Place and store are made anew for each run, so the tests can reuse ids such as A1.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        SkipWithoutStorage(GetParam());
        // A skip inside a helper leaves just the helper, so SetUp must look for it and return
        // before it opens a storage that is not there. The test body is then not run, and TearDown
        // resets two null pointers.
        if (IsSkipped()) return;
        place_ = std::make_unique<StoragePlace>(GetParam());
        store_ = backend::OpenStore(place_->db());
    }
    void TearDown() override {
        // The store goes first, since it works on the database that place_ provides.
        store_.reset();
        place_.reset();
    }
    Account Make(const std::string& id, const std::string& email, const std::string& name = "Racer") {
        Account a;
        a.id = id;
        a.email = email;
        a.password_hash = "hash";
        a.display_name = name;
        a.contact_status = "Unverified";
        a.created = 100;
        EXPECT_EQ(store_->CreateAccount(a, email), CreateResult::Created);
        return a;
    }

    std::unique_ptr<StoragePlace> place_;
    std::unique_ptr<backend::Store> store_;
};

TEST_P(StoreTest, AccountsAreUniqueByAddressAndUserName) {
    Make("A1", "ann@example.com");
    Account twin = Make("A2", "bob@example.com");
    // A3 is a new id, so the refusal below comes from the address and not from a repeated id.
    twin.id = "A3";
    EXPECT_EQ(store_->CreateAccount(twin, "ann@example.com"), CreateResult::EmailTaken);
    Account named;
    named.id = "A4";
    named.display_name = "Named";
    // Address and user name are separate keys: this account has no address, and the second try
    // under the new id A5 fails on the user name alone.
    named.user_name = "10001";
    EXPECT_EQ(store_->CreateAccount(named, ""), CreateResult::Created);
    named.id = "A5";
    EXPECT_EQ(store_->CreateAccount(named, ""), CreateResult::UserNameTaken);
    // Accounts without an address do not clash with each other.
    Account other;
    other.id = "A6";
    other.display_name = "Other";
    EXPECT_EQ(store_->CreateAccount(other, ""), CreateResult::Created);

    EXPECT_EQ(store_->AccountByEmail("ann@example.com")->id, "A1");
    EXPECT_EQ(store_->AccountByUserName("10001")->id, "A4");
    EXPECT_FALSE(store_->AccountById("A3"));
    EXPECT_FALSE(store_->AccountById("A5"));
}

TEST_P(StoreTest, TextsThatLookLikeSqlOrHoldQuotesComeBackAsStored) {
    // The text mixes a quote that could end an SQL literal, double quotes, a backslash, the LIKE
    // wildcards and a letter outside ASCII. It serves as a name, a data key and a data value, so
    // each of these ways in and out has to pass it on untouched.
    const std::string evil = "Robert'); DROP TABLE accounts;-- \"x\" \\ %_ ä";
    Make("A1", "o'hara@example.com", evil);
    ASSERT_TRUE(store_->AccountByEmail("o'hara@example.com"));
    EXPECT_EQ(store_->AccountById("A1")->display_name, evil);
    std::int64_t version = 0;
    ASSERT_EQ(store_->UpdateData("A1", {{evil, evil}}, 65536, 5, &version), DataResult::Stored);
    EXPECT_EQ(store_->Data("A1").at(evil).value, evil);
    EXPECT_FALSE(store_->AccountByEmail("' OR '1'='1"));
    EXPECT_TRUE(store_->AccountsOfSocialIds({"\"]", "'"}).empty());
}

TEST_P(StoreTest, SessionsEndWhenTheyExpireOrThePasswordChanges) {
    Make("A1", "ann@example.com");
    store_->AddSession("h1", "A1", 200);
    store_->AddSession("h2", "A1", 300);
    // The expiry is the first moment at which a session no longer counts: h1 expires at 200, so it
    // holds at 199 and fails at 200.
    EXPECT_EQ(store_->SessionAccount("h1", 199).value_or(""), "A1");
    EXPECT_FALSE(store_->SessionAccount("h1", 200));
    EXPECT_FALSE(store_->SessionAccount("nope", 0));
    store_->AddSession("h3", "A1", 250);
    store_->AddToken("t1", "reset", {"A1", "ann@example.com"}, 250);
    store_->AddToken("t2", "reset", {"A1", "ann@example.com"}, 400);
    // At 260 the purge takes h3 and t1, which both end at 250, and keeps h2 at 300 and t2 at 400.
    // The reads that follow pass 0 as the time, so a row that was still there could not be hidden
    // by its expiry.
    store_->PurgeExpired(260);
    EXPECT_FALSE(store_->SessionAccount("h3", 0)) << "purged";
    EXPECT_EQ(store_->SessionAccount("h2", 0).value_or(""), "A1");
    EXPECT_FALSE(store_->TakeToken("t1", "reset", 0)) << "purged";
    EXPECT_TRUE(store_->TakeToken("t2", "reset", 0));
    ASSERT_TRUE(store_->SetPassword("A1", "new"));
    EXPECT_FALSE(store_->SessionAccount("h2", 0));
    EXPECT_EQ(store_->AccountById("A1")->password_hash, "new");
}

TEST_P(StoreTest, MailedTokensWorkOnceAndOnlyBeforeTheyExpire) {
    Make("A1", "ann@example.com");
    store_->SetContactEmail("A1", "ann@example.com", "ann@example.com", "Pending");
    store_->AddToken("v1", "verify", {"A1", "ann@example.com"}, 500);
    store_->AddToken("r1", "reset", {"A1", "ann@example.com"}, 500);
    store_->AddToken("r2", "reset", {"A1", "ann@example.com"}, 500);
    // Asking with the wrong kind must not use the token up, since v1 is still needed for the
    // confirmation further down.
    EXPECT_FALSE(store_->TakeToken("v1", "reset", 0)) << "a verify token is no reset token";
    EXPECT_TRUE(store_->TakeToken("r1", "reset", 10));
    EXPECT_FALSE(store_->TakeToken("r1", "reset", 10));
    EXPECT_FALSE(store_->TakeToken("r2", "reset", 500));
    EXPECT_TRUE(store_->ConfirmWithToken("v1", 10));
    EXPECT_FALSE(store_->ConfirmWithToken("v1", 10));
    EXPECT_EQ(store_->AccountById("A1")->contact_status, "Confirmed");
}

TEST_P(StoreTest, AVerifyLinkForAnAddressSinceReplacedConfirmsNothing) {
    Make("A1", "ann@example.com");
    store_->SetContactEmail("A1", "old@example.com", "old@example.com", "Pending");
    store_->AddToken("v1", "verify", {"A1", "old@example.com"}, 500);
    store_->SetContactEmail("A1", "new@example.com", "new@example.com", "Pending");
    EXPECT_FALSE(store_->ConfirmWithToken("v1", 10));
    EXPECT_EQ(store_->AccountById("A1")->contact_status, "Pending");
}

TEST_P(StoreTest, UserDataIsReplacedAndRefusedWholeWhenTooLarge) {
    Make("A1", "ann@example.com");
    std::int64_t version = 0;
    ASSERT_EQ(store_->UpdateData("A1", {{"data", "one"}, {"other", "x"}}, 100, 7, &version), DataResult::Stored);
    EXPECT_EQ(version, 1);
    // An empty optional removes its key, and the call counts as one version step however many keys
    // it touches.
    ASSERT_EQ(store_->UpdateData("A1", {{"data", "two"}, {"other", std::nullopt}}, 100, 8, &version), DataResult::Stored);
    EXPECT_EQ(version, 2);
    auto data = store_->Data("A1");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data.at("data").value, "two");
    EXPECT_EQ(data.at("data").updated, 8);
    // Two keys that pass the bound together: neither is stored.
    EXPECT_EQ(store_->UpdateData("A1", {{"data", std::string(60, 'a')}, {"more", std::string(60, 'b')}}, 100, 9, &version),
              DataResult::TooLarge);
    // Either value alone has 60 bytes and fits in 100; together they make 120. The refusal also
    // leaves the version at 2, so a reader sees no change at all.
    data = store_->Data("A1");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data.at("data").value, "two");
    EXPECT_EQ(store_->AccountById("A1")->data_version, 2);
    EXPECT_EQ(store_->UpdateData("missing", {{"data", "x"}}, 100, 9, &version), DataResult::NoAccount);
}

TEST_P(StoreTest, BoardsOrderByValueThenAccountIdInByteOrder) {
    // Ids chosen so that byte order and a locale's order could differ ("B" < "a" in bytes).
    for (const auto& [id, score] : std::vector<std::pair<std::string, int>>{
             {"a1", 50}, {"B2", 50}, {"C3", 70}, {"D4", -5}, {"E5", 50}})
        store_->SetStatistic(Make(id, id + "@example.com", "N" + id).id, "score", score, 1);
    Make("F6", "f@example.com");  // no statistic: not on the board
    store_->SetStatistic("a1", "laps", 999, 1);

    std::vector<std::string> order;
    // The highest value comes first and ties go by id: C3 with 70, then B2, E5 and a1 with 50,
    // because capitals come before small letters in bytes, and last D4 with -5.
    for (const auto& r : store_->WorldBoard("score", 0, 100)) order.push_back(r.account_id);
    EXPECT_EQ(order, (std::vector<std::string>{"C3", "B2", "E5", "a1", "D4"}));
    // The arguments are an offset and a count: 1 and 2 skip C3 and give B2 and E5.
    auto page = store_->WorldBoard("score", 1, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].account_id, "B2");
    EXPECT_EQ(page[0].display_name, "NB2");
    EXPECT_EQ(page[1].value, 50);

    order.clear();
    // The order comes from the values on the board and not from the ids passed in, and an id that
    // has no statistic drops out silently.
    for (const auto& r : store_->BoardOf("score", {"a1", "D4", "B2", "nobody"})) order.push_back(r.account_id);
    EXPECT_EQ(order, (std::vector<std::string>{"B2", "a1", "D4"}));
    store_->SetStatistic("D4", "score", 80, 2);
    EXPECT_EQ(store_->WorldBoard("score", 0, 1).at(0).account_id, "D4");
}

TEST_P(StoreTest, FriendsSocialLinksAndDeletionCascade) {
    Make("A1", "a@example.com");
    Make("A2", "b@example.com");
    EXPECT_EQ(store_->AddFriend("A1", "A2"), FriendResult::Added);
    EXPECT_EQ(store_->AddFriend("A1", "A2"), FriendResult::AlreadyFriends);
    EXPECT_EQ(store_->AddFriend("A1", "ZZ"), FriendResult::NoAccount);
    EXPECT_EQ(store_->Friends("A1"), std::vector<std::string>{"A2"});
    EXPECT_TRUE(store_->Friends("A2").empty()) << "friendship is one-way";

    EXPECT_TRUE(store_->LinkSocialId("10001", "A1"));
    EXPECT_FALSE(store_->LinkSocialId("10001", "A2"));
    EXPECT_EQ(store_->AccountOfSocialId("10001").value_or(""), "A1");
    EXPECT_EQ(store_->SocialIdsOfAccount("A1"), std::vector<std::string>{"10001"});
    EXPECT_EQ(store_->AccountsOfSocialIds({"10001", "10009"}), std::vector<std::string>{"A1"});

    store_->SetStatistic("A2", "score", 5, 1);
    store_->AddSession("t", "A2", 1000);
    // A2 is a friend of A1, has a board entry and owns a session, so its deletion has to clear
    // rows that queries about others would still read.
    EXPECT_TRUE(store_->DeleteAccount("A2"));
    EXPECT_FALSE(store_->AccountById("A2"));
    EXPECT_TRUE(store_->Friends("A1").empty());
    EXPECT_TRUE(store_->WorldBoard("score", 0, 10).empty());
    EXPECT_FALSE(store_->SessionAccount("t", 0));
}

TEST_P(StoreTest, OutboxKeepsMailsInOrderAndResetEmptiesEverything) {
    Make("A1", "a@example.com");
    store_->AddMail({0, "a@example.com", "verify", "S1", "B1", "L1", 1});
    store_->AddMail({0, "b@example.com", "reset", "S2", "B2", "L2", 2});
    store_->AddMail({0, "a@example.com", "reset", "S3", "B3", "L3", 3});
    auto mine = store_->Mails("a@example.com");
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].subject, "S1");
    EXPECT_EQ(mine[1].kind, "reset");
    EXPECT_LT(mine[0].id, mine[1].id);
    EXPECT_EQ(store_->Mails("").size(), 3u);
    store_->Reset();
    EXPECT_TRUE(store_->Mails("").empty());
    EXPECT_FALSE(store_->AccountById("A1"));
}

TEST_P(StoreTest, AReopenedStoreKeepsWhatWasCommitted) {
    Make("A1", "a@example.com");
    std::int64_t version = 0;
    store_->UpdateData("A1", {{"data", "kept"}}, 100, 1, &version);
    // The old store is closed first, so the new one has to read from the database and not from
    // anything the old one held. place_ stays, and with it the data.
    store_.reset();
    store_ = backend::OpenStore(place_->db());
    EXPECT_EQ(store_->Data("A1").at("data").value, "kept");
}

// The parameter itself becomes the name suffix, so a run can be filtered by storage. Googletest
// allows just letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Storages, StoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

TEST(StoreOpen, AFolderThatCannotHoldTheFileIsAClearError) {
    EXPECT_THROW(backend::OpenStore("/proc/no/such/folder/backend.sqlite"), backend::StoreError);
    EXPECT_THROW(backend::OpenStore("postgresql:///nosuchdb?host=/nonexistent-socket-dir"), backend::StoreError);
}

TEST(LoginThrottle, ALockOutlastsGuessesSpreadOverManyOtherAddresses) {
    backend::LoginThrottle t;
    for (int i = 0; i < backend::LoginThrottle::kMaxFailures; ++i) t.Failed("victim", 0);
    EXPECT_TRUE(t.Refused("victim", 1));
    // This many addresses push the throttle past kSweepAt, where it clears out entries, while the
    // victim's lock is still live.
    for (std::size_t i = 0; i < backend::LoginThrottle::kSweepAt + 10; ++i) t.Failed("spray" + std::to_string(i), 2);
    EXPECT_TRUE(t.Refused("victim", 3)) << "the clear-out keeps live locks";
    EXPECT_FALSE(t.Refused("victim", 60));
    t.Failed("late", 200);
    EXPECT_FALSE(t.Refused("spray1", 200));
    // Failures older than the window do not add up to a lock.
    for (int i = 0; i < backend::LoginThrottle::kMaxFailures - 1; ++i) t.Failed("slow", 1000 + i * 61);
    // The failures are 61 apart, and this one at 1000 + 244 = 1244 would complete a lock if the
    // oldest ones still counted.
    t.Failed("slow", 1000 + 4 * 61);
    EXPECT_FALSE(t.Refused("slow", 1000 + 4 * 61));
}

}  // namespace
}  // namespace backendtest
