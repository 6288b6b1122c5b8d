// The look-at rig: it faces the race camera's target from the camera and banks with steering by
// a fixed step per frame.
#include "camera_fixture.h"

namespace cameratest {
namespace {

using engine::testing::World;

TEST_F(CameraTest, BankFollowsHeldSteeringByAStepPerFrameAndReturnsToLevel) {
    struct Case {
        float steer;
        float bank;
    };
    // Steering inside the dead band of ±0.4 banks nothing.
    const Case cases[] = {{1.0f, 15.0f}, {0.5f, 15.0f}, {-1.0f, -15.0f}, {0.4f, 0.0f}, {-0.4f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steer);
        ResetCameraStatics();
        World world;
        ChaseRig rig = LoadRig(world);
        Velomark::PlayerSteering::value = c.steer;
        world.Step(19);
        if (c.bank != 0.0f) {
            EXPECT_FLOAT_EQ(std::fabs(rig.lookAt->val), 14.25f) << "not yet full after 19 frames";
        }
        world.Step();
        EXPECT_FLOAT_EQ(rig.lookAt->val, c.bank);
        world.Step(30);
        EXPECT_FLOAT_EQ(rig.lookAt->val, c.bank) << "held at the limit";
        EXPECT_FLOAT_EQ(LookAt::targetRotation.z, c.bank);

        Velomark::PlayerSteering::value = 0.0f;
        world.Step(19);
        if (c.bank != 0.0f) {
            EXPECT_FLOAT_EQ(std::fabs(rig.lookAt->val), 0.75f);
        }
        world.Step();
        EXPECT_FLOAT_EQ(rig.lookAt->val, 0.0f);
        world.Step(5);
        EXPECT_FLOAT_EQ(rig.lookAt->val, 0.0f) << "level stays level";
    }
}

TEST_F(CameraTest, LookAtGivesTheCameraThePitchAndYawTowardsItsTarget) {
    World world;
    ChaseRig rig = LoadRig(world);
    world.Step(30);
    const Vector3 from = rig.camera->transform().position();
    const Vector3 to = rig.target->position();
    const Vector3 facing = Quaternion::LookRotation(to - from).eulerAngles();
    // Read back after the camera moved this frame, so it trails by a frame's movement at most.
    EXPECT_NEAR(Mathf::DeltaAngle(LookAt::targetRotation.x, facing.x), 0.0f, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(LookAt::targetRotation.y, facing.y), 0.0f, 0.5f);
    EXPECT_LT(Quaternion::Angle(rig.camera->transform().rotation(), Quaternion::Euler(LookAt::targetRotation)), 1e-3f);
}

TEST_F(CameraTest, LookAtDoesNothingWithoutACameraOrTarget) {
    World world;
    ChaseRig rig = LoadRig(world, {}, [](ChaseRig& r) { r.lookAt->race_Camera.Reset(); });
    Velomark::PlayerSteering::value = 1.0f;
    world.Step(5);
    EXPECT_EQ(rig.lookAt->val, 0.0f);
    EXPECT_EQ(LookAt::targetRotation, Vector3::zero());

    // The race camera lets go of its target in this frame's update, after the rig's.
    Constants::isBombEffectEnable = true;
    rig.lookAt->race_Camera = rig.camera;
    world.Step();
    const float banked = rig.lookAt->val;
    world.Step(5);
    EXPECT_EQ(rig.lookAt->val, banked);
}

}  // namespace
}  // namespace cameratest
