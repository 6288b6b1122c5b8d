// The account flows end to end against the real accounts service and social stand-in, started
// in-process on a throw-away SQLite file: register, verify through the outbox link, log in, save,
// log in again from a fresh data folder and get the record back; recovery; the boards.
#include <httplib.h>

#include <chrono>
#include <thread>

#include "app/buggy-backend/service.h"
#include "online/leaderboard.h"
#include "online_fixture.h"
#include "platform/ui/ui_tree.h"

namespace {

using namespace std::chrono_literals;
using Velomark::PlayfabManager;

// Tests drive the game's manager on one side and look at the service directly on the other,
// through the admin paths or a plain HTTP client. Game requests make progress only while frames
// run, so waiting goes through Pump or Answer.
class AccountsService : public OnlineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the database path below is built from the inherited
        // folder.
        OnlineTest::SetUp();
        Velomark::backend::ServiceOptions o;
        o.db = (dir_ / "service.sqlite").string();
        // Port 0 lets the system pick a free port. UseClients reads the number back from the
        // running service, so it must run after the start.
        o.social_port = 0;
        o.threads = 4;
        // Reading the outbox, confirming an address and seeding accounts all go through /admin
        // paths.
        o.accounts.test_admin = true;
        // The lines are kept so that a test can search them for a password in plain text.
        o.log_sink = [this](const std::string& line) { serviceLog_.push_back(line); };
        std::string error;
        service_ = Velomark::backend::Service::Start(o, &error);
        // A fatal failure leaves SetUp here, before UseClients would use the null service.
        // GoogleTest then skips the test body but still calls TearDown, hence the null check
        // there.
        ASSERT_TRUE(service_) << error;
        UseClients();
    }
    void TearDown() override {
        // Both clients are dropped while the service is still up, then the service stops, and the
        // base fixture is taken down last.
        engine::AccountsClient::SetCurrent(nullptr);
        engine::SocialSdk::SetCurrent(nullptr);
        if (service_) service_->Stop();
        OnlineTest::TearDown();
    }
    // Besides SetUp, the second-machine test calls this to get clients that carry nothing over
    // from the first run.
    void UseClients() {
        engine::AccountsClient::SetCurrent(std::make_unique<engine::ServiceAccountsClient>(
            std::make_unique<engine::HttpAccountsTransport>("127.0.0.1", service_->port(), 5000ms), "7E2A1"));
        auto sdk = std::make_unique<engine::StandInSocialSdk>(
            std::make_unique<engine::HttpAccountsTransport>("127.0.0.1", service_->social_port(), 5000ms), dir_);
        // The raw pointer has to be taken before the move, which leaves the local one null. It is
        // used to script the social login and is valid until the next SetCurrent replaces the
        // object.
        sdk_ = sdk.get();
        engine::SocialSdk::SetCurrent(std::move(sdk));
    }
    // Frames until the condition holds (up to 20 s of wall time: argon2 hashes take a while).
    template <class F>
    bool Pump(F done) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            world.Step();
            std::this_thread::sleep_for(2ms);
        }
        // The condition is asked once more after the loop, so a result that arrives right at the
        // deadline still counts. A condition that held is thus evaluated at least twice and must
        // bear repeating, as the one that posts a request does.
        return done();
    }
    // The count is the total of answers since the test began, starting at 1, not the number still
    // to come. On a time-out the pair (false, "none") is returned, so the caller's comparison
    // fails instead of reading past the end of the list.
    std::pair<bool, std::string> Answer(size_t count) {
        EXPECT_TRUE(Pump([&] { return Recorder().answers.size() >= count; })) << "no answer came";
        return Recorder().answers.size() >= count ? Recorder().answers[count - 1] : std::make_pair(false, std::string("none"));
    }
    // The body is sent only for methods other than GET. Without a connection the result is a JSON
    // null, and a reply that cannot be parsed gives a discarded value instead of an exception;
    // neither counts as an object.
    json Admin(const std::string& method, const std::string& path, const json& body = json::object()) {
        httplib::Client c("127.0.0.1", service_->port());
        httplib::Headers h{{"X-Title-Id", "7E2A1"}};
        auto r = method == "GET" ? c.Get(path.c_str(), h) : c.Post(path.c_str(), h, body.dump(), "application/json");
        if (!r) return nullptr;
        return json::parse(r->body, nullptr, false);
    }
    std::string MailLink(const std::string& to, const std::string& kind) {
        const json outbox = Admin("GET", "/admin/outbox?to=" + to);
        std::string link;
        // The loop runs to the end, so the last matching mail in the list wins. With no match the
        // link stays empty, and callers assert on that.
        for (const auto& m : outbox["mails"])
            if (m["kind"] == kind) link = m["link"].get<std::string>();
        return link;
    }
    // The HTTP client already knows host and port and wants only the path. The search for the
    // slash starts behind the scheme's own two: with "http" the marker is at 4, the search begins
    // at 7, and a four-letter host puts the slash at 11. A link with no such slash is returned
    // whole.
    static std::string PathOf(const std::string& link) {
        const size_t scheme = link.find("://");
        const size_t slash = link.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        return slash == std::string::npos ? link : link.substr(slash);
    }
    void Register(const std::string& email, const std::string& password, const std::string& name = "Racer One") {
        // Counting before the call makes n + 1 the number of this request's answer, however many
        // came earlier in the test.
        const size_t n = Recorder().answers.size();
        Manager().RegisterNewAccount(name, email, password, Recorder().Callback());
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(Answer(n + 1), std::make_pair(true, std::string("Account created successfully")));
    }
    // The link is opened as a browser would do it, without the title header or a session, so the
    // token in it has to be enough.
    void Verify(const std::string& email) {
        const std::string link = MailLink(email, "verify");
        ASSERT_FALSE(link.empty());
        httplib::Client c("127.0.0.1", service_->port());
        auto r = c.Get(PathOf(link).c_str());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
    std::pair<bool, std::string> LogIn(const std::string& email, const std::string& password) {
        const size_t n = Recorder().answers.size();
        Manager().Login(email, password, Recorder().Callback());
        return Answer(n + 1);
    }
    // A successful login answer does not yet mean that the saved record is in place. Tests wait
    // for this before they touch GameData, so a record arriving late cannot overwrite their
    // values.
    bool CloudRecordArrived() { return PlayfabManager::isLoggedIn && !CloudSave::SpendingHeld(); }

    std::unique_ptr<Velomark::backend::Service> service_;
    engine::StandInSocialSdk* sdk_ = nullptr;
    std::vector<std::string> serviceLog_;
};

TEST_F(AccountsService, ARecordSavedAfterAVerifiedLoginComesBackInAFreshDataFolder) {
    Register("r1@example.org", "password123");
    // The password is right here; the unopened verification link alone causes the refusal, and no
    // login state may remain.
    EXPECT_EQ(LogIn("r1@example.org", "password123"), std::make_pair(false, std::string("Email not verified")));
    EXPECT_FALSE(PlayfabManager::isLoggedIn);
    Verify("r1@example.org");
    ASSERT_EQ(LogIn("r1@example.org", "password123"), std::make_pair(true, std::string("Login Success")));
    ASSERT_TRUE(Pump([&] { return CloudRecordArrived(); }));
    GameData::data().coins = 4321;
    GameData::data().score = 55;
    GameData::data().vehicles[3].isUnlocked = 1;
    GameData::data().Save();

    // The save lands: seen through a session of its own.
    httplib::Client raw("127.0.0.1", service_->port());
    httplib::Headers h{{"X-Title-Id", "7E2A1"}};
    auto login = raw.Post("/v1/login/email", h, json{{"email", "r1@example.org"}, {"password", "password123"}}.dump(),
                          "application/json");
    ASSERT_TRUE(login && login->status == 200);
    // Later requests of this separate session are recognised by the ticket from its login.
    h.emplace("X-Session-Ticket", json::parse(login->body)["ticket"].get<std::string>());
    // Each round asks the service itself, while the frames run by Pump let the game carry on
    // sending its save.
    ASSERT_TRUE(Pump([&] {
        auto r = raw.Post("/v1/data/get", h, "{\"keys\":[\"data\"]}", "application/json");
        return r && r->status == 200 && r->body.find("4321") != std::string::npos;
    }));

    // Another machine: a new data folder, a new run of the game.
    const std::filesystem::path second = dir_ / "second";
    // Everything that could carry the record over locally is replaced: preferences, game data,
    // manager, stored credentials and clients. The new folder must be open before
    // EnsureInitialized, which would otherwise start from the first machine's preferences.
    engine::Prefs::ResetForTests();
    ASSERT_TRUE(engine::Prefs::Open(second));
    GameData::ResetForTests();
    engine::Destroy(Manager().gameObject());
    world.Step();
    PlayfabManager::ResetForTests();
    engine::CredentialStore::SetCurrent(std::make_unique<engine::MemoryCredentialStore>());
    UseClients();
    GameData::EnsureInitialized();
    // A fresh data folder starts with 1200 coins. Seeing that value first proves that the 4321
    // below came from the service and was not left in memory.
    ASSERT_EQ(GameData::data().coins, 1200);
    ASSERT_EQ(LogIn("r1@example.org", "password123"), std::make_pair(true, std::string("Login Success")));
    ASSERT_TRUE(Pump([&] { return CloudRecordArrived(); }));
    EXPECT_EQ(GameData::data().coins, 4321);
    EXPECT_EQ(GameData::data().score, 55);
    EXPECT_EQ(GameData::data().vehicles[3].isUnlocked, 1);

    // The password went through registration and several logins, and no log line may contain it.
    for (const std::string& line : serviceLog_) EXPECT_EQ(line.find("password123"), std::string::npos) << line;
}

TEST_F(AccountsService, ADuplicateAddressAndARecoveryGiveTheMessagesAndTheResetPageSetsAPassword) {
    Register("r2@example.org", "password123");
    // The address differs from the registered one only by its capital R, so duplicates have to be
    // found regardless of letter case.
    Manager().RegisterNewAccount("Someone Else", "R2@example.org", "password456", Recorder().Callback());
    EXPECT_EQ(Answer(2), std::make_pair(false, std::string("Email address already exists.")));

    Manager().ForgetPassword("r2@example.org", Recorder().Callback());
    EXPECT_EQ(Answer(3), std::make_pair(true, std::string("An account recovery email has been sent to email address")));
    const std::string link = MailLink("r2@example.org", "reset");
    ASSERT_FALSE(link.empty());
    // The 6 is the length of "token="; everything behind it is taken as the token.
    const std::string token = link.substr(link.find("token=") + 6);
    httplib::Client c("127.0.0.1", service_->port());
    // Opening the page must not use the token up, because the form sent next carries the same one.
    auto page = c.Get(PathOf(link).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    auto reset = c.Post("/reset", httplib::Params{{"token", token}, {"password", "brand-new-pass"}});
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->status, 200);
    // This account's verification link was never opened. Without the confirmation the right
    // password would be answered with "Email not verified" too, and the last check could not
    // succeed.
    Admin("POST", "/admin/confirm-email", {{"email", "r2@example.org"}});
    EXPECT_EQ(LogIn("r2@example.org", "password123"), std::make_pair(false, std::string("Please check email or password")));
    EXPECT_EQ(LogIn("r2@example.org", "brand-new-pass"), std::make_pair(true, std::string("Login Success")));
}

TEST_F(AccountsService, TheBoardsAreOrderedAndTheFriendsBoardHoldsTheSocialFriends) {
    // Bruno (10002) is Alice's (10001) social friend; Emma's account is no friend of hers.
    const json seeded = Admin("POST", "/admin/seed",
                              {{"accounts", json::array({json{{"display_name", "Bruno"}, {"email", "b@example.org"},
                                                              {"password", "password123"}, {"confirmed", true},
                                                              {"score", 70}, {"social_id", "10002"}},
                                                         json{{"display_name", "Tie A"}, {"email", "t1@example.org"},
                                                              {"password", "password123"}, {"confirmed", true}, {"score", 70}},
                                                         json{{"display_name", "Emma"}, {"email", "e@example.org"},
                                                              {"password", "password123"}, {"confirmed", true}, {"score", 90}}})}});
    // Admin gives a null or a discarded value on failure, and this catches both before the account
    // ids are read from the answer.
    ASSERT_TRUE(seeded.is_object()) << "seeding failed";
    auto& menus = engine::GameObject::Create("Menus").AddComponent<Velomark::MenusUI>();
    auto& screen = engine::GameObject::Create("Leaderboard");
    auto& listener = screen.AddComponent<Velomark::LeaderboardMenuListner>();
    // Both boards get the same parts: a grid and a function that builds one row below it. The
    // function captures nothing, so it stays valid after the loop, when the boards fill
    // themselves.
    for (auto* board : {&listener.worldScores, &listener.friendsScores}) {
        auto& o = engine::CreateChild(screen, "Board");
        auto& b = o.AddComponent<Velomark::ScoreBoard>();
        b.grid = &engine::CreateChild(o, "Grid");
        b.scoreBarPrefab = [](engine::GameObject& grid) -> Velomark::ScoreBar& {
            auto& row = engine::CreateChild(grid, "Row");
            auto& bar = row.AddComponent<Velomark::ScoreBar>();
            bar.nameText = &engine::CreateChild(row, "Name").AddComponent<engine::Text>();
            bar.scoreText = &engine::CreateChild(row, "Score").AddComponent<engine::Text>();
            return bar;
        };
        *board = &b;
    }
    menus.leaderBoard = &screen;
    world.Step();

    sdk_->SetLoginScript(engine::StandInSocialSdk::LoginScript::Success, "10001");
    Manager().LoginWithFacebook(Recorder().Callback());
    EXPECT_EQ(Answer(1), std::make_pair(true, std::string("success")));
    auto names = [](Velomark::ScoreBoard* b) {
        std::vector<std::string> out;
        for (auto& row : b->scoresbars) out.push_back(row->GetComponent<Velomark::ScoreBar>()->nameText->text);
        return out;
    };
    // The world board is awaited with exactly three rows, one for each seeded account. For the
    // friends' board one row is enough, since only membership is checked there.
    ASSERT_TRUE(Pump([&] { return listener.worldScores->scoresbars.size() == 3 && !listener.friendsScores->scoresbars.empty(); }));
    // From here on this local list hides the fixture's world, so no more frames can be run under
    // that name in this test.
    const std::vector<std::string> world = names(listener.worldScores.Get());
    EXPECT_EQ(world.front(), "Emma");
    // Bruno and Tie A share 70: the lower account id comes first.
    std::string brunoId, tieId;
    // The service hands out the ids, so the order of the tied pair is not known beforehand. It is
    // worked out from the seeding's answer by comparing the ids as strings.
    for (const auto& a : seeded["accounts"]) {
        if (a["email"] == "b@example.org") brunoId = a["account_id"].get<std::string>();
        if (a["email"] == "t1@example.org") tieId = a["account_id"].get<std::string>();
    }
    EXPECT_EQ(world[1], brunoId < tieId ? "Bruno" : "Tie A");
    const std::vector<std::string> friends = names(listener.friendsScores.Get());
    EXPECT_NE(std::find(friends.begin(), friends.end(), "Bruno"), friends.end()) << "the social friend is missing";
    // Emma leads the world board with 90 points, so her absence here shows that the list is
    // filtered by friendship and not merely shorter.
    EXPECT_EQ(std::find(friends.begin(), friends.end(), "Emma"), friends.end());
}

}  // namespace
