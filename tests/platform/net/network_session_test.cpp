// The engine side of the rooms client, driven by the recording fake: views, instantiation,
// calls by name, state, callbacks and the hold while a level loads.
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "platform/net/network_session.h"
#include "platform/net/recording_rooms_client.h"

using namespace engine;
using Kind = RecordedRequest::Kind;

namespace {

// Keeps the arguments of each Ping in arrival order, so a test can check both how often a call ran
// and what it carried.
class CallCounter : public Behaviour {
public:
    std::vector<NetArgs> received;
    void Ping(const NetArgs& args) { received.push_back(args); }
    // The string registered here is the name that Call and PushCall look up. If it no longer
    // matched the "Ping" used in the tests, those calls would find no method on this component.
    static void Methods(MethodTable<CallCounter>& m) { m.Add("Ping", &CallCounter::Ping); }
};

// Records what an object can see of itself at two moments: its network identity during Awake, and
// its creation data when OnNetworkInstantiate runs.
class DataCatcher : public Behaviour, public INetworkInstantiated {
public:
    NetArgs data;
    bool mineAtAwake = false;
    // Starts at -1, which none of the views here use, so a test can tell "Awake saw no view" from
    // "Awake saw a view whose id was set".
    int viewAtAwake = -1;
    void Awake() override {
        // The Cars/Buggy template adds the NetworkView before this component, so the lookup finds
        // it. The values are copied now because reading the view later would not show whether they
        // were set before Awake.
        if (const auto* v = GetComponent<NetworkView>()) {
            mineAtAwake = v->isMine;
            viewAtAwake = v->viewId;
        }
    }
    void OnNetworkInstantiate(const std::vector<std::any>& d) override { data = d; }
};

// Sends its position as three floats and stores what it reads in a field instead of moving the
// transform, so a test can compare the received value without disturbing the object.
class PoseStream : public Behaviour, public INetworkObserved {
public:
    Vector3 received;
    double sentAt = -1;
    void WriteState(StateWriter& out) override { out.Vec3(transform().position()); }
    void ReadState(StateReader& in, double serverTime) override {
        const Vector3 v = in.Vec3();
        // The check comes after the read and before both assignments, so a blob that is too short
        // leaves the last good position and its time together. With 12.5 stored, a two-byte blob
        // stamped 13.0 changes neither field.
        if (!in.ok()) return;
        received = v;
        sentAt = serverTime;
    }
};

// Writes all callbacks into one list of strings, so a single comparison checks their text, their
// number and their order relative to each other.
class Listener : public Behaviour, public IRoomCallbacks {
public:
    std::vector<std::string> heard;
    void OnJoinedRoom() override { heard.push_back("joined"); }
    void OnPlayerEnteredRoom(const NetPlayer& p) override { heard.push_back("entered " + p.nickname); }
    void OnPlayerLeftRoom(const NetPlayer& p) override {
        // The score is read from the player handed to the callback, not looked up in the room. A
        // result of -1 means the leaver arrived without that property.
        auto score = IntOf(p.properties, "score");
        heard.push_back("left " + p.nickname + " score " + std::to_string(score.value_or(-1)));
    }
    void OnMasterClientSwitched(const NetPlayer& p) override { heard.push_back("master " + p.nickname); }
    void OnDisconnected(DisconnectCause c) override { heard.push_back(std::string("disconnected ") + ToString(c)); }
};

NetPlayer Player(int actor, std::string nick, NetMap props = {}) {
    NetPlayer p;
    p.actor = actor;
    p.nickname = std::move(nick);
    p.properties = std::move(props);
    return p;
}

// Ann is actor 1 and the master, bob is actor 2. Joining as 2 therefore gives a test a client that
// is not the master, which the permission tests depend on.
RoomSnapshot TwoPlayerRoom() {
    RoomSnapshot room;
    room.name = "r1";
    room.maxPlayers = 7;
    room.players = {Player(1, "ann", {{"score", 1}}), Player(2, "bob", {{"score", 2}})};
    room.masterActor = 1;
    return room;
}

struct Fixture : ::testing::Test {
    engine::testing::World world{0.02f};
    // Not owned here. The session receives the unique_ptr in SetUp, so this pointer is good only
    // as long as the session keeps that client.
    RecordingRoomsClient* fake = nullptr;
    void SetUp() override {
        world.AddScene("Lobby", 0, [](Scene& s) { s.Create("Listener").AddComponent<Listener>(); });
        // Race holds a scene object whose view id is fixed at 1. Lobby has no view at all, so a
        // call to view 1 can land only once Race is the loaded level.
        world.AddScene("Race", 1, [](Scene& s) {
            auto& o = s.Create("Gate");
            o.AddComponent<NetworkView>().viewId = 1;
            o.AddComponent<CallCounter>();
        });
        // The view goes on first so that the components after it can find it from Awake. The other
        // three cover creation data, calls by name and state streaming.
        world.AddTemplate("Cars/Buggy", [](GameObject& root) {
            root.SetName("Buggy");
            root.AddComponent<NetworkView>();
            root.AddComponent<DataCatcher>();
            root.AddComponent<CallCounter>();
            root.AddComponent<PoseStream>();
        });
        world.Load("Lobby");
        auto client = std::make_unique<RecordingRoomsClient>();
        // The raw pointer has to be taken before the move on the next line, after which client is
        // empty.
        fake = client.get();
        NetworkSession::Get().SetClient(std::move(client));
    }
    Listener* listener() { return FindObjectOfType<Listener>(); }
    // Queues the joined event and takes one step, because pushed events reach the session during a
    // step and not at the push. When this returns, the session is in the room as the given actor.
    void JoinAs(int actor) {
        fake->PushJoined(TwoPlayerRoom(), actor);
        world.Step();
    }
};

}  // namespace

TEST_F(Fixture, CallbacksSeeTheRoomAsOfTheirEventAndLeaversKeepTheirLastProperties) {
    // Joining as bob matters for the end of the test: when actor 2 becomes master, the local
    // client is the one promoted.
    JoinAs(2);
    fake->PushPlayerEntered(Player(3, "cy", {{"score", 3}}));
    // Only the actor number is passed here. The name and score expected in "left ann score 1" go
    // back to the snapshot ann was listed in when the room was joined.
    fake->PushPlayerLeft(1);
    fake->PushMasterSwitched(2);
    // All three events are delivered in this one step, yet each callback must describe the room at
    // its own event and not at the end of the batch.
    world.Step();
    EXPECT_EQ(listener()->heard,
              (std::vector<std::string>{"joined", "entered cy", "left ann score 1", "master bob"}));
    EXPECT_TRUE(NetworkSession::Get().IsMasterClient());
    // Two players at the start, plus cy, minus ann, leaves two.
    EXPECT_EQ(NetworkSession::Get().Room()->playerCount(), 2);
}

TEST_F(Fixture, InstantiateCreatesTheLocalCopyWithItsIdentityBeforeItWakes) {
    JoinAs(2);
    auto& net = NetworkSession::Get();
    // The creation data mixes an int with strings held in std::any. The same values are checked
    // twice below, as the local object receives them and as the request carries them.
    GameObject* car = net.Instantiate("Cars/Buggy", {1, 2, 3}, Quaternion::identity(), 0,
                                      {std::any(2), std::any(std::string("Bob")), std::any(std::string("77"))});
    ASSERT_NE(car, nullptr);
    // No step is taken after Instantiate, so Awake and OnNetworkInstantiate must both have run by
    // the time it returned.
    auto* catcher = car->GetComponent<DataCatcher>();
    EXPECT_TRUE(catcher->mineAtAwake);
    // The first object made by actor 2 gets id 2001 and the second gets 2002. Objects of actor 1
    // in the other tests carry 1001, so ids made by different players do not collide.
    EXPECT_EQ(catcher->viewAtAwake, 2001);
    ASSERT_EQ(catcher->data.size(), 3u);
    EXPECT_EQ(std::any_cast<int>(catcher->data[0]), 2);
    EXPECT_EQ(std::any_cast<std::string>(catcher->data[1]), "Bob");
    auto sent = fake->Requests(Kind::Instantiate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].number, 2001);
    EXPECT_EQ(sent[0].name, "Cars/Buggy");
    // Locally the value is a std::string inside std::any; in the request it has become a NetValue
    // holding the same text.
    EXPECT_EQ(sent[0].values[1], NetValue("Bob"));
    // The next one gets the next id.
    GameObject* second = net.Instantiate("Cars/Buggy", {}, Quaternion::identity(), 0, {});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<NetworkView>()->viewId, 2002);
}

TEST_F(Fixture, RemoteObjectsAreCopiesAndDataThatCannotTravelIsRefused) {
    JoinAs(2);
    // Actor 1 creates view 1001 at x = 5. The local client is actor 2, so the object must turn up
    // here as a copy owned by 1.
    fake->Push(room_event::Instantiated{1, 1001, "Cars/Buggy", {5, 0, 0}, Quaternion::identity(), 0, {NetValue(1)}});
    world.Step();
    NetworkView* view = NetworkSession::Get().FindView(1001);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isMine);
    EXPECT_EQ(view->ownerActor, 1);
    EXPECT_FALSE(view->GetComponent<DataCatcher>()->mineAtAwake);
    EXPECT_FLOAT_EQ(view->transform().position().x, 5.0f);

    LogCapture log;
    // A local type with no NetValue form, which makes it an argument that cannot be turned into
    // something to send.
    struct Odd {};
    EXPECT_EQ(NetworkSession::Get().Instantiate("Cars/Buggy", {}, Quaternion::identity(), 0, {std::any(Odd{})}), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "cannot travel"));
    // The refusal has to come before anything is sent. Otherwise other players would be told of an
    // object that its creator never got.
    EXPECT_TRUE(fake->Requests(Kind::Instantiate).empty());
}

TEST_F(Fixture, CallsReachTheViewsComponentsByNameAndCallsToMissingViewsAreDropped) {
    JoinAs(2);
    fake->Push(room_event::Instantiated{1, 1001, "Cars/Buggy", {}, Quaternion::identity(), 0, {}});
    // Queued directly behind the creation and delivered in the same step, so it finds view 1001
    // only if events are handled in order and the object is complete before the next one.
    fake->PushCall(1, 1001, "Ping", {NetValue(4), NetValue(1.5f), NetValue(true), NetValue("x")});
    world.Step();
    auto* counter = NetworkSession::Get().FindView(1001)->GetComponent<CallCounter>();
    ASSERT_EQ(counter->received.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(counter->received[0][0]), 4);
    EXPECT_FLOAT_EQ(std::any_cast<float>(counter->received[0][1]), 1.5f);
    EXPECT_TRUE(std::any_cast<bool>(counter->received[0][2]));
    EXPECT_EQ(std::any_cast<std::string>(counter->received[0][3]), "x");

    // Destroyed by its owner over the network: a later call to it is dropped with a log line.
    fake->Push(room_event::Destroyed{1001});
    world.Step();
    // Started after the step that destroyed the view, so the warnings found below come from the
    // two calls and not from the destruction.
    LogCapture log;
    fake->PushCall(1, 1001, "Ping", {});
    // View 4242 never existed while 1001 once did. Both must end the same way, with a warning
    // naming the id and no effect.
    fake->PushCall(1, 4242, "Ping", {});
    world.Step();
    EXPECT_EQ(NetworkSession::Get().FindView(1001), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "view 1001, which is not here"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "view 4242, which is not here"));
}

TEST_F(Fixture, CallTargetAllRunsTheSendersCopyAtOnceAndViaServerWaitsForTheEcho) {
    JoinAs(2);
    GameObject* car = NetworkSession::Get().Instantiate("Cars/Buggy", {}, Quaternion::identity(), 0, {});
    auto& view = *car->GetComponent<NetworkView>();
    auto* counter = car->GetComponent<CallCounter>();
    NetworkSession::Get().Call(view, "Ping", CallTarget::All, {std::any(1)});
    // Checked without a step: All runs the sender's copy inside Call itself.
    EXPECT_EQ(counter->received.size(), 1u);
    NetworkSession::Get().Call(view, "Ping", CallTarget::AllViaServer, {std::any(2)});
    NetworkSession::Get().Call(view, "Ping", CallTarget::Others, {std::any(3)});
    // Still 1, because AllViaServer does not run locally when sent, and Others leaves the sender
    // out.
    EXPECT_EQ(counter->received.size(), 1u);
    auto calls = fake->Calls("Ping");
    // All is sent as well as run locally, so three calls reach the client although the counter saw
    // just one.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].target, CallTarget::All);
    EXPECT_EQ(calls[1].target, CallTarget::AllViaServer);
    EXPECT_EQ(calls[2].target, CallTarget::Others);
}

TEST_F(Fixture, OnlyTheOwnerOrTheMasterDestroysOverTheNetwork) {
    JoinAs(2);  // bob, not the master
    fake->Push(room_event::Instantiated{1, 1001, "Cars/Buggy", {}, Quaternion::identity(), 0, {}});
    world.Step();
    GameObject& anns = NetworkSession::Get().FindView(1001)->gameObject();
    LogCapture log;
    // Bob is neither the owner of view 1001 nor the master, as ann is both. The attempt must give
    // a warning and send no request.
    NetworkSession::Get().Destroy(anns);
    EXPECT_TRUE(fake->Requests(Kind::Destroy).empty());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "only the owner or the master"));
    GameObject* mine = NetworkSession::Get().Instantiate("Cars/Buggy", {}, Quaternion::identity(), 0, {});
    NetworkSession::Get().Destroy(*mine);
    // Exactly one request, for bob's own 2001, also shows that the refused attempt was not sent
    // late.
    ASSERT_EQ(fake->Requests(Kind::Destroy).size(), 1u);
    EXPECT_EQ(fake->Requests(Kind::Destroy)[0].number, 2001);
    // A copy can always go locally.
    NetworkSession::DestroyLocal(anns);
    world.Step();
    EXPECT_EQ(NetworkSession::Get().FindView(1001), nullptr);
}

TEST_F(Fixture, OwnedViewsStreamStateAtTheSendRateAndCopiesReadIt) {
    JoinAs(2);
    auto& net = NetworkSession::Get();
    // At ten sends a second, one second of 0.02 s steps should give about ten states. The bounds
    // of 9 and 11 leave room for where in the second the first send falls.
    net.sendRate = 10.0f;
    net.Instantiate("Cars/Buggy", {7, 8, 9}, Quaternion::identity(), 0, {});
    // The copy has the same PoseStream component as the owned car, so the loop below shows that
    // ownership decides who sends, not the mere presence of an observed component.
    fake->Push(room_event::Instantiated{1, 1001, "Cars/Buggy", {}, Quaternion::identity(), 0, {}});
    world.RunFor(1.0f);
    auto states = fake->Requests(Kind::SendState);
    EXPECT_GE(states.size(), 9u);
    EXPECT_LE(states.size(), 11u);
    for (const auto& s : states) EXPECT_EQ(s.number, 2001);  // never the copy
    StateReader in(states.front().blob);
    EXPECT_FLOAT_EQ(in.Vec3().z, 9.0f);

    // Built in the layout PoseStream::WriteState uses, a single Vec3, because the blob names no
    // fields and the reader must take them in the order they were written.
    StateWriter w;
    w.Vec3({4, 5, 6});
    fake->Push(room_event::State{1, 1001, 12.5, w.bytes()});
    // A short blob is dropped by the reader, not read past its end.
    fake->Push(room_event::State{1, 1001, 13.0, {1, 2}});
    world.Step();
    auto* stream = net.FindView(1001)->GetComponent<PoseStream>();
    EXPECT_FLOAT_EQ(stream->received.y, 5.0f);
    // The last state pushed was stamped 13.0. Seeing 12.5 shows the short blob was given up before
    // its time was stored.
    EXPECT_DOUBLE_EQ(stream->sentAt, 12.5);
}

TEST_F(Fixture, EventsWaitWhileTheRoomsLevelLoadsAndArriveAfterIt) {
    auto& net = NetworkSession::Get();
    // The session follows the room's level with this switched on, and it is set before the level
    // event arrives.
    net.automaticallySyncScene = true;
    JoinAs(2);
    fake->Push(room_event::LevelLoaded{"Race"});
    // Addressed to view 1, which exists only in Race. Delivered while Lobby was still the scene,
    // the call would be dropped as going to a missing view.
    fake->PushCall(1, 1, "Ping", {NetValue(9)});
    world.Step();
    EXPECT_FALSE(net.isMessageQueueRunning());
    world.Step(3);
    EXPECT_EQ(world.ActiveSceneName(), "Race");
    EXPECT_TRUE(net.isMessageQueueRunning());
    auto* counter = FindObjectOfType<CallCounter>();
    ASSERT_NE(counter, nullptr);
    // Exactly one call with the value 9, so the held event was neither lost nor delivered twice
    // when the queue started again.
    ASSERT_EQ(counter->received.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(counter->received[0][0]), 9);
}

TEST_F(Fixture, ALateJoinerLoadsTheRoomsLevelFirst) {
    auto& net = NetworkSession::Get();
    net.automaticallySyncScene = true;
    RoomSnapshot room = TwoPlayerRoom();
    // The level comes with the snapshot and no LevelLoaded event is pushed, so the join itself has
    // to start the load and hold the call queued behind it.
    room.level = "Race";
    fake->PushJoined(room, 2);
    fake->PushCall(1, 1, "Ping", {});
    world.Step(4);
    EXPECT_EQ(world.ActiveSceneName(), "Race");
    ASSERT_NE(FindObjectOfType<CallCounter>(), nullptr);
    EXPECT_EQ(FindObjectOfType<CallCounter>()->received.size(), 1u);
}

TEST_F(Fixture, OnlyTheMasterLoadsALevelForTheRoom) {
    // Actor 2 is not the master in TwoPlayerRoom, so the request must be refused with a warning
    // before it reaches the client.
    JoinAs(2);
    LogCapture log;
    NetworkSession::Get().LoadLevel("Race");
    EXPECT_TRUE(fake->Requests(Kind::LoadLevel).empty());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "only the master"));
}
