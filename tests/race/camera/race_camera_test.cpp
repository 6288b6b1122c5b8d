// The chase camera's step: damping of height and yaw, the views and their framings, the fixed
// positions on the car, the field of view by speed, the bomb hold and the three shakes.
#include <cmath>

#include "camera_fixture.h"

namespace cameratest {
namespace {

using engine::testing::World;

// The damping and fade expectations below are worked out for this frame length, which a World
// built without arguments is expected to use.
constexpr float kDt = 1.0f / 60.0f;

// Takes km/h and sets metres per second along world z, whichever way the car faces: 145 km/h
// becomes about 40.3 m/s. The rig needs a body, so it cannot be used with a car made without one.
void SetSpeedKmh(ChaseRig& rig, float kmh) { rig.body->SetVelocity(Vector3(0.0f, 0.0f, kmh / 3.6f)); }

// ---- start-up and targets ----

TEST_F(CameraTest, WithoutATargetItWarnsAndStaysWhereItIs) {
    World world;
    // The capture has to exist before the rig is loaded, or a warning logged during start-up would
    // be missed.
    LogCapture log;
    ChaseRig rig = LoadRig(world, {}, [](ChaseRig& r) { r.camera->target.Reset(); });
    const Vector3 before = rig.camera->transform().position();
    world.Step(10);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Race Camera Target is not assigned!"));
    EXPECT_EQ(rig.camera->transform().position(), before);
    EXPECT_FALSE(rig.camera->Dummy);
}

TEST_F(CameraTest, KeepsTheTargetItStartedWithAndReadsTheCarsPositions) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step();
    // The size is asserted first because the next lines index the list.
    ASSERT_EQ(rig.camera->CameraPositions.size(), 2u);
    EXPECT_EQ(rig.camera->CameraPositions[0]->name(), "Fixed0");
    EXPECT_EQ(rig.camera->CameraPositions[1]->name(), "Fixed1");
    ASSERT_TRUE(rig.camera->BackCameraPosition);
    EXPECT_EQ(rig.camera->BackCameraPosition->name(), "Rear");

    GameObject& other = GameObject::Create("Other");
    // Asking for another car has no lasting effect: a frame later both the target and its cache
    // are the one the camera started with.
    rig.camera->SetTargetVehicle(&other.transform());
    world.Step();
    EXPECT_EQ(rig.camera->target, rig.target);
    EXPECT_EQ(rig.camera->target_cache, rig.target);
}

TEST_F(CameraTest, TheRaceManagersInterfaceSetsTheFlagsAndKeepsTheTargetList) {
    World world;
    ChaseRig rig = LoadRig(world);
    // The calls go through the interface while the checks read the camera's own fields, which
    // shows that both work on the same state. The target list is null, not empty, until one has
    // been set.
    Interfaces::IQTXCamera& kit = *rig.camera;
    EXPECT_EQ(kit.TargetObjects(), nullptr);
    kit.SetTargetObjects({rig.target});
    ASSERT_NE(kit.TargetObjects(), nullptr);
    EXPECT_EQ(kit.TargetObjects()->size(), 1u);
    kit.SetIsStartupAnimationEnabled(true);
    kit.SetIsShakeCameraOnHitObstacle(true);
    kit.SetIsShakeCameraOnNitro(true);
    kit.SetCurrentCount(4);
    EXPECT_TRUE(rig.camera->isStartupAnimationEnabled);
    EXPECT_TRUE(rig.camera->ShakeSettings.ShakeOnObstacleCollision);
    EXPECT_TRUE(rig.camera->ShakeSettings.ShakeOnNitro);
    EXPECT_EQ(rig.camera->currentCountDown, 4);
}

// ---- damping ----

TEST_F(CameraTest, HeightIsDampedTowardsTheTargetsHeightTwiceAFrameAtTheChaseDistance) {
    World world;
    ChaseRig rig = LoadRig(world);
    // The camera starts 8.5 above its goal height of 1.5. Each step keeps 1 - 3.5 / 60 = 0.9417 of
    // the gap, so two steps leave 1.5 + 8.5 × 0.8867, about 9.04. A single step would leave it at
    // about 9.50.
    rig.camera->transform().SetPosition(Vector3(0.0f, 10.0f, -9.0f));
    world.Step();
    const Vector3 at = rig.camera->transform().position();
    // The frame step and the late step each close 3.5 × dt of the gap to 0 + 1.5.
    const float keep = 1.0f - 3.5f * kDt;
    EXPECT_NEAR(at.y, 1.5f + 8.5f * keep * keep, 1e-4f);
    // Only height and yaw are damped. The horizontal distance is already the full 9 after one
    // frame.
    EXPECT_NEAR(Vector2(at.x, at.z).magnitude(), 9.0f, 1e-4f);
}

TEST_F(CameraTest, YawIsDampedTheShorterWayRound) {
    struct Case {
        float carYaw;
        float cameraYaw;
    };
    // The gaps are +90, -20 and +70 degrees. The last two cross zero, where damping on the raw
    // numbers would turn the long way: 10 to 350 would look like +340.
    for (const Case c : {Case{90.0f, 0.0f}, Case{350.0f, 10.0f}, Case{10.0f, 300.0f}}) {
        SCOPED_TRACE(c.carYaw);
        ResetCameraStatics();
        World world;
        CarOptions options;
        options.yaw = c.carYaw;
        ChaseRig rig = LoadRig(world, options, [&](ChaseRig& r) {
            // Places the camera on the 9 m circle round the car so that it looks at the car with
            // exactly the yaw under test.
            r.camera->transform().SetPosition(Quaternion::Euler(0.0f, c.cameraYaw, 0.0f) * Vector3(0.0f, 0.0f, -9.0f));
        });
        const float gap = Mathf::DeltaAngle(c.cameraYaw, c.carYaw);
        float expected = c.cameraYaw;
        // The expected yaw is carried from frame to frame without reading the camera back, so a
        // small error per frame would add up and show.
        for (int frame = 1; frame <= 60; ++frame) {
            world.Step();
            // The late step starts again from the look-at rig's rotation, so a frame closes 2 × dt.
            expected += Mathf::DeltaAngle(expected, c.carYaw) * 2.0f * kDt;
            const float yaw = YawTowards(rig.camera->transform().position(), rig.target->position());
            ASSERT_NEAR(Mathf::DeltaAngle(yaw, expected), 0.0f, 0.01f) << "frame " << frame;
        }
        // Each frame keeps 29/30 of the gap, so 60 frames leave about 13 %, which is inside the
        // limit of 20 %. From 90 degrees, roughly 12 remain.
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(expected, c.carYaw)), std::fabs(gap) * 0.2f);
    }
}

// ---- views ----

TEST_F(CameraTest, SideAndBackRequestsTurnTheChaseAngleLaterOnesWinning) {
    struct Case {
        bool left, right, back;
        float angle;
    };
    const Case cases[] = {{false, false, false, 0.0f}, {true, false, false, -90.0f}, {false, true, false, 90.0f},
                          {true, true, false, 90.0f},  {false, false, true, 180.0f}, {true, true, true, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << c.right << c.back);
        World world;
        ChaseRig rig = LoadRig(world);
        rig.camera->showLeftView = c.left;
        rig.camera->showRightView = c.right;
        rig.camera->showBackView = c.back;
        // The requests are plain flags, so they take effect when the camera next steps and not
        // when they are set.
        world.Step();
        EXPECT_EQ(rig.camera->GameCameraSettings.CameraAngle, c.angle);
    }
}

TEST_F(CameraTest, ShowBackViewLastsOneStep) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step();
    rig.camera->ShowBackView();
    // Steps the camera directly because a whole frame runs more than one camera step, and the
    // single step that shows the rear view could not be observed on its own.
    rig.camera->ProcessCameraAction();
    EXPECT_EQ(rig.camera->GameCameraSettings.CameraAngle, 180.0f);
    // The step that uses the request also clears it, which is why the next one is back at 0.
    EXPECT_FALSE(rig.camera->showBackViewFromMethod);
    rig.camera->ProcessCameraAction();
    EXPECT_EQ(rig.camera->GameCameraSettings.CameraAngle, 0.0f);
}

TEST_F(CameraTest, TheStartUpFramingFollowsTheCountdownAndReplacesTheChaseValues) {
    struct Case {
        int count;
        float angle;
    };
    // Second3 stands for every count but 0, 1 and 2.
    const Case cases[] = {{0, 10.0f}, {1, 11.0f}, {2, 12.0f}, {3, 13.0f}, {5, 13.0f}, {-1, 13.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        World world;
        ChaseRig rig = LoadRig(world, {}, [&](ChaseRig& r) {
            StartUpAnimation& a = r.camera->CamAnimations;
            // The numbers are chosen so that height and distance follow from the angle: count 2
            // gives angle 12, height 1 + 2 / 10 = 1.2 and distance 12 - 6 = 6. A mix of two
            // framings would break one of the checks below.
            a.Second0 = {10.0f, 1.0f, 4.0f};
            a.Second1 = {11.0f, 1.1f, 5.0f};
            a.Second2 = {12.0f, 1.2f, 6.0f};
            a.Second3 = {13.0f, 1.3f, 7.0f};
            r.camera->isStartupAnimationEnabled = true;
            r.camera->currentCountDown = c.count;
            r.camera->showBackView = true;  // the framing wins over view requests
        });
        world.Step();
        const OutsideCameraSettings& s = rig.camera->GameCameraSettings;
        EXPECT_EQ(s.CameraAngle, c.angle);
        EXPECT_FLOAT_EQ(s.Height, 1.0f + (c.angle - 10.0f) / 10.0f);
        EXPECT_EQ(s.Distance, c.angle - 6.0f);

        // Off again at the start signal: the last framing's distance and height stay.
        rig.camera->SetIsStartupAnimationEnabled(false);
        // The rear view request must go too. With the framing off it would take effect and turn
        // the angle to 180.
        rig.camera->showBackView = false;
        world.Step();
        EXPECT_EQ(rig.camera->GameCameraSettings.CameraAngle, 0.0f);
        EXPECT_EQ(rig.camera->GameCameraSettings.Distance, c.angle - 6.0f);
    }
}

// ---- fixed positions ----

TEST_F(CameraTest, ChangeCameraCyclesChaseThenEachFixedPositionThenChase) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step();
    Race_Camera& camera = *rig.camera;
    const Transform* locations = rig.car->transform().Find("_CameraLocations");

    // The camera starts at index -1, the chase view, so the calls go -1, 0, 1 and, after the loop,
    // back to -1.
    for (int expected : {0, 1}) {
        SCOPED_TRACE(expected);
        camera.ChangeCamera();
        EXPECT_EQ(camera.CurrentCameraPosition, expected);
        EXPECT_FALSE(camera.target) << "the switch lets go of the target until the next frame";
        world.Step();
        EXPECT_EQ(camera.target, rig.target);
        const QTX_CameraPositionHelper& spot = *camera.CameraPositions[static_cast<size_t>(expected)];
        // Being a child of the car's locations object keeps the camera fixed to the car, with no
        // damping in between.
        EXPECT_EQ(camera.transform().parent(), locations);
        EXPECT_LT(Vector3::Distance(camera.transform().position(), spot.transform().position()), 1e-4f);
        EXPECT_EQ(rig.lens->fieldOfView, spot.FieldOfValue);
    }

    camera.ChangeCamera();
    EXPECT_EQ(camera.CurrentCameraPosition, -1);
    // The index changes with the call, but the parent and position are checked a frame later, once
    // the camera has taken up the new view.
    world.Step();
    EXPECT_EQ(camera.transform().parent(), nullptr);
    // This is the straight line, height included: 9 behind and 1.5 up is about 9.12, hence the
    // wide tolerance.
    EXPECT_NEAR(Vector3::Distance(camera.transform().position(), rig.target->position()),
                camera.GameCameraSettings.Distance, 0.5f);
}

TEST_F(CameraTest, TheRearViewAtAFixedPositionSitsOnTheRearPosition) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step();
    rig.camera->ChangeCamera();
    // At a fixed position the request moves the camera to the rear spot on the car, where in the
    // chase view it only turns the angle. The rear spot brings its own field of view as well.
    rig.camera->showBackView = true;
    world.Step();
    const Transform& rear = rig.camera->BackCameraPosition->transform();
    EXPECT_LT(Vector3::Distance(rig.camera->transform().position(), rear.position()), 1e-4f);
    EXPECT_EQ(rig.lens->fieldOfView, 90.0f);
}

TEST_F(CameraTest, ACarWithoutPositionsOnlyHasTheChaseView) {
    for (bool rearOnly : {false, true}) {
        SCOPED_TRACE(rearOnly);
        World world;
        CarOptions options;
        // Covers two ways of having no fixed positions: no locations object at all, and one that
        // holds only the rear position. In both, ChangeCamera has nothing to step to and stays at
        // -1.
        options.locations = rearOnly;
        options.fixedPositions = {};
        ChaseRig rig = LoadRig(world, options);
        world.Step();
        rig.camera->ChangeCamera();
        world.Step();
        EXPECT_EQ(rig.camera->CurrentCameraPosition, -1);
        EXPECT_EQ(rig.camera->transform().parent(), nullptr);
        EXPECT_EQ(static_cast<bool>(rig.camera->BackCameraPosition), rearOnly);
    }
}

TEST_F(CameraTest, APositionIndexOffTheCarFallsBackToTheChaseView) {
    // With two positions the valid indices are 0 and 1. The cases are the first one past the end,
    // one far past it, and a negative one that is not the chase view's -1.
    for (int index : {2, 7, -3}) {
        SCOPED_TRACE(index);
        World world;
        LogCapture log;
        ChaseRig rig = LoadRig(world);
        world.Step();
        // Written straight to the field, because ChangeCamera itself only cycles through -1, 0 and
        // 1 on this car.
        rig.camera->CurrentCameraPosition = index;
        world.Step(2);
        EXPECT_EQ(rig.camera->CurrentCameraPosition, -1);
        EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "back to the chase view"));
    }
}

// ---- field of view ----

TEST_F(CameraTest, FieldOfViewFollowsTheCurveFromTheStartSpeedInTheChaseView) {
    struct Case {
        float kmh;
        float fov;
        bool halfCurve;
    };
    // The field of view runs from 60 at 20 km/h to 80 at 270 km/h and stays at 80 beyond. 145 is
    // the midpoint, (145 - 20) / 250 = 0.5, so it gives 70.
    const Case cases[] = {{0.0f, 60.0f, false},    {19.9f, 60.0f, false}, {20.0f, 60.0f, false}, {145.0f, 70.0f, false},
                          {270.0f, 80.0f, false},  {400.0f, 80.0f, false}, {145.0f, 65.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kmh << (c.halfCurve ? " half" : ""));
        ResetCameraStatics();
        World world;
        ChaseRig rig = LoadRig(world, {}, [&](ChaseRig& r) {
            if (c.halfCurve) {
                // A flat curve of 0.25 replaces the share taken from the speed: 60 + 20 × 0.25 =
                // 65 at the same 145 km/h.
                r.camera->DynamicFOVSettings.ActionFovEffectCurve = AnimationCurve::Constant(0.0f, 1.0f, 0.25f);
            }
            r.lens->fieldOfView = 60.0f;
        });
        SetSpeedKmh(rig, c.kmh);
        // One frame is enough: from the start speed up, the value is set directly. It is eased
        // only below that speed.
        world.Step();
        EXPECT_NEAR(rig.lens->fieldOfView, c.fov, 1e-3f);
        EXPECT_NEAR(rig.camera->SpeedAs, c.kmh, 1e-3f);
    }
}

TEST_F(CameraTest, FieldOfViewEasesBackBelowTheStartSpeed) {
    World world;
    ChaseRig rig = LoadRig(world);
    SetSpeedKmh(rig, 145.0f);
    world.Step();
    ASSERT_NEAR(rig.lens->fieldOfView, 70.0f, 1e-3f);
    SetSpeedKmh(rig, 10.0f);
    world.Step();
    // One frame closes 10 × dt, a sixth, of the 10 degree gap, giving about 68.33. Unlike the
    // height, this is eased once a frame.
    EXPECT_NEAR(rig.lens->fieldOfView, 70.0f - 10.0f * (10.0f * kDt), 1e-3f);
    world.RunFor(2.0f);
    EXPECT_NEAR(rig.lens->fieldOfView, 60.0f, 0.01f);
}

TEST_F(CameraTest, FieldOfViewDoesNotWidenAtAFixedPosition) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step();
    rig.camera->ChangeCamera();
    // Far above the start speed, so the chase view would widen here. The fixed position's own 50
    // has to stay.
    SetSpeedKmh(rig, 200.0f);
    world.Step(3);
    EXPECT_EQ(rig.lens->fieldOfView, 50.0f);
}

TEST_F(CameraTest, ACarWithoutABodySwitchesTheFieldOfViewOffForGood) {
    World world;
    LogCapture log;
    CarOptions options;
    options.body = false;
    ChaseRig rig = LoadRig(world, options, [](ChaseRig& r) {
        // 75 is neither end of the speed range, so a write by the speed effect would show.
        r.lens->fieldOfView = 75.0f;
        r.camera->SetIsShakeCameraOnNitro(true);
        r.camera->ShakeSettings.ShakeOnStart = true;
    });
    world.Step(3);
    EXPECT_FALSE(rig.camera->DynamicFOVSettings.Enabled);
    EXPECT_EQ(rig.lens->fieldOfView, 75.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "dynamic field of view is off"));
    // Shakes that need the speed see a standing car: the nitro shake ends, the pull-away waits.
    EXPECT_FALSE(rig.camera->ShakeSettings.ShakeOnNitro);
    EXPECT_FLOAT_EQ(rig.camera->tempShake, 0.25f);
    EXPECT_LT(ShakeAngle(*rig.camera), 1e-3f);
    // The distance here includes the height, so it comes out a little over 9.
    EXPECT_NEAR(Vector3::Distance(rig.camera->transform().position(), rig.target->position()), 9.0f, 0.5f)
        << "it still follows";
}

// ---- the bomb hold ----

TEST_F(CameraTest, TheBombEffectHoldsTheCameraAndLetsGoOfTheTarget) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step();
    Constants::isBombEffectEnable = true;
    // The car drives on during the hold, so a camera that still followed would leave its place.
    SetSpeedKmh(rig, 100.0f);
    const Vector3 held = rig.camera->transform().position();
    world.Step(30);
    EXPECT_EQ(rig.camera->transform().position(), held);
    EXPECT_FALSE(rig.camera->target);
    EXPECT_FALSE(rig.camera->target_cache);

    Constants::isBombEffectEnable = false;
    world.Step();
    // The released target comes back by itself in the first frame after the effect ends.
    EXPECT_EQ(rig.camera->target, rig.target);
    EXPECT_GT(Vector3::Distance(rig.camera->transform().position(), held), 0.1f);
}

// ---- shakes ----

TEST_F(CameraTest, NitroShakeBelowTheStartSpeedClearsAtOnceWithoutShaking) {
    World world;
    ChaseRig rig = LoadRig(world);
    // 160 km/h is below the speed at which the shake starts and the 200 of the next test is above
    // it. The request is dropped, not kept until the car is fast enough.
    SetSpeedKmh(rig, 160.0f);
    rig.camera->SetIsShakeCameraOnNitro(true);
    world.Step();
    EXPECT_FALSE(rig.camera->ShakeSettings.ShakeOnNitro);
    EXPECT_EQ(rig.camera->currentHighSpeedShake, 0.0f);
    EXPECT_LT(ShakeAngle(*rig.camera), 1e-3f);
}

TEST_F(CameraTest, NitroShakeAboveTheStartSpeedGrowsSlowlyUpToItsCap) {
    World world;
    ChaseRig rig = LoadRig(world);
    SetSpeedKmh(rig, 200.0f);
    rig.camera->SetIsShakeCameraOnNitro(true);
    world.Step();
    // The speed enters in metres per second: 55.6 / 113.3 gives a share of about 0.49.
    const float share = (200.0f / 3.6f) / (170.0f / 1.5f);
    // Each step closes 0.005 of the gap to that share, and two steps a frame bring the first value
    // to about 0.0049.
    EXPECT_NEAR(rig.camera->currentHighSpeedShake, share * (1.0f - 0.995f * 0.995f), 1e-5f);
    EXPECT_TRUE(rig.camera->ShakeSettings.ShakeOnNitro);
    EXPECT_GT(ShakeAngle(*rig.camera), 0.0f);

    // The cap is a tenth of MaxShake, here 0.005. Uncapped, another 60 frames would take the value
    // to about 0.22, so an exact 0.005 shows the limit at work.
    rig.camera->ShakeSettings.MaxShake = 0.05f;
    world.Step(60);
    EXPECT_FLOAT_EQ(rig.camera->currentHighSpeedShake, 0.005f);
}

TEST_F(CameraTest, PullAwayShakeArmsWhileStandingFadesWhileMovingAndStaysArmed) {
    World world;
    ChaseRig rig = LoadRig(world, {}, [](ChaseRig& r) { r.camera->ShakeSettings.ShakeOnStart = true; });
    world.Step();
    // Standing still fills the shake to its full 0.25 without moving the camera; it is only spent
    // once the car moves.
    EXPECT_FLOAT_EQ(rig.camera->tempShake, 0.25f);
    EXPECT_LT(ShakeAngle(*rig.camera), 1e-3f);

    SetSpeedKmh(rig, 30.0f);
    world.Step();
    EXPECT_NEAR(rig.camera->tempShake, 0.25f - 2.0f * kDt / 10.0f, 1e-6f);
    EXPECT_GT(ShakeAngle(*rig.camera), 0.0f);

    // 0.25 at dt / 10 per step, two steps a frame: spent after 76 frames.
    world.Step(76);
    EXPECT_LT(rig.camera->tempShake, 0.0f);
    // One more frame, so that the angle is read from a frame that began with the shake already
    // spent.
    world.Step();
    EXPECT_LT(ShakeAngle(*rig.camera), 1e-3f);
    EXPECT_TRUE(rig.camera->ShakeSettings.ShakeOnStart);

    // The setting is still on, so stopping fills the shake again and the next pull-away starts at
    // full strength.
    SetSpeedKmh(rig, 0.0f);
    world.Step();
    EXPECT_FLOAT_EQ(rig.camera->tempShake, 0.25f);
}

TEST_F(CameraTest, EveryObstacleHitShakesForTheSameTimeTheFirstIncluded) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step();
    std::vector<int> frames;
    for (int hit = 0; hit < 2; ++hit) {
        rig.camera->SetIsShakeCameraOnHitObstacle(true);
        int n = 0;
        float strongest = 0.0f;
        // The flag clears itself when the shake is spent. The limit of 1000 keeps the test from
        // hanging if it never does.
        while (rig.camera->ShakeSettings.ShakeOnObstacleCollision && n < 1000) {
            world.Step();
            strongest = std::max(strongest, ShakeAngle(*rig.camera));
            ++n;
        }
        frames.push_back(n);
        EXPECT_GT(strongest, 0.0f) << "hit " << hit;
        EXPECT_FLOAT_EQ(rig.camera->obstacleShake, 0.25f) << "re-armed at full strength";
    }
    // 0.25 at dt / 10 per step is 150 steps, or 75 frames. The shake ends in the frame after that.
    EXPECT_EQ(frames[0], 76);
    EXPECT_EQ(frames[1], frames[0]);
}

TEST_F(CameraTest, AFadeResolutionOfZeroCountsAsOne) {
    World world;
    ChaseRig rig = LoadRig(world, {}, [](ChaseRig& r) {
        r.camera->ShakeSettings.ObstacleShakeFadeOutRes = 0.0f;
        r.camera->SetIsShakeCameraOnHitObstacle(true);
    });
    world.Step();
    // The resolution divides the fade, so zero cannot be used as it stands. The setting itself is
    // overwritten with 1.
    EXPECT_EQ(rig.camera->ShakeSettings.ObstacleShakeFadeOutRes, 1.0f);
    // Divided by 1, each step takes a whole dt, so one frame of two steps leaves 0.25 - 2 / 60,
    // about 0.217.
    EXPECT_NEAR(rig.camera->obstacleShake, 0.25f - 2.0f * kDt, 1e-5f);
}

}  // namespace
}  // namespace cameratest
