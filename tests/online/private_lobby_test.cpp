// The private lobby on the recording client: the host's room behind a six-digit code, bounded
// retries when codes clash, guests with right and wrong codes, the room's track adopted (when it
// is one), and the start button from two players.
#include "tests/online/lobby_fixture.h"

namespace onlinetest {
namespace {

using Velomark::ConnectAndJoinPrivateRoom;
using Velomark::Race_Manager;

// Looks the component up anew on each call, so it follows the scene now loaded. It needs an open
// lobby, because the result is dereferenced without a check.
ConnectAndJoinPrivateRoom& Lobby() { return *FindObjectOfType<ConnectAndJoinPrivateRoom>(); }

TEST_F(LobbyTest, AHostMakesARoomNamedByASixDigitCodeThatNoRandomJoinFinds) {
    OpenPrivate();
    EXPECT_EQ(Sent(Kind::Connect)[0].version, "1.10");
    EXPECT_EQ(fake->Nickname(), "Ann");
    const auto created = Sent(Kind::CreateRoom);
    ASSERT_EQ(created.size(), 1u);
    const int code = std::stoi(created[0].name);
    EXPECT_EQ(created[0].name.size(), 6u);
    // The lower bound keeps the code free of leading zeros, so reading it as a number and showing
    // it as text give the same six digits.
    EXPECT_GE(code, 100000);
    EXPECT_LE(code, 999998);
    // With no properties published to the lobby, a random join that filters by track has nothing
    // to match, and the room is reached by its code alone.
    EXPECT_TRUE(created[0].options.lobbyProperties.empty());
    EXPECT_TRUE(created[0].options.publishUserId);
    // The host's environment goes out under "m" and its track number under "t". These are the same
    // two entries a guest adopts when joining, as the later test with its table of cases shows.
    EXPECT_EQ(created[0].options.customProperties, (NetMap{{"m", 0}, {"t", 1}}));
    EXPECT_EQ(UI::Find("LobbyCanvas/Code/ShareCodeText")->GetComponent<Text>()->text, created[0].name);
    EXPECT_TRUE(Lobby().isConnecting());
}

TEST_F(LobbyTest, AHostWhoseCodesKeepClashingStopsAfterTenAndSaysSomethingWentWrong) {
    OpenPrivate();
    // Fifteen clashes are pushed, more than the allowed attempts, so that the count shows the
    // limit at work and not merely the end of the loop. The first request made on opening counts
    // as one of the attempts.
    for (int i = 0; i < 15; ++i) {
        fake->Push(room_event::CreateFailed{RoomError::NameTaken, "taken"});
        world.Step();
    }
    EXPECT_EQ(Sent(Kind::CreateRoom).size(), size_t(ConnectAndJoinPrivateRoom::kMaxCreateAttempts));
    EXPECT_TRUE(Shown("LobbyCanvas/SomethingWentWrong"));
}

TEST_F(LobbyTest, TheStartButtonShowsFromTwoPlayersGoesWithTheSecondAndComesToANewMaster) {
    OpenPrivate();
    const std::string code = Sent(Kind::CreateRoom)[0].name;
    // The host joins alone as actor 1. One player is enough to share the code but not to start.
    fake->PushJoined(RoomOf(1, code), 1);
    world.Step();
    EXPECT_TRUE(Shown("LobbyCanvas/Code/ShareButton"));
    EXPECT_FALSE(Shown("LobbyCanvas/StartRaceButton"));
    Enter(2);
    EXPECT_TRUE(Shown("LobbyCanvas/StartRaceButton"));
    // The first other player's place: the "add" picture gives way to the player's.
    EXPECT_FALSE(Lobby().addPlayerIcons[0]->activeSelf());
    EXPECT_TRUE(Lobby().connectedPlayerIcons[0]->gameObject().activeSelf());
    EXPECT_EQ(Lobby().connectedPlayerIcons[0]->gameObject().name(), "p2");
    // Falling back to one player has to undo both effects of the arrival: the button goes, and the
    // place shows the "add" picture again instead of a player who has left.
    Leave(2);
    EXPECT_FALSE(Shown("LobbyCanvas/StartRaceButton"));
    EXPECT_TRUE(Lobby().addPlayerIcons[0]->activeSelf());
    EXPECT_FALSE(Lobby().connectedPlayerIcons[0]->gameObject().activeSelf());
    // The next guest comes as actor 3, since the number of the one who left is not used again.
    // Places must therefore be given by who is present and not by actor number.
    Enter(3);
    ASSERT_TRUE(UI::Click("LobbyCanvas/StartRaceButton"));
    ASSERT_EQ(fake->Calls("OnRaceStart").size(), 1u);
    ASSERT_EQ(Sent(Kind::LoadLevel).size(), 1u);
    // Track numbers count from zero while the scene names count from one, so track 1 of
    // environment 0 is the scene ending in "Track2".
    EXPECT_EQ(Sent(Kind::LoadLevel)[0].name, "ForestBeachEnvTrack2");
    // The last change made to the room's open flag is to false, so nobody can join by code once
    // the race is loading.
    EXPECT_FALSE(Sent(Kind::SetRoomOpen).back().flag);
}

TEST_F(LobbyTest, AGuestWhoBecomesMasterWithAFriendInGetsTheStartButton) {
    OpenPrivate("123456");
    fake->PushJoined(RoomOf(3, "123456"), 3);
    world.Step();
    OnJoinFrom("p1", 1);
    OnJoinFrom("p2", 2);
    // Three players are in, which is enough for a start, but this device is actor 3 and not the
    // master, so it gets no button.
    EXPECT_FALSE(Shown("LobbyCanvas/StartRaceButton"));
    Leave(1);
    // After actor 1 leaves, actors 2 and 3 remain, still enough for a race. The button has to
    // appear on the change of master itself, because no further player joins to trigger it.
    fake->PushMasterSwitched(3);
    world.Step();
    EXPECT_TRUE(Shown("LobbyCanvas/StartRaceButton"));
}

TEST_F(LobbyTest, AGuestAdoptsTheRoomsTrackButNotValuesThatAreNoTrack) {
    struct Case {
        NetMap properties;
        int environment, track;
    };
    const std::vector<Case> cases = {
        {{{"m", 1}, {"t", 5}}, 1, 5},
        {{{"m", 2}, {"t", 5}}, 0, 1},   // no such environment: the player's own kept
        {{{"m", 1}, {"t", 6}}, 0, 1},   // no such track
        {{{"m", NetValue("1")}, {"t", 2}}, 0, 1},
        {{}, 0, 1},
    };
    for (const Case& c : cases) {
        // Put back to environment 0 and track 1 for each case. Otherwise the values adopted in the
        // first case would remain, and a refused room could not be told from an accepted one.
        GameData::selectedEnvironment = 0;
        GameData::trackNo = 1;
        OpenPrivate("123456");
        RoomSnapshot room = RoomOf(2, "123456");
        room.properties = c.properties;
        fake->PushJoined(room, 2);
        world.Step();
        EXPECT_EQ(GameData::selectedEnvironment, c.environment) << Describe(NetValue(c.properties));
        EXPECT_EQ(GameData::trackNo, c.track) << Describe(NetValue(c.properties));
        // The start position comes from the player's place in the room, so it is set even when the
        // room's track is refused.
        EXPECT_EQ(Race_Manager::playerSpawnPosition, 2);
        // Leaves the room before the next case opens the lobby again, so each case joins from
        // outside.
        fake->Push(room_event::Left{});
        world.Step();
    }
}

TEST_F(LobbyTest, AGuestWithACodeNoRoomHasIsShownInvalidCodeAndCanTypeAnother) {
    OpenPrivate("654321");
    const auto joins = Sent(Kind::JoinRoom);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].name, "654321");
    fake->Push(room_event::JoinFailed{RoomError::NotFound, "no room"});
    world.Step();
    EXPECT_TRUE(Shown("LobbyCanvas/InvalidCode"));
    EXPECT_TRUE(Shown("LobbyCanvas/EnterCodeButton"));
    EXPECT_FALSE(Shown("LobbyCanvas/LoadingScreen"));

    ASSERT_TRUE(UI::Click("LobbyCanvas/EnterCodeButton"));
    EXPECT_TRUE(Shown("LobbyCanvas/EnterCodePanel"));
    EXPECT_FALSE(Shown("LobbyCanvas/InvalidCode"));
    auto* field = UI::Find("LobbyCanvas/EnterCodePanel/JoinCode")->GetComponent<InputField>();
    // One digit too few and one too many. Both have to be caught on the device: the panel shows
    // its length hint and the number of join requests stays at the one already sent.
    for (const char* wrong : {"12345", "1234567"}) {
        field->SetText(wrong);
        ASSERT_TRUE(UI::Click("LobbyCanvas/EnterCodePanel/JoinButton"));
        EXPECT_TRUE(Shown("LobbyCanvas/EnterCodePanel/CodeLengthText")) << wrong;
        EXPECT_EQ(Sent(Kind::JoinRoom).size(), 1u) << wrong;
    }
    field->SetText("111222");
    ASSERT_TRUE(UI::Click("LobbyCanvas/EnterCodePanel/JoinButton"));
    EXPECT_FALSE(Shown("LobbyCanvas/EnterCodePanel"));
    EXPECT_TRUE(Shown("LobbyCanvas/Code/ConnectingText"));
    ASSERT_EQ(Sent(Kind::JoinRoom).size(), 2u);
    EXPECT_EQ(Sent(Kind::JoinRoom)[1].name, "111222");
    // The typed code replaces the refused 654321 in the shared state, so what is kept there
    // matches the room now being joined.
    EXPECT_EQ(Constants::joinCode, "111222");
}

}  // namespace
}  // namespace onlinetest
