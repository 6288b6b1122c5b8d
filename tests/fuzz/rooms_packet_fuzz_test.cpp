// The rooms packets under mutation: whatever bytes a peer sends, in whatever order, the decoders,
// the service's rules and a client's session never crash, and what they accept is canonical.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/buggy-rooms/room_logic.h"
#include "platform/core/testing/world.h"
#include "platform/net/network_session.h"
#include "platform/net/recording_rooms_client.h"
#include "tests/app/buggy-rooms/recording_outbox.h"
#include "tests/fuzz/mutator.h"
#include "tests/platform/net/sample_messages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using buggy::fuzz::Mutator;
using namespace engine;

constexpr std::uint64_t kSeed = 20270115;
constexpr int kInputs = 20000;
constexpr int kShards = 4;

// Global because the sanitizers' death callback is a plain function pointer and can capture
// nothing. Each loop must store its input here before handing it to the code under test, or the
// wrong bytes are written out.
std::string g_current;
void WriteCurrent(const char* why) {
    const std::string file = std::string(BUGGY_FUZZ_OUT) + "/rooms-crash-input";
    std::ofstream(file, std::ios::binary) << g_current;
    std::fprintf(stderr, "%s; the input is in %s\n", why, file.c_str());
}

// Copies by iterator range, so zero bytes inside a packet survive the trip into the mutator's
// strings.
std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

std::vector<std::string> ClientSeeds() {
    std::vector<std::string> out;
    for (const auto& m : engine::testing::EveryClientMessage()) out.push_back(Bytes(wire::Encode(m)));
    return out;
}
std::vector<std::string> ServerSeeds() {
    std::vector<std::string> out;
    for (const auto& m : engine::testing::EveryServerMessage()) out.push_back(Bytes(wire::Encode(m)));
    return out;
}

// Tokens that hold a zero byte are built with an explicit length. From a plain literal, the string
// would end at the first zero: the one-byte token would be empty and the four-byte ones two bytes
// long.
const std::vector<std::string> kTokens = {std::string("\x00", 1), "\xff", "\x7f", std::string("\xe8\x03\x00\x00", 4),
                                          std::string("\xd1\x07\x00\x00", 4), "\x40", "\x41", "\x08", "\x07", "m", "t"};

// ---- the decoders ----

void TryDecoders(const std::string& input) {
    g_current = input;
    const auto* data = reinterpret_cast<const uint8_t*>(input.data());
    std::string error;
    // Accepted bytes must encode back to exactly the input, so a decoder may not tolerate trailing
    // bytes or a second spelling of the same message. A refusal must come with a reason.
    if (auto m = wire::DecodeClient(data, input.size(), error)) {
        const auto again = wire::Encode(*m);
        ASSERT_EQ(Bytes(again), input) << "an accepted client packet is not canonical";
    } else {
        ASSERT_FALSE(error.empty());
    }
    // The same bytes go to the other decoder too. The error text may still be the client
    // decoder's, so only an accepted packet is checked here.
    if (auto m = wire::DecodeServer(data, input.size(), error)) {
        const auto again = wire::Encode(*m);
        ASSERT_EQ(Bytes(again), input) << "an accepted service packet is not canonical";
    }
}

// ---- the service's rules: three players in a room, each sending whatever comes ----

struct RulesUnderFire {
    app::rooms::testing::RecordingOutbox out;
    double now = 0;
    // Declared after out and now because it is built on the one and its clock reads the other. The
    // clock captures this, so the struct has to stay where it was constructed. Nothing advances
    // now, so the rules see time stand still at 0.
    app::rooms::RoomsLogic logic{out, [](std::string_view) {}, [this] { return now; }};

    // The order matters: each peer connects and says hello before any room request, and the room
    // is created before the others join it. Peer 1 then instantiates an object, so later packets
    // have something to act on.
    RulesUnderFire() {
        for (app::rooms::PeerId p = 1; p <= 3; ++p) {
            logic.OnConnect(p);
            Send(p, wire::c::Hello{wire::kProtocol, "buggy", "1.3"});
        }
        RoomOptions o;
        o.customProperties = {{"m", 0}, {"t", 0}};
        o.lobbyProperties = {"m", "t"};
        Send(1, wire::c::Create{"fuzz", o, "a", ""});
        Send(2, wire::c::Join{"fuzz", "b", ""});
        Send(3, wire::c::Join{"fuzz", "c", ""});
        Send(1, wire::c::Instantiate{1001, "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {}});
    }
    // Typed messages are encoded first, so the setup enters by the same OnPacket call as the
    // mutated bytes.
    void Send(app::rooms::PeerId p, const wire::ClientMessage& m) {
        const auto b = wire::Encode(m);
        logic.OnPacket(p, b.data(), b.size());
    }
};

// ---- a client's session, fed whatever the service might send ----

class Sink : public Behaviour {
public:
    // Does nothing on purpose: it gives calls named Sync a registered method to land on.
    void Sync(const NetArgs&) {}
    static void Methods(MethodTable<Sink>& m) { m.Add("Sync", &Sink::Sync); }
};

class RoomsFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleLevel(LogLevel::Off);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback([] { WriteCurrent("the sanitizers stopped a rooms packet handler"); });
#endif
    }
    void TearDown() override {
        Log::SetConsoleLevel(LogLevel::Info);
        if (HasFailure()) WriteCurrent("a rooms packet handler failed a check");
    }
};

// The parameter is added to the seed, so the shards try different inputs. With 20000 inputs and 4
// shards, the first two tests run 5000 rounds each.
class RoomsFuzzShard : public RoomsFuzz, public ::testing::WithParamInterface<int> {};

TEST_P(RoomsFuzzShard, MutatedPacketsAreDecodedOrRefusedCleanly) {
    std::vector<std::string> seeds = ClientSeeds();
    for (const auto& s : ServerSeeds()) seeds.push_back(s);
    Mutator mutator(kSeed + static_cast<std::uint64_t>(GetParam()), seeds, kTokens);
    for (int i = 0; i < kInputs / kShards; ++i) {
        TryDecoders(mutator.Next());
        if (HasFatalFailure()) return;
    }
}

TEST_P(RoomsFuzzShard, TheServiceTakesMutatedAndOutOfOrderRequestsFromEveryPeer) {
    // The multiplier gives this test other seeds than the decoder test has for the same shard.
    Mutator mutator(kSeed * 3 + static_cast<std::uint64_t>(GetParam()), ClientSeeds(), kTokens);
    const std::vector<std::string> valid = ClientSeeds();
    RulesUnderFire rules;
    for (int i = 0; i < kInputs / kShards; ++i) {
        // Half the time a valid request out of its place (a destroy before the instantiation, a
        // call after a leave, a second hello), else a mutated one.
        const std::string input = (i % 2) ? valid[static_cast<size_t>(i * 7919) % valid.size()] : mutator.Next();
        g_current = input;
        // Peers take turns as 1, 2, 3. Because the kind of input alternates by twos, each peer
        // sends both valid and mutated requests.
        const app::rooms::PeerId peer = 1 + static_cast<app::rooms::PeerId>(i % 3);
        rules.logic.OnPacket(peer, reinterpret_cast<const uint8_t*>(input.data()), input.size());
        if (i % 500 == 0) {
            // Someone drops out and comes back, so rooms empty and fill again.
            rules.logic.OnDisconnect(peer);
            // A returning peer has to repeat the hello before joining. The rounds 0, 500 and 1000
            // fall on peers 1, 3 and 2, so each of them gets its turn at dropping out.
            rules.logic.OnConnect(peer);
            rules.Send(peer, wire::c::Hello{wire::kProtocol, "buggy", "1.3"});
            rules.Send(peer, wire::c::Join{"fuzz", "back", ""});
        }
        ASSERT_TRUE(rules.out.decodeErrors.empty()) << rules.out.decodeErrors.front();
        ASSERT_LE(rules.logic.playerCount(), 3);
        // Comes after the assertions, so this round's decode errors are looked at before the
        // outbox is emptied.
        if (i % 200 == 0) rules.out.Clear();
    }
}

TEST_P(RoomsFuzzShard, AClientSessionTakesMutatedAndOutOfOrderEvents) {
    engine::testing::World world(0.02f);
    world.AddScene("Race", 0, [](Scene& s) {
        // This view exists from the start under a fixed id, so events can hit a live object even
        // before anything is instantiated.
        auto& gate = s.Create("Gate");
        gate.AddComponent<NetworkView>().viewId = 1;
        gate.AddComponent<Sink>();
    });
    for (const char* path : {"Cars/Buggy", "Traps/BombTrigger"}) {
        world.AddTemplate(path, [](GameObject& root) {
            root.AddComponent<NetworkView>();
            root.AddComponent<Sink>();
        });
    }
    world.Load("Race");
    auto owned = std::make_unique<RecordingRoomsClient>();
    // The session takes ownership on the next line. This plain pointer is kept for pushing events
    // and is good only while the session holds the client.
    RecordingRoomsClient* fake = owned.get();
    NetworkSession::Get().SetClient(std::move(owned));
    NetworkSession::Get().automaticallySyncScene = true;
    Mutator mutator(kSeed * 5 + static_cast<std::uint64_t>(GetParam()), ServerSeeds(), kTokens);
    const std::vector<std::string> valid = ServerSeeds();
    for (int i = 0; i < kInputs / kShards / 4; ++i) {
        // Valid events out of their place (a leave for a player never seen, calls and state for
        // views never made, a second join) between mutated ones.
        const std::string input = (i % 2) ? valid[static_cast<size_t>(i * 7919) % valid.size()] : mutator.Next();
        g_current = input;
        std::string error;
        auto m = wire::DecodeServer(reinterpret_cast<const uint8_t*>(input.data()), input.size(), error);
        if (m) {
            std::visit(
                [&](auto& e) {
                    using T = std::decay_t<decltype(e)>;
                    // Welcome and Pong are decoded but not pushed. The test is made at compile
                    // time, so the conversion to RoomEvent is not even instantiated for those two
                    // types.
                    if constexpr (!std::is_same_v<T, wire::s::Welcome> && !std::is_same_v<T, wire::s::Pong>)
                        fake->Push(RoomEvent(std::move(e)));
                },
                *m);
        }
        // Stepping on every eighth round lets events pile up, so one frame may meet several of
        // them.
        if (i % 8 == 0) world.Step();
        ASSERT_FALSE(HasFatalFailure());
    }
    // The last step inside the loop is at round 1248 of 0 to 1249, so the final input still needs
    // a frame.
    world.Step(3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoomsFuzzShard, ::testing::Range(0, kShards));

}  // namespace
