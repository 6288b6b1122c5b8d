/*
 * Runs the lobby scenes with a recording client in place of the network. SetUp registers the
 * scenes and hands the client to the session; a test then opens a lobby and pushes service events
 * into it. The helpers that push an event also step the world, so the lobby has had a frame to
 * react before the test looks at the screen, the player's slot or the recorded requests. Game
 * state held in statics outlives the world, so it is reset both before and after a test.
 */
#pragma once
// The lobby scenes on the recording rooms client: the test scripts what the service says and
// reads what the lobby asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/lobby_scenes.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "online/connect_and_join_private_room.h"
#include "online/connect_and_join_random.h"
#include "online/online_links.h"
#include "online/player_identity.h"
#include "online/rooms_connection.h"
#include "platform/core/testing/world.h"
#include "platform/net/network_session.h"
#include "platform/net/recording_rooms_client.h"
#include "platform/ui/ui.h"
#include "race/race_manager.h"

namespace onlinetest {

using namespace engine;
using Kind = RecordedRequest::Kind;

// The "score" property carries the grid slot. A slot of 0 or less leaves it out, which gives a
// player who has no slot yet.
inline NetPlayer Player(int actor, const std::string& nick, int slot) {
    NetPlayer p;
    p.actor = actor;
    p.nickname = nick;
    if (slot > 0) p.properties = {{"score", slot}};
    return p;
}

// Players 1..n in join order, slots 1..n, actor 1 the master.
inline RoomSnapshot RoomOf(int players, const std::string& name = "r1") {
    RoomSnapshot room;
    room.name = name;
    room.maxPlayers = 7;
    // RoomOf(3) holds p1, p2 and p3 with actors and slots 1 to 3.
    for (int a = 1; a <= players; ++a) room.players.push_back(Player(a, "p" + std::to_string(a), a));
    room.masterActor = 1;
    room.properties = {{"m", 0}, {"t", 1}};
    return room;
}

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        world.AddScene("MultiplayerConnectionScene", 9, content::BuildPublicLobby);
        world.AddScene("PrivateMultiplayerConnectionScene", 10, content::BuildPrivateLobby);
        for (const char* race : {"ForestBeachEnv", "ForestBeachEnvTrack2", "ForestBeachEnvTrack3", "ForestBeachEnvNightNew",
                                 "desert_01", "desert_02night", "MainMenuScene"}) {
            // The race and menu scenes are empty: the lobby can load them by name without building
            // their content.
            world.AddScene(race, [](Scene&) {});
        }
        Velomark::PlayerIdentityLink::Set(std::make_shared<Velomark::GuestIdentity>("7", "Ann"));
        Velomark::RoomsConnection::SetEndpoint({"127.0.0.1", 5055});
        auto client = std::make_unique<RecordingRoomsClient>();
        // The pointer is taken before the client is moved away. The session owns the client from
        // then on, so fake is valid only while the session keeps it.
        fake = client.get();
        NetworkSession::Get().SetClient(std::move(client));
    }
    void TearDown() override { ResetStatics(); }
    static void ResetStatics() {
        Constants::ResetForTests();
        Velomark::Race_Manager::ResetForTests();
        Velomark::RoomsConnection::ResetForTests();
        Velomark::PlayerIdentityLink::ResetForTests();
        Velomark::UnlinkOnlineRace();
        GameData::selectedEnvironment = 0;
        GameData::trackNo = 1;
    }

    // The lobby scene, connected.
    void OpenPublic() {
        // The mode is set before the scene loads, so the lobby finds it when it starts. The first
        // step lets the lobby start, and the second delivers the connected event.
        Constants::isMultiplayerSelected = true;
        world.Load("MultiplayerConnectionScene");
        world.Step();
        fake->PushConnected();
        world.Step();
    }
    void OpenPrivate(const std::string& joinCode = "") {
        Constants::isMultiplayerSelected = true;
        Constants::isPrivateModeSelected = true;
        Constants::joinCode = joinCode;
        world.Load("PrivateMultiplayerConnectionScene");
        world.Step();
        fake->PushConnected();
        world.Step();
    }
    // Joins a room of `players` (this player the last to join), with actor 1 as master.
    void Join(int players, const std::string& name = "r1") {
        // The local actor number equals the player count, so Join(3) makes this player p3. RoomOf
        // gives that player a "score" as well.
        fake->PushJoined(RoomOf(players, name), players);
        world.Step();
    }
    void Enter(int actor) {
        // The actor number doubles as the slot: Enter(2) brings in p2 with slot 2.
        fake->PushPlayerEntered(Player(actor, "p" + std::to_string(actor), actor));
        world.Step();
    }
    void Leave(int actor) {
        fake->PushPlayerLeft(actor);
        world.Step();
    }
    void OnJoinFrom(const std::string& nick, int slot) {
        // Stands in for another player's lobby announcing its nickname and slot.
        fake->PushCall(9, content::kLobbyViewId, "OnJoin", {NetValue(nick), NetValue(slot)});
        world.Step();
    }
    bool Shown(const std::string& path) const {
        // A path that finds nothing also counts as not shown, so false does not tell a hidden
        // object from an absent one.
        const GameObject* o = UI::Find(path);
        return o && o->activeInHierarchy();
    }
    // Gives -1 when there is no room, when the local player is not in it, or when no slot is set.
    int MySlotProperty() const {
        const RoomSnapshot* room = fake->Room();
        const NetPlayer* me = room ? room->Find(fake->LocalActor()) : nullptr;
        return me ? IntOf(me->properties, "score").value_or(-1) : -1;
    }
    std::vector<RecordedRequest> Sent(Kind kind) const { return fake->Requests(kind); }

    // One step is 0.02 s of game time, so 50 steps make a second.
    engine::testing::World world{0.02f};
    RecordingRoomsClient* fake = nullptr;
};

}  // namespace onlinetest
