// The rooms rules without a network: matchmaking, room limits, the master, buffered objects and
// the requests a peer may not make.
#include <gtest/gtest.h>

#include "app/buggy-rooms/room_logic.h"
#include "tests/app/buggy-rooms/recording_outbox.h"

using namespace app::rooms;
using namespace engine;
using app::rooms::testing::RecordingOutbox;
namespace c = engine::wire::c;
namespace re = engine::room_event;

namespace {

// Messages cross the wire format in both directions: Send encodes a request and hands the bytes to
// the logic, and the outbox decodes each reply before storing it. The logic is declared last
// because it is built from the outbox and from callbacks that read the log and the clock, so those
// must exist before it and outlive it.
struct Rules : ::testing::Test {
    RecordingOutbox out;
    std::vector<std::string> log;
    // The logic reads this through its clock callback. No test here changes it, so time stands
    // still at 0.
    double now = 0;
    RoomsLogic logic{out, [this](std::string_view l) { log.emplace_back(l); }, [this] { return now; }};

    // Replies are recorded by the time this returns, so a test can check them on the next line
    // without waiting.
    void Send(PeerId peer, const wire::ClientMessage& m) {
        const auto bytes = wire::Encode(m);
        logic.OnPacket(peer, bytes.data(), bytes.size());
    }
    // A peer is usable after two steps, the transport's connect and an accepted hello. Tests about
    // the hello itself call logic.OnConnect directly instead.
    void Connect(PeerId peer, const std::string& version = "1.3") {
        logic.OnConnect(peer);
        Send(peer, c::Hello{wire::kProtocol, "buggy", version});
    }
    // Listing both keys in lobbyProperties is what lets JoinRandom match on them; customProperties
    // alone would not be searchable.
    static RoomOptions Public(int m, int t) {
        RoomOptions o;
        o.customProperties = {{"m", m}, {"t", t}};
        o.lobbyProperties = {"m", "t"};
        return o;
    }
    // Sets the same properties as Public but lists none for the lobby, and publishes user ids to
    // the room's members.
    static RoomOptions Private(int m, int t) {
        RoomOptions o;
        o.customProperties = {{"m", m}, {"t", t}};
        o.publishUserId = true;
        return o;
    }
    // The room a peer is in, as its last Joined said.
    std::string RoomOf(PeerId peer) {
        // This reads recorded messages, not current membership: after a Leave it still gives the
        // old room, and after out.Clear() it gives an empty string. Tests that clear the outbox
        // therefore fetch the name first.
        auto joined = out.Of<re::Joined>(peer);
        return joined.empty() ? std::string() : joined.back().room.name;
    }
    // Returns 0 when no Joined is on record.
    int ActorOf(PeerId peer) {
        auto joined = out.Of<re::Joined>(peer);
        return joined.empty() ? 0 : joined.back().localActor;
    }
    bool Logged(const std::string& fragment) const {
        for (const auto& l : log)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(Rules, RandomJoinsMatchOnTheListedPropertiesAndTheVersionOnly) {
    Connect(1);
    Send(1, c::Create{"", Public(0, 2), "a", ""});
    // The room was created with an empty name, so the name it was given has to be read back from
    // the Joined reply.
    const std::string forest2 = RoomOf(1);
    ASSERT_FALSE(forest2.empty());
    struct Case {
        const char* what;
        std::string version;
        NetMap expected;
        // Zero sets no condition: the first case passes 0 and still finds a room that holds seven.
        int expectedMax;
        bool finds;
    };
    // A filter may name fewer properties than the room lists, as {"m", 0} with 7 players does, but
    // each one it names must be listed and equal in type as well as value.
    const std::vector<Case> cases = {
        {"same environment and track", "1.3", {{"m", 0}, {"t", 2}}, 0, true},
        {"another track", "1.3", {{"m", 0}, {"t", 3}}, 0, false},
        {"another environment", "1.3", {{"m", 1}, {"t", 2}}, 0, false},
        {"a property the room does not list", "1.3", {{"m", 0}, {"x", 1}}, 0, false},
        {"another version", "1.4", {{"m", 0}, {"t", 2}}, 0, false},
        {"the room's max players", "1.3", {{"m", 0}}, 7, true},
        {"another max players", "1.3", {{"m", 0}}, 4, false},
        {"the text \"0\" for an int", "1.3", {{"m", "0"}, {"t", 2}}, 0, false},
    };
    // Each case gets a fresh peer, 11 to 18, so the joins and failures counted for it cannot come
    // from an earlier case.
    PeerId peer = 10;
    for (const Case& k : cases) {
        Connect(++peer, k.version);
        Send(peer, c::JoinRandom{k.expected, k.expectedMax, "p", ""});
        EXPECT_EQ(RoomOf(peer) == forest2, k.finds) << k.what;
        EXPECT_EQ(out.Of<re::RandomJoinFailed>(peer).size(), k.finds ? 0u : 1u) << k.what;
        // Leaving puts the room back to its creator alone, so later cases meet the same room.
        if (k.finds) Send(peer, c::Leave{});
    }
}

TEST_F(Rules, PrivateRoomsAreNeverFoundAtRandomAndAreJoinedByTheirCode) {
    Connect(1);
    Send(1, c::Create{"123456", Private(0, 2), "host", "u-host"});
    ASSERT_EQ(RoomOf(1), "123456");
    Connect(2);
    Send(2, c::JoinRandom{{{"m", 0}, {"t", 2}}, 0, "p", ""});
    // An empty filter would match any room open to random joins, so this failure shows that the
    // private room is left out altogether, not just mismatched.
    Send(2, c::JoinRandom{{}, 0, "p", ""});
    EXPECT_EQ(out.Of<re::RandomJoinFailed>(2).size(), 2u);
    // A random joiner that then creates the public room never meets the private host.
    Send(2, c::Create{"", Public(0, 2), "p", ""});
    EXPECT_NE(RoomOf(2), "123456");
    Connect(3);
    Send(3, c::Join{"123456", "guest", "u-guest"});
    ASSERT_EQ(RoomOf(3), "123456");
    // User ids are published in this room; the properties travel for the guest to adopt.
    auto joined = out.Of<re::Joined>(3).back();
    EXPECT_EQ(joined.room.players[0].userId, "u-host");
    EXPECT_EQ(IntOf(joined.room.properties, "t"), 2);
}

TEST_F(Rules, JoinByNameFailsForMissingClosedAndFullRooms) {
    Connect(1);
    Send(1, c::Join{"999999", "a", ""});
    ASSERT_EQ(out.Of<re::JoinFailed>(1).size(), 1u);
    EXPECT_EQ(out.Of<re::JoinFailed>(1)[0].code, RoomError::NotFound);

    RoomOptions big = Private(0, 0);
    big.maxPlayers = 20;  // more than a room holds: held to seven
    Send(1, c::Create{"555555", big, "a", ""});
    EXPECT_EQ(out.Of<re::Joined>(1).back().room.maxPlayers, kMaxPlayersPerRoom);
    // Six joiners, peers 2 to 7, and the creator fill the seven places, so peer 8 is one too many.
    for (PeerId p = 2; p <= 7; ++p) {
        Connect(p);
        Send(p, c::Join{"555555", "p", ""});
        ASSERT_EQ(RoomOf(p), "555555");
    }
    Connect(8);
    Send(8, c::Join{"555555", "late", ""});
    Send(8, c::Create{"555555", Private(0, 0), "late", ""});
    ASSERT_EQ(out.Of<re::JoinFailed>(8).size(), 1u);
    EXPECT_EQ(out.Of<re::JoinFailed>(8)[0].code, RoomError::Full);
    EXPECT_EQ(out.Of<re::CreateFailed>(8).at(0).code, RoomError::NameTaken);

    // Freeing a place first leaves six of seven taken, so the next refusal can only be for the
    // closed room and not for a full one. Peer 1 created the room and is still its master, so its
    // SetOpen is obeyed.
    Send(2, c::Leave{});
    Send(1, c::SetOpen{false});
    Send(8, c::Join{"555555", "late", ""});
    EXPECT_EQ(out.Of<re::JoinFailed>(8).back().code, RoomError::Closed);
    EXPECT_TRUE(out.Of<re::RoomOpenChanged>(3).size() == 1 && !out.Of<re::RoomOpenChanged>(3)[0].open);
}

TEST_F(Rules, TheEarliestRemainingPlayerBecomesMasterAndLeaversTakeTheirObjectsWithThem) {
    for (PeerId p = 1; p <= 3; ++p) Connect(p);
    Send(1, c::Create{"", Public(1, 0), "a", ""});
    const std::string room = RoomOf(1);
    Send(2, c::Join{room, "b", ""});
    Send(3, c::Join{room, "c", ""});
    Send(1, c::SetPlayerProperties{{{"score", 1}}});
    Send(1, c::Instantiate{1001, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {NetValue(0)}});
    Send(2, c::Instantiate{2001, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {}});
    // Drops the traffic of the setup, so that peer 3's list holds just what the disconnect causes.
    out.Clear();
    logic.OnDisconnect(1);  // the master goes without a word
    const auto& seen = out.sent[3];
    ASSERT_EQ(seen.size(), 3u);
    // The order is part of the check: std::get throws if a message is of another kind. The object
    // goes first, then its owner, and the new master is named last.
    EXPECT_EQ(std::get<re::Destroyed>(seen[0].message).viewId, 1001);
    const auto& left = std::get<re::PlayerLeft>(seen[1].message).player;
    EXPECT_EQ(left.nickname, "a");
    // The leaver's properties travel with the PlayerLeft message, so the others can still read the
    // score of a player who is gone.
    EXPECT_EQ(IntOf(left.properties, "score"), 1);
    EXPECT_EQ(std::get<re::MasterSwitched>(seen[2].message).newMaster, 2);

    // A late joiner gets the objects still alive, and only those.
    Connect(4);
    Send(4, c::Join{room, "d", ""});
    auto made = out.Of<re::Instantiated>(4);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].viewId, 2001);
    EXPECT_EQ(ActorOf(4), 4);  // actor numbers are never reused in a room
}

TEST_F(Rules, OnlyTheMasterClosesLoadsAndDestroysOthersObjects) {
    for (PeerId p = 1; p <= 2; ++p) Connect(p);
    Send(1, c::Create{"", Public(0, 0), "master", ""});
    const std::string room = RoomOf(1);
    Send(2, c::Join{room, "guest", ""});
    Send(1, c::Instantiate{1001, "Traps/BombTrigger", {}, {0, 0, 0, 1}, 0, {}});
    // With the joining traffic cleared, an empty list for peer 1 proves that none of the three
    // refused requests reached the master.
    out.Clear();
    Send(2, c::SetOpen{false});
    Send(2, c::LoadLevel{"desert_01"});
    Send(2, c::Destroy{1001});
    EXPECT_TRUE(out.sent[1].empty());
    EXPECT_TRUE(Logged("only the master opens or closes the room"));
    EXPECT_TRUE(Logged("only the master loads a level"));
    EXPECT_TRUE(Logged("only the owner or the master destroys view 1001"));

    // Actor 2 owns this view, so the Destroy that follows succeeds by the master's right and not
    // by ownership.
    Send(2, c::Instantiate{2001, "Traps/OilSpillTrigger", {}, {0, 0, 0, 1}, 0, {}});
    Send(1, c::Destroy{2001});  // the master clears another's trap
    Send(1, c::LoadLevel{"desert_01"});
    EXPECT_EQ(out.Of<re::Destroyed>(2).at(0).viewId, 2001);
    EXPECT_EQ(out.Of<re::LevelLoaded>(2).at(0).level, "desert_01");
    Connect(3);
    Send(3, c::Join{room, "late", ""});
    // Peer 3 joined after the level was loaded, so it learns the level from the room's state in
    // Joined.
    EXPECT_EQ(out.Of<re::Joined>(3).at(0).room.level, "desert_01");
}

TEST_F(Rules, ViewIdsCallsAndStateAreCheckedAgainstTheRoom) {
    for (PeerId p = 1; p <= 2; ++p) Connect(p);
    Send(1, c::Create{"", Public(0, 0), "a", ""});
    Send(2, c::Join{RoomOf(1), "b", ""});
    out.Clear();
    // Object ids run in blocks of a thousand by actor number: 1005 falls in actor 1's block, and
    // actor 2's first usable id is 2001.
    Send(2, c::Instantiate{1005, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {}});  // actor 1's range
    Send(2, c::Instantiate{2000, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {}});  // not an object id
    Send(2, c::Call{4242, CallTarget::Others, "Sync", {}});
    Send(2, c::State{1001, {1}});
    EXPECT_TRUE(out.sent[1].empty());
    EXPECT_TRUE(Logged("view id 1005 is not in this actor's range"));
    EXPECT_TRUE(Logged("call 'Sync' for unknown view 4242"));
    EXPECT_TRUE(Logged("state for view 1001, which this actor does not own"));

    Send(2, c::Instantiate{2001, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {}});
    Send(2, c::Instantiate{2001, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {}});
    EXPECT_TRUE(Logged("view id 2001 is taken"));
    Send(2, c::Call{2001, CallTarget::Others, "Sync", {NetValue(1)}});
    Send(2, c::Call{1, CallTarget::AllViaServer, "StartRace", {}});  // a scene view
    Send(2, c::State{2001, {1, 2}});
    // Peer 1 gets both calls, the one to Others and the one to AllViaServer.
    EXPECT_EQ(out.Of<re::Called>(1).size(), 2u);
    ASSERT_EQ(out.Of<re::Called>(2).size(), 1u);  // only the one via the server comes back
    EXPECT_EQ(out.Of<re::Called>(2)[0].method, "StartRace");
    EXPECT_EQ(out.Of<re::Called>(1)[0].sender, 2);
    ASSERT_EQ(out.Of<re::State>(1).size(), 1u);
    // State was the last thing sent, so back() is that message. It goes out unreliably.
    EXPECT_FALSE(out.sent[1].back().reliable);
}

TEST_F(Rules, RequestsBeforeTheHelloAndBadHellosAreRefused) {
    logic.OnConnect(1);
    Send(1, c::Create{"", Public(0, 0), "a", ""});
    EXPECT_TRUE(out.sent[1].empty());
    EXPECT_TRUE(Logged("a request before the hello"));
    logic.OnConnect(2);
    Send(2, c::Hello{wire::kProtocol + 1, "buggy", "1.3"});
    EXPECT_EQ(out.dropped.at(2), EnetDropReason::Refused);
    const uint8_t garbage[] = {0xff, 0x00, 0x13};
    // The bytes go straight to OnPacket because Send can only produce well-formed messages.
    logic.OnPacket(1, garbage, sizeof garbage);
    EXPECT_TRUE(Logged("malformed packet"));
}

TEST_F(Rules, PropertiesAreBoundedAndReachTheOthers) {
    for (PeerId p = 1; p <= 2; ++p) Connect(p);
    Send(1, c::Create{"", Public(0, 0), "a", ""});
    Send(2, c::Join{RoomOf(1), "b", ""});
    Send(2, c::SetPlayerProperties{{{"score", 2}}});
    EXPECT_EQ(IntOf(out.Of<re::PlayerPropertiesChanged>(1).at(0).changed, "score"), 2);
    // The sender gets no echo of its own change.
    EXPECT_TRUE(out.Of<re::PlayerPropertiesChanged>(2).empty());
    // Growing a player's properties past the bound a bit at a time is refused.
    for (int i = 0; i < 20; ++i)
        Send(2, c::SetPlayerProperties{{{"k" + std::to_string(i), std::string(200, 'x')}}});
    // Each update adds one 200-character value under a new key, 4000 characters over the twenty.
    // No single message is large, so the limit has to be applied to the merged properties.
    EXPECT_TRUE(Logged("player properties would grow past the limit"));
}
