// vehicleHandling on a template buggy standing on flat ground, with the component's own default
// tuning so the figures can be worked out by hand.
#include <cmath>

#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

// Each test gets a car of its own, already at rest on the ground. A test then drives it in one of
// two ways: through run->world, which steps the physics as well, or by calling Drive, Steer,
// Update or FixedUpdate directly, so that no physics step moves the car in between.
class VehicleHandlingTest : public CarsTest {
protected:
    // The component's defaults replace the template's tuning before the car settles, so it comes
    // to rest with the tuning the tests assume. A failed ASSERT here makes gtest skip the test
    // body, so car() never dereferences a missing car.
    void SetUp() override {
        CarsTest::SetUp();
        run = std::make_unique<FlatRun>(0);
        ASSERT_TRUE(run->car);
        run->UseComponentDefaults();
        run->Settle();
    }
    vehicleHandling& car() { return *run->car; }
    // Dereferences the car's own reference, so it may be used only while the body exists; the last
    // test destroys the body and checks rigid itself afterwards.
    Rigidbody& body() { return *car().rigid; }
    PlayerManagerScript& AddHub() {
        GameObject& o = GameObject::Create("_PlayerManager");
        return o.AddComponent<PlayerManagerScript>();
    }
    // Writes straight to the colliders, past the car, so the car's accelerating flag does not
    // change with them. A test can thus set up torques that the last drive step did not leave
    // there.
    void SetAllWheels(float motor, float brake) {
        for (WheelCollider* w : {&run->FR(), &run->FL(), &run->RR(), &run->RL()}) {
            w->motorTorque = motor;
            w->brakeTorque = brake;
        }
    }
    // Puts the car high above the ground, level and at rest, so only its own torques turn it.
    void Lift() {
        // With no rotation the car's axes are the world's. Both velocities are cleared as well, or
        // the motion from one call would carry over into the next within the same test.
        car().transform().SetPositionAndRotation(Vector3(0.0f, 60.0f, 0.0f), Quaternion::identity());
        body().SetVelocity(Vector3::zero());
        body().SetAngularVelocity(Vector3::zero());
    }
    std::unique_ptr<FlatRun> run;
};

// At rest, full throttle gives each rear wheel 100 / 2 = 50. Forward speed divides that by 0.1 *
// speed + 1, so 10 m/s gives 25, while the boost or a backward roll keeps the divisor at 1.
// Reverse divides by 1 - 0.1 * speed: 0.99 at 0.1 m/s, 1.2 at -2 m/s. Full braking puts 1200 on
// each rear wheel and 1800 on each front wheel, scaled by the input.
TEST_F(VehicleHandlingTest, DriveAndBrakeLawsSplitTheTorqueOverTheWheels) {
    struct Case {
        const char* what;
        float input, speed;
        bool boost, fourWheelDrive;
        float rearMotor, frontMotor, rearBrake, frontBrake;
    };
    // Motors and brakes start at 5 N·m each, so untouched wheels show.
    const Case cases[] = {
        {"full throttle at 10 m/s falls by half", 1.0f, 10.0f, false, false, 25.0f, 5.0f, 0.0f, 0.0f},
        {"the player's boost drops the drop-off", 1.0f, 10.0f, true, false, 50.0f, 5.0f, 0.0f, 0.0f},
        {"half throttle from rest", 0.5f, 0.0f, false, false, 25.0f, 5.0f, 0.0f, 0.0f},
        {"rolling backwards drives without drop-off", 1.0f, -3.0f, false, false, 50.0f, 5.0f, 0.0f, 0.0f},
        {"brake input while moving brakes 40/60", -1.0f, 5.0f, false, false, 0.0f, 5.0f, 1200.0f, 1800.0f},
        {"half brake", -0.5f, 20.0f, false, false, 0.0f, 5.0f, 600.0f, 900.0f},
        {"brake input at 0.1 m/s reverses", -1.0f, 0.1f, false, false, -100.0f / 0.99f / 2.0f, 5.0f, 0.0f, 0.0f},
        {"reverse torque falls as it rolls back", -1.0f, -2.0f, false, false, -100.0f / 1.2f / 2.0f, 5.0f, 0.0f, 0.0f},
        {"the boost leaves reverse alone", -1.0f, 0.0f, true, false, -50.0f, 5.0f, 0.0f, 0.0f},
        {"four-wheel drive splits by the rear bias", 1.0f, 0.0f, false, true, 25.0f, 25.0f, 0.0f, 0.0f},
        {"four-wheel braking zeroes every motor", -1.0f, 5.0f, false, true, 0.0f, 0.0f, 1200.0f, 1800.0f},
    };
    PlayerManagerScript& hub = AddHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case brakes exactly when it expects brake torque, so the flag the car must end with
        // follows from the table and needs no column of its own.
        const bool brakes = c.rearBrake > 0.0f;
        SetAllWheels(5.0f, 5.0f);
        car().accelerating = brakes;  // the step before did the opposite, so the switch-over runs
        car().fourWheelDrive = c.fourWheelDrive;
        hub.BoostON = c.boost;
        // Drive works from this stored figure, so the body can stay at rest while a case names any
        // speed.
        car().vehicleSpeed = c.speed;
        car().Drive(c.input);
        EXPECT_NEAR(run->RR().motorTorque, c.rearMotor, 1e-3f);
        EXPECT_NEAR(run->RL().motorTorque, c.rearMotor, 1e-3f);
        // Without four-wheel drive the front motors must still hold the 5 from SetAllWheels: the
        // drive step leaves them alone rather than zeroing them.
        EXPECT_NEAR(run->FR().motorTorque, c.frontMotor, 1e-3f);
        EXPECT_NEAR(run->FL().motorTorque, c.frontMotor, 1e-3f);
        EXPECT_FLOAT_EQ(run->RR().brakeTorque, c.rearBrake);
        EXPECT_FLOAT_EQ(run->FL().brakeTorque, c.frontBrake);
        EXPECT_EQ(car().accelerating, !brakes);
    }
}

TEST_F(VehicleHandlingTest, DriveStepsKeepTheBrakesTheyFindOnceAccelerating) {
    // Only the switch from braking to driving releases the brakes; another part's brake (an AI
    // brake zone) stays on through further drive steps.
    car().accelerating = true;
    SetAllWheels(0.0f, 300.0f);
    car().vehicleSpeed = 0.0f;
    car().Drive(1.0f);
    EXPECT_FLOAT_EQ(run->RR().brakeTorque, 300.0f);
}

TEST_F(VehicleHandlingTest, TheRaceGateBrakesUntilTheCountdownEndsOrTheRoomStarts) {
    struct Case {
        const char* what;
        bool online;
        int count;
        bool started;
        bool open;
    };
    const Case cases[] = {
        {"offline counting down", false, 2, false, false},
        {"offline at zero", false, 0, false, true},
        {"offline below zero", false, -1, false, true},
        {"online before the room starts, whatever the count", true, 0, false, false},
        {"online once started", true, 3, true, true},
    };
    GameObject& managerObject = GameObject::Create("_RaceManager");
    auto& manager = managerObject.AddComponent<Velomark::Race_Manager>();
    // Whatever the new manager does on its first step comes before the cases write its fields.
    run->world.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Offline the gate goes by the count and opens at 0 or below. Online it goes by
        // IsRaceStarted, so a count of 0 stays shut and a count of 3 is open once the room has
        // started.
        Constants::isMultiplayerSelected = c.online;
        manager.CurrentCount = c.count;
        manager.IsRaceStarted = c.started;
        manager.isCounting = false;
        // The two throttles differ so that the result tells them apart: a step that reads the
        // controls turns 0.5 into 1, a step behind the gate leaves 0.5.
        Controls::acceleration = 1.0f;
        car().accelerationInput = 0.5f;
        run->world.Step();
        EXPECT_EQ(car().RaceGateOpen(), c.open);
        EXPECT_FLOAT_EQ(car().accelerationInput, c.open ? 1.0f : 0.5f) << "no input is read behind the gate";
        // The shut gate holds the car with the same torques as full brake input, and an open case
        // that follows a shut one has to bring them back to 0.
        EXPECT_FLOAT_EQ(run->FR().brakeTorque, c.open ? 0.0f : 1800.0f);
        EXPECT_FLOAT_EQ(run->RL().brakeTorque, c.open ? 0.0f : 1200.0f);
    }
}

TEST_F(VehicleHandlingTest, AFinishedPlayerCarCoastsWithFullRightSteering) {
    Velomark::Racer_Register& reg = *car().race_register;
    reg.IsRacerFinished = true;
    Controls::acceleration = 1.0f;
    // Opposite to the steering expected below, so the result cannot have come from the player's
    // controls.
    Controls::steerVal = -1.0f;
    // In this state a drive step keeps the brakes it finds, as the test of the drive steps shows.
    // Zero brake torque at the end therefore means that the finish brake counted as braking and
    // the drive step after it as the switch-over.
    car().accelerating = true;
    run->world.Step();
    EXPECT_FLOAT_EQ(car().accelerationInput, 0.0f);
    EXPECT_FLOAT_EQ(car().steeringInput, 1.0f);
    // The 999999 brake is released again by the zero-throttle drive step of the same step.
    for (WheelCollider* w : {&run->FR(), &run->FL(), &run->RR(), &run->RL()}) EXPECT_FLOAT_EQ(w->brakeTorque, 0.0f);
    EXPECT_FLOAT_EQ(run->RR().motorTorque, 0.0f);
    EXPECT_GT(run->FR().steerAngle, 0.0f);
    EXPECT_TRUE(car().BrakeLights->activeSelf()) << "a throttle of 0 shows the brake lights";
}

TEST_F(VehicleHandlingTest, AnAiDrivenCarKeepsTheInputsItsDriverWrote) {
    car().isManagedByAI = true;
    // Both controls have the opposite sign to what the driver writes below, so a value taken from
    // the player's controls would show at once.
    Controls::acceleration = 1.0f;
    Controls::steerVal = 1.0f;
    car()._AccelerationInput(-1.0f);
    car()._SteeringInput(-0.5f);
    run->world.Step();
    EXPECT_FLOAT_EQ(car()._AccelerationInput(), -1.0f);
    EXPECT_FLOAT_EQ(car()._SteeringInput(), -0.5f);
    EXPECT_LT(run->FL().steerAngle, 0.0f);
}

TEST_F(VehicleHandlingTest, SteeringAngleFallsWithSpeed) {
    struct Case {
        float input, speed, degrees;
    };
    // The angle is 40 degrees times the input, divided by 0.02 * |speed| + 1. At 50 m/s the
    // divisor is 2, which gives 20; an input of 0.5 at -50 m/s gives 20 / 2 = 10. Input beyond 1
    // is clamped, so 2.5 gives 40 and not 100.
    const Case cases[] = {{1.0f, 0.0f, 40.0f}, {1.0f, 50.0f, 20.0f}, {-0.5f, 0.0f, -20.0f},
                          {0.5f, -50.0f, 10.0f}, {0.0f, 10.0f, 0.0f}, {2.5f, 0.0f, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "input " << c.input << " at " << c.speed << " m/s");
        car().vehicleSpeed = c.speed;
        car().Steer(c.input);
        EXPECT_NEAR(run->FR().steerAngle, c.degrees, 1e-4f);
        EXPECT_NEAR(run->FL().steerAngle, c.degrees, 1e-4f);
        EXPECT_FLOAT_EQ(run->RR().steerAngle, 0.0f);
    }
}

TEST_F(VehicleHandlingTest, YawTorqueFollowsTheShapedSteeringAndOilMakesItFiveTimesStronger) {
    Controls::acceleration = 0.0f;
    // Every call starts from the same rest high above the ground, so the yaw rate after a single
    // step is in proportion to the torque. The rates can then be compared as ratios, without
    // knowing the car's inertia.
    auto yawRateAfterOneStep = [&](float steering, bool oil) {
        Lift();
        car().isOilSpil = oil;
        Controls::steerVal = steering;
        run->world.Step();
        return Vector3::Dot(body().angularVelocity(), Vector3::up());
    };
    const float full = yawRateAfterOneStep(1.0f, false);
    EXPECT_GT(full, 0.0f) << "steering right turns the car right";
    EXPECT_NEAR(yawRateAfterOneStep(0.5f, false), 0.5f * full, 0.02f * full);
    EXPECT_NEAR(yawRateAfterOneStep(-1.0f, false), -full, 0.02f * full);
    EXPECT_NEAR(yawRateAfterOneStep(1.0f, true), 5.0f * full, 0.1f * full);
}

TEST_F(VehicleHandlingTest, OnlyTheFirstOilSpillKicksTheFrontWheelsAndHoldsTheKickForASecond) {
    Controls::acceleration = 0.0f;
    Controls::steerVal = 0.5f;
    car().isOilSpil = true;
    run->world.Step();
    EXPECT_NEAR(run->FL().steerAngle, 20.0f + 25.0f, 1e-3f);
    // Full steering alone would give 40 degrees, so 45 after another 0.9 s can only be the held
    // angle. The 0.2 s after that carries the run past the one-second mark.
    Controls::steerVal = 1.0f;
    run->world.RunFor(0.9f);
    EXPECT_NEAR(run->FL().steerAngle, 45.0f, 1e-3f) << "the kicked angle is held";
    run->world.RunFor(0.2f);
    // The oil's yaw torque spins the car a little, and the angle falls with that speed.
    auto plain = [&](float degrees) { return degrees / (0.02f * std::fabs(car().vehicleSpeed) + 1.0f); };
    EXPECT_NEAR(run->FL().steerAngle, plain(40.0f), 1e-3f) << "after EnableSecondTime the plain angle";

    // The flag has to drop for a step before it rises again, so that the car meets a new spill and
    // not the old one going on. Another kick would show as about 45 degrees instead of about 20.
    car().isOilSpil = false;
    run->world.Step();
    car().isOilSpil = true;
    Controls::steerVal = 0.5f;
    run->world.Step();
    EXPECT_NEAR(run->FL().steerAngle, plain(20.0f), 1e-3f) << "a second spill gets no kick";
}

TEST_F(VehicleHandlingTest, DriftStartsOnlyAfterABrakeStepAndEndsBelowTheExitRatio) {
    struct Case {
        const char* what;
        Vector3 velocity;  // in the car's frame, which is the world's here
        bool drifting, afterBrake;
        bool driftingAfter, driftingNextStep;
    };
    // Sideways against forward speed decides. A ratio of 0.05 is too little to start a drift, 0.15
    // starts one but lies below the exit ratio, and 0.25 keeps one going. Since entry lies lower
    // than exit, the 0.15 case drifts for exactly one step: the first follows a brake step, and in
    // the second only the exit check counts.
    const Case cases[] = {
        {"sliding after the brake is let go", {5.0f, 0.0f, 10.0f}, false, true, true, true},
        {"between the ratios: in, then out on the next step", {1.5f, 0.0f, 10.0f}, false, true, true, false},
        {"too little slide to start", {0.5f, 0.0f, 10.0f}, false, true, false, false},
        {"no brake step before: no drift", {5.0f, 0.0f, 10.0f}, false, false, false, false},
        {"a drift above the exit ratio goes on", {2.5f, 0.0f, 10.0f}, true, false, true, true},
        {"pure sideways slide starts one", {3.0f, 0.0f, 0.0f}, false, true, true, true},
        {"standing still neither starts nor ends a drift", {0.0f, 0.0f, 0.0f}, true, true, true, true},
        {"standing still from grip", {0.0f, 0.0f, 0.0f}, false, true, false, false},
    };
    Controls::acceleration = 1.0f;
    const WheelFrictionCurve grip = car().frontGrip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car().transform().SetPositionAndRotation(Vector3(0.0f, 60.0f, 0.0f), Quaternion::identity());
        car().drifting = c.drifting;
        // The friction curves have to match the starting flag, or a case in which nothing changes
        // would be checked against the curves the case before it left behind.
        car().SetFrontSidewaysFriction(c.drifting ? car().frontDrift : car().frontGrip);
        car().SetRearSidewaysFriction(c.drifting ? car().rearDrift : car().rearGrip);
        car().accelerating = !c.afterBrake;
        // Only the first of the two steps can follow a brake step, because full throttle sets
        // accelerating. Drifting after the second step is therefore a drift carried over. The
        // velocity is set again each time so that both steps judge the same slide.
        for (bool after : {c.driftingAfter, c.driftingNextStep}) {
            body().SetVelocity(c.velocity);
            car().FixedUpdate();
            EXPECT_EQ(car().drifting, after);
            EXPECT_FLOAT_EQ(run->FR().sidewaysFriction().stiffness, after ? 1.1f : grip.stiffness);
            // The rear wheel is compared with the front grip's stiffness, which holds as long as
            // the default tuning gives both axles the same one.
            EXPECT_FLOAT_EQ(run->RL().sidewaysFriction().stiffness, after ? 0.67f : grip.stiffness);
        }
    }
}

TEST_F(VehicleHandlingTest, RightingTorqueOutsideThePitchAndRollBand) {
    struct Case {
        float degrees, torque;
    };
    // Above 30 degrees the torque is -100 per degree past 30, so 90 gives -6000. Beyond the half
    // turn it changes sign and is measured from 330: 270 gives 100 * 60 = 6000 and 319 gives 1100.
    // The band already begins at 320, so the torque drops from 1100 to 0 there instead of fading
    // out.
    const Case cases[] = {{0.0f, 0.0f},      {30.0f, 0.0f},     {31.0f, -100.0f}, {90.0f, -6000.0f},
                          {179.0f, -14900.0f}, {181.0f, 14900.0f}, {270.0f, 6000.0f}, {319.0f, 1100.0f},
                          {320.0f, 0.0f},    {321.0f, 0.0f},    {329.0f, 0.0f},   {359.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(vehicleHandling::RightingTorque(c.degrees), c.torque) << c.degrees << " degrees";
    }
}

TEST_F(VehicleHandlingTest, ACarRolledPastItsTippingPointIsRightedByItsOwnTorque) {
    // The same tip with the component switched off: it stays on its side.
    auto rollAfter = [&](bool enabled, float roll) {
        car().SetEnabled(enabled);
        Controls::acceleration = 0.0f;
        car().transform().SetPositionAndRotation(Vector3(0.0f, 1.2f, 0.0f), Quaternion::Euler(0.0f, 0.0f, roll));
        body().SetVelocity(Vector3::zero());
        body().SetAngularVelocity(Vector3::zero());
        run->world.RunFor(4.0f);
        // The angle between the two up vectors ignores the heading and stays within 0 to 180, so 0
        // is upright and 180 is on the roof, whichever way the car turned as it landed.
        return Vector3::Angle(car().transform().up(), Vector3::up());
    };
    // Up to about 120 degrees the wide wheels tip it back by themselves; beyond, it lands on its roof.
    EXPECT_GT(rollAfter(false, 150.0f), 90.0f);
    EXPECT_LT(rollAfter(true, 150.0f), 15.0f);
}

TEST_F(VehicleHandlingTest, StuckReportsAfterTenSlowSecondsThenEveryFive) {
    Controls::acceleration = 0.0f;
    // Settling took 1 s of the first 10.
    run->world.RunFor(8.8f);
    // 1 + 8.8 = 9.8 s is just short of ten, and 0.4 s more brings the report at 10 s and a timer
    // of 5, about 0.2 of it already used. Another 4.6 s makes 4.8 of those five, and the last 0.6
    // s takes it past them.
    EXPECT_FALSE(car().carStuck);
    run->world.RunFor(0.4f);
    EXPECT_TRUE(car().carStuck);
    EXPECT_NEAR(car().respawnTimer, 5.0f, 0.5f);
    car().carStuck = false;  // the respawn clears it
    run->world.RunFor(4.6f);
    EXPECT_FALSE(car().carStuck);
    run->world.RunFor(0.6f);
    EXPECT_TRUE(car().carStuck);

    // Out of the band the flag drops and the timer starts over.
    car().vehicleSpeed = 8.0f;
    // Called by itself so that it judges the 8 m/s just set. The timer goes back to 5, not to the
    // ten seconds of the first wait.
    car().Update();
    EXPECT_FALSE(car().carStuck);
    EXPECT_FLOAT_EQ(car().respawnTimer, 5.0f);

    // A finished racer is never reported.
    car().race_register->IsRacerFinished = true;
    // Long enough to outlast both the first wait of ten seconds and the later ones of five.
    run->world.RunFor(12.0f);
    EXPECT_FALSE(car().carStuck);
}

TEST_F(VehicleHandlingTest, AirborneDownforceAddsToGravityOnlyWithEveryWheelOffTheGround) {
    Controls::acceleration = 0.0f;
    auto fallAfterOneStep = [&](float downforce) {
        car().airborneDownforce = downforce;
        Lift();
        run->world.Step();
        return body().velocity().y;
    };
    const float gravityOnly = fallAfterOneStep(0.0f);
    const float pressed = fallAfterOneStep(5000.0f);
    // Both falls start from the same lifted state, so gravity cancels out in the difference and
    // only force / mass * step time is left.
    EXPECT_NEAR(pressed - gravityOnly, -5000.0f / body().mass() * kStep, 1e-3f);

    // On the ground the same setting adds nothing: the car settles where it did without it.
    car().transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    body().SetVelocity(Vector3::zero());
    run->world.RunFor(2.0f);
    // The downforce is still 5000 here. If it also acted on the ground, it would press the car
    // down on its suspension, and the car would rise once the setting goes to 0 below.
    const float restWith = car().transform().position().y;
    car().airborneDownforce = 0.0f;
    run->world.RunFor(2.0f);
    EXPECT_NEAR(car().transform().position().y, restWith, 2e-3f);
}

TEST_F(VehicleHandlingTest, RestingMeansFastAndHardlyTurning) {
    struct Case {
        float speed, spin;
        bool resting;
    };
    Controls::acceleration = 1.0f;
    // Both limits are inclusive: 20 m/s turning at 1.5 rad/s counts, 19.9 m/s or 1.6 rad/s does
    // not. The speed is signed, so 25 m/s backwards does not count as fast.
    for (const Case& c : {Case{25.0f, 0.0f, true}, Case{20.0f, 1.5f, true}, Case{19.9f, 0.0f, false},
                          Case{25.0f, 1.6f, false}, Case{-25.0f, 0.0f, false}}) {
        body().SetVelocity(Vector3(0.0f, 0.0f, c.speed));
        body().SetAngularVelocity(Vector3(0.0f, c.spin, 0.0f));
        car().FixedUpdate();
        EXPECT_EQ(car().isSleeping, c.resting) << c.speed << " m/s turning " << c.spin << " rad/s";
    }
}

TEST_F(VehicleHandlingTest, OnlineTheFirstOpenStepClearsTheCarsMotionOnce) {
    Constants::isMultiplayerSelected = true;
    Controls::acceleration = 0.0f;
    body().SetVelocity(Vector3(0.0f, 0.0f, 8.0f));
    car().FixedUpdate();
    EXPECT_FALSE(car().isFirstTime);
    EXPECT_LT(body().velocity().magnitude(), 1e-4f);
    // The step must leave the body dynamic, since a kinematic one would no longer answer to
    // forces.
    EXPECT_FALSE(body().isKinematic());
    // FixedUpdate runs here without a physics step, so neither drag nor gravity touches the
    // velocity and exactly 8 can be expected.
    body().SetVelocity(Vector3(0.0f, 0.0f, 8.0f));
    car().FixedUpdate();
    EXPECT_FLOAT_EQ(body().velocity().z, 8.0f) << "only the first step";
}

// The scene's target switcher, as far as a destroyed car reaches it.
class SwitcherStandIn : public Behaviour {
public:
    int calls = 0;
    void RemoveDestroyedItemsFromList() { ++calls; }
    // This type is local to the test file, so the car can reach it only through the name entered
    // in this table; the name has to match the one the car calls.
    static void Methods(MethodTable<SwitcherStandIn>& m) {
        m.Add("RemoveDestroyedItemsFromList", &SwitcherStandIn::RemoveDestroyedItemsFromList);
    }
};

TEST_F(VehicleHandlingTest, ADestroyedCarGoesTwoSecondsLaterAndLeavesTheTargetList) {
    auto& switcher = GameObject::Create("Switcher").AddComponent<SwitcherStandIn>();
    car().randomargetSwitcher = switcher;
    // Taken before the destruction, because the reference turns false once the object is gone. The
    // target list hears of it at once, while the car stays for two more seconds, which the checks
    // at 1.9 and 2.1 s enclose.
    Ref<GameObject> root = run->root;
    car().DestroyCar();
    EXPECT_EQ(switcher.calls, 1);
    run->world.RunFor(1.9f);
    EXPECT_TRUE(root);
    run->world.RunFor(0.2f);
    EXPECT_FALSE(root);
}

TEST_F(VehicleHandlingTest, VisibleWheelsSitOnTheirColliders) {
    run->world.Step();
    Vector3 p;
    Quaternion q;
    run->FL().GetWorldPose(p, q);
    EXPECT_TRUE(car().wheelFL->position().Equals(p));
    EXPECT_TRUE(car().wheelFL->rotation().Equals(q));
}

TEST_F(VehicleHandlingTest, MissingWheelsAndBodyAreSkipped) {
    // One collider and one visible wheel, from different corners, so the same steps meet both
    // kinds of missing reference.
    car().wheelColliderFR = nullptr;
    car().wheelFL = nullptr;
    Controls::acceleration = 1.0f;
    run->world.RunFor(0.2f);
    EXPECT_GT(run->RR().motorTorque, 0.0f) << "the other wheels still drive";
    // Only the body goes; the car component stays and keeps being stepped, so its updates have to
    // get by without a body.
    Destroy(&body());
    run->world.RunFor(0.2f);
    EXPECT_FALSE(car().rigid);
}

}  // namespace
}  // namespace carstest
