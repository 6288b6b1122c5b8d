// The rooms wire codec: every message survives a round trip, and anything malformed, truncated,
// oversized or out of bounds is refused with a reason instead of being half-read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/wire.h"

using namespace engine;
using namespace engine::wire;

namespace {

NetMap SomeProperties() { return {{"m", 1}, {"t", 4}, {"name", "Ann"}, {"f", 1.5f}, {"d", 2.25}, {"ok", true}}; }

std::vector<ClientMessage> EveryClientMessage() {
    RoomOptions o;
    o.maxPlayers = 7;
    o.visible = false;
    o.customProperties = SomeProperties();
    o.lobbyProperties = {"m", "t"};
    o.publishUserId = true;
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

std::vector<ServerMessage> EveryServerMessage() {
    RoomSnapshot room;
    room.name = "room-1";
    room.maxPlayers = 7;
    room.properties = SomeProperties();
    room.players = {NetPlayer{1, "Ann", "", {{"score", 1}}}, NetPlayer{2, "Bob", "u-2", {}}};
    room.masterActor = 1;
    room.level = "desert_01";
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

}  // namespace

TEST(Wire, EveryMessageRoundTripsByteForByte) {
    std::string error;
    for (const ClientMessage& m : EveryClientMessage()) {
        const auto bytes = Encode(m);
        auto back = DecodeClient(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(back) << "client message " << m.index() << ": " << error;
        EXPECT_EQ(back->index(), m.index());
        EXPECT_EQ(Encode(*back), bytes) << "client message " << m.index();
    }
    for (const ServerMessage& m : EveryServerMessage()) {
        const auto bytes = Encode(m);
        auto back = DecodeServer(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(back) << "server message " << m.index() << ": " << error;
        EXPECT_EQ(back->index(), m.index());
        EXPECT_EQ(Encode(*back), bytes) << "server message " << m.index();
    }
    // Values come back as the same kinds, not just the same bytes.
    const auto bytes = Encode(ClientMessage(EveryClientMessage()[1]));
    auto create = std::get<c::Create>(*DecodeClient(bytes.data(), bytes.size(), error));
    EXPECT_EQ(create.options.customProperties, SomeProperties());
    EXPECT_EQ(create.options.lobbyProperties, (std::vector<std::string>{"m", "t"}));
    EXPECT_FALSE(create.options.visible);
}

TEST(Wire, EveryTruncationAndEveryTrailingByteIsRefused) {
    std::string error;
    for (const ClientMessage& m : EveryClientMessage()) {
        auto bytes = Encode(m);
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_FALSE(DecodeClient(bytes.data(), cut, error)) << "client " << m.index() << " cut at " << cut;
        bytes.push_back(0);
        EXPECT_FALSE(DecodeClient(bytes.data(), bytes.size(), error));
        EXPECT_NE(error.find("left over"), std::string::npos) << error;
    }
    for (const ServerMessage& m : EveryServerMessage()) {
        auto bytes = Encode(m);
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_FALSE(DecodeServer(bytes.data(), cut, error)) << "server " << m.index() << " cut at " << cut;
    }
}

TEST(Wire, BoundsOnSizesCountsDepthAndNumbers) {
    std::string error;
    struct Case {
        const char* what;
        ClientMessage message;
    };
    NetValue deep = NetValue(1);
    for (int i = 0; i < kMaxDepth + 1; ++i) deep = NetValue(NetArray{deep});
    NetArray many(kMaxElements + 1, NetValue(1));
    // The encoder caps counts at the limit, so an over-long array is built by hand below.
    const std::vector<Case> refused = {
        {"nested too deep", c::Call{1, CallTarget::Others, "F", {deep}}},
        {"string value too long", c::Call{1, CallTarget::Others, "F", {NetValue(std::string(kMaxText + 1, 'x'))}}},
        {"room name too long", c::Join{std::string(kMaxName + 1, 'r'), "n", ""}},
        {"template path too long", c::Instantiate{1001, std::string(kMaxPath + 1, 'p'), {}, {0, 0, 0, 1}, 0, {}}},
        {"position not finite", c::Instantiate{1001, "Cars/Buggy", {NAN, 0, 0}, {0, 0, 0, 1}, 0, {}}},
        {"float argument not finite",
         c::Call{1, CallTarget::Others, "F", {NetValue(std::numeric_limits<float>::infinity())}}},
        {"empty method name", c::Call{1, CallTarget::Others, "", {}}},
        {"state blob too large", c::State{1001, std::vector<uint8_t>(kMaxStateBlob + 1, 0)}},
    };
    for (const Case& c : refused) {
        const auto bytes = Encode(c.message);
        EXPECT_FALSE(DecodeClient(bytes.data(), bytes.size(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }

    // An array claiming more elements than allowed, a map with a key twice, an unknown value tag,
    // a call target past the last, an unknown message type and an oversized packet.
    StateWriter tooMany;
    tooMany.U8(1 + 11);  // a call
    tooMany.I32(1);
    tooMany.U8(0);
    tooMany.Str("F");
    tooMany.U8(static_cast<uint8_t>(kMaxElements + 1));
    for (int i = 0; i <= static_cast<int>(kMaxElements); ++i) tooMany.U8(0);
    StateWriter twice;
    twice.U8(1 + 5);  // room properties
    twice.U8(2);
    for (int i = 0; i < 2; ++i) {
        twice.Str("m");
        twice.U8(0);
    }
    const std::vector<std::vector<uint8_t>> raw = {
        tooMany.bytes(), twice.bytes(), {1 + 5, 1, 1, 0, 'm', 99}, {1 + 11, 1, 0, 0, 0, 7, 1, 0, 'F', 0},
        {200}, std::vector<uint8_t>(kMaxClientPacket + 1, 1 + 4),
    };
    for (const auto& r : raw) EXPECT_FALSE(DecodeClient(r.data(), r.size(), error)) << r.size();
    EXPECT_FALSE(DecodeClient(nullptr, 0, error));
}

TEST(Wire, AJoinedSnapshotMustListItsOwnActorAndAtMostARoomOfPlayers) {
    std::string error;
    RoomSnapshot room;
    room.name = "r";
    room.players = {NetPlayer{1, "a", "", {}}};
    auto bytes = Encode(ServerMessage(room_event::Joined{room, 5}));
    EXPECT_FALSE(DecodeServer(bytes.data(), bytes.size(), error));
    for (int i = 2; i <= kMaxPlayersPerRoom + 1; ++i) room.players.push_back(NetPlayer{i, "p", "", {}});
    bytes = Encode(ServerMessage(room_event::Joined{room, 1}));
    EXPECT_FALSE(DecodeServer(bytes.data(), bytes.size(), error));
    room.players[0].actor = -3;
    room.players.resize(1);
    bytes = Encode(ServerMessage(room_event::PlayerEntered{room.players[0]}));
    EXPECT_FALSE(DecodeServer(bytes.data(), bytes.size(), error));
}
