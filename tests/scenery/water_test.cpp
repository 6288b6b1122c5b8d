// Water: splash timings, the in-water state and the player car's effects, the buoyancy, the
// bobbing and sailing boats, and the dolphins' leaps.
#include <cmath>

#include "cars/player_car_controller.h"
#include "scenery/water/floating.h"
#include "scenery/water/water_splash.h"
#include "tests/scenery/scenery_world.h"

namespace scenerytest {
namespace {

using Velomark::ActivateWaterSplash;
using Velomark::Boat;
using Velomark::BoatController;
using Velomark::Dolphins;
using Velomark::SignWaveAnimate;
using Velomark::TriggerWaterSplash;
using Velomark::WaterCameraEffects;

// Each test gets its own SceneryWorld, made after the base set-up has run. Tests build their
// objects directly in it and move time on through w->world, so nothing happens to a component
// between two steps unless the test calls it.
class Water : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        w = std::make_unique<SceneryWorld>();
    }
    // A water volume standing on the ground at `at`.
    static GameObject& Volume(const char* name, const Vector3& at, const Vector3& size) {
        // The box has to be a trigger: a solid one would hold cars and balls out instead of
        // reporting them. The box is centred on the object, so one placed at y = 1 with a height
        // of 2 has its surface at y = 2.
        GameObject& o = GameObject::Create(name);
        o.SetLayer(kLayerIgnoreRaycast);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.SetTrigger(true);
        return o;
    }
    std::unique_ptr<SceneryWorld> w;
};

TEST_F(Water, ASplashShowsFor2SecondsFromItsFirstActivation) {
    GameObject& carrier = GameObject::Create("Carrier");
    auto& splash = carrier.AddComponent<ActivateWaterSplash>();
    GameObject& spray = GameObject::Create("Spray");
    // Hidden at the start, so that the first shown reading can come only from ActivateSplash.
    spray.SetActive(false);
    splash.Splash = spray;
    w->world.Step();
    struct Beat {
        float at;           // seconds from the first activation
        bool activate;      // activate again at that moment
        bool shownAfter;    // shown just after it
    };
    const Beat beats[] = {{0.0f, true, true}, {1.5f, true, true}, {1.96f, false, true}, {2.04f, false, false},
                          {3.0f, false, false}, {3.6f, false, false}};
    float now = 0.0f;
    for (const Beat& b : beats) {
        SCOPED_TRACE(b.at);
        // The small margin absorbs the rounding that builds up in `now`; without it a sum just
        // below b.at would cost one step too many.
        while (now + 1e-4f < b.at) {
            w->world.Step();
            now += kStep;
        }
        // No step runs between the activation and the check, so the spray has to appear within the
        // call itself.
        if (b.activate) splash.ActivateSplash();
        EXPECT_EQ(spray.activeSelf(), b.shownAfter);
    }
}

// The two halves sit on different objects: the trigger on the sea, the splash on the ball. The
// test never calls ActivateSplash, so the spray can only come on through the physics contact.
TEST_F(Water, ASplashTriggerSetsOffTheSplashOfWhatEntersIt) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(Vector3(0.0f, 6.0f, 0.0f));
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    ball.AddComponent<Rigidbody>();
    auto& splash = ball.AddComponent<ActivateWaterSplash>();
    GameObject& spray = GameObject::Create("Spray");
    spray.SetActive(false);
    splash.Splash = spray;
    Volume("Sea", Vector3(0.0f, 1.0f, 0.0f), Vector3(4.0f, 2.0f, 4.0f)).AddComponent<TriggerWaterSplash>();
    // From y = 6 the ball touches the surface at y = 2 when its centre is at 2.3, a fall of 3.7
    // that takes about 0.87 s, well inside the limit.
    ASSERT_TRUE(w->world.RunUntil([&] { return spray.activeSelf(); }, 2.0f));
    // The 0.2 above the touching height of 2.3 leaves room for the position at the step that
    // reports the contact.
    EXPECT_LT(ball.transform().position().y, 2.5f) << "when it reaches the water";
}

// Along z the pond spans 15 to 25 and the lagoon 23 to 33, so the car enters the second before it
// has left the first. The flag is one shared value and not a count of volumes: the pond's exit
// clears it although the lagoon still holds the car.
TEST_F(Water, ThePlayersCarInWaterSetsTheSharedFlagAndLeavingEitherOfTwoVolumesClearsIt) {
    GameObject& car = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
    w->Settle();
    GameObject& pond = Volume("Pond", Vector3(0.0f, 0.0f, 20.0f), Vector3(12.0f, 3.0f, 10.0f));
    GameObject& lagoon = Volume("Lagoon", Vector3(0.0f, 0.0f, 28.0f), Vector3(12.0f, 3.0f, 10.0f));
    auto& pondEffects = pond.AddComponent<WaterCameraEffects>();
    lagoon.AddComponent<WaterCameraEffects>();
    GameObject& spray = GameObject::Create("Spray");
    pondEffects.effectsToEmit.emplace_back(spray.AddComponent<ParticleSystem>());
    auto* body = car.GetComponent<Rigidbody>();
    const auto driveTo = [&](float z) {
        // The condition also does the driving: it sets 5 m/s forward whenever it is evaluated, so
        // drag or friction cannot stop the car. The vertical speed is passed through to leave
        // gravity and the suspension their effect. The 12 units of the first leg take about 2.4 s
        // of the 10 allowed.
        return w->world.RunUntil(
            [&] {
                body->SetVelocity(Vector3(0.0f, body->velocity().y, 5.0f));
                return car.transform().position().z > z;
            },
            10.0f);
    };
    ASSERT_TRUE(driveTo(12.0f));
    EXPECT_FALSE(Constants::inWater);
    ASSERT_TRUE(driveTo(21.0f));
    EXPECT_TRUE(Constants::inWater);
    EXPECT_TRUE(pondEffects.effectsToEmit[0]->isPlaying());
    ASSERT_TRUE(driveTo(27.5f)) << "out of the pond's far side, still in the lagoon";
    EXPECT_FALSE(Constants::inWater);
}

TEST_F(Water, OnlyTheDetectedTagCountsAndACarWithoutAHandlerIsSkipped) {
    GameObject& ai = w->Car(cars::BuggyRole::AI, Vector3(0.0f, 0.5f, 0.0f));
    // The pond is 40 units from the car, so physics reports no contact between them. The handler
    // calls below are then the only events, and each change of the flag belongs to one of them.
    auto& water = Volume("Pond", Vector3(40.0f, 0.0f, 0.0f), Vector3(4.0f, 2.0f, 4.0f)).AddComponent<WaterCameraEffects>();
    w->world.Step();
    Collider& aiBody = *SceneryWorld::BodyCollider(ai).GetComponent<Collider>();
    // The tag to detect still has its default here, which the AI car does not match, so the call
    // leaves the flag alone.
    water.OnTriggerEnter(aiBody);
    EXPECT_FALSE(Constants::inWater);
    water.tagToDetect = "AI";
    LogCapture log;
    // The same collider now counts, since only tagToDetect has changed. This car is not the
    // player's, and the flag must be set and cleared for it all the same.
    water.OnTriggerEnter(aiBody);
    EXPECT_TRUE(Constants::inWater);
    water.OnTriggerExit(aiBody);
    EXPECT_FALSE(Constants::inWater);
}

TEST_F(Water, TheWheelSprayRunsWhileThePlayersCarIsInTheWater) {
    GameObject& car = w->Car(cars::BuggyRole::Player, Vector3(0.0f, 0.5f, 0.0f));
    auto& water = Volume("Pond", Vector3(40.0f, 0.0f, 0.0f), Vector3(4.0f, 2.0f, 4.0f)).AddComponent<WaterCameraEffects>();
    w->world.Step();
    auto* handler = car.GetComponent<cars::PlayerCollisionHandler>();
    ASSERT_NE(handler, nullptr);
    ParticleSystem& spray = *handler->waterWheelEffects;
    // Started by hand, so that there is a running spray to stop. The exit below comes without an
    // enter before it and must work regardless.
    spray.Play(true);
    water.OnTriggerExit(*SceneryWorld::BodyCollider(car).GetComponent<Collider>());
    EXPECT_FALSE(spray.isEmitting()) << "leaving the water stops the spray";
}

// The expected lift is 9.81 * (1 - (height - level) / floatHeight - vy * damp). The fourth row
// gives 1 - (0 - 1) / 2 - 2 * 0.25 = 1. The depth part is tested before the damping is applied: in
// the last row it is 1 - 4 / 2 = -1, hence no force, although the damping term of a falling body
// would add 1.5 and turn the sum positive.
TEST(Buoyancy, TheLiftGrowsWithDepthOverTheFloatHeightAndIsDampedByTheRise) {
    const Vector3 g(0.0f, -9.81f, 0.0f);
    struct Case {
        float height, level, floatHeight, vy, damp;
        float lift;  // upward force
    };
    const Case cases[] = {
        {2.0f, 1.0f, 2.0f, 0.0f, 0.0f, 9.81f * 0.5f},      // half the float height above the water
        {1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 9.81f},             // at the surface: the weight of a kilogram
        {0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 9.81f * 1.5f},      // under it: more
        {0.0f, 1.0f, 2.0f, 2.0f, 0.25f, 9.81f * 1.0f},     // rising at 2 m/s, damped by 0.5
        {3.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f},              // out of reach
        {5.0f, 1.0f, 2.0f, -3.0f, 0.5f, 0.0f},             // out of reach, falling: still nothing
    };
    for (const Case& c : cases) {
        const Vector3 f = SignWaveAnimate::Uplift(c.height, c.level, c.floatHeight, c.vy, c.damp, g);
        EXPECT_NEAR(f.y, c.lift, 1e-4f) << "at " << c.height;
        EXPECT_EQ(f.x, 0.0f);
    }
}

TEST_F(Water, AFloatingBuoySettlesAtTheWaterAndAZeroFloatHeightIsRefused) {
    // Both bodies start 5 above the water level and differ only in place and float height. The 5
    // units between them along x keep them from touching.
    const auto buoy = [](const char* name, float x, float floatHeight) -> GameObject& {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(Vector3(x, 30.0f, 0.0f));
        o.AddComponent<SphereCollider>().radius = 0.3f;
        auto& body = o.AddComponent<Rigidbody>();
        body.SetMass(1.0f);
        auto& f = o.AddComponent<SignWaveAnimate>();
        f.waterLevel = 25.0f;
        f.floatHeight = floatHeight;
        f.bounceDamp = 0.5f;
        return o;
    };
    LogCapture log;
    GameObject& good = buoy("Buoy", 0.0f, 2.0f);
    GameObject& bad = buoy("Stone", 5.0f, 0.0f);
    w->world.RunFor(12.0f);
    // At the water level the lift equals the weight of one kilogram, which is this body's mass, so
    // it comes to rest around y = 25. The tolerance covers what is left of the bobbing after 12 s.
    EXPECT_NEAR(good.transform().position().y, 25.0f + 2.0f * 0.0f, 0.6f) << "held at the weight's depth";
    // The float height divides the depth, so zero has no usable result. The component warns and
    // disables itself, which leaves the body to gravity alone.
    EXPECT_FALSE(bad.GetComponent<SignWaveAnimate>()->enabled());
    // Needed beside the next check, because a position of minus infinity would pass as being below
    // 1.
    EXPECT_TRUE(std::isfinite(bad.transform().position().y));
    EXPECT_LT(bad.transform().position().y, 1.0f) << "left to itself, it falls to the ground";
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "float height"));
}

TEST_F(Water, ABoatBobsAndRollsOnTheSwellAfterItsStartOffset) {
    GameObject& o = GameObject::Create("Boat");
    o.transform().SetPosition(Vector3(3.0f, 2.0f, 4.0f));
    auto& boat = o.AddComponent<Boat>();
    boat.moveDis = 0.5f;
    boat.waveSpeed = 2.0f;
    boat.startOffset = 1.0f;
    w->world.RunFor(0.9f);
    // Only 0.9 of the 1.0 s offset has gone by, so the height must still be exactly the starting
    // one.
    EXPECT_EQ(o.transform().position().y, 2.0f);
    w->world.RunFor(0.5f);
    // The wave follows the world's clock, not the time since the offset ended. At t = 1.4 the
    // height is 2 + 0.5 * sin(2.8), about 2.17, so the boat joins a swell already under way and
    // does not start from its middle.
    const float t = static_cast<float>(Time::time());
    EXPECT_NEAR(o.transform().position().y, 2.0f + 0.5f * std::sin(t * 2.0f), 1e-4f);
    // The roll swings 3 degrees either way and runs 1.5 radians ahead of the bobbing. DeltaAngle
    // is needed because Euler angles read back from 0 to 360: a roll of -2.75 comes back as
    // 357.25.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, o.transform().localEulerAngles().z), 3.0f * std::sin(t * 2.0f + 1.5f), 1e-3f);
    EXPECT_EQ(o.transform().position().x, 3.0f);
}

// Four points round a square of side 200 on the sea, in sailing order.
std::vector<Ref<Transform>> SquareLoop() {
    // A boat's pointToMove is an index into this list, so the order here decides the course: 0, 1,
    // 2, 3 and back to 0.
    std::vector<Ref<Transform>> points;
    const Vector3 corners[] = {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}};
    for (size_t i = 0; i < 4; ++i) {
        GameObject& p = GameObject::Create("Point" + std::to_string(i));
        p.transform().SetPosition(corners[i]);
        points.emplace_back(p.transform());
    }
    return points;
}

// The third row is 128 away from both point 0 and point 1, so it fixes how a tie is settled. The
// fourth is about 15.8 from point 3, and the index after 3 must come round to 0 instead of running
// off the list.
TEST_F(Water, ABoatHeadsForItsNearestPointOrTheOneAfterWhenItIsCloserThan20) {
    struct Case {
        Vector3 at;
        int heading;
    };
    const Case cases[] = {
        {{60, 0, -30}, 0},    // nearest point 0, 67 away
        {{10, 0, 10}, 1},     // point 0 only 14 away: the next one
        {{100, 0, -80}, 1},   // equally far from 0 and 1: the later one
        {{-15, 0, 195}, 0},   // point 3 within 20: wraps to the first
    };
    const std::vector<Ref<Transform>> points = SquareLoop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.ToString());
        GameObject& o = GameObject::Create("Boat");
        o.transform().SetPosition(c.at);
        auto& boat = o.AddComponent<BoatController>();
        boat.navPoints = points;
        // With no speed the boat stays at c.at, so the direction worked out from that place still
        // holds after the step.
        boat.speed = 0.0f;
        w->world.Step();
        EXPECT_EQ(boat.pointToMove, c.heading);
        const Vector3 towards = (points[static_cast<size_t>(c.heading)]->position() - c.at).normalized();
        // The first heading is taken at once, within a single step, unlike the slow turns between
        // points. A dot product of 0.999 allows about 2.5 degrees.
        EXPECT_GT(Vector3::Dot(o.transform().forward(), towards), 0.999f) << "faces it";
    }
}

TEST_F(Water, ABoatSailsTheLoopTurningSlowlyAtEachPoint) {
    GameObject& o = GameObject::Create("Boat");
    o.transform().SetPosition(Vector3(0.0f, 0.0f, -100.0f));
    auto& boat = o.AddComponent<BoatController>();
    boat.navPoints = SquareLoop();
    boat.speed = 0.5f;
    w->world.Step();
    ASSERT_EQ(boat.pointToMove, 0);
    // The boat changes its target 50 short of the point, so it has 50 units to cover from z =
    // -100. It does so within 20 s at a speed of 0.5, so that value is not in units per second.
    ASSERT_TRUE(w->world.RunUntil([&] { return boat.pointToMove == 1; }, 20.0f));
    EXPECT_NEAR(o.transform().position().z, -50.0f, 1.0f) << "advanced 50 short of the point";
    EXPECT_TRUE(boat.turning());
    w->world.Step(2);
    // The turn overwrites the public speed field itself. The boat therefore has to remember the
    // sailing speed and put it back when the turn ends, which the check for 0.5 below confirms.
    EXPECT_EQ(boat.speed, BoatController::kTurnSpeed) << "slow while turning";
    ASSERT_TRUE(w->world.RunUntil([&] { return !boat.turning(); }, 30.0f));
    EXPECT_EQ(boat.speed, 0.5f) << "its speed back";
    // Worked out from the boat's present position, not from where the turn began, since the boat
    // may have moved on while turning.
    const Vector3 towards = (Vector3(200.0f, 0.0f, 0.0f) - o.transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(o.transform().forward(), towards), 0.999f) << "facing point 1 exactly";
    ASSERT_TRUE(w->world.RunUntil([&] { return boat.pointToMove == 2; }, 60.0f)) << "on round the loop";
}

// The pod is at y = 10 and the start one below it, so the dolphin rests at a world height of 9 and
// counts as out of the water above 10. The first leap is set off through the flag, the second
// through Jump().
TEST_F(Water, ADolphinLeapsOnceAndIsBackAtItsStartUntilToldToJumpAgain) {
    GameObject& pod = GameObject::Create("Pod");
    pod.transform().SetPosition(Vector3(0.0f, 10.0f, 0.0f));
    GameObject& start = GameObject::Create("Start");
    start.transform().SetParent(&pod.transform(), false);
    start.transform().SetLocalPosition(Vector3(1.0f, -1.0f, 0.0f));
    GameObject& o = GameObject::Create("Dolphin");
    o.transform().SetParent(&pod.transform(), false);
    o.transform().SetLocalPosition(Vector3(1.0f, -1.0f, 0.0f));
    auto& body = o.AddComponent<Rigidbody>();
    body.SetMass(4.0f);
    // At rest the body is kinematic and without gravity. The leap has to leave both settings as
    // they were, or the dolphin would sink away from its start while it waits.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& d = o.AddComponent<Dolphins>();
    d.Rb = body;
    d.StartPosition = start.transform();
    w->world.Step();
    d.dolphinCanJump = true;
    w->world.RunFor(0.5f);
    EXPECT_GT(o.transform().position().y, 10.0f) << "out of the water";
    EXPECT_GT(o.transform().position().z, 0.0f) << "swimming forward";
    w->world.RunFor(3.6f);
    // By now 4.1 s have passed since the flag was set. The leap is over and has cleared the flag
    // itself, which is what keeps it from repeating.
    EXPECT_FALSE(d.dolphinCanJump);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(body.useGravity());
    EXPECT_EQ(o.transform().localPosition(), Vector3(1.0f, -1.0f, 0.0f));
    w->world.RunFor(2.0f);
    EXPECT_EQ(o.transform().localPosition(), Vector3(1.0f, -1.0f, 0.0f)) << "waits to be told";
    d.Jump();
    w->world.RunFor(0.5f);
    EXPECT_GT(o.transform().position().y, 10.0f);
}

}  // namespace
}  // namespace scenerytest
