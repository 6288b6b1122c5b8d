// Bodies: falling and landing, forces and their modes, mass, kinematic switching, teleports,
// refused input and bit-exact repeatability.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using RigidbodyTest = PhysicsTest;

// Gravity of 9.81 gives about 4.9 m/s after half a second, with the box only some 1.2 m down and
// still in the air, so the first check sees free fall and not a landing.
TEST_F(RigidbodyTest, FallingBoxComesToRestOnAStaticBox) {
    Ground(0.0f);
    Rigidbody& box = Box("box", Vector3(0.0f, 4.0f, 0.0f));
    world.RunFor(0.5f);
    EXPECT_LT(box.velocity().y, -3.0f) << "falls under gravity";
    // The 3.5 m drop takes about 0.85 s in all, which leaves more than two seconds to settle. The
    // resting centre of 0.5 is half the box's height above ground at 0.
    world.RunFor(3.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box.velocity().magnitude(), 0.0f, 0.05f);
}

// Heights rise along x and z at different rates, so a field centred, turned or mirrored
// wrongly puts the surface somewhere else.
std::shared_ptr<TerrainData> SlopedTerrain() {
    auto data = std::make_shared<TerrainData>();
    data->heightmapResolution = 17;
    data->size = Vector3(32.0f, 10.0f, 64.0f);
    const int res = data->heightmapResolution;
    data->heights.resize(size_t(res * res));
    for (int z = 0; z < res; ++z) {
        for (int x = 0; x < res; ++x) {
            // Rows run along z and columns along x. Heights are fractions of size.y: they go from
            // 0.1 at the corner to 0.6 at the far end, so the surface rises from 1 m to 6 m. Being
            // linear in both axes, the field is flat within each cell, and the way a cell is split
            // into triangles cannot change the expected height.
            data->heights[size_t(z * res + x)] = 0.1f + 0.3f * float(x) / float(res - 1) + 0.2f * float(z) / float(res - 1);
        }
    }
    return data;
}

// The terrain's position is its low x, low z corner, not its middle, and its y is added to the
// heights. For the sample (16, 60) the fraction is 0.1 + 0.15 + 0.1875 = 0.4375, so the ray must
// hit at 2 + 4.375 = 6.375.
TEST_F(RigidbodyTest, TerrainSurfaceSitsWhereItsDataSaysFromItsCorner) {
    GameObject& t = GameObject::Create("terrain");
    const Vector3 corner(-10.0f, 2.0f, 5.0f);
    t.transform().SetPosition(corner);
    auto data = SlopedTerrain();
    t.AddComponent<TerrainCollider>().terrainData = data;
    // The samples lie near different edges and, with 7.5 and 33.3, between grid points (cells are
    // 2 m by 4 m), so both placement and interpolation are tested.
    const Vector3 samples[] = {{1.0f, 0, 1.0f}, {31.0f, 0, 2.0f}, {16.0f, 0, 60.0f}, {7.5f, 0, 33.3f}};
    for (const Vector3& s : samples) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(corner + Vector3(s.x, 50.0f, s.z), Vector3::down(), hit)) << s.ToString();
        EXPECT_NEAR(hit.point.y, corner.y + data->GetInterpolatedHeight(s.x, s.z), 1e-3f) << s.ToString();
        EXPECT_EQ(hit.gameObject(), &t);
    }
    // Outside the field there is nothing.
    EXPECT_FALSE(Physics::Raycast(corner + Vector3(-1.0f, 50.0f, 1.0f), Vector3::down()));
}

TEST_F(RigidbodyTest, SphereLandsOnTerrain) {
    GameObject& t = GameObject::Create("terrain");
    auto data = std::make_shared<TerrainData>();
    data->heightmapResolution = 9;
    data->size = Vector3(16.0f, 4.0f, 16.0f);
    // 81 is 9 x 9, one height for each grid point. A flat 0.5 of a 4 m size puts the surface at 2
    // m, so a ball of radius 0.5 rests with its centre at 2.5.
    data->heights.assign(81, 0.5f);
    // Shifting the corner by half of the 16 m size centres the field on the origin, which puts the
    // ball's (1, -2) well inside it.
    t.transform().SetPosition(Vector3(-8.0f, 0.0f, -8.0f));
    t.AddComponent<TerrainCollider>().terrainData = data;
    GameObject& ball = GameObject::Create("ball");
    ball.transform().SetPosition(Vector3(1.0f, 6.0f, -2.0f));
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    world.RunFor(3.0f);
    EXPECT_NEAR(ball.transform().position().y, 2.5f, 0.03f);
    EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
}

struct ForceCase {
    const char* label;
    ForceMode mode;
    Vector3 input;
    // How many times the same push is added before a single step; more than one shows that pushes
    // add up.
    int calls;
    Vector3 expectedDeltaV;  // for a 2 kg body over one 0.02 s step
};
// GoogleTest finds this overload by argument lookup and prints the label when a case fails,
// instead of the struct's raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.label; }

class RigidbodyForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// The expected values leave no room for gravity, which would add about -0.2 m/s to y in each step,
// so this relies on FreeSphere giving a body that does not fall.
TEST_P(RigidbodyForceModeTest, ChangesVelocityOverTheNextStepThenClears) {
    const ForceCase& c = GetParam();
    Rigidbody& rb = FreeSphere("s", Vector3::zero(), 2.0f);
    Step();
    for (int i = 0; i < c.calls; ++i) rb.AddForce(c.input, c.mode);
    EXPECT_TRUE(rb.velocity().Equals(Vector3::zero())) << "nothing happens before the step";
    Step();
    const Vector3 v = rb.velocity();
    EXPECT_NEAR(v.x, c.expectedDeltaV.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expectedDeltaV.y, 1e-5f);
    EXPECT_NEAR(v.z, c.expectedDeltaV.z, 1e-5f);
    // A further step with no new push must leave the velocity alone; a force that was kept would
    // add its change a second time.
    Step();
    EXPECT_NEAR((rb.velocity() - v).magnitude(), 0.0f, 1e-6f) << "a force acts for one step only";
}

// Force divides by mass and multiplies by time: 10 / 2 * 0.02 = 0.1. Acceleration leaves out the
// mass: 10 * 0.02 = 0.2. Impulse leaves out the time: 10 / 2 = 5. VelocityChange leaves out both
// and is added as it is.
INSTANTIATE_TEST_SUITE_P(
    Modes, RigidbodyForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {10, 0, 0}, 1, {0.1f, 0, 0}},
                      ForceCase{"ForceTwice", ForceMode::Force, {10, 0, 0}, 2, {0.2f, 0, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {0, 10, 0}, 1, {0, 0.2f, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, {0, 0, 10}, 1, {0, 0, 5.0f}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {3, 0, -4}, 1, {3, 0, -4}}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.label); });

TEST_F(RigidbodyTest, TorqueAndOffCentreForceTurnTheBodyThroughItsInertia) {
    // A 2 kg sphere of radius 0.5 has I = 0.4 m r^2 = 0.2 about every axis.
    Rigidbody& a = FreeSphere("a", Vector3(-5, 0, 0), 2.0f);
    Rigidbody& b = FreeSphere("b", Vector3(5, 0, 0), 2.0f);
    Step();
    a.AddTorque(Vector3(0, 1, 0));
    // Pushing the right-hand side forward turns the nose left (negative yaw).
    b.AddForceAtPosition(Vector3(0, 0, 10), b.worldCenterOfMass() + Vector3(1, 0, 0));
    Step();
    // Torque 1 over inertia 0.2 for 0.02 s gives 0.1 rad/s.
    EXPECT_NEAR(a.angularVelocity().y, 0.1f, 1e-4f);
    // The arm (1, 0, 0) crossed with the force (0, 0, 10) is a torque of -10 about y, and -10 /
    // 0.2 * 0.02 = -1 rad/s.
    EXPECT_NEAR(b.angularVelocity().y, -1.0f, 1e-4f);
    // The offset takes nothing from the linear push: 10 / 2 * 0.02 = 0.1, the same as for a force
    // through the centre.
    EXPECT_NEAR(b.velocity().z, 0.1f, 1e-5f);
    // A point's velocity is the linear velocity plus spin crossed with the arm; (0, -1, 0) x (1,
    // 0, 0) adds 1 along z.
    EXPECT_NEAR(b.GetPointVelocity(b.worldCenterOfMass() + Vector3(1, 0, 0)).z, 0.1f + 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MassChangeKeepsVelocityAndScalesLaterPushes) {
    Rigidbody& rb = FreeSphere("s", Vector3::zero(), 1000.0f);
    rb.SetVelocity(Vector3(3, 0, 0));
    Step();
    // Velocity is what survives a mass change, not momentum, which would have cut 3 m/s to 0.15.
    // The later impulse of 20000 then adds exactly 1 m/s, as it is divided by the new mass.
    rb.SetMass(20000.0f);
    Step();
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5f);
    rb.AddForce(Vector3(20000.0f, 0, 0), ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb.velocity().x, 4.0f, 1e-4f);
    // The inertia follows the mass: the same torque turns the heavier body 20 times less.
    Rigidbody& light = FreeSphere("light", Vector3(5, 0, 0), 1000.0f);
    Step();
    rb.AddTorque(Vector3(0, 500, 0));
    light.AddTorque(Vector3(0, 500, 0));
    Step();
    // With a radius of 0.5 the inertias are 100 and 2000, so one step of torque 500 gives 0.1 and
    // 0.005 rad/s.
    EXPECT_NEAR(light.angularVelocity().y / rb.angularVelocity().y, 20.0f, 1e-2f);
}

TEST_F(RigidbodyTest, KinematicSwitchClearsMotionAndPendingForces) {
    Rigidbody& rb = Box("box", Vector3(0, 5, 0), 10.0f);
    rb.SetVelocity(Vector3(5, 0, 0));
    rb.SetAngularVelocity(Vector3(0, 2, 0));
    rb.AddForce(Vector3(1000, 0, 0));
    rb.SetKinematic(true);
    // Both velocities must read zero straight after the switch, before any step has run.
    EXPECT_TRUE(rb.velocity().Equals(Vector3::zero()));
    EXPECT_TRUE(rb.angularVelocity().Equals(Vector3::zero()));
    const Vector3 held = rb.transform().position();
    rb.AddForce(Vector3(1000, 0, 0));
    Step(10);
    EXPECT_TRUE(rb.transform().position().Equals(held)) << "a kinematic body ignores gravity and forces";

    // On and off again before a step: the body starts from rest, pushes forgotten.
    rb.SetKinematic(false);
    rb.AddForce(Vector3(1000, 0, 0));
    rb.SetKinematic(true);
    rb.SetKinematic(false);
    Step();
    // The force added between the two switches would show up along x if it had stayed queued; one
    // step of gravity along y is all that may remain.
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody& rb = Box("box", Vector3(0, 50, 0));
    rb.SetVelocity(Vector3(2, 0, 0));
    Step(5);
    const Vector3 v = rb.velocity();
    rb.transform().SetPosition(Vector3(100, 20, -30));
    // Velocity is kept in world axes: after a 90 degree turn the body still moves along x and z
    // stays at -30.
    rb.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Step();
    const Vector3 p = rb.transform().position();
    // The next step starts from the new pose and then moves on, so x is 100 plus one step of
    // travel, about 100.04. Six steps of gravity give some 1.2 m/s, a drop of about 0.02 m, hence
    // the narrow range for y.
    EXPECT_NEAR(p.x, 100.0f + v.x * kStep, 1e-3f);
    EXPECT_NEAR(p.z, -30.0f, 1e-3f);
    EXPECT_LT(p.y, 20.0f);
    EXPECT_GT(p.y, 19.9f);
    EXPECT_NEAR(rb.velocity().x, v.x, 1e-4f);
    EXPECT_LT(Quaternion::Angle(rb.transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
    EXPECT_NEAR(rb.position().x, p.x, 1e-5f) << "the body and its transform agree";
}

TEST_F(RigidbodyTest, KinematicBodyMovedThroughTheBodyPushesDynamicOnes) {
    Ground(0.0f);
    Rigidbody& pusher = Box("pusher", Vector3(-2.0f, 0.5f, 0));
    pusher.SetKinematic(true);
    Rigidbody& crate = Box("crate", Vector3(0.0f, 0.5f, 0));
    Step(20);
    for (int i = 0; i < 40; ++i) {
        // One move of 0.05 m for each step is 2.5 m/s at the 0.02 s step. Forty of them bring the
        // pusher from -2 to 0; unit boxes meet about halfway, and the crate should end about one
        // width ahead. The limit of 0.9 allows for slight overlap.
        pusher.MovePosition(pusher.position() + Vector3(0.05f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-3f);
    EXPECT_GT(crate.transform().position().x, 0.9f) << "the crate was pushed ahead";
}

// A call with a value that is not finite: the body keeps its state and the log says why.
struct BadInput {
    const char* label;
    // Makes one refused call on the body it is given; the test supplies the body and does the
    // checking.
    std::function<void(Rigidbody&)> call;
};
void PrintTo(const BadInput& b, std::ostream* os) { *os << b.label; }

class RigidbodyBadInputTest : public PhysicsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RigidbodyBadInputTest, IsRefusedWithAWarningAndChangesNothing) {
    Rigidbody& rb = FreeSphere("s", Vector3(1, 2, 3), 5.0f);
    rb.SetVelocity(Vector3(1, 0, 0));
    Step();
    const Vector3 p = rb.transform().position();
    // Starts after the setup, so the warnings counted below come from the call under test.
    LogCapture log;
    GetParam().call(rb);
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "'s'")) << "the warning names the body";
    // A bad force that had been queued would do its damage only in a step, so the state is checked
    // after one.
    Step();
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
    EXPECT_TRUE(rb.angularVelocity().Equals(Vector3::zero()));
    EXPECT_EQ(rb.mass(), 5.0f);
    const Vector3 q = rb.transform().position();
    // At 1 m/s the body must still coast by exactly one step's length, which also shows that a
    // refused move or velocity did not stop it.
    EXPECT_TRUE(Vector3(p.x + kStep, p.y, p.z) == q) << q.ToString();
}

// At namespace scope these need no capture, so the lambdas below can use them directly.
const float kNaN = std::nanf("");
const float kInf = std::numeric_limits<float>::infinity();

// Zero and negative masses are finite but are refused in the same way as NaN and infinity.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RigidbodyBadInputTest,
    ::testing::Values(
        BadInput{"ForceNaN", [](Rigidbody& rb) { rb.AddForce(Vector3(kNaN, 0, 0)); }},
        BadInput{"ImpulseInf", [](Rigidbody& rb) { rb.AddForce(Vector3(0, kInf, 0), ForceMode::Impulse); }},
        BadInput{"TorqueInf", [](Rigidbody& rb) { rb.AddTorque(Vector3(0, 0, -kInf)); }},
        BadInput{"RelativeTorqueNaN", [](Rigidbody& rb) { rb.AddRelativeTorque(Vector3(kNaN, 0, 0)); }},
        BadInput{"ForceAtNaNPosition",
                 [](Rigidbody& rb) { rb.AddForceAtPosition(Vector3(1, 0, 0), Vector3(0, kNaN, 0)); }},
        BadInput{"VelocityNaN", [](Rigidbody& rb) { rb.SetVelocity(Vector3(kNaN, kNaN, kNaN)); }},
        BadInput{"AngularVelocityInf", [](Rigidbody& rb) { rb.SetAngularVelocity(Vector3(kInf, 0, 0)); }},
        BadInput{"MassNaN", [](Rigidbody& rb) { rb.SetMass(kNaN); }},
        BadInput{"MassZero", [](Rigidbody& rb) { rb.SetMass(0.0f); }},
        BadInput{"MassNegative", [](Rigidbody& rb) { rb.SetMass(-3.0f); }},
        BadInput{"MovePositionInf", [](Rigidbody& rb) { rb.MovePosition(Vector3(kInf, 0, 0)); }},
        BadInput{"CenterOfMassNaN", [](Rigidbody& rb) { rb.SetCenterOfMass(Vector3(0, kNaN, 0)); }}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.label); });

TEST_F(RigidbodyTest, TransformPoseThatIsNotFiniteIsRefusedAndPutBack) {
    Rigidbody& rb = FreeSphere("s", Vector3(1, 2, 3), 1.0f);
    Step();
    LogCapture log;
    rb.transform().SetPosition(Vector3(kNaN, 0, 0));
    // The bad value enters through the transform, not through a body call, so it is caught when
    // stepping. Several steps show that the pose is restored once and the warning does not repeat.
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "said once, not every step";
    EXPECT_TRUE(rb.transform().position() == Vector3(1, 2, 3)) << rb.transform().position().ToString();
}

TEST_F(RigidbodyTest, ExplicitCentreOfMassSurvivesColliderChangesAndAutomaticOneFollowsThem) {
    Rigidbody& car = Car("car", Vector3(0, 10, 0));
    // Without gravity the car hangs still, so its position can be compared before and after the
    // centre is moved.
    car.SetUseGravity(false);
    Step();
    // The cabin sits up and back, so the automatic centre lies between it and the chassis.
    const Vector3 automatic = car.centerOfMass();
    // These limits check only the direction of the shift, up and back, not its exact size.
    EXPECT_GT(automatic.y, 0.05f);
    EXPECT_LT(automatic.z, -0.05f);
    car.transform().Find("cabin")->gameObject().SetActive(false);
    Step();
    EXPECT_NEAR(car.centerOfMass().magnitude(), 0.0f, 1e-4f) << "the chassis alone is centred";

    car.SetCenterOfMass(Vector3(0, -0.4f, 0.2f));
    const Vector3 before = car.transform().position();
    // Switching the cabin back on changes the set of colliders, which would move an automatic
    // centre; the explicit one must hold.
    car.transform().Find("cabin")->gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(car.centerOfMass() == Vector3(0, -0.4f, 0.2f));
    EXPECT_TRUE(car.transform().position() == before) << "moving the centre does not move the object";
    EXPECT_TRUE(car.worldCenterOfMass() == before + Vector3(0, -0.4f, 0.2f));
    // Takes effect without a step. Both colliders are active again, so the result must match the
    // first automatic centre.
    car.ResetCenterOfMass();
    EXPECT_TRUE(car.centerOfMass() == automatic);
}

TEST_F(RigidbodyTest, CarWithCollidersOnChildrenMovesAsOneBody) {
    Ground(0.0f);
    Rigidbody& car = Car("car", Vector3(0, 3, 0));
    Transform& cabin = *car.transform().Find("cabin");
    world.RunFor(3.0f);
    // Resting on the chassis box (0.25 below the root): the cabin stayed put relative to the car.
    EXPECT_NEAR(car.transform().position().y, 0.25f, 0.03f);
    EXPECT_TRUE(cabin.localPosition().Equals(Vector3(0.0f, 0.5f, -0.5f)));
    EXPECT_NEAR(cabin.position().y, 0.75f, 0.03f);
    // A collider on a child reports the body on the root, the link that makes the parts move as
    // one.
    EXPECT_EQ(car.transform().Find("chassis")->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), &car);
}

// Everything that feeds the solver, step by step, as raw bits.
std::vector<float> Trajectory() {
    // Each call builds its scene in a world of its own, which ends with the call; the body
    // pointers below are used only while it lives.
    engine::testing::World w(kStep);
    GameObject& g = GameObject::Create("ground");
    g.transform().SetPosition(Vector3(0, -0.5f, 0));
    g.AddComponent<BoxCollider>().size = Vector3(30, 1, 30);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = GameObject::Create("b" + std::to_string(i));
        // Starts are staggered in narrow columns, 1.1 m apart in height, so that bodies land on
        // one another and contact solving is part of what is compared.
        o.transform().SetPosition(Vector3(float(i % 3) * 0.7f, 1.0f + float(i) * 1.1f, float(i % 4) * 0.3f));
        o.transform().SetRotation(Quaternion::Euler(float(i) * 7.0f, float(i) * 13.0f, 0));
        if (i % 2) {
            o.AddComponent<SphereCollider>().radius = 0.4f;
        } else {
            o.AddComponent<BoxCollider>();
        }
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(1.0f + float(i));
        bodies.push_back(&rb);
    }
    std::vector<float> out;
    for (int step = 0; step < 150; ++step) {
        // One body is pushed before each step, in turn: step 13 pushes body 1. This keeps the pile
        // disturbed after it has landed.
        bodies[size_t(step % 12)]->AddForceAtPosition(Vector3(30, 0, 10), bodies[size_t(step % 12)]->position());
        w.Step();
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->transform().position();
            const Quaternion q = rb->transform().rotation();
            // Seven floats per body and step, 150 * 12 * 7 = 12600 in all, in a fixed order so
            // that two runs line up.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
    }
    return out;
}

TEST(PhysicsDeterminismTest, IdenticalRunsGiveBitIdenticalTrajectories) {
    // Clears what earlier tests left in the physics state; it runs once, before both trajectories.
    Physics::ResetForTests();
    const std::vector<float> a = Trajectory();
    const std::vector<float> b = Trajectory();
    // Must stop the test on a mismatch, because the comparison below reads the first run's length
    // from both buffers.
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats: it tells 0 from -0 and allows no rounding
    // difference.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physicstest
