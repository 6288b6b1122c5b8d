// The account screens in the game's own menu scene, pressed as a player would, against the
// accounts client over a recording transport: the login form to the main menu's account strip,
// and the leaderboard screen filled by the answers.
#include "content/scenes/scene_list.h"
#include "online_fixture.h"
#include "platform/ui/ui.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using engine::UI;
using Velomark::PlayfabManager;

// Puts the game's real menu scene on top of OnlineTest, so the screens talk to the same recording
// transport that the test answers by hand through `accounts`. Nothing replies by itself: a screen
// waiting for the service stays waiting until the test calls OkPending.
class MenuAccounts : public OnlineTest {
protected:
    void SetUp() override {
        menutest::ResetStatics();
        OnlineTest::SetUp();
        // The base SetUp has just loaded its empty "Test" scene and installed the accounts client.
        // The content has to be registered before Load can look up the menu scene by name, and the
        // client has to be there before the menu's own code runs.
        content::RegisterContent(world.runtime());
        ASSERT_TRUE(world.Load("MainMenuScene"));
    }
    void TearDown() override {
        OnlineTest::TearDown();
        menutest::ResetStatics();
    }
    // Takes the whole parent chain into account: an active object under a hidden panel counts as
    // not shown. A path that finds nothing also gives false, so a false result alone does not tell
    // a hidden object from an absent one.
    static bool Shown(const std::string& path) {
        engine::GameObject* o = UI::Find(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(MenuAccounts, TheLoginFormLeadsToTheAccountStripAndTheLeaderboard) {
    world.RunFor(2.0f);
    ASSERT_TRUE(Shown("MenuCanvas/Main_Login_Panel"));
    ASSERT_TRUE(UI::Click("MenuCanvas/Main_Login_Panel/Login_Icon"));
    world.RunFor(1.5f);
    ASSERT_TRUE(Shown("MenuCanvas/Login_Panel/Body/Form"));
    ASSERT_TRUE(UI::Type("MenuCanvas/Login_Panel/Body/Form/Email", "p@example.org"));
    ASSERT_TRUE(UI::Click("MenuCanvas/Login_Panel/Body/Form/Proceed"));
    // The e-mail is filled in and the password is not, so the count of zero shows that the form
    // stopped the press before any request reached the transport.
    EXPECT_EQ(accounts->Count(), 0u) << "an empty password sent a login";
    ASSERT_TRUE(UI::Type("MenuCanvas/Login_Panel/Body/Form/Password", "password1"));
    ASSERT_TRUE(UI::Click("MenuCanvas/Login_Panel/Body/Form/Proceed"));
    EXPECT_EQ(UI::ReadText("MenuCanvas/Login_Panel/Body/Form/Message"), "Please wait...");
    ASSERT_TRUE(accounts->OkPending("/v1/login/email", Login("AAAA")));
    // The profile request goes out in reaction to the login answer, so the world must step once
    // before there is a pending profile request to answer.
    world.Step();
    ASSERT_TRUE(accounts->OkPending("/v1/profile/get", Profile("Ann Dune", "Confirmed")));
    world.RunFor(2.0f);

    EXPECT_TRUE(Shown("MenuCanvas/Main_Menu"));
    EXPECT_FALSE(Shown("MenuCanvas/Login_Panel"));
    EXPECT_TRUE(Shown("MenuCanvas/Main_Menu/AccountStrip/LoggedInPannel"));
    EXPECT_FALSE(Shown("MenuCanvas/Main_Menu/AccountStrip/LoginPanel"));
    EXPECT_EQ(UI::ReadText("MenuCanvas/Main_Menu/AccountStrip/LoggedInPannel/PlayerInfo/Name"), "Ann Dune");

    ASSERT_TRUE(UI::Click("MenuCanvas/Main_Menu/LeaderboardIcon"));
    world.Step();
    EXPECT_TRUE(Shown("MenuCanvas/LeaderBoard"));
    EXPECT_FALSE(Shown("MenuCanvas/Main_Menu"));
    EXPECT_FALSE(Shown("MenuCanvas/LeaderBoard/LoginButton"));
    // Positions in the answer count from zero. The same two entries serve both the world and the
    // friends request, which are both pending as soon as the screen opens, and they become the two
    // children counted under the grid below.
    const json rows = {{"entries", json::array({json{{"position", 0}, {"display_name", "Top"}, {"stat_value", 50}, {"account_id", "B"}},
                                                json{{"position", 1}, {"display_name", "Ann Dune"}, {"stat_value", 9}, {"account_id", "AAAA"}}})}};
    ASSERT_TRUE(accounts->OkPending("/v1/leaderboard/world", rows));
    ASSERT_TRUE(accounts->OkPending("/v1/leaderboard/friends", rows));
    world.Step();
    ASSERT_TRUE(UI::Click("MenuCanvas/LeaderBoard/WorldTab/Normal"));
    world.Step();
    EXPECT_TRUE(Shown("MenuCanvas/LeaderBoard/World"));
    EXPECT_EQ(UI::Find("MenuCanvas/LeaderBoard/World/Grid")->transform().childCount(), 2);

    ASSERT_TRUE(UI::Click("MenuCanvas/LeaderBoard/CloseButton"));
    world.RunFor(1.5f);
    EXPECT_FALSE(Shown("MenuCanvas/LeaderBoard"));
    EXPECT_TRUE(Shown("MenuCanvas/Main_Menu/AccountStrip"));

    ASSERT_TRUE(UI::Click("MenuCanvas/Main_Menu/AccountStrip/LoggedInPannel/LogoutButton"));
    world.Step();
    EXPECT_FALSE(PlayfabManager::isLoggedIn);
    EXPECT_TRUE(Shown("MenuCanvas/Main_Menu/AccountStrip/LoginPanel"));
}

}  // namespace
