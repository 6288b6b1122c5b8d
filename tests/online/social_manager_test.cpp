// The social manager with the SDK stand-in: the start-up decision, the social login through the
// account manager, and the invite and share fallbacks; and the menu's start-up hand-off.
#include <fstream>

#include "frontend/menu_manager.h"
#include "frontend/startup_handoff.h"
#include "online_fixture.h"

namespace {

using Velomark::FBManager;
using Velomark::IStartupDecision;
using Velomark::PlayfabManager;
using engine::Prefs;
using engine::StandInSocialSdk;

// Collects the manager's events in arrival order. It is a component on a game object because the
// manager's callbacks are made from an object and one of its methods.
class EventOrder : public engine::Behaviour {
public:
    // Holds one word per event heard, so a comparison with the whole vector checks the order and
    // also that no event came twice.
    std::vector<std::string> seen;
    void Initialized() { seen.push_back("initialized"); }
    void Succeeded() { seen.push_back("succeeded"); }
};

// Adds the kept-login file, a complete scripted login and a friend list to the online fixture. The
// world, the two request scripts and the callback recorder are inherited, so the helpers here work
// on the same state as the tests.
class SocialManager : public OnlineTest {
protected:
    void KeepSocialLogin(const std::string& user) {
        std::ofstream(dir_ / StandInSocialSdk::kTokenFile) << json{{"access_token", "kept-token"}, {"user_id", user}}.dump();
    }
    // A social login through the dialog's scripted success, answered through to the backend.
    void SocialLogin(const std::string& accountId) {
        // The answers must come in this order: first the dialog's, then the backend's. The backend
        // request is looked for only after a step has delivered the dialog's answer, and the last
        // step brings the result to the recorder. A failed ASSERT leaves just this helper, and the
        // calling test goes on.
        Manager().LoginWithFacebook(Recorder().Callback());
        ASSERT_TRUE(social->OkPending("/login", {{"access_token", "tok-" + accountId}, {"user_id", "10001"}}));
        world.Step();
        ASSERT_TRUE(accounts->OkPending("/v1/login/social", {{"account_id", accountId}, {"ticket", "t"}, {"created", true}}));
        world.Step();
    }
    // The friends test answers one name request per entry, so these ids must match its "/10002"
    // and "/10003" paths.
    static json TwoFriends() {
        return {{"data", json::array({json{{"id", "10002"}, {"name", "Bruno Sand"}}, json{{"id", "10003"}, {"name", "Chloe Ridge"}}})}};
    }
};

TEST_F(SocialManager, WithoutAKeptLoginTheStartUpChoosesTheLoginChoice) {
    // Login type 2 is what a successful social login stores. The third case therefore looks like a
    // returning social player whose token file is missing, and it must end at the choice as well.
    struct Case {
        const char* name;
        bool sdk;
        int loginType;
    } cases[] = {{"no SDK", false, 0}, {"SDK, never logged in", true, 0}, {"last login social, none kept", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The managers outlive scene loads: a case starts without the last one's.
        if (auto* f = engine::FindObjectOfType<FBManager>()) engine::Destroy(f->gameObject());
        if (auto* p = engine::FindObjectOfType<PlayfabManager>()) engine::Destroy(p->gameObject());
        // Gives the destroyed managers a frame to go before the statics are reset and a new
        // instance is asked for.
        world.Step();
        ResetStatics();
        ASSERT_TRUE(Prefs::Open(dir_));
        auto t = std::make_unique<engine::RecordingAccountsTransport>();
        // The script is built on the transport while `t` still owns it. Two lines down, ownership
        // moves into the client and `t` becomes null, so these lines cannot be swapped.
        accounts = std::make_unique<engine::AccountsScript>(*t);
        engine::AccountsClient::SetCurrent(std::make_unique<engine::ServiceAccountsClient>(std::move(t), "7E2A1"));
        world.Load("Test");
        // Written in every case, zero included, so no case reads the login type left by the one
        // before.
        Prefs::SetInt(PlayfabManager::LOGINTYPEKEY, c.loginType);
        if (c.sdk) UseSocialSdk();
        FBManager& fb = FBManager::Instance();
        // Straight after creation the answer is still empty. The decision needs frames to pass,
        // and an empty answer means "not decided yet", not "login choice".
        EXPECT_FALSE(fb.StartupScreen());
        world.Step(3);
        ASSERT_TRUE(fb.StartupScreen());
        EXPECT_EQ(*fb.StartupScreen(), IStartupDecision::Screen::LoginChoice);
        // The choice is reached without a single backend request, even when the last login was
        // social.
        EXPECT_EQ(accounts->Count(), 0u);
    }
}

TEST_F(SocialManager, AKeptSocialLoginOpensTheMainMenuBeforeTheBackendAnswers) {
    KeepSocialLogin("10001");
    UseSocialSdk();
    FBManager& fb = FBManager::Instance();
    // Both subscriptions are made before the first step. The events fire during the steps below,
    // so a later subscriber could miss "initialized".
    auto& order = engine::GameObject::Create("Order").AddComponent<EventOrder>();
    fb.OnFacebookInitialized.Subscribe(FBManager::callback(order, &EventOrder::Initialized));
    fb.OnFacebookLoginSuccessful.Subscribe(FBManager::callback(order, &EventOrder::Succeeded));
    world.Step(3);
    ASSERT_TRUE(fb.StartupScreen());
    // No backend request has been answered at this point, and the login flag further down is still
    // false. The menu opens on the kept token alone.
    EXPECT_EQ(*fb.StartupScreen(), IStartupDecision::Screen::MainMenu);
    EXPECT_EQ(order.seen, (std::vector<std::string>{"initialized", "succeeded"}));
    EXPECT_EQ(accounts->CountOf("/v1/login/social"), 2) << "each event starts a backend login";
    EXPECT_EQ(accounts->At(0).Body()["social_token"], "kept-token");
    EXPECT_FALSE(PlayfabManager::isLoggedIn);
    // Pending gives the index of a waiting request and a negative number when there is none, so
    // "at least 0" means the request was sent and is unanswered.
    EXPECT_GE(social->Pending("/me?fields=id,name"), 0);
    EXPECT_GE(social->Pending("/me/friends"), 0);
}

TEST_F(SocialManager, AFirstSocialLoginOnADeviceKeepsTheStoreAndAnotherAccountClearsIt) {
    UseSocialSdk().SetLoginScript(StandInSocialSdk::LoginScript::Success, "10001");
    // The sound setting serves as a marker: whether its key still exists tells if the store was
    // cleared. The 7777 coins do the same for the record in memory.
    Prefs::SetInt(GameData::SOUNDKEY, 0);
    GameData::data().coins = 7777;
    SocialLogin("FB01");
    ASSERT_EQ(Recorder().answers.size(), 1u);
    EXPECT_EQ(Recorder().answers[0], std::make_pair(true, std::string("success")));
    EXPECT_TRUE(PlayfabManager::isLoggedIn);
    EXPECT_EQ(Prefs::GetString(PlayfabManager::PLAYFABIDKEY), "FB01");
    EXPECT_EQ(Prefs::GetInt(PlayfabManager::LOGINTYPEKEY), 2);
    EXPECT_TRUE(Prefs::HasKey(GameData::SOUNDKEY)) << "the first social login cleared the store";
    EXPECT_EQ(GameData::data().coins, 7777);
    EXPECT_EQ(Prefs::GetString("login"), "true");

    // Another social account on this device: the store is cleared, and the record in memory is
    // not carried into the new account.
    SocialLogin("FB02");
    // The helper gives user id 10001 both times, while the backend's account id changes from FB01
    // to FB02. That change is what clears the store and takes the coins from 7777 to 1200.
    EXPECT_FALSE(Prefs::HasKey(GameData::SOUNDKEY));
    EXPECT_EQ(Prefs::GetString(PlayfabManager::PLAYFABIDKEY), "FB02");
    EXPECT_EQ(GameData::data().coins, 1200);
    EXPECT_EQ(PlayfabManager::PlayFabID, "FB02");
}

TEST_F(SocialManager, ACancelledOrImpossibleLoginReportsFailAndStoresNothing) {
    StandInSocialSdk& sdk = UseSocialSdk();
    sdk.SetLoginScript(StandInSocialSdk::LoginScript::Cancel);
    Manager().LoginWithFacebook(Recorder().Callback());
    // Lets the cancelled dialog report before the network is switched off, so the two failures
    // come from different causes.
    world.Step();
    engine::Reachability::SetForTests(false);
    engine::LogCapture log;
    Manager().LoginWithFacebook(Recorder().Callback());
    // The message is logged inside the call itself, whereas the callback's answer is counted only
    // after the next step.
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "No internet."));
    world.Step();
    // The count has to be checked first, because the loop below would pass on an empty list.
    ASSERT_EQ(Recorder().answers.size(), 2u);
    for (const auto& a : Recorder().answers) EXPECT_EQ(a, std::make_pair(false, std::string("fail")));
    EXPECT_EQ(accounts->CountOf("/v1/login/social"), 0);
    EXPECT_FALSE(Prefs::HasKey(PlayfabManager::LOGINTYPEKEY));
    EXPECT_FALSE(Prefs::HasKey("login"));
}

TEST_F(SocialManager, TheProfileAndFriendsFillTheIdsAndTwoLoginsListEveryFriendTwice) {
    UseSocialSdk().SetLoginScript(StandInSocialSdk::LoginScript::Success, "10001");
    FBManager& fb = FBManager::Instance();
    for (int login = 0; login < 2; ++login) {
        SocialLogin("FB01");
        ASSERT_TRUE(social->OkPending("/me?fields=id,name", {{"id", "10001"}, {"name", "Alice Dune"}}));
        ASSERT_TRUE(social->OkPending("/me/friends", TwoFriends()));
        // The name requests for the single friends are answered only after this step has delivered
        // the friend list, which holds the ids they are made from.
        world.Step();
        ASSERT_TRUE(social->OkPending("/10002?fields=name", {{"id", "10002"}, {"name", "Bruno Sand"}}));
        ASSERT_TRUE(social->OkPending("/10003?fields=name", {{"id", "10003"}, {"name", "Chloe Ridge"}}));
        world.Step();
    }
    EXPECT_EQ(fb.facebookID, "10001");
    EXPECT_EQ(PlayfabManager::PlayerID, "10001");
    EXPECT_EQ(PlayfabManager::PlayerGameName, "Alice Dune");
    EXPECT_EQ(PlayfabManager::PlayerName, "Alice Dune");
    // Two friends times two logins gives four entries, because the second login appends to the
    // list. Index 0 is Bruno from the first round and index 3 is Chloe from the second.
    ASSERT_EQ(fb.friendsList.size(), 4u);
    EXPECT_EQ(fb.friendsList[0]->Name, "Bruno Sand");
    EXPECT_EQ(fb.friendsList[3]->facebookID, "10003");
    EXPECT_GE(social->Pending("/me/picture?type=square&height=100&width=100"), 0);
}

TEST_F(SocialManager, InviteAndShareWhileLoggedOutOpenTheLoginInstead) {
    UseSocialSdk();
    FBManager& fb = FBManager::Instance();
    fb.InviteFriends();
    fb.Share();
    // No step runs between the calls and these counts, so the login is asked for within
    // InviteFriends and Share themselves.
    EXPECT_EQ(social->CountOf("/users"), 2) << "each asked for the login dialog";
    EXPECT_EQ(social->CountOf("/apprequests"), 0);
    EXPECT_EQ(social->CountOf("/share"), 0);
}

TEST_F(SocialManager, InviteAndShareWhileLoggedInSendTheAppRequestAndTheShareLink) {
    UseSocialSdk().SetLoginScript(StandInSocialSdk::LoginScript::Success, "10001");
    SocialLogin("FB01");
    FBManager& fb = FBManager::Instance();
    engine::LogCapture log;
    fb.InviteFriends();
    fb.Share();
    const int invite = social->Pending("/apprequests");
    const int share = social->Pending("/share");
    // Both indices are checked before the casts below, since a negative one would turn into a huge
    // size_t.
    ASSERT_GE(invite, 0);
    ASSERT_GE(share, 0);
    EXPECT_EQ(social->At(static_cast<size_t>(invite)).Body(), (json{{"message", "Message"}, {"title", "Message"}}));
    EXPECT_EQ(social->At(static_cast<size_t>(share)).Body(),
              (json{{"link", FBManager::StorePageUrl}, {"title", "This is title"}, {"description", "This is description"}}));
    // One request succeeds and the other fails, so a single step covers the success log of the
    // invite and the error log of the share.
    social->Ok(static_cast<size_t>(invite), {{"request", "7001"}, {"to", json::array()}});
    social->Fail(static_cast<size_t>(share), 401, "InvalidToken");
    world.Step();
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Info, "Invite was successful:"));
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Info, "Share error:"));
}

// ---- the menu's start-up hand-off ----

class SilentDecider : public IStartupDecision {
public:
    // An empty answer stands for "still deciding". Returning it for good forces the hand-off to
    // run into its own time limit.
    std::optional<Screen> StartupScreen() const override { return std::nullopt; }
};

TEST_F(SocialManager, TheStartUpHandOffGivesUpOnASilentAccountFlowAndOpensTheLoginChoice) {
    SilentDecider silent;
    // The registry is given the address of a local object, so the Unregister at the end must run
    // before `silent` goes out of scope.
    IStartupDecision::Register(&silent);
    Constants::showLogin = true;
    world.AddScene("Menu", [](engine::Scene& scene) {
        auto& hub = scene.Create(Velomark::kMenuManagerObject).AddComponent<Velomark::MenuManager>();
        auto& choice = scene.Create("Main_Login_Panel");
        // The panel starts hidden, so finding it active later proves that the hand-off opened it.
        choice.SetActive(false);
        hub.Main_Login_Panel = &choice;
        scene.Create("StartupHandOff").AddComponent<Velomark::StartupHandOff>();
    });
    world.Load("Menu");
    // After 5.5 s the hand-off is still waiting, and after 6.5 s it has given up. The limit must
    // stay between those two times for this test to hold.
    world.RunFor(5.5f);
    auto* hub = engine::GameObject::Find(Velomark::kMenuManagerObject)->GetComponent<Velomark::MenuManager>();
    EXPECT_TRUE(hub->startUpPending);
    EXPECT_FALSE(hub->Main_Login_Panel->activeSelf());
    world.RunFor(1.0f);
    EXPECT_FALSE(hub->startUpPending);
    EXPECT_TRUE(hub->Main_Login_Panel->activeSelf());
    IStartupDecision::Unregister(&silent);
}

}  // namespace
