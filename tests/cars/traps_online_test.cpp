// The traps online against a recording room: the victim's own device reports a hit to every
// device, the deployer's device shows the notice, only the master destroys over the network, and
// calls naming a car that has left are dropped with a log line.
#include <any>

#include "cars/traps/trap_links.h"
#include "core/shared_state.h"
#include "platform/net/network_view.h"
#include "tests/cars/traps_fixture.h"

namespace carstest {
namespace {

using cars::BuggyRole;
using cars::RemoteArgs;

// View ids of the two cars. They must differ from each other and from the ids the room hands out
// from 5001 upwards, since calls name a car by its id.
constexpr int kMine = 1001;
constexpr int kTheirs = 2001;
const std::string kMyId = "42";

// Creates objects here as the room would everywhere, runs calls to all on this device at once
// (as the room does for the sender) and records what went out.
class RecordingRoom : public Behaviour, public cars::INetworkSpawner, public cars::INetworkRoom {
public:
    // One call sent to all devices. Only CallAll adds these; a call handed straight to Deliver
    // leaves no record, so the list holds just what this device sent.
    struct Call {
        std::string method;
        RemoteArgs args;
    };
    // The answer given by IsMasterClient. Tests set it to false to play a device that must not
    // destroy over the network.
    bool master = true;
    int nextView = 5001;
    std::vector<Call> calls;
    int networkDestroys = 0;

    // The view id is set first, then each behaviour found on the object gets the creation data,
    // all before the object is returned. A trap therefore knows its deployer before the next
    // physics step can touch a car.
    GameObject* NetworkInstantiate(const std::string& path, const Vector3& position, const Quaternion& rotation, int,
                                   const std::vector<std::any>& data) override {
        GameObject* o = Instantiate(Resources::LoadTemplate(path), position, rotation);
        if (!o) return nullptr;
        o->AddComponent<NetworkView>().viewId = nextView++;
        for (auto* b : o->GetComponentsInChildren<Behaviour>(true)) {
            if (auto* n = dynamic_cast<cars::INetworkInstantiated*>(b)) n->OnNetworkInstantiate(data);
        }
        return o;
    }
    // An object without a view gives -1, which matches none of the ids used here.
    int ViewIdOf(const GameObject& object) const override {
        const auto* view = object.GetComponent<NetworkView>();
        return view ? view->viewId : -1;
    }
    bool IsMasterClient() const override { return master; }
    // Recorded before it is run, so the order of the list is the order of sending even if a
    // handler sends another call. The handlers have finished by the time this returns.
    void CallAll(GameObject& viewObject, const std::string& method, const RemoteArgs& args) override {
        calls.push_back({method, args});
        Deliver(viewObject, method, args);
    }
    void NetworkDestroy(GameObject& object) override {
        ++networkDestroys;
        Destroy(object);
    }
    std::string LocalPlayerId() const override { return kMyId; }

    // A call arriving from another device.
    static void Deliver(GameObject& viewObject, const std::string& method, const RemoteArgs& args) {
        // The whole argument list travels inside a single any, and the receiving method unpacks
        // it. Only behaviours on the object itself are asked, not those on its children, and a
        // name nobody has is passed over in silence.
        const std::any packed = args;
        for (auto* b : viewObject.GetComponents<Behaviour>()) {
            if (b->HasMethod(method)) b->CallMethod(method, &packed);
        }
    }
};

// Throws if the index is past the end or the stored type is not exactly T, so a call with the
// wrong shape fails the test instead of comparing a made-up value.
template <class T>
T ArgAt(const RemoteArgs& args, size_t i) {
    return std::any_cast<T>(args.at(i));
}

class OnlineTraps : public TrapTest {
protected:
    // The flag is set after the base class has reset the statics and before the world and its cars
    // are built. The room must exist before any test drops a trap through it.
    void SetUp() override {
        TrapTest::SetUp();
        Constants::isMultiplayerSelected = true;
        w = std::make_unique<TrapWorld>();
        room = GameObject::Create("Room").AddComponent<RecordingRoom>();
        mine = w->Car(BuggyRole::Player, Vector3(0.0f, 0.0f, 0.0f));
        mine->AddComponent<NetworkView>().viewId = kMine;
        // Another player's car keeps the online template's tag on this device.
        theirs = w->Car(BuggyRole::Player, Vector3(12.0f, 0.0f, 0.0f));
        // Car() points the hub at each player car it builds, so after the second one the hub holds
        // the other player's car. This puts this device's car back.
        w->hub->Car = mine.Get();
        for (Transform* t : theirs->GetComponentsInChildren<Transform>(true)) {
            if (t->gameObject().CompareTag("Player") || t->gameObject().CompareTag("PlayerCar")) t->gameObject().SetTag("Enemy");
        }
        auto& view = theirs->AddComponent<NetworkView>();
        view.viewId = kTheirs;
        view.isMine = false;
        w->Settle();
    }
    // The trap starts at the car's own position, so it overlaps the car from the first step. The
    // creation data is one int, the view id of the car that dropped it.
    GameObject* Drop(const std::string& path, const GameObject& at, int deployer) {
        return room->NetworkInstantiate(path, at.transform().position(), Quaternion::identity(), 0, {deployer});
    }
    // Finds the first call of that name, or null. The pointer leads into the room's list and is
    // good only until the list is cleared or another call is sent.
    const RecordingRoom::Call* Sent(const std::string& method) const {
        for (const auto& c : room->calls) {
            if (c.method == method) return &c;
        }
        return nullptr;
    }
    bool Notice() const { return w->notice->content->activeSelf(); }

    std::unique_ptr<TrapWorld> w;
    Ref<RecordingRoom> room;
    Ref<GameObject> mine, theirs;
};

TEST_F(OnlineTraps, ADroppedTrapNeverTouchesTheCarThatDroppedIt) {
    for (const char* path : {"Traps/BombTrigger", "Traps/Trap_Anim", "Traps/OilSpillTrigger"}) {
        SCOPED_TRACE(path);
        Ref<GameObject> trap = Drop(path, *mine, kMine);
        // As long as the next test allows for a hit to be reported, so silence here means the trap
        // refused its own car, not that it had too little time.
        w->world.RunFor(1.5f);
        EXPECT_TRUE(room->calls.empty());
        EXPECT_TRUE(trap && trap->activeInHierarchy());
        const Transform* zone = trap->transform().Find("Trigger");
        // Templates without a child called Trigger pass this check; it has meaning only for those
        // that have one.
        EXPECT_TRUE(!zone || zone->gameObject().activeSelf()) << "the spikes never spring for their own car";
        EXPECT_FALSE(mine->GetComponent<vehicleHandling>()->isOilSpil);
        EXPECT_FALSE(mine->transform().Find("AttachedBomb")->gameObject().activeSelf());
        // Removed, with a step to let it go, so that the next trap is alone with the car.
        Destroy(trap.Get());
        w->world.Step();
    }
}

// The trap lies under this device's car but carries the other car's id, so it counts as an enemy
// trap. The call must give the deployer's view id first, then this player's id, then, where a
// third argument is sent, the caught car's view id.
TEST_F(OnlineTraps, TheCaughtCarsDeviceReportsTheHitToEveryDevice) {
    struct Case {
        const char* path;
        const char* call;
    };
    for (const Case& c : {Case{"Traps/OilSpillTrigger", "OilSpillTriggered"}, Case{"Traps/BombTrigger", "BombTriggered"},
                          Case{"Traps/Trap_Anim", "CollisionDetectedOnline"}}) {
        SCOPED_TRACE(c.path);
        // Without this, Sent could return a call left from an earlier round.
        room->calls.clear();
        Ref<GameObject> trap = Drop(c.path, *mine, kTheirs);
        w->world.RunUntil([&] { return Sent(c.call) != nullptr; }, 1.5f);
        const RecordingRoom::Call* call = Sent(c.call);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(ArgAt<int>(call->args, 0), kTheirs) << "the deployer";
        EXPECT_EQ(ArgAt<std::string>(call->args, 1), kMyId);
        if (call->args.size() > 2) {
            EXPECT_EQ(ArgAt<int>(call->args, 2), kMine) << "the caught car";
        }
        EXPECT_FALSE(Notice()) << "the notice is the deployer's";
        // Longer than the 4 s of the oil and the 3 s of the bomb, so each effect has run out
        // before the trap is looked for.
        w->world.RunFor(5.0f);
        EXPECT_FALSE(trap) << "gone once its effect is over";
    }
}

// Both rounds use the same car, so the first must leave it free of oil or the second would pass
// its wait at once. The spill disappears in both; only the number of network destroys differs, 1
// for the master and 0 otherwise.
TEST_F(OnlineTraps, OilFromAnotherDeviceStopsTheCarForFourSecondsAndTheMasterDestroysTheSpill) {
    for (bool master : {true, false}) {
        SCOPED_TRACE(master ? "master" : "not master");
        room->master = master;
        room->networkDestroys = 0;
        Ref<GameObject> spill = Drop("Traps/OilSpillTrigger", *mine, kTheirs);
        auto& handling = *mine->GetComponent<vehicleHandling>();
        ASSERT_TRUE(w->world.RunUntil([&] { return handling.isOilSpil; }, 1.5f));
        // Hidden but not yet destroyed: it has to live on to end the effect 4 s later.
        EXPECT_FALSE(spill->activeSelf());
        w->world.RunFor(4.05f);
        EXPECT_FALSE(handling.isOilSpil);
        EXPECT_FALSE(spill);
        EXPECT_EQ(room->networkDestroys, master ? 1 : 0) << "other devices destroy their own copy";
    }
}

TEST_F(OnlineTraps, TheDeployersDeviceShowsTheNoticeWhenAnotherCarIsCaught) {
    // Hits reported by the other car's device, for traps this device dropped.
    Ref<GameObject> spill = Drop("Traps/OilSpillTrigger", *theirs, kMine);
    // No step runs between the drop and this call, so what follows comes from the call and not
    // from a physical touch. The arguments are the deployer's view id, the victim's player id and
    // the caught car's view id.
    RecordingRoom::Deliver(*spill, "OilSpillTriggered", {kMine, std::string("77"), kTheirs});
    EXPECT_TRUE(theirs->GetComponent<vehicleHandling>()->isOilSpil);
    EXPECT_TRUE(Notice());
    EXPECT_FALSE(spill->activeSelf());
    // The notice is closed after each hit, so the next check can't pass on one that is still
    // showing.
    w->notice->DisableContent();

    Ref<GameObject> bomb = Drop("Traps/BombTrigger", *theirs, kMine);
    RecordingRoom::Deliver(*bomb, "BombTriggered", {kMine, std::string("77"), kTheirs});
    EXPECT_TRUE(Notice());
    GameObject& stuck = theirs->transform().Find("AttachedBomb")->gameObject();
    EXPECT_TRUE(stuck.activeSelf());
    // Just past the 3 s between sticking to the car and the explosion.
    w->world.RunFor(3.05f);
    // Not this device's car: the explosion, but its owner moves it and swaps its colliders.
    EXPECT_FALSE(stuck.activeSelf());
    EXPECT_TRUE(theirs->transform().Find("BodyCollider")->gameObject().activeSelf());
    EXPECT_FALSE(theirs->GetComponent<cars::BombEffect>()->Value);
    EXPECT_FALSE(bomb) << "and the copy goes, with the rest of the blast";
    w->notice->DisableContent();

    Ref<GameObject> spikes = Drop("Traps/Trap_Anim", *theirs, kMine);
    // Here the first argument names the other car as deployer, so no notice may show. The second
    // call differs only in that id, which makes it the one thing that decides.
    RecordingRoom::Deliver(*spikes, "CollisionDetectedOnline", {kTheirs, std::string("77")});
    EXPECT_FALSE(Notice()) << "another device's trap";
    RecordingRoom::Deliver(*spikes, "CollisionDetectedOnline", {kMine, std::string("77")});
    EXPECT_TRUE(Notice());
}

// The counterpart of the blast on the other player's car: the same call, but naming this device's
// car, so its colliders are swapped and its effect is switched on here. As this device is not the
// master, the bomb goes without a network destroy.
TEST_F(OnlineTraps, ABombOnThisDevicesCarBlowsItUpHere) {
    room->master = false;
    Ref<GameObject> bomb = Drop("Traps/BombTrigger", *mine, kTheirs);
    RecordingRoom::Deliver(*bomb, "BombTriggered", {kTheirs, std::string("77"), kMine});
    w->world.RunFor(3.05f);
    EXPECT_TRUE(mine->GetComponent<cars::BombEffect>()->Value);
    EXPECT_FALSE(mine->transform().Find("BodyCollider")->gameObject().activeSelf());
    EXPECT_TRUE(Constants::isBombEffectEnable);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(room->networkDestroys, 0);
}

TEST_F(OnlineTraps, ShotsReportTheLocalCarAndFlyOnPastEverythingElse) {
    // Starts 20 units ahead of the nose along +z and is turned by 180 degrees, so it flies back
    // along -z into the car.
    room->NetworkInstantiate("Traps/IceShoot", TrapWorld::InFrontOf(*mine, 20.0f),
                                                   Quaternion::Euler(0.0f, 180.0f, 0.0f), 0, {});
    auto& body = *mine->GetComponent<Rigidbody>();
    ASSERT_TRUE(w->world.RunUntil([&] { return Sent("IceCollided") != nullptr; }, 2.0f));
    EXPECT_EQ(ArgAt<int>(Sent("IceCollided")->args, 0), kMine);
    EXPECT_FLOAT_EQ(body.mass(), cars::IceCubeTrap::kFrozenMass);

    // A pitch of 90 degrees points the shot straight down from a height of 2, well away from both
    // cars, so the ground is all it can meet.
    Ref<GameObject> down = room->NetworkInstantiate("Traps/IceShoot", Vector3(-30.0f, 2.0f, 0.0f), Quaternion::Euler(90.0f, 0.0f, 0.0f), 0, {});
    w->world.RunFor(2.0f);
    EXPECT_TRUE(down) << "online a shot flies on through the ground";
    Ref<GameObject> atThem = room->NetworkInstantiate("Traps/IceShoot", TrapWorld::InFrontOf(*theirs, 20.0f),
                                                      Quaternion::Euler(0.0f, 180.0f, 0.0f), 0, {});
    w->world.RunFor(2.0f);
    EXPECT_TRUE(atThem && atThem->activeSelf()) << "another player's car is that player's device's to report";
    EXPECT_NE(theirs->GetComponent<Rigidbody>()->mass(), cars::IceCubeTrap::kFrozenMass);

    // Set back to zero so that the count of 1 at the end belongs to the rocket alone and not to
    // the ice shots before it. The room is still master here, its default.
    room->networkDestroys = 0;
    room->NetworkInstantiate("Traps/RocketShoot", TrapWorld::InFrontOf(*mine, 20.0f),
                                                      Quaternion::Euler(0.0f, 180.0f, 0.0f), 0, {});
    // The frozen car sits still; wait for the rocket.
    ASSERT_TRUE(w->world.RunUntil([&] { return Sent("RocketCollided") != nullptr; }, 2.0f));
    EXPECT_EQ(ArgAt<int>(Sent("RocketCollided")->args, 0), kMine);
    EXPECT_TRUE(mine->GetComponent<cars::BombEffect>()->Value);
    EXPECT_FALSE(mine->transform().Find("BodyCollider")->gameObject().activeSelf()) << "this device's car";
    EXPECT_EQ(room->networkDestroys, 1) << "the master destroys the rocket";
}

// The id 9999 belongs to nothing: the cars have 1001 and 2001, and the four objects made here get
// 5001 to 5004. Each call must log the failed lookup, but the traps differ in what they do next:
// the spill and the bomb still hide, while the ice shot stays active.
TEST_F(OnlineTraps, ACallNamingACarThatLeftIsDroppedWithALogLine) {
    Ref<GameObject> spill = Drop("Traps/OilSpillTrigger", *theirs, kMine);
    Ref<GameObject> bomb = Drop("Traps/BombTrigger", *theirs, kMine);
    // The shots start high up and away from the cars, so they hit nothing before the calls arrive.
    Ref<GameObject> ice = room->NetworkInstantiate("Traps/IceShoot", Vector3(-30.0f, 20.0f, 0.0f), Quaternion::identity(), 0, {});
    Ref<GameObject> rocket = room->NetworkInstantiate("Traps/RocketShoot", Vector3(-40.0f, 20.0f, 0.0f), Quaternion::identity(), 0, {});
    LogCapture log;
    RecordingRoom::Deliver(*spill, "OilSpillTriggered", {kTheirs, std::string("77"), 9999});
    RecordingRoom::Deliver(*bomb, "BombTriggered", {kTheirs, std::string("77"), 9999});
    RecordingRoom::Deliver(*ice, "IceCollided", {9999});
    RecordingRoom::Deliver(*rocket, "RocketCollided", {9999});
    for (const char* call : {"OilSpillTriggered", "BombTriggered", "IceCollided", "RocketCollided"}) {
        EXPECT_TRUE(log.HasContaining(LogLevel::Info, std::string(call) + ": no object has view id 9999")) << call;
    }
    EXPECT_FALSE(spill->activeSelf()) << "the trap still hides";
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_TRUE(ice->activeSelf()) << "the ice shot ignores it";
    // Malformed calls are refused, not guessed at.
    RecordingRoom::Deliver(*ice, "IceCollided", {std::string("1001")});
    // The first bad call has a string where an int view id belongs, so argument 0 is named. This
    // one stops after the deployer, so argument 1 is named as missing. Both are warnings, while an
    // unknown car is only logged as information.
    RecordingRoom::Deliver(*bomb, "BombTriggered", {kTheirs});
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "IceCollided: argument 0"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "BombTriggered: argument 1"));
    // Covers the spill's 4 s, which must run out although the spill is hidden and no car was
    // found.
    w->world.RunFor(4.1f);
    EXPECT_FALSE(spill) << "the spill ends on its own timer";
}

// The ids are read without a step in between, so they must have reached the traps during the
// deploy calls themselves. The expected id is that of the hub's car, which SetUp has put back to
// this device's own.
TEST_F(OnlineTraps, TheHubsDropCarriesItsCarsViewIdIntoTheTrap) {
    w->hub->DeployTrapFromHud(PlayerManagerScript::kBomb);
    w->hub->DeployTrapFromHud(PlayerManagerScript::kSpikeTrap);
    w->hub->DeployTrapFromHud(PlayerManagerScript::kOilSpill);
    ASSERT_EQ(FindObjectsOfType<cars::BombTrigger>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<cars::BombTrigger>()->viewId, kMine);
    EXPECT_EQ(FindObjectOfType<cars::TrapTriggerController>()->viewId, kMine);
    EXPECT_EQ(FindObjectOfType<cars::OilSpillTriggerController>()->viewId, kMine);
}

}  // namespace
}  // namespace carstest
