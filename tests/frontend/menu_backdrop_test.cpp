// The menu backdrop: a buggy arriving at a waypoint is replaced, after the delay, by one at the
// waypoint's spawn pose; the birds go in pairs from the first frame on.
#include <gtest/gtest.h>

#include <string>

#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "frontend/menu_backdrop.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using namespace engine;
using namespace Velomark;

// Supplies templates for a buggy and a bird, two spawn poses and a target, so each test can
// assemble its waypoints by hand.
class MenuBackdrop : public ::testing::Test {
protected:
    void SetUp() override {
        // Static state outlives a test, so it is cleared before the world is filled and again in
        // TearDown.
        menutest::ResetStatics();
        world_.AddScene("Empty", [](Scene&) {});
        // The collider sits on a child tagged "Player" while the route component is on the root. A
        // waypoint therefore receives the child's collider and has to remove the whole buggy above
        // it.
        world_.AddTemplate("Test/Buggy", [](GameObject& root) {
            root.AddComponent<JX_AI_NavMeshPathCalculator>();
            GameObject& body = GameObject::Create("BodyCollider");
            body.transform().SetParent(&root.transform());
            body.SetTag("Player");
            body.AddComponent<BoxCollider>();
        });
        world_.AddTemplate("Test/Bird", [](GameObject& root) { root.AddComponent<BirdsMovement>(); });
        world_.Load("Empty");
        pose1_ = &GameObject::Create("PosOne");
        pose2_ = &GameObject::Create("PosTwo");
        target_ = &GameObject::Create("Target");
    }
    void TearDown() override { menutest::ResetStatics(); }

    // The object's name matters: it decides which of the two poses the successor gets. The delay
    // is one second, which the waiting times in the tests are built around.
    MainMenuCarWayPoints& Waypoint(const std::string& name) {
        GameObject& o = GameObject::Create(name);
        auto& w = o.AddComponent<MainMenuCarWayPoints>();
        w.startDelay = 1.0f;
        w.PosOne = &pose1_->transform();
        w.PosTwo = &pose2_->transform();
        w.nextTarget = &target_->transform();
        w.Cars.push_back(mBuggies{Resources::LoadTemplate("Test/Buggy"), {}});
        return w;
    }
    // Starts at x = 50, away from the poses at 10 and -10, so an arriving buggy cannot be mistaken
    // for its successor. Returns the child's collider, which is what a trigger event would pass.
    Collider& Arrive() {
        GameObject* buggy = Instantiate(Resources::LoadTemplate("Test/Buggy"), Vector3(50, 0, 0), Quaternion::identity());
        return *buggy->transform().Find("BodyCollider")->gameObject().GetComponent<Collider>();
    }
    // Counts buggies by their route component, so the waypoints, poses and target are left out.
    std::vector<GameObject*> Buggies() {
        std::vector<GameObject*> out;
        for (auto* route : FindObjectsOfType<JX_AI_NavMeshPathCalculator>()) out.push_back(&route->gameObject());
        return out;
    }

    engine::testing::World world_;
    GameObject* pose1_ = nullptr;
    GameObject* pose2_ = nullptr;
    GameObject* target_ = nullptr;
};

TEST_F(MenuBackdrop, AnArrivingBuggyIsReplacedAtTheSpawnPoseItsWaypointNames) {
    pose1_->transform().SetPosition(Vector3(10, 0, 0));
    pose2_->transform().SetPosition(Vector3(-10, 0, 0));
    struct Case {
        const char* waypoint;
        float x;
    };
    // Only "WayPoint" uses the first pose; the other two names both lead to the second.
    for (const Case& c : {Case{"WayPoint", 10.0f}, Case{"WayPoint2", -10.0f}, Case{"End", -10.0f}}) {
        SCOPED_TRACE(c.waypoint);
        MainMenuCarWayPoints& w = Waypoint(c.waypoint);
        Collider& arriving = Arrive();
        world_.Step();
        // Called directly, so no physics contact has to be arranged.
        w.OnTriggerEnter(arriving);
        world_.Step();
        EXPECT_TRUE(Buggies().empty()) << "the arriving buggy is gone before its successor comes";
        // Slightly more than the one second delay, enough for the successor to appear.
        world_.RunFor(1.05f);
        ASSERT_EQ(Buggies().size(), 1u);
        GameObject* next = Buggies().front();
        // Compared exactly, since the spawn position is taken over from the pose and not
        // calculated.
        EXPECT_EQ(next->transform().position().x, c.x);
        EXPECT_EQ(next->GetComponent<JX_AI_NavMeshPathCalculator>()->target.Get(), &target_->transform());
        // The successor and the waypoint both go, and the step lets the removal take effect, so
        // the next case again counts exactly one buggy.
        Destroy(*next);
        Destroy(w.gameObject());
        world_.Step();
    }
}

TEST_F(MenuBackdrop, TwoArrivalsWithinTheDelaySendTwoBuggiesFromTheSamePose) {
    pose1_->transform().SetPosition(Vector3(10, 0, 0));
    MainMenuCarWayPoints& w = Waypoint("WayPoint");
    Collider& first = Arrive();
    Collider& second = Arrive();
    world_.Step();
    // The arrivals are 0.5 seconds apart, so the successors are due at 1.0 and 1.5 seconds. The
    // run ends at 1.6, after both; a second arrival that replaced or restarted the first wait
    // would leave only one buggy.
    w.OnTriggerEnter(first);
    world_.RunFor(0.5f);
    w.OnTriggerEnter(second);
    world_.RunFor(1.1f);
    const auto buggies = Buggies();
    // Asserted, because the next line indexes both elements.
    ASSERT_EQ(buggies.size(), 2u);
    EXPECT_EQ(buggies[0]->transform().position(), buggies[1]->transform().position());
}

TEST_F(MenuBackdrop, BirdsGoInPairsFromTheFirstFrameOnAndEachFliesToTheOtherSide) {
    GameObject& left = GameObject::Create("Left");
    left.transform().SetPosition(Vector3(-100, 20, 0));
    GameObject& right = GameObject::Create("Right");
    right.transform().SetPosition(Vector3(100, 20, 0));
    auto& birds = GameObject::Create("Birds").AddComponent<MainMenu_BirdController>();
    birds.birdLR = Resources::LoadTemplate("Test/Bird");
    birds.birdRL = Resources::LoadTemplate("Test/Bird");
    birds.leftPos = &left.transform();
    birds.rightPos = &right.transform();
    // A single frame is enough for the first pair; the controller does not wait out its timer
    // before it.
    world_.Step();
    auto flights = FindObjectsOfType<BirdsMovement>();
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_GE(birds.timer, 9.9f);
    EXPECT_LT(birds.timer, 19.0f);
    for (BirdsMovement* b : flights) {
        // The sign of x tells which side a bird started from, and its goal has to be the opposite
        // object's position.
        EXPECT_EQ(b->finalPos, b->transform().position().x < 0 ? right.transform().position() : left.transform().position());
    }
    // The flight time is read only after another frame, once the new birds have had one of their
    // own.
    world_.Step();
    for (BirdsMovement* b : FindObjectsOfType<BirdsMovement>()) {
        EXPECT_GE(b->timeToAnimate, 20.0f);
        EXPECT_LE(b->timeToAnimate, 29.0f);
    }
    // Longer than the longest flight of 29 seconds, so the first pair must be gone. The timer was
    // below 19, so at least one more pair has set out. The old pointer is only compared from here
    // on, never followed.
    world_.RunFor(30.0f);
    // The first pair is gone; the pairs since are in flight.
    for (BirdsMovement* b : FindObjectsOfType<BirdsMovement>()) EXPECT_NE(b, flights[0]);
}

}  // namespace
