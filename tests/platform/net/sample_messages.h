/*
 * Builds two lists of rooms messages, one holding what a client sends and one what a server sends,
 * from shared sample properties and a sample room. The wire tests encode each entry, decode it
 * again and compare the bytes, and also cut each one short at every length. Entries must therefore
 * stay within the codec's limits, or the round trip fails. The wire tests also pick one client
 * message by its position, so the order of that list matters.
 */
#pragma once
// One of every rooms message, filled with typical values: the wire tests' cases and the packet
// fuzzer's seeds.
#include <vector>

#include "platform/net/wire.h"

namespace engine::testing {

using namespace engine::wire;

// Holds an int, a string, a float, a double and a bool. The wire test compares the decoded map
// with this one, so a codec that turned 1.5f into a double would be noticed.
inline NetMap SomeProperties() { return {{"m", 1}, {"t", 4}, {"name", "Ann"}, {"f", 1.5f}, {"d", 2.25}, {"ok", true}}; }

// Keep Create second: the wire test takes element 1 and reads it as c::Create, and std::get throws
// if another type sits there.
inline std::vector<ClientMessage> EveryClientMessage() {
    RoomOptions o;
    o.maxPlayers = 7;
    o.visible = false;
    o.customProperties = SomeProperties();
    o.lobbyProperties = {"m", "t"};
    o.publishUserId = true;
    // Several entries are unusual but legal, such as the empty last string in Join, a property
    // whose value is an empty NetValue, and a call argument that is an array containing a map.
    return {
        c::Hello{kProtocol, "buggy", "1.3"},
        c::Create{"123456", o, "Ann", "u-1"},
        c::Join{"123456", "Bob", ""},
        c::JoinRandom{{{"m", 0}, {"t", 2}}, 0, "Cy", "u-3"},
        c::Leave{},
        c::SetRoomProperties{{{"m", NetValue()}}},
        c::SetPlayerProperties{{{"score", 3}}},
        c::SetOpen{false},
        c::LoadLevel{"ForestBeachEnvLoader"},
        c::Instantiate{2001, "Cars/Buggy", {1, 2, 3}, {0, 0.7071f, 0, 0.7071f}, 0,
                       {NetValue(2), NetValue("Bob"), NetValue("77")}},
        c::Destroy{2001},
        c::Call{2001, CallTarget::AllViaServer, "StartRace", {NetValue(NetArray{NetValue(1), NetValue(NetMap{{"k", 1}})})}},
        c::State{2001, {1, 2, 3, 4, 5}},
        c::Ping{12.5},
    };
}

inline std::vector<ServerMessage> EveryServerMessage() {
    RoomSnapshot room;
    room.name = "room-1";
    room.maxPlayers = 7;
    room.properties = SomeProperties();
    room.players = {NetPlayer{1, "Ann", "", {{"score", 1}}}, NetPlayer{2, "Bob", "u-2", {}}};
    room.masterActor = 1;
    room.level = "desert_01";
    // Joined names actor 2, who is in the player list above. The decoder refuses a snapshot that
    // does not list its own actor, so the two must be changed together.
    return {
        s::Welcome{100.0},
        s::Pong{1.0, 2.0},
        room_event::CreateFailed{RoomError::NameTaken, "taken"},
        room_event::JoinFailed{RoomError::NotFound, "missing"},
        room_event::RandomJoinFailed{RoomError::NoMatch, "none"},
        room_event::Joined{room, 2},
        room_event::Left{},
        room_event::PlayerEntered{NetPlayer{3, "Cy", "", {}}},
        room_event::PlayerLeft{NetPlayer{1, "Ann", "", {{"score", 1}}}},
        room_event::MasterSwitched{2},
        room_event::RoomPropertiesChanged{{{"t", 5}}},
        room_event::RoomOpenChanged{false},
        room_event::PlayerPropertiesChanged{2, {{"score", 2}}},
        room_event::LevelLoaded{"desert_02night"},
        room_event::Instantiated{2, 2001, "Traps/BombTrigger", {1, 0, 1}, {0, 0, 0, 1}, 0, {NetValue(2001)}},
        room_event::Destroyed{2001},
        room_event::Called{2, 2001, "Sync", {NetValue(3), NetValue(2), NetValue(1), NetValue(false), NetValue(false)}},
        room_event::State{2, 2001, 33.0, {9, 8, 7}},
    };
}


}  // namespace engine::testing
