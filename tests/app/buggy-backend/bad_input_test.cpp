// Bad input to the accounts service, on both storages: each gets a clean error in the one error
// shape, and nothing stored changes.
#include "tests/app/buggy-backend/service_flows.h"

namespace backendtest {
namespace {

// Each test runs once per storage name. SetUp leaves one verified account with a saved record and
// a score, and before_ keeps what the service says about it. A test makes its bad calls and then
// compares a new Snapshot() with before_, so a refusal that still wrote something fails even if
// its status was right.
class BadInputTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // A skip raised inside a helper returns from that helper only, so SetUp has to ask
        // IsSkipped() and leave before it builds a Backend on a storage that is not there.
        SkipWithoutStorage(GetParam());
        if (IsSkipped()) return;
        backend_ = std::make_unique<Backend>(GetParam());
        Caller c = backend_->accounts();
        probe_ = VerifiedAccount(c, "Probe", "probe@example.com", "probepass1");
        // The stored values, 77 coins and a score of 12, differ from those the bad calls send
        // (999999 coins, a score of 999), so a write that slipped through would show in the
        // snapshot.
        ASSERT_EQ(c.Post("/v1/data/update", {{"data", {{"data", "{\"coins\":77}"}}}}, probe_.ticket).status, 200);
        ASSERT_EQ(c.Post("/v1/statistics/update", {{"statistics", {{{"name", "score"}, {"value", 12}}}}}, probe_.ticket).status,
                  200);
        // Taken last, after every write of the set-up, or the tests would compare against a
        // half-built account.
        before_ = Snapshot();
    }

    // Everything a bad call could have touched, read through the service.
    json Snapshot() {
        // The reads use the probe's own ticket and the admin outbox, so this works only while that
        // ticket is valid and on a backend with the admin routes on.
        Caller c = backend_->accounts();
        return {{"data", c.Post("/v1/data/get", json::object(), probe_.ticket).body},
                {"profile", Profile(c, probe_)},
                {"world", c.Post("/v1/leaderboard/world", {{"max", 100}}, probe_.ticket).body},
                {"mails", c.Get("/admin/outbox").body}};
    }

    static void ExpectCleanError(const Answer& a, int status, const std::string& code) {
        EXPECT_EQ(a.status, status) << a.text;
        // The ASSERT leaves only this helper, not the test. It is needed because value() on a JSON
        // value that is not an object throws, which would hide the answer's text.
        ASSERT_TRUE(a.body.is_object()) << a.text;
        EXPECT_EQ(a.body.value("error", ""), code) << a.text;
        EXPECT_TRUE(a.body.contains("message"));
    }

    std::unique_ptr<Backend> backend_;
    Session probe_;
    json before_;
};

TEST_P(BadInputTest, WrongPasswordsAreThrottledPerAddress) {
    Caller c = backend_->accounts();
    // All five wrong guesses still get the plain 401. The limit shows at the sixth call, which is
    // refused with 429 before its correct password can count.
    for (int i = 0; i < 5; ++i)
        ExpectCleanError(c.Post("/v1/login/email", {{"email", "probe@example.com"}, {"password", "guess" + std::to_string(i)}}),
                         401, "InvalidCredentials");
    // Locked for a minute, the right password too; other addresses are not affected.
    ExpectCleanError(c.Post("/v1/login/email", {{"email", "PROBE@example.com"}, {"password", "probepass1"}}), 429,
                     "TooManyAttempts");
    // An unknown address gets the same 401 and code as a wrong password, so the answer does not
    // tell whether the account exists.
    ExpectCleanError(c.Post("/v1/login/email", {{"email", "other@example.com"}, {"password", "whatever1"}}), 401,
                     "InvalidCredentials");
    // At 59 seconds the lock still holds, and at 59 + 2 = 61 it is over. The refused try at 59
    // must not start a new minute, or the login at 61 would fail.
    backend_->now += 59;
    EXPECT_EQ(c.Post("/v1/login/email", {{"email", "probe@example.com"}, {"password", "probepass1"}}).status, 429);
    backend_->now += 2;
    EXPECT_EQ(c.Post("/v1/login/email", {{"email", "probe@example.com"}, {"password", "probepass1"}}).status, 200);
    EXPECT_EQ(Snapshot(), before_);
}

TEST_P(BadInputTest, SqlLookingTextsAreRefusedOrStoredVerbatim) {
    Caller c = backend_->accounts();
    // The texts close a quote, end a statement or start a comment in SQL. The third begins with
    // the probe's real address, and the last ends like an address but still has to be refused as
    // one.
    const std::vector<std::string> sql = {"' OR '1'='1", "x'); DROP TABLE accounts;--", "probe@example.com' --",
                                          "\"; DELETE FROM sessions; --", "%' OR 1=1 --@example.com"};
    for (const auto& s : sql) {
        // Each text goes in as a credential, a new address, a user name and a statistic name. The
        // expected status differs because login and the friend search simply find no match, while
        // the other two refuse the form of the text.
        EXPECT_EQ(c.Post("/v1/login/email", {{"email", s}, {"password", s}}).status, 401) << s;
        EXPECT_EQ(c.Post("/v1/register", {{"display_name", "Mallory"}, {"email", s}, {"password", "password1"}}).status, 400)
            << s;
        EXPECT_EQ(c.Post("/v1/friends/add", {{"friend_user_name", s}}, probe_.ticket).status, 404) << s;
        EXPECT_EQ(c.Post("/v1/leaderboard/world", {{"statistic", s}}, probe_.ticket).status, 400) << s;
    }
    EXPECT_EQ(Snapshot(), before_);
    // A display name may look like SQL: it is only text.
    Session odd = Register(c, "x'); DROP TABLE accounts;--", "odd@example.com", "password1");
    EXPECT_EQ(Profile(c, odd)["display_name"], "x'); DROP TABLE accounts;--");
    // The probe can still log in after a name containing DROP TABLE was stored, so the text was
    // kept as data and not run.
    EXPECT_FALSE(Login(c, "probe@example.com", "probepass1").ticket.empty());
}

TEST_P(BadInputTest, NonUtf8AndMalformedBodiesAreRefused) {
    Caller c = backend_->accounts();
    // These go through PostRaw because several are not valid JSON and cannot be built as a json
    // value. Bytes FF and FE never occur in UTF-8, and C0 AF is an overlong form of a slash. The
    // last string gives its length, 3, or it would end at the zero byte and lose the closing
    // brace.
    const std::vector<std::string> bodies = {
        "{\"display_name\":\"Bad\xff\xfe\",\"email\":\"bad@example.com\",\"password\":\"password1\"}",
        "{\"display_name\":\"\xc0\xaf\xc0\xaf\",\"email\":\"bad@example.com\",\"password\":\"password1\"}",
        "{\"display_name\":\"Ok\", \"email\":", "[1,2,3]", "\"text\"", "null", "{\"display_name\":5}",
        "{\"display_name\":\"Fine\",\"email\":[\"a@b.c\"],\"password\":\"password1\"}", std::string("{\0}", 3)};
    for (const auto& body : bodies) ExpectCleanError(c.PostRaw("/v1/register", body), 400, "MalformedBody");
    // Escaped forms that decode to something no text may hold.
    ExpectCleanError(c.PostRaw("/v1/register", R"({"display_name":"\ud800ab","email":"u@example.com","password":"password1"})"),
                     400, "MalformedBody");
    // An escaped control character is valid JSON, so the body parses and the display name rule has
    // to refuse it, hence the different code.
    ExpectCleanError(c.Post("/v1/register", {{"display_name", "Ctl\u0001x"}, {"email", "c@example.com"}, {"password", "password1"}}),
                     400, "InvalidDisplayName");
    // ED A0 80 is the surrogate U+D800 written as three bytes, which UTF-8 forbids.
    ExpectCleanError(c.PostRaw("/v1/data/update", "{\"data\":{\"data\":\"\xed\xa0\x80\"}}", probe_.ticket), 400,
                     "MalformedBody");
    ExpectCleanError(c.Post("/v1/data/update", {{"data", {{"data", 5}}}}, probe_.ticket), 400, "MalformedBody");
    // Here the zero character arrives as a legal JSON escape, so checking the raw bytes alone
    // would let it through.
    ExpectCleanError(c.PostRaw("/v1/data/update", R"({"data":{"data":"a\u0000b"}})", probe_.ticket), 400, "MalformedBody");
    ExpectCleanError(c.PostRaw("/v1/friends/add", R"({"friend_user_name":"x\u0000"})", probe_.ticket), 400, "MalformedBody");
    ExpectCleanError(c.Post("/v1/data/update", {{"data", "flat"}}, probe_.ticket), 400, "MalformedBody");
    // The body has the right shape and only the key is empty, so the code names the key and not
    // the body.
    ExpectCleanError(c.Post("/v1/data/update", {{"data", {{"", "x"}}}}, probe_.ticket), 400, "InvalidKey");
    ExpectCleanError(c.Post("/v1/statistics/update", {{"statistics", {{{"name", "score"}, {"value", 1.5}}}}}, probe_.ticket), 400,
                     "InvalidStatistic");
    // 5000000000 is beyond the range of a 32-bit integer, signed or unsigned. It must be refused,
    // not wrapped or cut to fit.
    ExpectCleanError(c.Post("/v1/statistics/update", {{"statistics", {{{"name", "score"}, {"value", 5000000000LL}}}}}, probe_.ticket),
                     400, "InvalidStatistic");
    // A batch with one bad statistic stores none of it.
    ExpectCleanError(c.Post("/v1/statistics/update",
                            {{"statistics", {{{"name", "score"}, {"value", 999}}, {{"name", "bad name"}, {"value", 1}}}}},
                            probe_.ticket),
                     400, "InvalidStatistic");
    // The score still has to read 12: the 999 in the batch was valid by itself, but it came with a
    // bad name.
    EXPECT_EQ(Snapshot(), before_);
}

TEST_P(BadInputTest, OversizedBodiesAndDataAreRefusedWhole) {
    Caller c = backend_->accounts();
    // 307200 spaces are no JSON either, yet the answer is 413 and not MalformedBody, so the size
    // is checked before the body is parsed.
    ExpectCleanError(c.PostRaw("/v1/register", std::string(300 * 1024, ' ')), 413, "BodyTooLarge");
    // 70 KiB passes the bound on the body and fails the smaller bound on an account's data.
    ExpectCleanError(c.Post("/v1/data/update", {{"data", {{"data", std::string(70 * 1024, 'x')}}}}, probe_.ticket), 413,
                     "DataTooLarge");
    // Under the bound one key at a time, over it together with what is stored.
    ASSERT_EQ(c.Post("/v1/data/update", {{"data", {{"extra", std::string(40 * 1024, 'y')}}}}, probe_.ticket).status, 200);
    // The 40 KiB key was stored rightly, so before_ no longer fits and a new baseline is needed.
    // Adding 30 KiB to it makes 70 KiB plus the first record, which is over the bound.
    const json with_extra = Snapshot();
    ExpectCleanError(c.Post("/v1/data/update", {{"data", {{"more", std::string(30 * 1024, 'z')}}}}, probe_.ticket), 413,
                     "DataTooLarge");
    EXPECT_EQ(Snapshot(), with_extra);
    // A null value removes the key, which brings the data answer back to what it was at the start.
    ASSERT_EQ(c.Post("/v1/data/update", {{"data", {{"extra", nullptr}}}}, probe_.ticket).status, 200);
    EXPECT_EQ(Snapshot()["data"], before_["data"]);
}

TEST_P(BadInputTest, ExpiredForgedAndMissingTicketsAreRefused) {
    Caller c = backend_->accounts();
    const json save = {{"data", {{"data", "{\"coins\":999999}"}}}};
    std::string forged = probe_.ticket;
    // Changing the first character to 'b' if it is 'a', and to 'a' otherwise, always gives a
    // different ticket of the same length.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    for (const std::string& ticket : {forged, std::string(64, '0'), std::string("not-a-ticket"), std::string(),
                                      probe_.ticket.substr(0, 63), probe_.ticket + "0", std::string(64, 'G')})
        ExpectCleanError(c.Post("/v1/data/update", save, ticket), 401, "InvalidTicket");
    // One day later the real ticket has expired. The clock goes back afterwards because Snapshot()
    // reads with that same ticket and would otherwise collect errors.
    backend_->now += 86400;
    ExpectCleanError(c.Post("/v1/data/update", save, probe_.ticket), 401, "InvalidTicket");
    backend_->now -= 86400;
    EXPECT_EQ(Snapshot(), before_);
}

TEST_P(BadInputTest, AWrongTitleIdIsRefusedOnEveryRoute) {
    Caller wrong = backend_->accounts();
    wrong.SetTitle("FFFFF");
    // One body is sent to every route, though most of them need other fields. The expected code is
    // the same throughout, so the title has to be checked before the body's fields.
    for (const char* path : {"/v1/register", "/v1/login/email", "/v1/login/social", "/v1/recovery/send", "/v1/profile/get",
                             "/v1/contact-email", "/v1/data/update", "/v1/statistics/update", "/v1/leaderboard/world",
                             "/v1/friends/add", "/v1/account/delete", "/admin/reset"})
        ExpectCleanError(wrong.Post(path, {{"email", "probe@example.com"}, {"password", "probepass1"}}, probe_.ticket), 400,
                         "InvalidTitleId");
    Caller none = backend_->accounts();
    none.SetTitle("");
    ExpectCleanError(none.Post("/v1/login/email", {{"email", "probe@example.com"}, {"password", "probepass1"}}), 400,
                     "InvalidTitleId");
    // The recovery call carries the title id in its body too.
    Caller c = backend_->accounts();
    // The caller's own title and the template id are right here, which leaves the title in the
    // body as the only reason to refuse.
    ExpectCleanError(c.Post("/v1/recovery/send",
                            {{"email", "probe@example.com"}, {"title_id", "FFFFF"}, {"template_id", "A1B2C3D4E5F60718"}}),
                     400, "InvalidTitleId");
    EXPECT_EQ(Snapshot(), before_);
}

TEST_P(BadInputTest, BadVerifyAndResetLinksChangeNothing) {
    Caller c = backend_->accounts();
    // The escaped token decodes to a quote followed by OR 1=1. Only the status is checked, as
    // these links answer with pages for a browser and not with the JSON error shape.
    for (const char* path : {"/verify", "/verify?token=", "/verify?token=zz", "/reset?token=%27%20OR%201%3D1",
                             "/verify?token=0000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_EQ(c.Get(path).status, 400) << path;
    EXPECT_EQ(c.PostRaw("/reset", "token=" + std::string(64, 'a') + "&password=newpassword", "",
                        "application/x-www-form-urlencoded")
                  .status,
              400);
    EXPECT_EQ(Snapshot(), before_);
}

TEST_P(BadInputTest, TheLogNeverHoldsPasswordsTicketsOrTokens) {
    Caller c = backend_->accounts();
    Session s = VerifiedAccount(c, "Quiet", "quiet@example.com", "hushhush123");
    c.Post("/v1/login/email", {{"email", "quiet@example.com"}, {"password", "wrongwrong9"}});
    c.Post("/v1/recovery/send", {{"email", "quiet@example.com"}, {"title_id", "7E2A1"}, {"template_id", "A1B2C3D4E5F60718"}});
    const std::string link = LastMail(c, "quiet@example.com", "reset")["link"];
    // The token is everything after the first '=' of the link.
    const std::string token = link.substr(link.find('=') + 1);
    c.Get(PathOf(link));
    // Sending the reset token to the verify route puts it through a second handler, in case that
    // one logs the query it was given.
    c.Get("/verify?token=" + token);
    // The log is shared with the running service, so it is read under its mutex. It must not be
    // empty, or every search below would succeed without proving anything.
    std::lock_guard lock(backend_->log_mutex);
    ASSERT_FALSE(backend_->log.empty());
    for (const std::string& secret : {std::string("hushhush123"), std::string("wrongwrong9"), s.ticket, probe_.ticket, token,
                                      std::string("probepass1")})
        EXPECT_EQ(backend_->log.find(secret), std::string::npos) << secret;
}

TEST_P(BadInputTest, AdminRoutesAreAbsentWithoutTheTestFlag) {
    // This backend is separate from the fixture's, which has the admin routes on. Snapshot() is
    // not used here because it reads the fixture's backend.
    Backend plain(GetParam(), /*admin=*/false);
    Caller c = plain.accounts();
    for (const char* path : {"/admin/reset", "/admin/seed", "/admin/confirm-email"})
        ExpectCleanError(c.Post(path, {{"accounts", json::array()}, {"email", "x@example.com"}}), 404, "NotFound");
    ExpectCleanError(c.Get("/admin/outbox"), 404, "NotFound");
}

// The storage name becomes the end of the test name, so a new one may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Storages, BadInputTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace backendtest
