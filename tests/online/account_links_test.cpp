// Where the accounts meet the rooms, on the recording rooms client: an invitation's room joined
// through the private lobby, and the signed-in player's name and id in the lobbies.
#include "online/account_links.h"
#include "online/deep_links.h"
#include "online/playfab_manager.h"
#include "tests/online/lobby_fixture.h"

namespace onlinetest {
namespace {

using Velomark::PlayfabManager;
using Velomark::PlayerIdentityLink;

class AccountLinks : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        PlayfabManager::ResetForTests();
        Velomark::LinkAccountsToRooms();
        world.AddScene("MenuScene", [](Scene&) {});
    }
    void TearDown() override {
        Velomark::UnlinkAccountsFromRooms();
        Velomark::FacebookManager::ResetForTests();
        PlayfabManager::ResetForTests();
        LobbyTest::TearDown();
    }
    static void SignIn(const std::string& id, const std::string& name, const std::string& racerName) {
        PlayfabManager::isLoggedIn = true;
        PlayfabManager::PlayerID = id;
        PlayfabManager::PlayerName = name;
        PlayfabManager::PlayerGameName = racerName;
    }
    // The menu with the deep-link component, handed an app request's data.
    void Invite(const std::string& data) {
        world.Load("MenuScene");
        auto& links = GameObject::Create("FacebookManager").AddComponent<Velomark::FacebookManager>();
        SocialResult request;
        request.json = {{"id", "222"}, {"data", data}};
        links.JoinRoomAndUpdateUI(request);
        // The load, then the first frame of what it loaded.
        world.Step(2);
    }
};

TEST_F(AccountLinks, AnInvitationBringsTheFriendIntoThatPrivateRoom) {
    Invite("Alice;250;654321;2");
    ASSERT_EQ(world.ActiveSceneName(), "PrivateMultiplayerConnectionScene");
    fake->PushConnected();
    world.Step();
    EXPECT_TRUE(Sent(Kind::Disconnect).empty());
    EXPECT_TRUE(Sent(Kind::CreateRoom).empty()) << "the invited player hosted a room of their own";
    const auto joins = Sent(Kind::JoinRoom);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].name, "654321");
    RoomSnapshot room = RoomOf(2, "654321");
    room.properties = {{"m", 1}, {"t", 2}};
    fake->PushJoined(room, 2);
    world.Step();
    auto* lobby = FindObjectOfType<Velomark::ConnectAndJoinPrivateRoom>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->roomCode(), "654321");
    EXPECT_EQ(lobby->connectedPlayers(), 1) << "the host was not counted in";
    EXPECT_EQ(GameData::selectedEnvironment, 1) << "the room's environment is the race's";
    EXPECT_EQ(GameData::trackNo, 2);
}

TEST_F(AccountLinks, AnInvitationWhoseRoomIsNoCodeLeavesThePlayerInTheMenu) {
    for (const char* data : {"Alice;250;12345;2", "Alice;250;1234567;2", "Alice;250;;2"}) {
        SCOPED_TRACE(data);
        Invite(data);
        EXPECT_EQ(world.ActiveSceneName(), "MenuScene");
        EXPECT_FALSE(Constants::isPrivateModeSelected);
        EXPECT_TRUE(Constants::joinCode.empty());
    }
    EXPECT_TRUE(Sent(Kind::Connect).empty());
}

TEST_F(AccountLinks, TheSignedInPlayerIsTheAccountAndASignedOutOneTheRunsGuest) {
    const auto& identity = PlayerIdentityLink::Get();
    const std::string guestId = identity.PlayerID();
    const int guest = std::stoi(guestId);
    EXPECT_GE(guest, 1);
    EXPECT_LE(guest, 998);
    EXPECT_EQ(identity.PlayerName(), "Player");
    EXPECT_EQ(identity.PlayerGameName(), "Player");

    SignIn("A1B2C3", "Ann", "Ann the Racer");
    EXPECT_EQ(identity.PlayerID(), "A1B2C3");
    EXPECT_EQ(identity.PlayerName(), "Ann");
    EXPECT_EQ(identity.PlayerGameName(), "Ann the Racer");

    // A social login whose profile has not answered yet has no racer name: the guest's stands in.
    PlayfabManager::PlayerGameName.clear();
    EXPECT_EQ(identity.PlayerGameName(), "Player");

    // Signed out, the account's values stay on the manager but the rooms see the guest again.
    PlayfabManager::isLoggedIn = false;
    EXPECT_EQ(identity.PlayerID(), guestId);
    EXPECT_EQ(identity.PlayerName(), "Player");
}

TEST_F(AccountLinks, TheLobbiesCallTheSignedInPlayerByTheAccountsIdAndName) {
    SignIn("A1B2C3", "Ann", "Ann the Racer");
    OpenPublic();
    EXPECT_EQ(fake->Nickname(), "A1B2C3") << "public rooms know a player by id";
    OpenPrivate();
    EXPECT_EQ(fake->Nickname(), "Ann") << "private rooms know a player by name";
}

}  // namespace
}  // namespace onlinetest
