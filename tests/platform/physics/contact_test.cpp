// Trigger and collision callbacks: who receives them, how often, and when they stop.
#include "physics_fixture.h"

namespace physicstest {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A static trigger zone at the origin, 2 m across.
    GameObject& Zone(const std::string& name = "zone", const Vector3& at = Vector3::zero()) {
        GameObject& z = GameObject::Create(name);
        z.transform().SetPosition(at);
        auto& box = z.AddComponent<BoxCollider>();
        box.size = Vector3(2, 2, 2);
        box.SetTrigger(true);
        z.AddComponent<ContactLog>();
        return z;
    }
    // A gravity-free car driving along +x through the zone, listening on the root and the chassis.
    Rigidbody& DrivingCar(const Vector3& at, float speed) {
        Rigidbody& car = Car("car", at);
        car.SetUseGravity(false);
        car.SetVelocity(Vector3(speed, 0, 0));
        car.gameObject().AddComponent<ContactLog>();
        car.transform().Find("chassis")->gameObject().AddComponent<ContactLog>();
        return car;
    }
};

TEST_F(TriggerTest, EnterStayExitReachTheZoneTheChildColliderAndTheBodyObject) {
    Zone();
    Rigidbody& car = DrivingCar(Vector3(-3.5f, 0, 0), 10.0f);
    car.transform().Find("cabin")->gameObject().SetActive(false);  // one collider, one pair
    world.RunFor(1.0f);
    // The zone hears about the collider (its object), the car about the zone on both objects.
    EXPECT_EQ(CountOf("zone TriggerEnter chassis"), 1);
    EXPECT_EQ(CountOf("chassis TriggerEnter zone"), 1);
    EXPECT_EQ(CountOf("car TriggerEnter zone"), 1);
    EXPECT_EQ(CountOf("zone TriggerExit chassis"), 1);
    EXPECT_EQ(CountOf("car TriggerExit zone"), 1);
    // The 2 m wide car overlaps the 2 m zone over 4 m of its path, 20 steps at 0.2 m a step.
    const int stays = CountOf("zone TriggerStay chassis");
    EXPECT_GE(stays, 17);
    EXPECT_LE(stays, 21);
    EXPECT_EQ(CountOf("car TriggerStay zone"), stays);
    // Enter comes first and exit last for each receiver.
    auto first = std::find_if(Journal().begin(), Journal().end(),
                              [](const std::string& l) { return l.rfind("zone ", 0) == 0; });
    ASSERT_NE(first, Journal().end());
    EXPECT_EQ(*first, "zone TriggerEnter chassis");
}

TEST_F(TriggerTest, EachPairHearsOncePerStep) {
    Zone();
    Rigidbody& car = DrivingCar(Vector3(0, 0, 0), 0.0f);
    Step();
    // Two colliders of one car inside: two pairs, each entered once in that step.
    EXPECT_EQ(CountOf("zone TriggerEnter chassis"), 1);
    EXPECT_EQ(CountOf("zone TriggerEnter cabin"), 1);
    EXPECT_EQ(CountOf("car TriggerEnter zone"), 2);
    Journal().clear();
    Step(3);
    EXPECT_EQ(CountOf("zone TriggerStay chassis"), 3);
    EXPECT_EQ(CountOf("car TriggerStay zone"), 6);
    EXPECT_EQ(car.velocity().magnitude(), 0.0f) << "a trigger does not push";
}

// Picked up by the first pair that reaches it, like a coin.
class Pickup : public Behaviour {
public:
    static int credits;
    enum class How { Destroy, Disable, Deactivate } how = How::Destroy;
    void OnTriggerEnter(Collider& other) override {
        if (!other.CompareTag("Player")) return;
        ++credits;
        switch (how) {
            case How::Destroy: engine::Destroy(gameObject()); break;
            case How::Disable: GetComponent<Collider>()->SetEnabled(false); break;
            case How::Deactivate: gameObject().SetActive(false); break;
        }
    }
};

const char* HowName(Pickup::How how) {
    return how == Pickup::How::Destroy ? "Destroy" : how == Pickup::How::Disable ? "Disable" : "Deactivate";
}
void PrintTo(Pickup::How how, std::ostream* os) { *os << HowName(how); }
int Pickup::credits = 0;

class TriggerPickupTest : public TriggerTest, public ::testing::WithParamInterface<Pickup::How> {};

TEST_P(TriggerPickupTest, SideTakenAwayInACallbackEndsItsPairsWithoutExit) {
    Pickup::credits = 0;
    GameObject& coin = Zone("coin");
    coin.AddComponent<Pickup>().how = GetParam();
    DrivingCar(Vector3(0, 0, 0), 0.0f);  // both car colliders overlap the coin in the first step
    Step();
    EXPECT_EQ(Pickup::credits, 1) << "one credit however many Player colliders touched it";
    // The coin was first in the pair (lower id), so the car never heard of it.
    EXPECT_EQ(CountOf("car TriggerEnter coin"), 0);
    Step(5);
    for (const auto& line : Journal()) {
        EXPECT_EQ(line.find("Stay"), std::string::npos) << line;
        EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
    }
    EXPECT_EQ(Pickup::credits, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerPickupTest,
                         ::testing::Values(Pickup::How::Destroy, Pickup::How::Disable, Pickup::How::Deactivate),
                         [](const ::testing::TestParamInfo<Pickup::How>& info) { return std::string(HowName(info.param)); });

TEST_F(TriggerTest, DisablingTheZoneSendsNoExitAndEnablingEntersAgain) {
    GameObject& zone = Zone();
    DrivingCar(Vector3(0, 0, 0), 0.0f);
    Step(2);
    Journal().clear();
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(Journal().empty()) << Journal().front();
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(CountOf("zone TriggerEnter chassis"), 1);
    EXPECT_EQ(CountOf("car TriggerEnter zone"), 2);
}

TEST_F(TriggerTest, NeedsABodyOnOneSideButAKinematicOneCounts) {
    Zone();
    GameObject& wall = GameObject::Create("wall");
    wall.AddComponent<BoxCollider>();
    wall.AddComponent<ContactLog>();
    Step(3);
    EXPECT_TRUE(Journal().empty()) << "static against static: nothing";

    Rigidbody& car = DrivingCar(Vector3(-5, 0, 0), 0.0f);
    car.SetKinematic(true);
    Step();
    car.transform().SetPosition(Vector3(0, 0, 4));  // teleports never touch the zone
    Step();
    EXPECT_TRUE(Journal().empty());
    for (int i = 0; i < 20; ++i) {
        car.MovePosition(car.position() + Vector3(0, 0, -0.3f));
        Step();
    }
    EXPECT_EQ(CountOf("car TriggerEnter zone"), 2);
    EXPECT_EQ(CountOf("zone TriggerEnter chassis"), 1);
}

TEST_F(TriggerTest, TriggerRidingABodyFollowsIt) {
    // A detector on a car's child, moving with the car into a static solid post.
    Rigidbody& car = Car("car", Vector3(-6, 0, 0));
    car.SetUseGravity(false);
    car.SetVelocity(Vector3(10, 0, 0));
    GameObject& detector = GameObject::Create("detector");
    detector.transform().SetParent(&car.transform(), false);
    detector.transform().SetLocalPosition(Vector3(4, 0, 0));
    auto& sensor = detector.AddComponent<SphereCollider>();
    sensor.radius = 1.0f;
    sensor.SetTrigger(true);
    detector.AddComponent<ContactLog>();
    GameObject& post = GameObject::Create("post");
    post.transform().SetPosition(Vector3(0, 0, 0));
    post.AddComponent<BoxCollider>();
    // The car's own colliders never set off its detector.
    world.RunUntil([] { return CountOf("detector TriggerEnter post") > 0; }, 1.0f);
    EXPECT_EQ(CountOf("detector TriggerEnter post"), 1);
    EXPECT_EQ(CountOf("detector TriggerEnter chassis"), 0);
    // It reaches out 3 m ahead of the car's nose, which is still short of the post.
    EXPECT_LT(car.transform().position().x + 1.0f, -0.5f);
}

using PhysicsContactTest = PhysicsTest;

TEST_F(PhysicsContactTest, CollisionRecordsNameTheColliderObjectAndTheBodyObject) {
    Ground(0.0f).gameObject().AddComponent<ContactLog>();
    Rigidbody& car = Car("car", Vector3(0, 1.0f, 0));
    car.transform().Find("cabin")->gameObject().SetActive(false);
    auto& onRoot = car.gameObject().AddComponent<ContactLog>();
    world.RunUntil([] { return CountOf("ground CollisionEnter chassis/car") > 0; }, 2.0f);
    EXPECT_EQ(CountOf("ground CollisionEnter chassis/car"), 1);
    EXPECT_EQ(CountOf("car CollisionEnter ground/ground"), 1);

    ASSERT_EQ(onRoot.collisions.size(), 1u);
    const Collision& hit = onRoot.collisions.front();
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    const ContactPoint& c = hit.GetContact(0);
    EXPECT_GT(c.normal.y, 0.99f) << "from the ground towards the car";
    EXPECT_EQ(c.thisCollider.Get(), car.transform().Find("chassis")->gameObject().GetComponent<BoxCollider>());
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
    EXPECT_LT(hit.relativeVelocity.y, -1.0f) << "the car was falling onto it";
    EXPECT_GT(hit.impulse.y, 0.0f) << "the ground pushed the car up";
    EXPECT_THROW(hit.GetContact(hit.contactCount()), std::out_of_range);

    Journal().clear();
    Step(5);
    EXPECT_EQ(CountOf("car CollisionStay ground/ground"), 5) << "resting keeps touching";
    car.transform().SetPosition(Vector3(0, 5, 0));
    Step(2);
    EXPECT_EQ(CountOf("car CollisionExit ground/ground"), 1);
    EXPECT_EQ(CountOf("ground CollisionExit chassis/car"), 1);
}

TEST_F(PhysicsContactTest, KinematicAgainstStaticMakesNoCollision) {
    Ground(0.0f).gameObject().AddComponent<ContactLog>();
    Rigidbody& box = Box("box", Vector3(0, 0.4f, 0));
    box.SetKinematic(true);
    box.gameObject().AddComponent<ContactLog>();
    Step(5);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PhysicsContactTest, CallbackThatThrowsIsLoggedAndTheRestStillHear) {
    class Thrower : public Behaviour {
    public:
        void OnCollisionEnter(Collision&) override { throw std::runtime_error("boom"); }
    };
    GameObject& ground = Ground(0.0f).gameObject();
    ground.AddComponent<Thrower>();
    ground.AddComponent<ContactLog>();
    Rigidbody& box = Box("box", Vector3(0, 0.6f, 0));
    box.gameObject().AddComponent<ContactLog>();
    LogCapture log;
    Step(10);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "OnCollisionEnter"));
    EXPECT_EQ(CountOf("ground CollisionEnter box/box"), 1);
    EXPECT_EQ(CountOf("box CollisionEnter ground/ground"), 1);
}

}  // namespace
}  // namespace physicstest
