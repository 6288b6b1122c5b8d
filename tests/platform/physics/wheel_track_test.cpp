// The buggy template on the test track's terrain: a driven lap over the hill and the bump, and
// bit-identical repeat runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "tests/fixtures/physics/test_buggy.h"
#include "tests/fixtures/physics/test_track.h"

using namespace engine;
using namespace enginetest;

namespace {

// This is the simulation step of every world in this file. Step counts are worked out as seconds
// divided by kStep, so a change here moves the expected counts too.
constexpr float kStep = 0.02f;

// Steers towards a point on the centre line ahead and holds a speed, as a plain driving aid.
void FollowTrack(const TestBuggy& car, float targetSpeed) {
    const Transform& t = car.transform();
    const TrackPlace here = NearestOnTrack(t.position());
    // Aims 10 m further along the centre line than the point nearest the car, so it steers for
    // where the road goes. Late in a lap the sum can pass TrackLength(), so this relies on TrackAt
    // accepting such distances.
    const TrackPlace ahead = TrackAt(here.distance + 10.0f);
    const Vector3 local = t.InverseTransformPoint(ahead.point);
    // The floor of 1 keeps the divisor positive when the target is almost on top of the car. A
    // target 10 m ahead and 1 m to the right gives 101, and so a steer of atan(5.2 / 101), about 3
    // degrees.
    const float lookSqr = std::max(local.x * local.x + local.z * local.z, 1.0f);
    // Pure pursuit for a 2.6 m wheelbase: the arc through the target point.
    const float steer = std::atan2(2.0f * 2.6f * local.x, lookSqr) * Mathf::Rad2Deg;
    TestDriver& d = *car.driver;
    d.steerAngle = Mathf::Clamp(steer, -35.0f, 35.0f);
    const float speed = d.forwardSpeed();
    // Full throttle from 2 below the target speed, fading to none at the target. The brake starts
    // only 2 above it, so in between the car coasts instead of switching between the two.
    d.throttle = Mathf::Clamp((targetSpeed - speed) * 0.5f, 0.0f, 1.0f);
    d.brake = speed > targetSpeed + 2.0f ? 3000.0f : 0.0f;
}

class TrackRun {
public:
    // The order matters: physics is reset before the scene adds anything to it, and the template
    // is registered before it is loaded by name. The car starts 0.05 above its rest height and
    // drops onto its wheels.
    TrackRun() : world_(kStep) {
        Physics::ResetForTests();
        RegisterTestBuggyTemplate();
        world_.AddScene("Track", [](Scene& s) { BuildTestTrack(s); });
        world_.Load("Track");
        GameObject* root = Instantiate(Resources::LoadTemplate("Test/Buggy"), TrackStartPosition(kBuggyRestHeight + 0.05f),
                                       TrackStartRotation());
        // A failed instantiation leaves car_ as constructed, so the tests check car.driver before
        // they drive.
        if (root) car_ = FindTestBuggy(*root);
    }
    engine::testing::World& world() { return world_; }
    const TestBuggy& car() const { return car_; }

private:
    engine::testing::World world_;
    TestBuggy car_;
};

}  // namespace

TEST(WheelTrackTest, TemplateBuggyDrivesALapOverTheHillAndTheBump) {
    TrackRun run;
    const TestBuggy& car = run.car();
    ASSERT_TRUE(car.body && car.driver);
    for (auto& w : car.wheels) ASSERT_TRUE(w);
    ASSERT_NE(car.root->transform().Find("Body"), nullptr);
    EXPECT_EQ(car.root->transform().Find("Body")->gameObject().tag(), "Player");

    // Lets the drop from the start height settle before any measurement begins.
    run.world().RunFor(1.0f);
    float progress = 0.0f, lastDistance = NearestOnTrack(car.transform().position()).distance;
    float worstOffset = 0.0f, lowestUp = 1.0f, highest = 0.0f;
    int airborneSteps = 0, steps = 0;
    float lapTime = -1.0f;
    // Gives up after 90 s, which is 4500 steps. lapTime then stays at -1 and the check after the
    // loop fails with the progress reached.
    for (; steps < int(90.0f / kStep) && lapTime < 0.0f; ++steps) {
        FollowTrack(car, 14.0f);
        run.world().Step();
        const Vector3 p = car.transform().position();
        const TrackPlace place = NearestOnTrack(p);
        float delta = place.distance - lastDistance;
        // Crossing the start line makes the distance jump by a whole lap. On a 400 m track, 399.8
        // to 0.1 reads as -399.7, and adding 400 gives the true 0.3. The next line does the same
        // for a car rolling backwards over the line.
        if (delta < -0.5f * TrackLength()) delta += TrackLength();
        if (delta > 0.5f * TrackLength()) delta -= TrackLength();
        progress += delta;
        lastDistance = place.distance;
        worstOffset = std::max(worstOffset, place.offset);
        // The dot product is 1 when the car is upright, and the limit of 0.8 below allows a tilt
        // of about 37 degrees.
        lowestUp = std::min(lowestUp, Vector3::Dot(car.transform().up(), Vector3::up()));
        highest = std::max(highest, p.y - TrackSurfaceHeight(p.x, p.z));
        bool anyGrounded = false;
        for (auto& w : car.wheels) anyGrounded = anyGrounded || w->isGrounded();
        // A step counts as airborne only if no wheel touches the ground. The limit of 25 steps is
        // half a second over the lap.
        airborneSteps += anyGrounded ? 0 : 1;
        if (progress >= TrackLength()) lapTime = float(steps) * kStep;
    }
    std::printf("lap %.1f s, worst offset %.2f m, lowest up %.3f, airborne steps %d\n", lapTime, worstOffset, lowestUp,
                airborneSteps);
    EXPECT_GT(lapTime, 0.0f) << "progress " << progress << " of " << TrackLength();
    EXPECT_LT(worstOffset, kTrackRoadHalfWidth);
    EXPECT_GT(lowestUp, 0.8f);
    EXPECT_LT(highest, 2.0f);
    EXPECT_LT(airborneSteps, 25);  // the bump throws it briefly, no more
}

TEST(WheelTrackTest, IdenticalRunsGiveBitIdenticalMotion) {
    struct Sample {
        Vector3 position;
        Quaternion rotation;
        float rpm;
    };
    // Each call builds its own world and car and destroys them on return, so the second run starts
    // from scratch and any state left over from the first would show up as a difference.
    auto record = [] {
        TrackRun run;
        std::vector<Sample> samples;
        // ASSERT macros need a void function, so a missing car is passed on as an empty list,
        // which the test rejects below.
        if (!run.car().driver) return samples;
        for (int i = 0; i < int(12.0f / kStep); ++i) {
            FollowTrack(run.car(), 16.0f);
            run.world().Step();
            samples.push_back({run.car().transform().position(), run.car().transform().rotation(),
                               run.car().wheel(kRL).rpm()});
        }
        return samples;
    };
    const std::vector<Sample> first = record();
    const std::vector<Sample> second = record();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(first[i].position.Equals(second[i].position)) << "step " << i;
        ASSERT_TRUE(first[i].rotation.Equals(second[i].rotation)) << "step " << i;
        ASSERT_EQ(first[i].rpm, second[i].rpm) << "step " << i;
    }
    // And it went somewhere: the comparison is not between two parked cars.
    EXPECT_GT(Vector3::Distance(first.front().position, first.back().position), 50.0f);
}
