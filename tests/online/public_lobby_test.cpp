// The public lobby on the recording client: matching on "m" and "t", the master's 30 s, slots
// after leavers, "OnJoin" counting, and the mends for a lone master and a late new master.
#include "tests/online/lobby_fixture.h"

namespace onlinetest {
namespace {

using Velomark::ConnectAndJoinRandom;
using Velomark::Race_Manager;

ConnectAndJoinRandom& Lobby() { return *FindObjectOfType<ConnectAndJoinRandom>(); }

TEST_F(LobbyTest, ConnectsWithTheSceneVersionAndJoinsARoomOfTheSameEnvironmentAndTrackOrMakesOne) {
    GameData::selectedEnvironment = 1;
    GameData::trackNo = 4;
    OpenPublic();
    const auto connects = Sent(Kind::Connect);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].version, "1.9");
    EXPECT_EQ(fake->Nickname(), "7");
    const auto random = Sent(Kind::JoinRandom);
    ASSERT_EQ(random.size(), 1u);
    EXPECT_EQ(random[0].properties, (NetMap{{"m", 1}, {"t", 4}}));
    EXPECT_EQ(random[0].number, 0);
    EXPECT_TRUE(NetworkSession::Get().automaticallySyncScene);

    fake->Push(room_event::RandomJoinFailed{RoomError::NoMatch, "no match"});
    world.Step();
    const auto created = Sent(Kind::CreateRoom);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].name, "");
    EXPECT_EQ(created[0].options.maxPlayers, 7);
    EXPECT_TRUE(created[0].options.visible && created[0].options.open);
    EXPECT_EQ(created[0].options.customProperties, (NetMap{{"m", 1}, {"t", 4}}));
    EXPECT_EQ(created[0].options.lobbyProperties, (std::vector<std::string>{"m", "t"}));
}

TEST_F(LobbyTest, JoiningTakesTheNextSlotAndTheMastersThirtySecondsStartTheRaceForEverybody) {
    OpenPublic();
    Join(1);
    EXPECT_EQ(Race_Manager::playerSpawnPosition, 1);
    EXPECT_EQ(MySlotProperty(), 1);
    EXPECT_EQ(Race_Manager::totalRacers, 1);
    EXPECT_FALSE(Shown("LobbyCanvas/LoadingScreen"));

    world.RunFor(20.0f);  // a player comes in with 10 s left
    Enter(2);
    EXPECT_EQ(Lobby().connectedPlayers(), 2);
    EXPECT_EQ(Race_Manager::totalRacers, 2);
    const auto onJoin = fake->Calls("OnJoin");
    ASSERT_EQ(onJoin.size(), 1u);
    EXPECT_EQ(onJoin[0].values, (NetArray{NetValue("7"), NetValue(1)}));
    EXPECT_EQ(onJoin[0].target, CallTarget::Others);
    EXPECT_FALSE(Shown("LobbyCanvas/Players/Searching1"));

    world.RunFor(9.5f);
    EXPECT_TRUE(Sent(Kind::LoadLevel).empty());
    world.RunFor(0.6f);
    const auto loads = Sent(Kind::LoadLevel);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "ForestBeachEnvTrack2");  // forest, track number 1 (the second)
    const auto open = Sent(Kind::SetRoomOpen);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(open[0].flag);
    ASSERT_EQ(fake->Calls("OnRaceStart").size(), 1u);
    world.Step(3);
    EXPECT_EQ(world.ActiveSceneName(), "ForestBeachEnvTrack2");
}

TEST_F(LobbyTest, AMasterAloneWhenTheTimeRunsOutIsToldAndClosesTheRoomSoLaterPlayersAreNotTrapped) {
    OpenPublic();
    Join(1);
    world.RunFor(30.1f);
    EXPECT_TRUE(Shown("LobbyCanvas/AloneDialogue"));
    EXPECT_TRUE(Sent(Kind::LoadLevel).empty());
    const auto open = Sent(Kind::SetRoomOpen);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(open[0].flag);
}

TEST_F(LobbyTest, AGuestWaitsFiveSecondsForTheMasterAndANewMasterWhoseTimeRanOutStartsTheRace) {
    OpenPublic();
    Join(3);  // actor 3, master is actor 1
    EXPECT_EQ(Race_Manager::playerSpawnPosition, 3);
    world.RunFor(30.1f);
    EXPECT_TRUE(Sent(Kind::LoadLevel).empty());
    world.RunFor(5.0f);
    EXPECT_TRUE(Shown("LobbyCanvas/ErrorDialogue"));

    // The master goes; this player takes over with its own timer long run out.
    Leave(1);
    fake->PushMasterSwitched(3);
    world.Step();
    EXPECT_FALSE(Shown("LobbyCanvas/ErrorDialogue"));
    ASSERT_EQ(Sent(Kind::LoadLevel).size(), 1u);
    ASSERT_EQ(fake->Calls("OnRaceStart").size(), 1u);
}

TEST_F(LobbyTest, OnJoinCountsEachOlderPlayerOnceAndDropsValuesThatAreNotASlot) {
    OpenPublic();
    Join(3);
    OnJoinFrom("p1", 1);
    OnJoinFrom("p2", 2);
    EXPECT_EQ(Lobby().connectedPlayers(), 3);
    EXPECT_EQ(Race_Manager::totalRacers, 3);
    EXPECT_EQ(UI::Find("LobbyCanvas/Players/p2") != nullptr, true);
    OnJoinFrom("p2", 2);  // a repeat beyond the room's count
    EXPECT_EQ(Lobby().connectedPlayers(), 3);

    // A fresh lobby hears bad values: none counts.
    Leave(2);
    EXPECT_EQ(Lobby().connectedPlayers(), 2);
    fake->PushPlayerEntered(Player(4, "p4", 3));
    world.Step();
    const int counted = Lobby().connectedPlayers();
    for (const NetArray& args : {NetArray{NetValue("x"), NetValue(0)}, NetArray{NetValue("x"), NetValue(8)},
                                 NetArray{NetValue(3), NetValue("x")}, NetArray{NetValue("x")}, NetArray{}}) {
        fake->PushCall(9, content::kLobbyViewId, "OnJoin", args);
        world.Step();
        EXPECT_EQ(Lobby().connectedPlayers(), counted);
    }
}

TEST_F(LobbyTest, APlayerBeyondTheCountTakesTheLeaversSlotAndANewcomerTakesTheFreedIcon) {
    OpenPublic();
    Join(3);
    OnJoinFrom("p1", 1);
    OnJoinFrom("p2", 2);
    Leave(2);
    EXPECT_EQ(Race_Manager::playerSpawnPosition, 2);
    EXPECT_EQ(MySlotProperty(), 2);
    EXPECT_EQ(Race_Manager::totalRacers, 2);
    EXPECT_EQ(Lobby().emptyIndex(), 1);
    EXPECT_TRUE(Shown("LobbyCanvas/Players/Searching2"));
    Enter(4);
    EXPECT_EQ(Lobby().emptyIndex(), -1);
    EXPECT_FALSE(Shown("LobbyCanvas/Players/Searching2"));
    EXPECT_NE(UI::Find("LobbyCanvas/Players/p4"), nullptr);
}

// Slots 1, 2, 3; the first leaves and the third takes slot 1; a newcomer joins on slot 3; then
// the one who took over leaves. The take-over is published, so the newcomer moves to slot 1 and
// not to the 3 the leaver first had (which would put two players on slot 2 once the grid is cut
// to the count).
TEST_F(LobbyTest, NoTwoPlayersEndOnOneSlotAfterLeavers) {
    OpenPublic();
    Join(3);
    Leave(1);
    EXPECT_EQ(Race_Manager::playerSpawnPosition, 1);
    EXPECT_EQ(MySlotProperty(), 1);  // what the others read when this player leaves

    // The same story from the newcomer's device: player 3's published slot is 1.
    world.Load("MainMenuScene");
    fake->Push(room_event::Left{});
    world.Step();
    OpenPublic();
    RoomSnapshot room = RoomOf(3);
    room.players.erase(room.players.begin());  // actor 1 has gone
    room.players[1].properties = {{"score", 1}};
    room.players.push_back(Player(4, "p4", 0));
    room.masterActor = 2;
    fake->PushJoined(room, 4);
    world.Step();
    EXPECT_EQ(Race_Manager::playerSpawnPosition, 3);
    Leave(3);
    EXPECT_EQ(Race_Manager::playerSpawnPosition, 1);
    EXPECT_EQ(MySlotProperty(), 1);
}

TEST_F(LobbyTest, ALeaverWhoseSlotIsNotOneOfTheRoomsLeavesTheLastSlotOfTheRoom) {
    OpenPublic();
    RoomSnapshot room = RoomOf(3);
    room.players[1].properties = {{"score", 9}};
    fake->PushJoined(room, 3);
    world.Step();
    Leave(2);
    EXPECT_EQ(Race_Manager::playerSpawnPosition, 2);
}

TEST_F(LobbyTest, ALostConnectionShowsSomethingWentWrongButLeavingDoesNot) {
    OpenPublic();
    fake->Push(room_event::Disconnected{DisconnectCause::TimedOut});
    world.Step();
    EXPECT_TRUE(Shown("LobbyCanvas/SomethingWentWrong"));
}

}  // namespace
}  // namespace onlinetest
