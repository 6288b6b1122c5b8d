// The rooms wire codec: every message survives a round trip, and anything malformed, truncated,
// oversized or out of bounds is refused with a reason instead of being half-read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/wire.h"
#include "tests/platform/net/sample_messages.h"

using namespace engine;
using namespace engine::wire;
using engine::testing::EveryClientMessage;
using engine::testing::EveryServerMessage;
using engine::testing::SomeProperties;


// Goes from message to bytes to message to bytes and compares the two byte strings. That needs no
// equality operator on the message types, and the index check catches a message decoded as another
// type.
TEST(Wire, EveryMessageRoundTripsByteForByte) {
    std::string error;
    for (const ClientMessage& m : EveryClientMessage()) {
        const auto bytes = Encode(m);
        auto back = DecodeClient(bytes.data(), bytes.size(), error);
        // An ASSERT, because the lines after it dereference the decoded result.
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
    // Element 1 is the Create sample; std::get would throw if it had come back as any other
    // message.
    auto create = std::get<c::Create>(*DecodeClient(bytes.data(), bytes.size(), error));
    EXPECT_EQ(create.options.customProperties, SomeProperties());
    EXPECT_EQ(create.options.lobbyProperties, (std::vector<std::string>{"m", "t"}));
    EXPECT_FALSE(create.options.visible);
}

// Tries every proper prefix of each message, from no bytes at all to one byte short, so no field
// may be optional at the end of a packet. A complete client message with an extra byte must fail
// too.
TEST(Wire, EveryTruncationAndEveryTrailingByteIsRefused) {
    std::string error;
    for (const ClientMessage& m : EveryClientMessage()) {
        auto bytes = Encode(m);
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_FALSE(DecodeClient(bytes.data(), cut, error)) << "client " << m.index() << " cut at " << cut;
        bytes.push_back(0);
        EXPECT_FALSE(DecodeClient(bytes.data(), bytes.size(), error));
        // The reason is checked as well, to show the packet was refused for its surplus byte and
        // not for something misread earlier.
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
    // Starting from a plain int, each pass wraps the value in one more array, giving kMaxDepth + 1
    // arrays around it.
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
        // Encode still has to produce bytes for these over-limit messages; the refusal is expected
        // from the decoder, which cannot assume that a packet came from this encoder.
        const auto bytes = Encode(c.message);
        EXPECT_FALSE(DecodeClient(bytes.data(), bytes.size(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }

    // An array claiming more elements than allowed, a map with a key twice, an unknown value tag,
    // a call target past the last, an unknown message type and an oversized packet.
    StateWriter tooMany;
    // The first byte is the message's place in the client list plus one: Call is element 11 and is
    // written as 12, and room properties, element 5, as 6.
    tooMany.U8(1 + 11);  // a call
    tooMany.I32(1);
    tooMany.U8(0);
    tooMany.Str("F");
    // The count is a single byte, so this tests the limit only while kMaxElements + 1 is at most
    // 255. Above that the cast would wrap and claim fewer elements.
    tooMany.U8(static_cast<uint8_t>(kMaxElements + 1));
    // Writes as many elements as were claimed, since the loop includes kMaxElements itself. The
    // packet is thus not cut short, and the count is what should get it refused.
    for (int i = 0; i <= static_cast<int>(kMaxElements); ++i) tooMany.U8(0);
    StateWriter twice;
    twice.U8(1 + 5);  // room properties
    // Two entries are claimed and two are written, both under the key "m", so the repeat is the
    // only thing wrong.
    twice.U8(2);
    for (int i = 0; i < 2; ++i) {
        twice.Str("m");
        twice.U8(0);
    }
    // The short literals follow the same field order as the two writers above.
    const std::vector<std::vector<uint8_t>> raw = {
        tooMany.bytes(), twice.bytes(), {1 + 5, 1, 1, 0, 'm', 99}, {1 + 11, 1, 0, 0, 0, 7, 1, 0, 'F', 0},
        {200}, std::vector<uint8_t>(kMaxClientPacket + 1, 1 + 4),
    };
    for (const auto& r : raw) EXPECT_FALSE(DecodeClient(r.data(), r.size(), error)) << r.size();
    // A null pointer with length zero must be refused like any other packet that is too short.
    EXPECT_FALSE(DecodeClient(nullptr, 0, error));
}

TEST(Wire, AJoinedSnapshotMustListItsOwnActorAndAtMostARoomOfPlayers) {
    std::string error;
    RoomSnapshot room;
    room.name = "r";
    room.players = {NetPlayer{1, "a", "", {}}};
    // The room lists only actor 1 while the message says the receiver is actor 5, so the client
    // would have no entry for itself.
    auto bytes = Encode(ServerMessage(room_event::Joined{room, 5}));
    EXPECT_FALSE(DecodeServer(bytes.data(), bytes.size(), error));
    // Adds actors 2 to kMaxPlayersPerRoom + 1, which with actor 1 makes one player too many. The
    // next message names actor 1, who is listed, so the count alone is at fault.
    for (int i = 2; i <= kMaxPlayersPerRoom + 1; ++i) room.players.push_back(NetPlayer{i, "p", "", {}});
    bytes = Encode(ServerMessage(room_event::Joined{room, 1}));
    EXPECT_FALSE(DecodeServer(bytes.data(), bytes.size(), error));
    // A negative actor number must be refused for a single entering player too, not just inside a
    // snapshot.
    room.players[0].actor = -3;
    room.players.resize(1);
    bytes = Encode(ServerMessage(room_event::PlayerEntered{room.players[0]}));
    EXPECT_FALSE(DecodeServer(bytes.data(), bytes.size(), error));
}
