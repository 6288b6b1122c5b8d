// The real service and real clients on loopback: matchmaking, the partition by version, full
// rooms, the master switch, one order of calls for everyone, state and the clock, a killed client
// and the causes of a disconnect.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <algorithm>
#include <thread>

#include "app/buggy-rooms/embedded_rooms.h"
#include "app/buggy-rooms/rooms_service.h"
#include "platform/net/enet_rooms_client.h"

// POSIX leaves this declaration to the program. The killed-client test passes it on so that the
// probe gets this process's environment.
extern char** environ;

using namespace engine;
namespace re = engine::room_event;

namespace {

// Events reach a test through Pump alone, and they are kept for the whole life of the Player. A
// test can therefore look back at what arrived while it was waiting for something else.
struct Player {
    explicit Player(std::string nick, EnetClientOptions o = {}) : client(o) { client.SetNickname(std::move(nick)); }
    EnetRoomsClient client;
    std::vector<RoomEvent> events;

    // Service lets the client do its work, then the queue is drained to the end. e can be used
    // again after the move because each successful Poll fills it anew.
    void Pump() {
        client.Service();
        RoomEvent e;
        while (client.Poll(e)) events.push_back(std::move(e));
    }
    // Copies the events of one type in the order they arrived and removes none, so the counts grow
    // over a test unless events is cleared.
    template <class T>
    std::vector<T> All() const {
        std::vector<T> out;
        for (const auto& e : events)
            if (const T* t = std::get_if<T>(&e)) out.push_back(*t);
        return out;
    }
    template <class T>
    bool Has() const { return !All<T>().empty(); }
};

// Runs the listed players on this one thread until done holds; a player left out of the list is
// not pumped during the wait. The condition is checked once more after the deadline, so even a
// wait of zero seconds gives its true state. A condition that is always false turns the call into
// pumping for a fixed time.
bool PumpUntil(const std::vector<Player*>& players, const std::function<bool()>& done, double seconds = 5.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        for (Player* p : players) p->Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

RoomOptions Public(int m, int t) {
    RoomOptions o;
    o.customProperties = {{"m", m}, {"t", t}};
    // These names open m and t to random joins. The private room further down carries the same two
    // properties without naming them, and a random join does not find it.
    o.lobbyProperties = {"m", "t"};
    return o;
}

struct Loopback : ::testing::Test {
    std::unique_ptr<app::rooms::InProcessService> service;
    void SetUp() override {
        app::rooms::ServiceOptions o;
        // The short timeout lets the killed-client test see its silent client dropped well within
        // its wait of 6 seconds.
        o.heartbeatTimeoutMs = 1500;
        o.log = [](std::string_view) {};
        service = app::rooms::InProcessService::Start(o);
        ASSERT_NE(service, nullptr);
        ASSERT_NE(service->port(), 0);
    }
    RoomsEndpoint endpoint() const { return {"127.0.0.1", service->port()}; }
    void Connect(Player& p, const std::string& version = "1.3") {
        p.client.Connect(endpoint(), "buggy", version);
        // A failed ASSERT leaves just this helper, and the test that called it goes on.
        ASSERT_TRUE(PumpUntil({&p}, [&] { return p.client.IsConnected(); }));
    }
    // As the public lobby does: a random join, and a room of its own when none matches.
    void JoinOrCreate(Player& p, int m, int t) {
        p.client.JoinRandomRoom({{"m", m}, {"t", t}}, 0);
        // The wait ends on either answer. Has looks through the whole log, so an earlier
        // RandomJoinFailed would end it at once; each player in these tests goes through here a
        // single time.
        ASSERT_TRUE(PumpUntil({&p}, [&] { return p.client.Room() || p.Has<re::RandomJoinFailed>(); }));
        if (!p.client.Room()) {
            p.client.CreateRoom("", Public(m, t));
            ASSERT_TRUE(PumpUntil({&p}, [&] { return p.client.Room() != nullptr; }));
        }
    }
};

}  // namespace

TEST_F(Loopback, PlayersOfOneEnvironmentAndTrackShareARoomAndOthersDoNot) {
    Player a("a"), b("b"), c("c");
    for (Player* p : {&a, &b, &c}) Connect(*p);
    JoinOrCreate(a, 0, 2);
    JoinOrCreate(b, 0, 2);
    JoinOrCreate(c, 0, 3);
    EXPECT_EQ(a.client.Room()->name, b.client.Room()->name);
    EXPECT_NE(a.client.Room()->name, c.client.Room()->name);
    EXPECT_EQ(b.client.Room()->playerCount(), 2);
    EXPECT_EQ(b.client.Room()->masterActor, a.client.LocalActor());
    // Joining b pumped b alone, so a's notice of it may still be waiting to be fetched.
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has<re::PlayerEntered>(); }));
    EXPECT_EQ(a.All<re::PlayerEntered>()[0].player.nickname, "b");
    EXPECT_TRUE(a.client.IsMasterClient());
    EXPECT_FALSE(b.client.IsMasterClient());
}

TEST_F(Loopback, PublicAndPrivatePlayersNeverMeetAndAMissingCodeIsRefused) {
    // The version carries the connection scene's build index, so the two lobbies never share.
    Player host("host"), guest("guest"), stranger("stranger");
    Connect(host, "1.7");
    Connect(guest, "1.7");
    Connect(stranger, "1.6");
    RoomOptions priv;
    priv.customProperties = {{"m", 0}, {"t", 2}};
    priv.publishUserId = true;
    host.client.CreateRoom("482913", priv);
    ASSERT_TRUE(PumpUntil({&host}, [&] { return host.client.Room() != nullptr; }));

    // The stranger gives the right name but is connected under version 1.6 while the room is under
    // 1.7, so it gets the same NotFound as for a name that does not exist.
    stranger.client.JoinRoom("482913");
    guest.client.JoinRandomRoom({{"m", 0}, {"t", 2}}, 0);
    ASSERT_TRUE(PumpUntil({&stranger, &guest},
                          [&] { return stranger.Has<re::JoinFailed>() && guest.Has<re::RandomJoinFailed>(); }));
    EXPECT_EQ(stranger.All<re::JoinFailed>()[0].code, RoomError::NotFound);

    guest.client.JoinRoom("111111");
    ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.All<re::JoinFailed>().size() == 1; }));
    EXPECT_EQ(guest.All<re::JoinFailed>()[0].code, RoomError::NotFound);
    guest.client.JoinRoom("482913");
    ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.client.Room() != nullptr; }));
    EXPECT_EQ(IntOf(guest.client.Room()->properties, "t"), 2);
}

TEST_F(Loopback, ARoomHoldsSevenAndTheNextMasterIsTheEarliestLeft) {
    // The players sit behind pointers so that their addresses in all stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Player*> all;
    for (int i = 0; i < 8; ++i) {
        players.push_back(std::make_unique<Player>("p" + std::to_string(i)));
        all.push_back(players.back().get());
        Connect(*players.back());
    }
    RoomOptions o = Public(1, 4);
    players[0]->client.CreateRoom("", o);
    ASSERT_TRUE(PumpUntil(all, [&] { return players[0]->client.Room() != nullptr; }));
    const std::string room = players[0]->client.Room()->name;
    // The joins go out together, and the service may take them in another order than this loop.
    // The checks below therefore compare actor numbers and do not tie one to a player's index.
    for (int i = 1; i < 7; ++i) players[i]->client.JoinRoom(room);
    ASSERT_TRUE(PumpUntil(all, [&] { return players[0]->client.Room()->playerCount() == 7; }));
    players[7]->client.JoinRoom(room);
    ASSERT_TRUE(PumpUntil(all, [&] { return players[7]->Has<re::JoinFailed>(); }));
    EXPECT_EQ(players[7]->All<re::JoinFailed>()[0].code, RoomError::Full);
    // Every player's copy agrees on who is in, in the order the service took them.
    for (int i = 1; i < 7; ++i) {
        // Each client fills its own copy of the room, so player 0 seeing seven does not mean that
        // the others do yet.
        ASSERT_TRUE(PumpUntil(all, [&] { return players[i]->client.Room()->playerCount() == 7; }));
        EXPECT_EQ(players[i]->client.Room()->players.size(), players[0]->client.Room()->players.size());
        for (size_t k = 0; k < players[0]->client.Room()->players.size(); ++k)
            EXPECT_EQ(players[i]->client.Room()->players[k].actor, players[0]->client.Room()->players[k].actor);
    }

    // The score is set right before leaving and must not get lost: PlayerLeft carries the
    // properties the player had last.
    players[0]->client.SetLocalPlayerProperties({{"score", 1}});
    players[0]->client.LeaveRoom();
    ASSERT_TRUE(PumpUntil(all, [&] {
        for (int i = 1; i < 7; ++i)
            if (!players[i]->Has<re::MasterSwitched>()) return false;
        return true;
    }));
    // The earliest joiner after the master: actor 2.
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(players[i]->client.Room()->masterActor, 2) << i;
        auto left = players[i]->All<re::PlayerLeft>();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(IntOf(left[0].player.properties, "score"), 1);
    }
    // Each client answers for itself whether it is the master, so the sum catches two claims as
    // well as none.
    int masters = 0;
    for (int i = 1; i < 7; ++i) masters += players[i]->client.IsMasterClient() ? 1 : 0;
    EXPECT_EQ(masters, 1);
    EXPECT_TRUE(players[0]->Has<re::Left>());
    EXPECT_EQ(players[0]->client.Room(), nullptr);
}

TEST_F(Loopback, EveryoneSeesCallsJoinsAndPropertiesInTheSameOrder) {
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Player*> all;
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::make_unique<Player>("p" + std::to_string(i)));
        all.push_back(players.back().get());
        Connect(*players.back());
    }
    players[0]->client.CreateRoom("order", Public(0, 0));
    ASSERT_TRUE(PumpUntil(all, [&] { return players[0]->client.Room() != nullptr; }));
    for (int i = 1; i < 4; ++i) players[i]->client.JoinRoom("order");
    ASSERT_TRUE(PumpUntil(all, [&] {
        for (auto* p : all)
            if (!p->client.Room() || p->client.Room()->playerCount() != 4) return false;
        return true;
    }));
    for (auto* p : all) p->events.clear();
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < 4; ++i) {
            // AllViaServer brings the call back to its sender through the service, so the sender
            // sees its own call at the same place in the order as the others do.
            players[i]->client.Call(1, "StartRace", CallTarget::AllViaServer, {NetValue(i), NetValue(round)});
            if (round % 5 == 0) players[i]->client.SetLocalPlayerProperties({{"score", round}});
        }
        for (auto* p : all) p->Pump();
    }
    const size_t expected = 4 * kRounds;
    ASSERT_TRUE(PumpUntil(all, [&] {
        for (auto* p : all)
            if (p->All<re::Called>().size() != expected) return false;
        return true;
    }));
    auto order = [](const Player& p) {
        std::vector<std::pair<int, int>> seq;
        for (const auto& c : p.All<re::Called>()) seq.emplace_back(*c.args[0].get<int32_t>(), *c.args[1].get<int32_t>());
        return seq;
    };
    const auto first = order(*players[0]);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(order(*players[i]), first) << "player " << i;
    // Each sender's calls keep the order it sent them in.
    for (int sender = 0; sender < 4; ++sender) {
        // Starting at -1 makes 0 the first round expected, and last + 1 then catches a call that
        // is lost, doubled or out of place.
        int last = -1;
        for (const auto& [s, r] : first)
            if (s == sender) {
                EXPECT_EQ(r, last + 1);
                last = r;
            }
    }
}

TEST_F(Loopback, StateReachesTheOthersAndTheClockIsShared) {
    Player a("a"), b("b");
    Connect(a);
    Connect(b);
    a.client.CreateRoom("state", Public(0, 0));
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.Room() != nullptr; }));
    b.client.JoinRoom("state");
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.Room() && a.Has<re::PlayerEntered>(); }));
    const int view = a.client.AllocateViewId();
    // Each actor has a block of kViewsPerActor ids, and the first one handed out is the start of
    // the block plus 1. Two clients can thus allocate ids without asking each other.
    EXPECT_EQ(view, a.client.LocalActor() * kViewsPerActor + 1);
    a.client.Instantiate(view, "Cars/Buggy", {1, 2, 3}, {0, 0, 0, 1}, 0, {NetValue(1)});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.Has<re::Instantiated>(); }));
    a.client.SendState(view, {7, 7, 7});
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.Has<re::State>(); }));
    EXPECT_EQ(b.All<re::State>()[0].blob, (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_EQ(b.All<re::State>()[0].viewId, view);

    // Both clocks read the service's within a few milliseconds, and never go back.
    PumpUntil({&a, &b}, [] { return false; }, 1.2);
    // The two reads follow each other directly after 1.2 seconds of pumping, so nearly all of
    // their difference is that of the clocks.
    const double ta = a.client.ServerTime(), tb = b.client.ServerTime();
    EXPECT_NEAR(ta, tb, 0.05);
    EXPECT_GE(a.client.ServerTime(), ta);
    EXPECT_GE(a.client.RoundTripMs(), 0);
    EXPECT_LT(a.client.RoundTripMs(), 200);
}

TEST_F(Loopback, AKilledClientIsReportedAsLeftAndItsObjectsGo) {
    Player a("a");
    Connect(a);
    a.client.CreateRoom("kill", Public(0, 0));
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.Room() != nullptr; }));

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string port = std::to_string(service->port());
    // posix_spawn wants an array of non-const pointers that ends in null. The port is a named
    // string because args points into it until the spawn has returned.
    char* args[] = {const_cast<char*>(ROOMS_PROBE_CLIENT), const_cast<char*>(port.c_str()), const_cast<char*>("kill"),
                    nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, ROOMS_PROBE_CLIENT, &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has<re::Instantiated>(); }));
    const int probe = a.All<re::PlayerEntered>().at(0).player.actor;
    const int car = a.All<re::Instantiated>()[0].viewId;

    // SIGKILL leaves the probe no chance to say goodbye. The service has to notice from the
    // silence, after the 1500 ms set in the fixture, hence the longer wait below.
    kill(pid, SIGKILL);
    int status = 0;
    // This reaps the child so that no zombie stays behind. The read end of the pipe is closed
    // after that, because a write into a pipe without a reader would raise SIGPIPE in the probe.
    waitpid(pid, &status, 0);
    close(out[0]);
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has<re::PlayerLeft>(); }, 6.0));
    EXPECT_EQ(a.All<re::PlayerLeft>()[0].player.actor, probe);
    // Nothing is pumped between these checks, so the object's Destroyed has to arrive no later
    // than in the pump that brought PlayerLeft.
    ASSERT_EQ(a.All<re::Destroyed>().size(), 1u);
    EXPECT_EQ(a.All<re::Destroyed>()[0].viewId, car);
    EXPECT_EQ(a.All<re::PlayerLeft>()[0].player.nickname, "probe");
    EXPECT_EQ(a.client.Room()->playerCount(), 1);
    EXPECT_TRUE(a.client.IsMasterClient());
}

TEST_F(Loopback, DisconnectsTellTheirCause) {
    Player own("own");
    Connect(own);
    own.client.Disconnect();
    ASSERT_TRUE(PumpUntil({&own}, [&] { return own.Has<re::Disconnected>(); }));
    EXPECT_EQ(own.All<re::Disconnected>()[0].cause, DisconnectCause::ClientDisconnect);

    Player closed("closed");
    Connect(closed);
    service->Stop();
    ASSERT_TRUE(PumpUntil({&closed}, [&] { return closed.Has<re::Disconnected>(); }));
    EXPECT_EQ(closed.All<re::Disconnected>()[0].cause, DisconnectCause::ServerClosed);

    // Nothing answers on the old port now.
    EnetClientOptions quick;
    quick.connectTimeoutMs = 300;
    Player nobody("nobody", quick);
    nobody.client.Connect(endpoint(), "buggy", "1.3");
    ASSERT_TRUE(PumpUntil({&nobody}, [&] { return nobody.Has<re::Disconnected>(); }));
    EXPECT_EQ(nobody.All<re::Disconnected>()[0].cause, DisconnectCause::TimedOut);

    app::rooms::ServiceOptions one;
    one.maxConnections = 1;
    one.log = [](std::string_view) {};
    service = app::rooms::InProcessService::Start(one);
    ASSERT_NE(service, nullptr);
    Player first("first"), second("second");
    Connect(first);
    // The Connect helper asserts success, and this attempt is meant to be refused, since first
    // holds the single place.
    second.client.Connect(endpoint(), "buggy", "1.3");
    ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return second.Has<re::Disconnected>(); }));
    EXPECT_EQ(second.All<re::Disconnected>()[0].cause, DisconnectCause::Refused);
    EXPECT_TRUE(first.client.IsConnected());
}

TEST_F(Loopback, AFloodingClientIsHeldToTheRateLimitWithALogLine) {
    // The log function may be called from another thread than the test's, so each use of lines
    // takes this lock.
    std::mutex mutex;
    std::vector<std::string> lines;
    app::rooms::ServiceOptions o;
    o.reliablePerSecond = 50;
    o.log = [&](std::string_view l) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.emplace_back(l);
    };
    service->Stop();
    service = app::rooms::InProcessService::Start(o);
    ASSERT_NE(service, nullptr);
    Player flood("flood"), victim("victim");
    Connect(flood);
    Connect(victim);
    flood.client.CreateRoom("flood", Public(0, 0));
    ASSERT_TRUE(PumpUntil({&flood}, [&] { return flood.client.Room() != nullptr; }));
    victim.client.JoinRoom("flood");
    ASSERT_TRUE(PumpUntil({&flood, &victim}, [&] { return victim.client.Room() && flood.Has<re::PlayerEntered>(); }));
    for (int i = 0; i < 1000; ++i) flood.client.Call(1, "Spam", CallTarget::Others, {NetValue(i)});
    PumpUntil({&flood, &victim}, [] { return false; }, 0.5);
    // At 50 per second the burst is 2 * 50 = 100 and half a second refills 25, so about 125 of the
    // 1000 calls can pass. The bound of 150 leaves room for a wait that runs long.
    const size_t got = victim.All<re::Called>().size();
    EXPECT_GT(got, 0u);
    EXPECT_LE(got, 150u);  // a burst of twice the rate, and what the half second refilled
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("over the request rate limit") != std::string::npos; }));
    EXPECT_TRUE(victim.client.IsConnected());
}

TEST_F(Loopback, RequestsOutsideAConnectionEndInTheirFailure) {
    Player p("p");
    p.client.CreateRoom("x", Public(0, 0));
    p.client.JoinRoom("x");
    p.client.JoinRandomRoom({}, 0);
    // A single Pump without any connection is enough, so the client itself makes these refusals,
    // and each kind of request ends in its own event.
    p.Pump();
    EXPECT_EQ(p.All<re::CreateFailed>().size(), 1u);
    EXPECT_EQ(p.All<re::JoinFailed>().size(), 1u);
    EXPECT_EQ(p.All<re::RandomJoinFailed>().size(), 1u);
    EXPECT_EQ(p.All<re::JoinFailed>()[0].code, RoomError::NotConnected);
}

TEST(EmbeddedRooms, AGivenAddressIsReadAndWithoutOneTheProcessStartsItsOwnServiceOnce) {
    RoomsEndpoint e;
    std::string why;
    EXPECT_TRUE(app::rooms::ParseRoomsAddress("10.0.0.2:5055", e, why));
    EXPECT_EQ(e.host, "10.0.0.2");
    EXPECT_EQ(e.port, 5055);
    // The list covers an empty text, a missing colon, host or port, and ports that are outside 1
    // to 65535 or not plain digits.
    for (const char* bad : {"", "host", ":5055", "host:", "host:0", "host:65536", "host:12a", "host:-1"})
        EXPECT_FALSE(app::rooms::ParseRoomsAddress(bad, e, why)) << bad;
    // A text that cannot be read gives no endpoint. It does not fall back to the process's own
    // service, as the empty text below does.
    EXPECT_FALSE(app::rooms::RoomsEndpointFor("nonsense"));

    auto first = app::rooms::RoomsEndpointFor("");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->host, "127.0.0.1");
    EXPECT_EQ(app::rooms::RoomsEndpointFor("")->port, first->port);
    Player p("p");
    p.client.Connect(*first, "buggy", "1.3");
    EXPECT_TRUE(PumpUntil({&p}, [&] { return p.client.IsConnected(); }));
}
