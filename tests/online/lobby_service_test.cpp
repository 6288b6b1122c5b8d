// The lobbies against the real rooms service, started in this process: the game's lobby on the
// ENet client in the engine's session, and other players as bare clients the test drives. The
// lobby Parts' own cases: matching on "m" and "t", the master's 30 s and the closed room, slot
// take-over after a leaver, and the private start button from two players.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/buggy-rooms/rooms_service.h"
#include "content/scenes/lobby_scenes.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "online/connect_and_join_private_room.h"
#include "online/connect_and_join_random.h"
#include "online/account_links.h"
#include "online/online_race_exits.h"
#include "online/online_links.h"
#include "online/player_identity.h"
#include "online/rooms_connection.h"
#include "platform/core/testing/world.h"
#include "platform/net/enet_rooms_client.h"
#include "platform/net/network_session.h"
#include "platform/ui/ui.h"
#include "race/race_manager.h"

namespace onlinetest {
namespace {

using namespace engine;
using namespace std::chrono_literals;

// Another player's device, reduced to its rooms client.
struct Peer {
    std::unique_ptr<EnetRoomsClient> client = std::make_unique<EnetRoomsClient>();
    // Events stay here for the peer's whole life, in the order they came; nothing is taken out.
    std::vector<RoomEvent> heard;

    // Takes in what the network brought, moves the events to heard and sends what is queued. A
    // peer hears nothing between pumps, which is why Frame pumps each one.
    void Pump() {
        client->Service();
        RoomEvent e;
        while (client->Poll(e)) heard.push_back(std::move(e));
        client->Flush();
    }
    // Finds the first event of the type since the peer was made, not the latest, so a second wait
    // for the same type is met at once by the old event. The pointer goes into heard and may
    // dangle after the next Pump.
    template <class T>
    const T* Heard() const {
        for (const RoomEvent& e : heard)
            if (const T* t = std::get_if<T>(&e)) return t;
        return nullptr;
    }
    // Matches on the method name alone; arguments and sender are not compared.
    bool HeardCall(const std::string& method) const {
        for (const RoomEvent& e : heard)
            if (const auto* c = std::get_if<room_event::Called>(&e); c && c->method == method) return true;
        return false;
    }
};

// The game plays through the engine's session inside world, while the peers stand outside it and
// share nothing with it but the service. Tests advance both sides together through Frame, directly
// or by way of Pump and PumpUntil.
class LobbyOnService : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        app::rooms::ServiceOptions options;
        options.log = [](std::string_view) {};
        service = app::rooms::InProcessService::Start(options);
        ASSERT_NE(service, nullptr);
        // The port is read from the running service, so the endpoint can only be made after the
        // start has succeeded.
        endpoint = {"127.0.0.1", service->port()};
        world.AddScene("MultiplayerConnectionScene", 9, content::BuildPublicLobby);
        world.AddScene("PrivateMultiplayerConnectionScene", 10, content::BuildPrivateLobby);
        for (const char* race : {"ForestBeachEnv", "ForestBeachEnvTrack2", "MainMenuScene"}) world.AddScene(race, [](Scene&) {});
        Velomark::PlayerIdentityLink::Set(std::make_shared<Velomark::GuestIdentity>("7", "Ann"));
        Velomark::RoomsConnection::SetEndpoint(endpoint);
        // Must be in place before a lobby scene loads, since the game's connection gets its client
        // from here.
        Velomark::RoomsConnection::SetClientFactory([] { return std::make_unique<EnetRoomsClient>(); });
        GameData::selectedEnvironment = 0;
        GameData::trackNo = 1;
        Constants::isMultiplayerSelected = true;
    }
    void TearDown() override {
        // The clients go first, while the service still runs to hear them leave, and the service
        // stops after them. The session may have no client if SetUp stopped early.
        if (RoomsClient* c = NetworkSession::Get().client()) c->Disconnect();
        peers.clear();
        NetworkSession::Get().SetClient(nullptr);
        service.reset();
        Reset();
    }
    // The chosen environment and track are not reset here; SetUp assigns them after calling this.
    static void Reset() {
        Constants::ResetForTests();
        Velomark::Race_Manager::ResetForTests();
        Velomark::RoomsConnection::ResetForTests();
        Velomark::PlayerIdentityLink::ResetForTests();
        Velomark::UnlinkOnlineRace();
    }

    Peer& NewPeer(const std::string& version, const std::string& nickname) {
        // Each peer is held by pointer, so the references tests keep stay valid when a later peer
        // makes the vector grow.
        peers.push_back(std::make_unique<Peer>());
        Peer& p = *peers.back();
        p.client->SetNickname(nickname);
        p.client->Connect(endpoint, Velomark::RoomsConnection::kAppId, version);
        // Returns once the peer is connected. A timeout marks the test failed but does not stop
        // it.
        EXPECT_TRUE(PumpUntil([&] { return p.Heard<room_event::Connected>() != nullptr; }, 5s));
        return p;
    }
    // Frames of the game and the peers' clients, on the wall clock's pace of the network.
    void Pump(float gameSeconds) {
        // Converts game time to frames, dropping any fraction: 10 s at 0.02 s is 500 frames. With
        // at least 1 ms of sleep in each, that takes half a second or more of real time.
        const int frames = static_cast<int>(gameSeconds / world.frameTime());
        for (int i = 0; i < frames; ++i) Frame();
    }
    template <class F>
    bool PumpUntil(F&& done, std::chrono::milliseconds timeout) {
        // The limit is wall-clock time, while each frame moves the game on by 0.02 s after a sleep
        // of about 1 ms. Game time can therefore run well ahead, and a wait of a few real seconds
        // may cover many game seconds.
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            Frame();
        }
        // Checks once more after the deadline, so a condition met by the last frame still counts.
        return done();
    }
    void Frame() {
        world.Step();
        for (auto& p : peers) p->Pump();
        // Gives packets time to cross between the clients and the service; without it the frames
        // would outrun the network.
        std::this_thread::sleep_for(1ms);
    }
    static RoomOptions PublicRoom(int m, int t) {
        RoomOptions o;
        o.customProperties = {{"m", m}, {"t", t}};
        // Lists the keys that random joins match on; the values themselves are in the custom
        // properties.
        o.lobbyProperties = {"m", "t"};
        return o;
    }
    // Null while no public lobby exists, so tests wait for the room before using the result.
    Velomark::ConnectAndJoinRandom* PublicLobby() { return FindObjectOfType<Velomark::ConnectAndJoinRandom>(); }
    // Null until the game is in a room, which makes it the usual thing to wait for after loading a
    // lobby.
    const RoomSnapshot* LobbyRoom() { return NetworkSession::Get().Room(); }

    engine::testing::World world{0.02f};
    std::unique_ptr<app::rooms::InProcessService> service;
    RoomsEndpoint endpoint;
    std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(LobbyOnService, PlayersOfTheSameEnvironmentAndTrackMeetAndOthersNeverDo) {
    Peer& otherTrack = NewPeer("1.9", "41");
    // Same environment, other track: this room is already waiting when the game looks for one with
    // t = 1, so the game has a wrong room it could pick.
    otherTrack.client->CreateRoom("", PublicRoom(0, 2));
    ASSERT_TRUE(PumpUntil([&] { return otherTrack.Heard<room_event::Joined>() != nullptr; }, 5s));

    world.Load("MultiplayerConnectionScene");
    ASSERT_TRUE(PumpUntil([&] { return LobbyRoom() != nullptr; }, 5s));
    EXPECT_NE(LobbyRoom()->name, otherTrack.client->Room()->name);
    // Alone in its room: the game made one of its own rather than joining the other track's.
    EXPECT_EQ(LobbyRoom()->playerCount(), 1);

    Peer& sameTrack = NewPeer("1.9", "42");
    sameTrack.client->JoinRandomRoom({{"m", 0}, {"t", 1}}, 0);
    ASSERT_TRUE(PumpUntil([&] { return sameTrack.Heard<room_event::Joined>() != nullptr; }, 5s));
    EXPECT_EQ(sameTrack.client->Room()->name, LobbyRoom()->name);
    // Being in the same room is not enough; the lobby must also have counted the newcomer, which
    // takes further frames.
    ASSERT_TRUE(PumpUntil([&] { return PublicLobby()->connectedPlayers() == 2; }, 5s));
    EXPECT_EQ(Velomark::Race_Manager::totalRacers, 2);
    EXPECT_TRUE(PumpUntil([&] { return sameTrack.HeardCall("OnJoin"); }, 5s));

    // A private player's version differs: its random join finds no public room.
    Peer& privatePlayer = NewPeer("1.10", "Bob");
    // The properties equal those of the open public room, so only the version, "1.10" against
    // "1.9", keeps this player out.
    privatePlayer.client->JoinRandomRoom({{"m", 0}, {"t", 1}}, 0);
    EXPECT_TRUE(PumpUntil([&] { return privatePlayer.Heard<room_event::RandomJoinFailed>() != nullptr; }, 5s));
}

TEST_F(LobbyOnService, TheMastersThirtySecondsCloseTheRoomAndLoadTheRaceForEverybody) {
    world.Load("MultiplayerConnectionScene");
    ASSERT_TRUE(PumpUntil([&] { return LobbyRoom() != nullptr; }, 5s));
    // The game waits alone as master first, so the guest arrives partway through the countdown.
    Pump(10.0f);
    Peer& guest = NewPeer("1.9", "42");
    guest.client->JoinRandomRoom({{"m", 0}, {"t", 1}}, 0);
    ASSERT_TRUE(PumpUntil([&] { return guest.Heard<room_event::Joined>() != nullptr; }, 5s));
    // 10 s and 15 s make 25 s, plus the frames spent on the guest's joining, so the race must not
    // have loaded yet.
    Pump(15.0f);
    EXPECT_EQ(guest.Heard<room_event::LevelLoaded>(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return guest.Heard<room_event::LevelLoaded>() != nullptr; }, 15s));
    // Environment 0 with track 1 loads the scene whose name ends in Track2.
    EXPECT_EQ(guest.Heard<room_event::LevelLoaded>()->level, "ForestBeachEnvTrack2");
    EXPECT_TRUE(guest.HeardCall("OnRaceStart"));
    // The closing arrives as an event of its own, so it is waited for separately from the level
    // load.
    ASSERT_TRUE(PumpUntil([&] { return guest.Heard<room_event::RoomOpenChanged>() != nullptr; }, 5s));
    EXPECT_FALSE(guest.Heard<room_event::RoomOpenChanged>()->open);

    // The room is closed: a later player makes a room of its own.
    Peer& late = NewPeer("1.9", "43");
    // Version and properties match the room of the running race, so the failure comes from that
    // room being closed.
    late.client->JoinRandomRoom({{"m", 0}, {"t", 1}}, 0);
    EXPECT_TRUE(PumpUntil([&] { return late.Heard<room_event::RandomJoinFailed>() != nullptr; }, 5s));
}

TEST_F(LobbyOnService, APlayerBeyondTheCountTakesTheLeaversSlotAndTheOthersSeeIt) {
    Peer& first = NewPeer("1.9", "41");
    first.client->CreateRoom("", PublicRoom(0, 1));
    ASSERT_TRUE(PumpUntil([&] { return first.Heard<room_event::Joined>() != nullptr; }, 5s));
    // A bare client has no lobby to claim a slot for it, so the test sets the property by hand.
    first.client->SetLocalPlayerProperties({{"score", 1}});
    Peer& second = NewPeer("1.9", "42");
    second.client->JoinRandomRoom({{"m", 0}, {"t", 1}}, 0);
    ASSERT_TRUE(PumpUntil([&] { return second.Heard<room_event::Joined>() != nullptr; }, 5s));
    second.client->SetLocalPlayerProperties({{"score", 2}});
    // 25 frames for the slot properties to reach the service before the game joins and reads which
    // slots are taken.
    Pump(0.5f);

    world.Load("MultiplayerConnectionScene");
    // The room holds three players, but the lobby counts only itself until the others announce
    // themselves with OnJoin.
    ASSERT_TRUE(PumpUntil([&] { return LobbyRoom() != nullptr && PublicLobby()->connectedPlayers() == 1; }, 5s));
    // Slots 1 and 2 are taken, so the game gets 3.
    EXPECT_EQ(Velomark::Race_Manager::playerSpawnPosition, 3);
    const int me = NetworkSession::Get().LocalActor();
    ASSERT_TRUE(PumpUntil([&] { return first.Heard<room_event::PlayerEntered>() != nullptr; }, 5s));
    // Does what a lobby does for a newcomer: each peer tells the others its nickname and slot,
    // which brings the game's count from 1 to 3.
    first.client->Call(content::kLobbyViewId, "OnJoin", CallTarget::Others, {NetValue("41"), NetValue(1)});
    second.client->Call(content::kLobbyViewId, "OnJoin", CallTarget::Others, {NetValue("42"), NetValue(2)});
    ASSERT_TRUE(PumpUntil([&] { return PublicLobby()->connectedPlayers() == 3; }, 5s));

    second.client->LeaveRoom();
    // Two players remain, so slot 3 lies beyond the count and the game moves to the freed slot 2.
    ASSERT_TRUE(PumpUntil([&] { return Velomark::Race_Manager::playerSpawnPosition == 2; }, 5s));
    EXPECT_EQ(PublicLobby()->connectedPlayers(), 2);
    ASSERT_TRUE(PumpUntil([&] {
        // Read from the first peer's own copy of the room, so the new slot must have travelled
        // through the service, not just changed locally.
        const NetPlayer* seen = first.client->Room()->Find(me);
        return seen && IntOf(seen->properties, "score") == 2;
    }, 5s));
}

TEST_F(LobbyOnService, ThePrivateHostsStartButtonComesWithTheSecondPlayerAndStartsTheRaceForBoth) {
    Constants::isPrivateModeSelected = true;
    world.Load("PrivateMultiplayerConnectionScene");
    auto lobby = [] { return FindObjectOfType<Velomark::ConnectAndJoinPrivateRoom>(); };
    ASSERT_TRUE(PumpUntil([&] { return LobbyRoom() != nullptr; }, 5s));
    // The code friends type is the room's name, so joining by code is a plain join by name.
    const std::string code = lobby()->roomCode();
    EXPECT_EQ(LobbyRoom()->name, code);
    // The host is still alone, so the button must stay hidden.
    EXPECT_FALSE(UI::Find("LobbyCanvas/StartRaceButton")->activeInHierarchy());

    // No random join finds it, even with its version and properties.
    Peer& stranger = NewPeer("1.10", "Cy");
    stranger.client->JoinRandomRoom({{"m", 0}, {"t", 1}}, 0);
    EXPECT_TRUE(PumpUntil([&] { return stranger.Heard<room_event::RandomJoinFailed>() != nullptr; }, 5s));

    Peer& friendPlayer = NewPeer("1.10", "Bob");
    friendPlayer.client->JoinRoom(code);
    ASSERT_TRUE(PumpUntil([&] { return friendPlayer.Heard<room_event::Joined>() != nullptr; }, 5s));
    // The button depends on the game having seen the friend enter, which can come later than the
    // friend's own Joined event.
    ASSERT_TRUE(PumpUntil([&] { return UI::Find("LobbyCanvas/StartRaceButton")->activeInHierarchy(); }, 5s));
    ASSERT_TRUE(UI::Click("LobbyCanvas/StartRaceButton"));
    ASSERT_TRUE(PumpUntil([&] { return friendPlayer.Heard<room_event::LevelLoaded>() != nullptr; }, 5s));
    EXPECT_TRUE(friendPlayer.HeardCall("OnRaceStart"));

    // A code that no room has is refused.
    Peer& wrong = NewPeer("1.10", "Dee");
    // A join by name fails with JoinFailed, a different event from the RandomJoinFailed of a
    // random search.
    wrong.client->JoinRoom("000001");
    EXPECT_TRUE(PumpUntil([&] { return wrong.Heard<room_event::JoinFailed>() != nullptr; }, 5s));
}

TEST_F(LobbyOnService, AnInvitedFriendJoinsTheHostsPrivateRoomAndLeavingTheRaceTellsTheHost) {
    // The roles are turned round here: the peer hosts and the game is the guest.
    Peer& host = NewPeer("1.10", "Bob");
    RoomOptions privateRoom;
    privateRoom.customProperties = {{"m", 0}, {"t", 1}};
    host.client->CreateRoom("654321", privateRoom);
    ASSERT_TRUE(PumpUntil([&] { return host.Heard<room_event::Joined>() != nullptr; }, 5s));

    // The test loads no lobby scene itself; accepting the invitation has to bring the game into
    // the room.
    Velomark::PrivateRoomInvitations().JoinInvitedRoom("654321", "2");
    ASSERT_TRUE(PumpUntil([&] { return LobbyRoom() != nullptr; }, 5s));
    EXPECT_EQ(LobbyRoom()->name, "654321");
    EXPECT_EQ(LobbyRoom()->playerCount(), 2);
    ASSERT_TRUE(PumpUntil([&] { return host.Heard<room_event::PlayerEntered>() != nullptr; }, 5s));
    // "Ann" is the nickname of the guest identity set in SetUp, so the host sees the game's player
    // under its own name.
    EXPECT_EQ(host.Heard<room_event::PlayerEntered>()->player.nickname, "Ann");

    Velomark::OnlineRaceExits().DisconnectOnline();
    EXPECT_TRUE(PumpUntil([&] { return host.Heard<room_event::PlayerLeft>() != nullptr; }, 5s));
}

}  // namespace
}  // namespace onlinetest
