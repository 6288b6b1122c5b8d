// The ray-cast wheel on the real simulation: a 1000 kg buggy on a plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "tests/fixtures/physics/test_buggy.h"
#include "tests/fixtures/physics/test_track.h"

using namespace engine;
using namespace enginetest;

namespace {

// Length in seconds of one simulation step, shared by the world and by the frame-by-frame loops
// below: 75 calls of Run(kStep) cover 1.5 s.
constexpr float kStep = 0.02f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Upper end of the suspension in world space. The distance from here to the centre given by
// GetWorldPose is how far the spring is extended, which the lifted-car test compares with the
// travel.
Vector3 WheelTop(const WheelCollider& w) { return w.transform().TransformPoint(w.center); }

// Heading change about world up in degrees, + to the right.
float Yaw(const Vector3& fromForward, const Vector3& toForward) {
    // Flattening both directions onto the ground plane first keeps squat, dive and lean from
    // counting as a turn. The result lies within 180 degrees either way, so a turn past half a
    // circle would change sign.
    return Vector3::SignedAngle(Vector3::ProjectOnPlane(fromForward, Vector3::up()),
                                Vector3::ProjectOnPlane(toForward, Vector3::up()), Vector3::up());
}

// Slide angle of the body's velocity against its heading, degrees.
float SlideAngle(const TestBuggy& car) {
    const Vector3 v = car.body->velocity();
    // Undoing the body's rotation puts the velocity in the car's own frame, where z is along the
    // heading and x across it.
    const Vector3 local = Quaternion::Inverse(car.transform().rotation()) * v;
    // The absolute values limit the result to 0..90, so left and right slides count the same and
    // reversing straight back is 0. With 3 m/s across and 3 m/s along it gives 45; at a standstill
    // atan2(0, 0) gives 0.
    return std::atan2(std::fabs(local.x), std::fabs(local.z)) * Mathf::Rad2Deg;
}

struct Ground {
    float tilt = 0.0f;  // degrees about x: + makes the plane fall away towards +z
    bool triggerSlab = false;
};

// One world with a plane and a buggy standing on it, one fixed step per frame.
class Drive {
public:
    explicit Drive(const TestBuggyTuning& tuning = {}, Ground ground = {}, Quaternion carRotation = Quaternion::identity(),
                   float dropHeight = 0.05f)
        : world_(kStep) {
        // The builder captures the constructor's parameters by reference, so the scene has to be
        // built while the constructor is still running. Load must therefore stay in this body.
        world_.AddScene("Plane", [&](Scene& s) {
            GameObject& plane = BuildFlatGround(s, 2000.0f);
            plane.transform().SetRotation(Quaternion::Euler(ground.tilt, 0.0f, 0.0f));
            if (ground.triggerSlab) {
                // A thick trigger lying on the ground, like a checkpoint volume the car sits in.
                GameObject& slab = s.Create("Slab");
                auto& box = slab.AddComponent<BoxCollider>();
                box.size = Vector3(20.0f, 0.4f, 20.0f);
                box.center = Vector3(0.0f, 0.2f, 0.0f);
                box.SetTrigger(true);
            }
            GameObject& g = s.Create("Buggy");
            const Quaternion slope = Quaternion::Euler(ground.tilt, 0.0f, 0.0f);
            // The slope turns both the offset and the orientation, so the car starts square to a
            // tilted plane and dropHeight is measured along the plane's normal. carRotation
            // applies first, in the slope's frame.
            g.transform().SetPositionAndRotation(slope * Vector3(0.0f, kBuggyRestHeight + dropHeight, 0.0f),
                                                 slope * carRotation);
            car_ = BuildTestBuggy(g, tuning);
        });
        world_.Load("Plane");
    }

    void Run(float seconds) { world_.RunFor(seconds); }
    // Steps until the condition holds; false if it never did within the time.
    bool RunUntil(const std::function<bool()>& condition, float seconds) { return world_.RunUntil(condition, seconds); }
    TestBuggy& car() { return car_; }
    TestDriver& driver() { return *car_.driver; }
    float speed() const { return car_.driver->forwardSpeed(); }
    // Full throttle until the speed is reached, then off.
    void ReachSpeed(float target) {
        driver().throttle = 1.0f;
        // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to stay
        // void. It leaves only the helper, not the test that called it.
        ASSERT_TRUE(RunUntil([&] { return speed() >= target; }, 20.0f)) << "speed " << speed();
        driver().throttle = 0.0f;
    }

private:
    // Declared before car_, whose body, driver and wheels live in this world's scene. Members are
    // destroyed in reverse order, so car_ goes first.
    engine::testing::World world_;
    TestBuggy car_;
};

// Takes the wheels from the driver and locks them all.
void LockAllWheels(Drive& d) {
    // This has to come with the torque writes: an enabled driver distributes its own throttle and
    // brake to the wheels and would replace the lock.
    d.driver().SetEnabled(false);
    for (auto& w : d.car().wheels) {
        w->motorTorque = 0.0f;
        w->brakeTorque = 999999.0f;
    }
}

class WheelTest : public ::testing::Test {
protected:
    // Runs once per test, not once per Drive. Tests that loop over cases or keep several cars
    // build all their worlds after a single reset.
    void SetUp() override { Physics::ResetForTests(); }
};

}  // namespace

// ---- the friction curve ----

TEST(WheelFrictionCurveTest, RisesToTheExtremumFallsToTheAsymptoteAndStays) {
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    // Slips of either sign map to a value that is not negative: -0.4 gives the same 1.0 as 0.4.
    // The curve yields only the size of the grip, so its direction has to come from elsewhere.
    struct Case {
        float slip;
        float value;
    } cases[] = {{0.0f, 0.0f}, {0.4f, 1.0f}, {-0.4f, 1.0f}, {0.8f, 0.5f}, {3.0f, 0.5f}, {-50.0f, 0.5f}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << "slip " << k.slip;

    // Carried from the rising loop into the falling one, so the first falling sample is compared
    // with the last rising one. Rising must be strict, while falling tolerates a flat stretch and
    // 1e-6 of rounding.
    float last = 0.0f;
    for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
        EXPECT_GT(c.Evaluate(s), last) << "rising at " << s;
        last = c.Evaluate(s);
    }
    for (float s = 0.41f; s <= 0.8f; s += 0.01f) {
        EXPECT_LE(c.Evaluate(s), last + 1e-6f) << "falling at " << s;
        last = c.Evaluate(s);
    }
}

TEST(WheelFrictionCurveTest, MalformedCurvesStayFiniteAndNeverPushWithTheSlip) {
    const float nan = std::nanf("");
    const WheelFrictionCurve curves[] = {
        {0.0f, 1.0f, 0.0f, 0.5f, 1.0f},    // no rising stretch
        {0.5f, 1.0f, 0.2f, 0.5f, 1.0f},    // asymptote before the extremum
        {nan, nan, nan, nan, nan},         // nothing usable
        {0.4f, -1.0f, 0.8f, -0.5f, 1.0f},  // negative grip
    };
    // Every broken curve meets every slip, including NaN and infinity. Zero grip is acceptable,
    // but a negative value would reverse friction into a push along the slip, and a NaN would
    // spread into the body's motion.
    for (const WheelFrictionCurve& c : curves) {
        for (float s : {0.0f, 0.1f, 0.45f, 1.0f, 100.0f, nan, Mathf::Infinity}) {
            const float v = c.Evaluate(s);
            EXPECT_TRUE(std::isfinite(v)) << "slip " << s;
            EXPECT_GE(v, 0.0f) << "slip " << s;
        }
    }
}

// ---- on the plane ----

TEST_F(WheelTest, ParkedCarSettlesAtItsRideHeightAndStaysStill) {
    Drive d;
    d.Run(2.0f);
    TestBuggy& car = d.car();
    // 250 kg on each 35000 N/m spring: 0.07 m of the 0.3 m travel.
    for (auto& w : car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        // Compression is a fraction of the travel, 0 hanging free and 1 fully pressed in. 250 *
        // 9.81 / 35000 is 0.070 m, or 0.23 of 0.3 m, and the tolerance of 0.03 is 9 mm.
        EXPECT_NEAR(w->suspensionCompression(), 0.07f / 0.3f, 0.03f);
    }
    EXPECT_NEAR(car.transform().position().y, kBuggyRestHeight, 0.02f);

    // The reference is taken only after the drop has settled, so the next 3 s measure creep alone.
    // Friction that cannot hold a standing car would show up here as a slow drift.
    const Vector3 before = car.transform().position();
    d.Run(3.0f);
    EXPECT_LT(Vector3::Distance(car.transform().position(), before), 1e-3f);
    EXPECT_LT(car.body->velocity().magnitude(), 1e-3f);
    for (auto& w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_LT(std::fabs(hit.forwardSlip), 1e-2f);
        EXPECT_LT(std::fabs(hit.sidewaysSlip), 1e-2f);
        EXPECT_LT(std::fabs(w->rpm()), 1.0f);
        // A quarter of the weight is 2452.5 N. The check ties the reported contact force to the
        // load that the springs really carry.
        EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 150.0f);
    }
}

TEST_F(WheelTest, TriggersUnderTheCarDoNotHoldItUp) {
    // The slab spans y = 0 to 0.4 and so surrounds the lower part of the wheels. If the wheel's
    // ray stopped at triggers, the car would ride higher and the hit would name the slab instead
    // of the ground.
    Drive d({}, Ground{0.0f, true});
    d.Run(2.0f);
    EXPECT_NEAR(d.car().transform().position().y, kBuggyRestHeight, 0.02f);
    for (auto& w : d.car().wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    }
}

TEST_F(WheelTest, MotorTorqueDrivesTheCarWithSignedRpm) {
    // Driving only the rear leaves the front wheels without motor torque, so they can serve as a
    // speedometer for the car below.
    TestBuggyTuning rearDrive;
    rearDrive.fourWheelDrive = false;
    rearDrive.maximumAcceleration = 2000.0f;
    for (float throttle : {1.0f, -1.0f}) {
        SCOPED_TRACE(throttle);
        Drive d(rearDrive);
        d.Run(0.5f);
        const Vector3 start = d.car().transform().position();
        d.driver().throttle = throttle;
        d.Run(2.0f);
        const float travelled = Vector3::Dot(d.car().transform().position() - start, Vector3::forward());
        // Multiplying by the throttle's sign lets one set of checks serve both directions: -3 m
        // travelled at throttle -1 counts as +3.
        EXPECT_GT(travelled * throttle, 2.0f);
        EXPECT_GT(d.speed() * throttle, 2.0f);
        for (auto& w : d.car().wheels) EXPECT_GT(w->rpm() * throttle, 0.0f);
        // The undriven front wheels just roll: their rpm is the car's speed.
        const float rolling = d.speed() / (2.0f * Mathf::PI * 0.4f) * 60.0f;
        for (WheelIndex i : {kFL, kFR}) {
            EXPECT_NEAR(d.car().wheel(i).rpm(), rolling, std::fabs(rolling) * 0.03f);
            WheelHit hit;
            ASSERT_TRUE(d.car().wheel(i).GetGroundHit(hit));
            EXPECT_LT(std::fabs(hit.forwardSlip), 0.02f);
        }
    }
}

TEST_F(WheelTest, BrakesStopTheCarAndHoldIt) {
    struct Case {
        const char* name;
        float total;     // through the driver's split (front 0.6)
        float perWheel;  // straight onto every wheel
    } cases[] = {{"car brake 6000", 6000.0f, 0.0f}, {"lock 999999", 0.0f, 999999.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Drive d;
        d.ReachSpeed(15.0f);
        if (k.perWheel > 0.0f) {
            LockAllWheels(d);
        } else {
            d.driver().brake = k.total;
            // The driver passes its brake on to the wheels during a step, so one has to run before
            // their torques are read. 6000 * 0.6 / 2 is 1800 for each front wheel and 6000 * 0.4 /
            // 2 is 1200 for each rear one.
            d.Run(kStep);
            EXPECT_FLOAT_EQ(d.car().wheel(kFL).brakeTorque, 1800.0f);
            EXPECT_FLOAT_EQ(d.car().wheel(kRR).brakeTorque, 1200.0f);
        }
        // Stopping from 15 m/s within 5 s asks for an average deceleration of about 3 m/s^2. The
        // extra half second afterwards lets the body stop rocking before the hold is measured.
        ASSERT_TRUE(d.RunUntil([&] { return std::fabs(d.speed()) < 0.05f; }, 5.0f)) << "speed " << d.speed();
        d.Run(0.5f);
        const Vector3 stopped = d.car().transform().position();
        d.Run(3.0f);
        const Vector3 now = d.car().transform().position();
        EXPECT_TRUE(Finite(now));
        EXPECT_LT(Vector3::Distance(now, stopped), 0.01f);
        EXPECT_LT(d.car().body->velocity().magnitude(), 0.01f);
        EXPECT_NEAR(now.y, kBuggyRestHeight, 0.03f);
        for (auto& w : d.car().wheels) {
            // Exact zero is intended: a brake that overshoots and flips the wheel's spin from step
            // to step would fail here even if the car stood still.
            EXPECT_EQ(w->rpm(), 0.0f);
            EXPECT_TRUE(w->isGrounded());
        }
    }
}

TEST_F(WheelTest, BrakedCarHoldsOnASlopeAndAgainstAPushButRollsFreely) {
    // Facing down a 10 degree slope: the braked car stays, the unbraked one rolls away.
    for (float brake : {6000.0f, 0.0f}) {
        SCOPED_TRACE(brake);
        Drive d({}, Ground{10.0f, false});
        // Set before the first step, so the braked car never starts rolling. Gravity pulls along
        // the slope with 1000 * 9.81 * sin(10), about 1700 N, which the tyres must hold without
        // creeping.
        d.driver().brake = brake;
        d.Run(2.0f);
        const Vector3 parked = d.car().transform().position();
        d.Run(3.0f);
        const float moved = Vector3::Distance(d.car().transform().position(), parked);
        if (brake > 0.0f) {
            EXPECT_LT(moved, 0.02f);
        } else {
            // Without resistance the car would gain 1.7 m/s^2 and cover about 18 m in these 3 s,
            // so 3 m leaves ample room for drag and rolling losses.
            EXPECT_GT(moved, 3.0f);
        }
    }

    Drive d;
    d.driver().brake = 6000.0f;
    d.Run(1.0f);
    const Vector3 parked = d.car().transform().position();
    for (int i = 0; i < 100; ++i) {
        // Applied anew before each step to make a steady push. Over 100 steps, 2 s, 3000 N would
        // move a free 1000 kg car about 6 m; the brakes may yield 5 cm.
        d.car().body->AddForce(Vector3(0.0f, 0.0f, 3000.0f));
        d.Run(kStep);
    }
    EXPECT_LT(Vector3::Distance(d.car().transform().position(), parked), 0.05f);
    EXPECT_LT(d.car().body->velocity().magnitude(), 0.02f);
}

TEST_F(WheelTest, SteeringTurnsTheCarTowardsTheSteer) {
    for (float steer : {20.0f, -20.0f}) {
        SCOPED_TRACE(steer);
        Drive d;
        d.ReachSpeed(10.0f);
        const Vector3 heading = d.car().transform().forward();
        // A light throttle keeps the car driving through the turn instead of coasting while the
        // front tyres scrub off speed.
        d.driver().throttle = 0.3f;
        d.driver().steerAngle = steer;
        d.Run(1.5f);
        const float yaw = Yaw(heading, d.car().transform().forward());
        EXPECT_GT(yaw * Mathf::Sign(steer), 20.0f) << "yaw " << yaw;
        for (WheelIndex i : {kFL, kFR}) {
            WheelHit hit;
            ASSERT_TRUE(d.car().wheel(i).GetGroundHit(hit));
            // The rolling direction follows the steer.
            EXPECT_GT(Yaw(d.car().transform().forward(), hit.forwardDir) * Mathf::Sign(steer), 15.0f);
        }
    }
}

TEST_F(WheelTest, LiftedCarsWheelsLeaveTheGroundAndHangAtFullTravel) {
    Drive d;
    d.Run(2.0f);
    TestBuggy& car = d.car();
    std::vector<float> resting;
    for (auto& w : car.wheels) {
        Vector3 centre;
        Quaternion rotation;
        w->GetWorldPose(centre, rotation);
        // Extension at rest, stored in the order of car.wheels so that the second loop can compare
        // each wheel with itself. It is the travel less the compression, 0.3 - 0.07 = 0.23 m.
        resting.push_back(Vector3::Distance(WheelTop(*w), centre));
        EXPECT_NEAR(resting.back(), 0.3f - 0.07f, 0.01f);
    }

    car.transform().SetPosition(car.transform().position() + Vector3(0.0f, 3.0f, 0.0f));
    // The wheels notice the lift only when they are stepped. One step is enough, and in it the car
    // falls just about 4 mm, so it is still far above the ground.
    d.Run(kStep);
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        WheelCollider& w = *car.wheels[i];
        EXPECT_FALSE(w.isGrounded());
        WheelHit hit;
        EXPECT_FALSE(w.GetGroundHit(hit));
        EXPECT_EQ(w.suspensionCompression(), 0.0f);
        Vector3 centre;
        Quaternion rotation;
        w.GetWorldPose(centre, rotation);
        const Vector3 top = WheelTop(w);
        EXPECT_NEAR(Vector3::Distance(top, centre), w.suspensionDistance, 1e-4f);
        // Unloading the spring gives back exactly the part the weight had pressed in: 0.30 - 0.23
        // = 0.07 m.
        EXPECT_NEAR(Vector3::Distance(top, centre) - resting[i], 0.07f, 0.01f);
        // Straight down the wheel's own axis.
        EXPECT_LT(Vector3::Distance(centre, top - w.transform().up() * w.suspensionDistance), 1e-4f);
    }
    // Back down, it lands and settles.
    d.Run(3.0f);
    for (auto& w : car.wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(car.transform().position().y, kBuggyRestHeight, 0.03f);
}

TEST_F(WheelTest, SuspensionPushesButNeverHoldsTheCarDown) {
    // Thrown upwards at 4 m/s the car should rise about v^2 / 2g = 0.8 m; a damper that pulled
    // while the springs extend would keep it near the ground.
    Drive d;
    d.Run(2.0f);
    d.car().body->SetVelocity(Vector3(0.0f, 4.0f, 0.0f));
    float peak = 0.0f;
    // 60 steps are 1.2 s. At 4 m/s the top is reached after 4 / 9.81, about 0.4 s or 20 steps, so
    // the peak falls well inside the loop.
    for (int i = 0; i < 60; ++i) {
        d.Run(kStep);
        peak = std::max(peak, d.car().transform().position().y);
    }
    EXPECT_GT(peak - kBuggyRestHeight, 0.6f);
}

TEST_F(WheelTest, WheelPoseTurnsWithSteerAndSpin) {
    Drive d;
    d.Run(0.5f);
    WheelCollider& w = d.car().wheel(kFL);
    // Written straight to the wheel and read back with no step between, because the driver is
    // still enabled and would put its own steer angle back.
    w.steerAngle = 30.0f;
    Vector3 centre;
    Quaternion rotation;
    w.GetWorldPose(centre, rotation);
    // No spin yet: the wheel's forward is the body's turned 30 degrees right.
    EXPECT_NEAR(Yaw(d.car().transform().forward(), rotation * Vector3::forward()), 30.0f, 0.5f);
    // The axle must have turned with the steer too, without tipping. The expected direction can be
    // built from world axes because the car still faces its starting way.
    EXPECT_NEAR(Vector3::Angle(rotation * Vector3::right(), Quaternion::AngleAxis(30.0f, Vector3::up()) * Vector3::right()),
                0.0f, 0.5f);

    // Rolling forwards turns the wheel's top forwards.
    w.steerAngle = 0.0f;
    d.driver().throttle = 0.5f;
    // Kept short so that the wheel has barely turned and its own up axis still points near the
    // top. After half a turn that point would be at the bottom and move backwards, reversing the
    // sign checked below.
    d.Run(0.1f);
    Vector3 before;
    Quaternion spinBefore;
    w.GetWorldPose(before, spinBefore);
    d.Run(kStep);
    Quaternion spinAfter;
    w.GetWorldPose(before, spinAfter);
    const Vector3 topBefore = spinBefore * Vector3::up(), topAfter = spinAfter * Vector3::up();
    EXPECT_GT(Vector3::Dot(topAfter - topBefore, d.car().transform().forward()), 0.0f);
}

TEST_F(WheelTest, SofterRearGripSlidesAndYawsMore) {
    struct Result {
        float yaw;
        float slide;
    };
    // Both runs get the same speed and the same inputs and differ only in the rear tyres'
    // stiffness. It changes after the run-up, so it cannot affect how the car reaches 15 m/s.
    auto run = [](float rearStiffness) {
        Drive d;
        d.ReachSpeed(15.0f);
        for (WheelIndex i : {kRL, kRR}) {
            // This is a copy, so changing its stiffness does nothing to the wheel until
            // SetSidewaysFriction hands it back.
            WheelFrictionCurve c = d.car().wheel(i).sidewaysFriction();
            c.stiffness = rearStiffness;
            d.car().wheel(i).SetSidewaysFriction(c);
        }
        const Vector3 heading = d.car().transform().forward();
        d.driver().throttle = 1.0f;
        d.driver().steerAngle = 15.0f;
        Result r{0.0f, 0.0f};
        for (int i = 0; i < 75; ++i) {
            d.Run(kStep);
            // The slide is kept as its peak over the 1.5 s, since the car may catch itself before
            // the end; the yaw is taken once, at the end.
            r.slide = std::max(r.slide, SlideAngle(d.car()));
        }
        r.yaw = Yaw(heading, d.car().transform().forward());
        return r;
    };
    const Result grip = run(1.0f);
    const Result drift = run(0.67f);
    EXPECT_GT(drift.yaw, grip.yaw);
    EXPECT_GT(drift.slide, grip.slide);
    ::testing::Test::RecordProperty("yaw_grip", std::to_string(grip.yaw));
    ::testing::Test::RecordProperty("yaw_drift", std::to_string(drift.yaw));
}

TEST_F(WheelTest, SlipsAreSmallRollingAndLargeLockedSpinningOrSkidding) {
    auto slips = [](const WheelCollider& w) {
        WheelHit hit;
        // EXPECT rather than ASSERT, because this lambda returns a value and ASSERT's bare return
        // would not compile in it.
        EXPECT_TRUE(w.GetGroundHit(hit));
        return hit;
    };
    Drive rolling;
    rolling.ReachSpeed(10.0f);
    // The throttle is off by now; this short coast lets the slip of driving fade, so that only
    // free rolling is measured.
    rolling.Run(0.2f);
    const WheelHit free = slips(rolling.car().wheel(kRL));
    EXPECT_LT(std::fabs(free.forwardSlip), 0.02f);
    EXPECT_LT(std::fabs(free.sidewaysSlip), 0.02f);

    // Locked at speed: the tread stands still while the ground passes, forwardSlip near -1.
    Drive locked;
    locked.ReachSpeed(10.0f);
    LockAllWheels(locked);
    locked.Run(0.1f);
    const WheelHit skid = slips(locked.car().wheel(kRL));
    EXPECT_LT(skid.forwardSlip, -0.5f);
    EXPECT_EQ(locked.car().wheel(kRL).rpm(), 0.0f);

    // Far more torque than the tyre grips with: the wheel spins up ahead of the car.
    Drive spinning;
    spinning.Run(0.5f);
    spinning.driver().SetEnabled(false);
    // One wheel alone gets the torque. 2500 Nm at 0.4 m radius asks for 6250 N at the tread,
    // against about 2450 N of load pressing it down, so the tyre lets go.
    spinning.car().wheel(kRL).motorTorque = 2500.0f;
    spinning.Run(0.1f);
    const WheelHit spin = slips(spinning.car().wheel(kRL));
    EXPECT_GT(spin.forwardSlip, 0.3f);

    // Pushed sideways to the right: the patches slide right, sidewaysSlip > 0 on every wheel.
    Drive sliding;
    sliding.Run(0.5f);
    sliding.car().body->SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
    // A single step, because the tyres immediately start to brake the sideways motion and the slip
    // would shrink with more.
    sliding.Run(kStep);
    for (auto& w : sliding.car().wheels) EXPECT_GT(slips(*w).sidewaysSlip, 0.3f);

    EXPECT_GT(std::fabs(skid.forwardSlip), 10.0f * std::fabs(free.forwardSlip));
    EXPECT_GT(std::fabs(spin.forwardSlip), 10.0f * std::fabs(free.forwardSlip));
}

TEST_F(WheelTest, KinematicCarStandsStillAndItsWheelsPushNothing) {
    Drive d;
    d.ReachSpeed(10.0f);
    // Full throttle stays on while the body is kinematic, so the zero force, slip and rpm below
    // come from that state and not from an idle motor.
    d.driver().throttle = 1.0f;
    d.car().body->SetKinematic(true);
    d.Run(kStep);
    const Vector3 held = d.car().transform().position();
    d.Run(1.0f);
    EXPECT_TRUE(d.car().transform().position().Equals(held));
    EXPECT_EQ(d.car().body->velocity().magnitude(), 0.0f);
    for (auto& w : d.car().wheels) {
        WheelHit hit;
        // The ray still finds the ground here: a kinematic car keeps its contacts, and only what
        // they do to the body is gone.
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.force, 0.0f);
        EXPECT_EQ(hit.forwardSlip, 0.0f);
        EXPECT_EQ(w->rpm(), 0.0f);
    }

    // Dynamic again with the throttle off, it stays where it was put.
    d.driver().throttle = 0.0f;
    d.car().body->SetKinematic(false);
    d.Run(1.0f);
    EXPECT_LT(d.car().body->velocity().magnitude(), 0.05f);
    EXPECT_LT(Vector3::Distance(d.car().transform().position(), held), 0.05f);
}

TEST_F(WheelTest, TwentyTimesTheMassAcceleratesFarLessAndBottomsOutCalmly) {
    auto speedAfterThrottle = [](float mass, Drive& d) {
        d.Run(1.0f);
        // The mass changes once the car has settled, and the second wait lets it sink onto its new
        // load before the throttle opens. The light car goes through the same call with 1000 kg,
        // so both runs match.
        d.car().body->SetMass(mass);
        d.Run(1.0f);
        d.driver().throttle = 1.0f;
        d.Run(2.0f);
        return d.speed();
    };
    Drive light, heavy;
    const float lightSpeed = speedAfterThrottle(1000.0f, light);
    const float heavySpeed = speedAfterThrottle(20000.0f, heavy);
    EXPECT_GT(lightSpeed, 5.0f);
    // The same drive on 20 times the mass gives roughly a twentieth of the speed; a tenth leaves a
    // margin.
    EXPECT_LT(heavySpeed, lightSpeed / 10.0f);

    TestBuggy& car = heavy.car();
    EXPECT_TRUE(Finite(car.transform().position()));
    EXPECT_LT(car.body->angularVelocity().magnitude(), 0.2f);
    EXPECT_LT(car.body->velocity().magnitude(), 1.0f);
    // Resting on its floor (0.25 m below the origin), not sunk through and not bounced off.
    EXPECT_GT(car.transform().position().y, 0.2f);
    EXPECT_LT(car.transform().position().y, 0.3f);
    // Each wheel's share would be 20000 * 9.81 / 4, about 49000 N, but a spring pressed in by its
    // full 0.3 m gives 35000 * 0.3 = 10500 N. Compression therefore stops at exactly 1 and the
    // chassis takes the rest.
    for (auto& w : car.wheels) EXPECT_FLOAT_EQ(w->suspensionCompression(), 1.0f);
}

TEST_F(WheelTest, SelfRightingTorqueRecoversATippedCar) {
    struct Case {
        float roll;
        bool selfRight;
        bool upright;
    } cases[] = {
        {60.0f, true, true},
        // Nearly on its roof only the torque brings it back; without it the car stays there.
        {150.0f, true, true},
        {150.0f, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "roll " << k.roll << (k.selfRight ? " righted" : " left alone"));
        // The extra metre of drop gives the rolled body room to clear the ground at the start.
        Drive d({}, Ground{}, Quaternion::Euler(0.0f, 0.0f, k.roll), 1.0f);
        d.driver().selfRight = k.selfRight;
        d.Run(5.0f);
        // The cosine of the lean: 1 upright, 0 on its side, negative past that. Upright here means
        // within 10 degrees, above 0.985.
        const float up = Vector3::Dot(d.car().transform().up(), Vector3::up());
        if (k.upright) {
            EXPECT_GT(up, std::cos(10.0f * Mathf::Deg2Rad));
            for (auto& w : d.car().wheels) EXPECT_TRUE(w->isGrounded());
        } else {
            EXPECT_LT(up, 0.0f);
        }
    }
}

TEST_F(WheelTest, FullThrottleTopSpeedOnFlatGroundIsAboutThirty) {
    Drive d;
    d.driver().throttle = 1.0f;
    d.Run(50.0f);
    const float at50 = d.speed();
    d.Run(10.0f);
    const float top = d.speed();
    std::printf("top speed after 60 s at full throttle: %.2f m/s\n", top);
    ::testing::Test::RecordProperty("top_speed", std::to_string(top));
    EXPECT_GT(top, 22.0f);
    EXPECT_LT(top, 38.0f);
    // Gaining less than 1 m/s in the last 10 s shows that drive and resistance have balanced, so
    // the range above judges a top speed and not a moment of the run-up.
    EXPECT_LT(top - at50, 1.0f) << "still accelerating";
}

TEST_F(WheelTest, BadSettingsAreLoggedOnceAndNeverBreakTheCar) {
    const float nan = std::nanf("");
    // Each case spoils one setting, and its name doubles as the text that the warning must
    // contain.
    struct Case {
        const char* what;
        std::function<void(WheelCollider&)> spoil;
    } cases[] = {
        {"motorTorque", [&](WheelCollider& w) { w.motorTorque = nan; }},
        {"brakeTorque", [&](WheelCollider& w) { w.brakeTorque = -50.0f; }},
        {"steerAngle", [&](WheelCollider& w) { w.steerAngle = Mathf::Infinity; }},
        {"radius", [&](WheelCollider& w) { w.radius = 0.0f; }},
        {"suspensionDistance", [&](WheelCollider& w) { w.suspensionDistance = -1.0f; }},
        {"mass", [&](WheelCollider& w) { w.mass = nan; }},
        {"spring", [&](WheelCollider& w) { w.suspensionSpring.damper = -4500.0f; }},
        {"friction curve", [&](WheelCollider& w) {
             WheelFrictionCurve c = w.sidewaysFriction();
             c.extremumSlip = nan;
             w.SetSidewaysFriction(c);
         }},
        {"center", [&](WheelCollider& w) { w.center = Vector3(nan, 0.0f, 0.0f); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Drive d;
        d.Run(0.5f);
        d.driver().SetEnabled(false);  // it would overwrite the torques
        // Starts after the car has settled but before the setting is spoiled, so a warning is
        // caught whether it comes from a setter or from a later step.
        LogCapture log;
        k.spoil(d.car().wheel(kRL));
        d.Run(2.0f);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, k.what));
        // 2 s are 100 steps with the bad value in place, so a count of 1 rules out a warning per
        // step.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(Finite(d.car().transform().position()));
        EXPECT_TRUE(Finite(d.car().body->velocity()));
        EXPECT_TRUE(std::isfinite(d.car().wheel(kRL).rpm()));
    }
}

TEST_F(WheelTest, WheelWithoutABodyLogsOnceAndDoesNothing) {
    engine::testing::World world(kStep);
    Ref<WheelCollider> wheel;
    world.AddScene("Loose", [&](Scene& s) {
        BuildFlatGround(s);
        GameObject& g = s.Create("LooseWheel");
        g.transform().SetPosition(Vector3(0.0f, 0.5f, 0.0f));
        wheel = g.AddComponent<WheelCollider>();
        // Torque is applied so that the zero rpm at the end means the wheel refused to run, not
        // that nothing drove it.
        wheel->motorTorque = 100.0f;
    });
    world.Load("Loose");
    LogCapture log;
    // Stepped by hand to call the wheel's update exactly ten times: the first may warn, the other
    // nine must stay silent.
    for (int i = 0; i < 10; ++i) wheel->StepWheel(kStep);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no rigid body"));
    EXPECT_FALSE(wheel->isGrounded());
    EXPECT_EQ(wheel->rpm(), 0.0f);
}
