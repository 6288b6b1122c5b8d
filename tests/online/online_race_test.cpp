// The online race scene on the recording rooms client: the own buggy made over the network and
// retagged, another player's copy following, the start gate, progress and results from peers,
// leavers, and the online finish's pay by place.
#include <gtest/gtest.h>

#include <memory>

#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "cars/vehicle_update.h"
#include "content/scenes/race_scenes.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "online/car_transform_sync.h"
#include "online/game_finish_online.h"
#include "online/online_car_templates.h"
#include "online/online_links.h"
#include "online/online_player_checker.h"
#include "online/player_identity.h"
#include "online/vehicle_syncing.h"
#include "platform/core/testing/world.h"
#include "platform/net/network_session.h"
#include "platform/net/recording_rooms_client.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "race/hud/pause_screen.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace {

using namespace engine;
using Kind = RecordedRequest::Kind;
using Velomark::Race_Manager;
using Velomark::VehilceSyncing;

// Covers what the race keeps outside the scene: preferences, counters, the physics state and the
// links between offline and online code. It runs before and after each test of the fixture, so a
// test that stops early does not leave its room or identity to the next.
void ResetStatics() {
    Prefs::ResetForTests();
    GameData::ResetForTests();
    Constants::ResetForTests();
    GlobalVariables::ResetForTests();
    RewardProperties::ResetForTests();
    Race_Manager::ResetForTests();
    PlayerManagerScript::ResetForTests();
    Physics::ResetForTests();
    Velomark::UnlinkOnlineRace();
    Velomark::PlayerIdentityLink::ResetForTests();
    Velomark::RaceExitsLink::ResetForTests();
}

NetPlayer Player(int actor, const std::string& nick) {
    NetPlayer p;
    p.actor = actor;
    p.nickname = nick;
    p.properties = {{"score", actor}};
    return p;
}

// Plays one device in a room whose other members exist only as events the test pushes into the
// recording client. What the game sends is read back from that client; nothing is delivered to the
// game unless the test pushes it.
class OnlineRace : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        Prefs::SetInt(GameData::TUTORIALKEY, 0);
        Constants::isMultiplayerSelected = true;
        GameData::selectedEnvironment = 0;
        GameData::trackNo = 0;
        Velomark::PlayerIdentityLink::Set(std::make_shared<Velomark::GuestIdentity>("11", "Ann"));
        content::RegisterContent(world.runtime());
        auto client = std::make_unique<RecordingRoomsClient>();
        // The plain pointer is taken before ownership passes to the session on the next line. It
        // is valid as long as the session keeps this client.
        fake = client.get();
        NetworkSession::Get().SetClient(std::move(client));
        // Hooks the online race code into the race. It has to happen before the race scene loads,
        // because the scene's start-up is where the own car is made.
        Velomark::LinkOnlineRace();
    }
    void TearDown() override { ResetStatics(); }

    // This device is actor 1 (the master) in a room of `players`; the lobby left slot 1.
    void EnterRace(int players) {
        RoomSnapshot room;
        room.name = "r";
        room.maxPlayers = 7;
        for (int a = 1; a <= players; ++a) room.players.push_back(Player(a, "p" + std::to_string(a)));
        room.masterActor = 1;
        // The second argument says which actor this device is. It equals masterActor, so the game
        // under test is the one that has to start the race.
        fake->PushJoined(room, 1);
        world.Step();
        // In the game the lobby leaves these two values behind; here they are set by hand before
        // the load, so that the race scene finds them when it starts. The racer count is the size
        // of the room, not the number of cars already there.
        Race_Manager::playerSpawnPosition = 1;
        Race_Manager::totalRacers = players;
        ASSERT_TRUE(world.Load("ForestBeachEnv"));
        world.Step(5);
    }
    // Another player's buggy arriving over the network.
    GameObject* Arrive(int actor, int level, const std::string& name) {
        // View ids follow actor times 1000 plus 1, so actor 2's car is 2001 and the own car is
        // 1001. The values go in the order level, name, player id, the same order the own car
        // sends in its request.
        fake->Push(room_event::Instantiated{actor, actor * 1000 + 1, Velomark::OnlineBuggyPath(1),
                                            Vector3(3.0f, 0.0f, 0.0f), Quaternion::identity(), 0,
                                            {NetValue(level), NetValue(name), NetValue("99")}});
        world.Step(2);
        return GlobalVariables::FindGameObjectByViewId(actor * 1000 + 1);
    }
    // The sender is fixed as actor 2 whatever the view, which suits calls from Bob's car and also
    // the gate's start call. The step afterwards lets the call be handled before the test looks at
    // the result.
    void CallOn(int viewId, const std::string& method, NetArray args) {
        fake->PushCall(2, viewId, method, std::move(args));
        world.Step();
    }
    // Gives null until the own car has been made, so a test has to enter the race first.
    GameObject* OwnCar() const { return GlobalVariables::FindGameObjectByViewId(1001); }
    Race_Manager* Manager() const { return FindObjectOfType<Race_Manager>(); }

    engine::testing::World world{0.02f};
    RecordingRoomsClient* fake = nullptr;
};

TEST_F(OnlineRace, TheOwnBuggyIsMadeOverTheNetworkAndOnlyItCarriesThePlayerTag) {
    EnterRace(2);
    const auto made = fake->Requests(Kind::Instantiate);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].name, Velomark::OnlineBuggyPath(RewardProperties::Instance().GetBuggySelected()));
    // This is what the other devices receive to dress their copy of this car: upgrade level 0 and
    // the identity set in SetUp, with the level as a number and the id as text.
    EXPECT_EQ(made[0].values, (NetArray{NetValue(0), NetValue("Ann"), NetValue("11")}));
    GameObject* mine = OwnCar();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name(), VehilceSyncing::kOwnCarName);
    EXPECT_EQ(mine->tag(), "Player");
    EXPECT_TRUE(mine->GetComponent<vehicleHandling>()->enabled());
    EXPECT_TRUE(mine->GetComponent<Velomark::Racer_Register>()->IsPlayer);

    GameObject* theirs = Arrive(2, 2, "Bob");
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->tag(), "Enemy");
    // A copy must not read this device's controls, and its body is kinematic so that physics does
    // not push it away from the positions received over the network.
    EXPECT_FALSE(theirs->GetComponent<vehicleHandling>()->enabled());
    EXPECT_TRUE(theirs->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(theirs->GetComponent<Velomark::Racer_Register>()->RacerName, "Bob");
    EXPECT_EQ(theirs->GetComponent<VehicleUpdate>()->vehicleUpgradeLevel, 2);
    // The `true` takes in inactive children as well. A single part still tagged "Player" would be
    // enough for code that looks for the player by tag to pick the wrong car.
    for (const Transform* t : theirs->GetComponentsInChildren<Transform>(true)) {
        EXPECT_NE(t->gameObject().tag(), "Player") << t->gameObject().name();
    }
    // A level beyond the garage's gets the full upgrade; data of the wrong kinds changes nothing.
    GameObject* tuned = Arrive(3, 99, "Cy");
    ASSERT_NE(tuned, nullptr);
    EXPECT_EQ(tuned->GetComponent<VehicleUpdate>()->vehicleUpgradeLevel, VehicleUpdate::kMaxUpgradeLevel);
    // The level comes as text, the name as a number and the third value is left out. The car must
    // still appear, with its level left at 0, rather than being lost or crashing the game.
    fake->Push(room_event::Instantiated{4, 4001, Velomark::OnlineBuggyPath(2), Vector3(6.0f, 0.0f, 0.0f),
                                        Quaternion::identity(), 0, {NetValue("2"), NetValue(5)}});
    world.Step(2);
    GameObject* odd = GlobalVariables::FindGameObjectByViewId(4001);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetComponent<VehicleUpdate>()->vehicleUpgradeLevel, 0);
}

TEST_F(OnlineRace, TheMasterStartsEverybodyOnceEveryCarIsThereAndTheStartComesBackThroughTheServer) {
    EnterRace(2);
    world.RunFor(2.5f);
    // The gate counts network views, not players: two cars and the scene's two views make 4, and
    // with Bob's car still on its way there are 3.
    EXPECT_TRUE(fake->Calls("StartRace").empty());  // one car and the scene's two views: 3 of 4
    Arrive(2, 0, "Bob");
    world.RunFor(1.1f);
    const auto start = fake->Calls("StartRace");
    ASSERT_EQ(start.size(), 1u);
    // Sending through the server lets the master get its own start call back along with everybody
    // else, so all devices start on the same signal instead of the master going first.
    EXPECT_EQ(start[0].target, CallTarget::AllViaServer);
    EXPECT_EQ(start[0].number, content::kOnlineGateViewId);
    // The master does not start on its own request. The recording client does not echo the call,
    // so the race stands still until the test plays the server's part on the next line.
    EXPECT_FALSE(Manager()->IsRaceStarted);
    CallOn(content::kOnlineGateViewId, "StartRace", {});
    world.Step(2);
    EXPECT_TRUE(Manager()->IsRaceStarted);
    EXPECT_EQ(FindObjectOfType<Velomark::OnlinePlayerChecker>(), nullptr);
    // A second echo finds the gate gone and is dropped.
    CallOn(content::kOnlineGateViewId, "StartRace", {});
}

TEST_F(OnlineRace, WhenEverybodyElseLeavesBeforeTheStartTheQuitDialogShowsAndNothingStarts) {
    EnterRace(2);
    // Bob leaves before his car has arrived, so the count of views can never be reached. Without
    // the quit dialog the player would wait at the gate for good.
    fake->PushPlayerLeft(2);
    world.RunFor(2.5f);
    const auto* checker = FindObjectOfType<Velomark::OnlinePlayerChecker>();
    ASSERT_NE(checker, nullptr);
    ASSERT_TRUE(checker->quitDailogue);
    EXPECT_TRUE(checker->quitDailogue->activeInHierarchy());
    EXPECT_TRUE(fake->Calls("StartRace").empty());
    EXPECT_FALSE(Manager()->IsRaceStarted);
}

TEST_F(OnlineRace, ProgressGoesOutFromFifteenSecondsAndPeersResultsAreCheckedBeforeUse) {
    EnterRace(2);
    GameObject* theirs = Arrive(2, 0, "Bob");
    ASSERT_NE(theirs, nullptr);
    CallOn(content::kOnlineGateViewId, "StartRace", {});
    // The start call comes first, so the clock runs from there: nothing is sent by 14 seconds, one
    // update by 15.5 and a second one by 17.5.
    world.RunFor(14.0f);
    EXPECT_TRUE(fake->Calls("Sync").empty());
    world.RunFor(1.5f);
    const auto sync = fake->Calls("Sync");
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_EQ(sync[0].target, CallTarget::Others);
    ASSERT_EQ(sync[0].values.size(), 5u);
    // The fourth value has to be sent as a boolean, since the receiving side checks the kinds of
    // the values and would not take a number in its place.
    EXPECT_TRUE(sync[0].values[3].is<bool>());
    world.RunFor(2.0f);
    EXPECT_EQ(fake->Calls("Sync").size(), 2u);

    auto* reg = theirs->GetComponent<Velomark::Racer_Register>();
    const int view = 2001;
    // Each row breaks one rule: the place lies outside 1 to the size of a room, the time is text,
    // or the name is absent. One accepted row would mark Bob as finished and put a wrong line in
    // the standings.
    for (const NetArray& bad : {NetArray{NetValue(0), NetValue(1.0f), NetValue("Bob")},    // place 0
                                NetArray{NetValue(9), NetValue(1.0f), NetValue("Bob")},    // beyond a room
                                NetArray{NetValue(1), NetValue("x"), NetValue("Bob")},     // no time
                                NetArray{NetValue(1), NetValue(1.0f)}}) {                  // short
        CallOn(view, "RaceEnd", bad);
        EXPECT_FALSE(reg->RacerDetail->RacerFinished());
    }
    // The indexes are used to look up points on the track, so 5000 must end up below the array's
    // length and -3 at 0 or above. Without that a peer's message could make this device read
    // outside the array.
    CallOn(view, "Sync", {NetValue(5000), NetValue(-3), NetValue(1), NetValue(false), NetValue(false)});
    EXPECT_LT(reg->CurrentDistancePointIndex, reg->DistanceArrayLenght);
    EXPECT_GE(reg->LastDistancePointIndex, 0);
    // Here the indexes are plausible and the lap is not: 40 laps must not be taken over as Bob's
    // progress.
    CallOn(view, "Sync", {NetValue(3), NetValue(2), NetValue(40), NetValue(false), NetValue(false)});
    EXPECT_NE(reg->GamerCurrentLap, 40);

    // The well-formed counterpart of the rows above. It shows that the earlier refusals were due
    // to the values and did not close the way for the real result.
    CallOn(view, "RaceEnd", {NetValue(1), NetValue(61.5f), NetValue("Bob")});
    EXPECT_TRUE(reg->RacerDetail->RacerFinished());
    EXPECT_FLOAT_EQ(reg->RacerDetail->RacerTotalTime(), 61.5f);
    EXPECT_TRUE(theirs->GetComponent<VehilceSyncing>()->ResultKnown());
    // Calls for a view nobody has are dropped.
    CallOn(4242, "RaceEnd", {NetValue(1), NetValue(1.0f), NetValue("Ghost")});
}

TEST_F(OnlineRace, APlayerWhoLeavesMidRaceDropsOutOfTheStandingsAndTheCount) {
    EnterRace(3);
    Arrive(2, 0, "Bob");
    Arrive(3, 0, "Cy");
    CallOn(content::kOnlineGateViewId, "StartRace", {});
    world.RunFor(3.0f);
    ASSERT_EQ(Manager()->ListRacers.size(), 3u);
    // What arrives is the removal of Bob's car rather than a message about the player, so the
    // standings have to be corrected when the car object goes away.
    fake->Push(room_event::Destroyed{2001});
    world.Step(2);
    // The total matters as well as the list: code that waits for everybody to finish would
    // otherwise go on waiting for a racer who is gone.
    EXPECT_EQ(Race_Manager::totalRacers, 2);
    EXPECT_EQ(Manager()->ListRacers.size(), 2u);
    for (const auto& r : Manager()->ListRacers) EXPECT_NE(r->RacerName(), "Bob");
    world.RunFor(1.0f);  // the race goes on
    EXPECT_TRUE(Manager()->IsRaceStarted);
}

TEST_F(OnlineRace, TheOnlineFinishPaysByPlaceTellsTheOthersAndStopsTheCar) {
    EnterRace(2);
    Arrive(2, 0, "Bob");
    CallOn(content::kOnlineGateViewId, "StartRace", {});
    world.RunFor(2.0f);
    const auto* setup = FindObjectOfType<Velomark::OnlineFinishSetup>();
    ASSERT_NE(setup, nullptr);
    Velomark::GameFinishManualOnline* finish = setup->handler().Get();
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->posText[0]);
    EXPECT_EQ(finish->posText[0]->text, "1. waiting...");

    auto* reg = OwnCar()->GetComponent<Velomark::Racer_Register>();
    const int coinsBefore = RewardProperties::Instance().Coin();
    Constants::coinsCollected = 4;
    // Sets by hand what crossing the line would leave behind: finished, second place and 70
    // seconds. It must be in place before ShowUI, which reads it for the panel, the pay and the
    // message to the others.
    reg->IsRacerFinished = true;
    reg->RacerStanding = 2;
    reg->RacerDetail->SetRacerTotalTime(70.0f);
    finish->ShowUI();
    const auto ends = fake->Calls("RaceEnd");
    ASSERT_EQ(ends.size(), 1u);
    // Place, time and name, in the order and kinds that the RaceEnd checks on the receiving side
    // accept.
    EXPECT_EQ(ends[0].values, (NetArray{NetValue(2), NetValue(70.0f), NetValue("Ann")}));
    EXPECT_EQ(finish->PlayerPosText->text, "2nd");
    EXPECT_EQ(finish->rewardText->text, "6 + 4");
    // Second place pays 6, and the 4 coins collected on the track come on top, so the balance
    // grows by 10.
    EXPECT_EQ(RewardProperties::Instance().Coin(), coinsBefore + 10);
    ASSERT_GE(finish->stars.size(), 3u);
    EXPECT_TRUE(finish->stars[1]->enabled());
    EXPECT_FALSE(finish->stars[2]->enabled());
    // Row index 1 belongs to second place, and 70 seconds are written as one minute and ten
    // seconds.
    EXPECT_EQ(finish->posText[1]->text, "2. Ann        01:10");
    finish->ShowUI();  // a second collider over the line pays nothing more
    EXPECT_EQ(RewardProperties::Instance().Coin(), coinsBefore + 10);

    world.RunFor(2.5f);  // the end panel is in, then the car stops
    // The rows count from zero, so index 2 is the third place, which nobody can take in a race of
    // two.
    EXPECT_FALSE(finish->posText[2]->gameObject().activeSelf());  // two racers: rows 3-5 go
    EXPECT_TRUE(finish->posText[1]->gameObject().activeSelf());
    EXPECT_TRUE(OwnCar()->GetComponent<Rigidbody>()->isKinematic());
}

TEST(OnlineFinishRewards, PlacesOneToSixPayAndSevenToTenAreOnlyLabelled) {
    struct Case {
        int place;
        const char* label;
        const char* reward;
        int credited;
        int stars;
    };
    // Each case runs with 3 collected coins. First place gets 10 + 3 = 13 and third gets 2 + 3 =
    // 5. Sixth has no pay for its place, so the text is a bare "3". From seventh on even the
    // collected coins are not credited, and eleventh has no label either. A null here means that
    // the result must hold no text at all, which is different from an empty one.
    for (const Case& c : std::vector<Case>{{1, "1st", "10 + 3", 13, Velomark::PlaceReward::kAllStars},
                                            {3, "3rd", "2 + 3", 5, 1},
                                            {6, "6th", "3", 3, 0},
                                            {7, "7th", nullptr, 0, 0},
                                            {10, "10th", nullptr, 0, 0},
                                            {11, nullptr, nullptr, 0, 0}}) {
        const Velomark::PlaceReward r = Velomark::RewardForPlace(Velomark::FinishRewardTable::Online, c.place, 3);
        EXPECT_EQ(r.label.has_value(), c.label != nullptr) << c.place;
        // The optional is read only when a label is expected. If it is missing despite that, the
        // check above has already reported it.
        if (c.label) {
            EXPECT_EQ(*r.label, c.label);
        }
        EXPECT_EQ(r.rewardText.has_value(), c.reward != nullptr) << c.place;
        if (c.reward) {
            EXPECT_EQ(*r.rewardText, c.reward);
        }
        EXPECT_EQ(r.credited, c.credited) << c.place;
        EXPECT_EQ(r.stars, c.stars) << c.place;
    }
}

}  // namespace

namespace {

TEST_F(OnlineRace, ThePauseScreensWayHomeLeavesTheRoom) {
    // The recording client is told that it is connected, so the check after leaving shows a real
    // change from connected to not connected.
    fake->PushConnected();
    EnterRace(2);
    auto* screens = FindObjectOfType<Velomark::DesertUIManager>();
    ASSERT_NE(screens, nullptr);
    ASSERT_TRUE(fake->IsConnected());
    screens->GoToMainMenuScene();
    // Going home must drop the connection itself, exactly once. Loading the menu alone would leave
    // this player in the room, and the others would keep racing against a car nobody drives.
    EXPECT_EQ(fake->Requests(Kind::Disconnect).size(), 1u);
    EXPECT_FALSE(fake->IsConnected());
}

}  // namespace
