// The smaller camera rigs: the smooth follow camera and the car it is given, the object kept
// above the player's car, and the mirrored camera.
#include "camera_fixture.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "race/camera/camera_helpers.h"
#include "race/camera/smooth_follow.h"
#include "race/race_seams.h"

namespace cameratest {
namespace {

// What the cameras see of a buggy.
class StandInBuggy : public Behaviour, public Velomark::IRaceCar {};

using engine::testing::World;

// Handles to the car and the follow camera that LoadFollow places in a scene, for tests that step
// the world and compare where the camera ends up. The other tests build their own scenes and look
// their components up after loading, because there the car appears only later or there is none.
// Across the file, frames are run first and positions, angles or render state checked afterwards.
struct FollowScene {
    Ref<GameObject> car;
    Ref<SmoothFollow> follow;
};

// The builder writes into the local scene variable, so it has to run inside this function; the
// Load call before the return sees to that.
FollowScene LoadFollow(World& world, bool withTarget = true) {
    FollowScene scene;
    world.AddScene("Follow", [&](Scene&) {
        GameObject& car = GameObject::Create("Car");
        // Turned to face +x so that the target's frame differs from the world's: the offset (0, 2,
        // -5) becomes (-5, 2, 0). A camera that added the offset unrotated would settle at (0, 2,
        // -5) instead.
        car.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
        scene.car = &car;
        auto& follow = GameObject::Create("FollowCamera").AddComponent<SmoothFollow>();
        if (withTarget) follow.lookTarget = &car.transform();
        follow.offset = Vector3(0.0f, 2.0f, -5.0f);
        follow.smoothSpeed = 5.0f;
        follow.rotationSmoothSpeed = 2.0f;
        scene.follow = &follow;
    });
    world.Load("Follow");
    return scene;
}

TEST_F(CameraTest, SmoothFollowSettlesBehindTheTargetInItsFrameFacingIt) {
    World world(0.02f);
    FollowScene scene = LoadFollow(world);
    // The camera closes in on its place gradually, so it gets 300 frames of 0.02 s and the checks
    // allow a small remainder.
    world.RunFor(6.0f);
    const Transform& camera = scene.follow->transform();
    // Behind a car facing +x is -x.
    EXPECT_LT(Vector3::Distance(camera.position(), Vector3(-5.0f, 2.0f, 0.0f)), 0.05f);
    const Vector3 toCar = (scene.car->transform().position() - camera.position()).normalized();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // 0.9999 allows about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(camera.forward(), toCar), 0.9999f);
}

TEST_F(CameraTest, SmoothFollowMovesEveryFrameBetweenPhysicsSteps) {
    // Two frames per physics step: without the blend every other frame would stand still.
    World world(0.01f);
    FollowScene scene = LoadFollow(world);
    world.Step(4);
    const Vector3 goal(-5.0f, 2.0f, 0.0f);
    float last = Vector3::Distance(scene.follow->transform().position(), goal);
    // 40 frames of 0.01 s are only 0.4 s, so the camera is still on its way and each frame has a
    // gap left to shrink.
    for (int frame = 0; frame < 40; ++frame) {
        world.Step();
        const float now = Vector3::Distance(scene.follow->transform().position(), goal);
        // Strictly less, so a single frame without movement fails.
        ASSERT_LT(now, last) << "frame " << frame;
        last = now;
    }
}

TEST_F(CameraTest, SmoothFollowRollsWithTheTilt) {
    World world(0.02f);
    FollowScene scene = LoadFollow(world);
    InputState::Current().SetAcceleration(Vector3(0.5f, 0.0f, 0.0f));
    world.RunFor(8.0f);
    // A sideways tilt of 0.5 leads to a roll of -20 degrees, opposite in sign, and is approached
    // over time.
    EXPECT_NEAR(scene.follow->targetRotation, -20.0f, 0.05f);
    // An Euler angle may be reported as 340 instead of -20; DeltaAngle treats the two as equal
    // where a plain subtraction would give 360.
    EXPECT_NEAR(Mathf::DeltaAngle(scene.follow->transform().eulerAngles().z, -20.0f), 0.0f, 0.2f);
}

TEST_F(CameraTest, GetPlayerCarWaitsForTheFirstCarAndHandsItToTheFollowCamera) {
    World world;
    world.AddScene("Battle", [](Scene&) {
        GameObject& camera = GameObject::Create("FollowCamera");
        camera.AddComponent<SmoothFollow>();
        camera.AddComponent<GetPlayerCar>();
    });
    world.Load("Battle");
    SmoothFollow& follow = *FindObjectOfType<SmoothFollow>(true);
    // Several frames without any car: the search has to go on quietly and leave the target empty.
    world.Step(5);
    EXPECT_FALSE(follow.lookTarget);
    const Vector3 before = follow.transform().position();

    GameObject& car = GameObject::Create("Buggy");
    // Without gravity the car stays where it was created.
    car.AddComponent<Rigidbody>().SetUseGravity(false);
    car.AddComponent<StandInBuggy>();
    world.Step(2);
    EXPECT_EQ(follow.lookTarget, &car.transform());
    EXPECT_EQ(follow.transform().position(), before) << "nothing moved it while it had no target";
}

TEST_F(CameraTest, FollowPlayerKeepsAboveThePlayersCarOnceThereIsOne) {
    World world;
    world.AddScene("Map", [](Scene&) { GameObject::Create("MapCamera").AddComponent<FollowPlayer>(); });
    world.Load("Map");
    FollowPlayer& follower = *FindObjectOfType<FollowPlayer>(true);
    follower.transform().SetPosition(Vector3(0.0f, 30.0f, 0.0f));
    world.Step(3);
    EXPECT_FALSE(follower.Player);

    GameObject& car = GameObject::Create("Buggy");
    // The tag marks this object as the player's car for the follower.
    car.SetTag(Constants::TAG_PLAYER_CAR);
    car.transform().SetPosition(Vector3(3.0f, 1.0f, 4.0f));
    world.Step(2);
    // Only x and z come from the car; the height stays at the follower's own 30, not the car's 1.
    EXPECT_EQ(follower.transform().position(), Vector3(3.0f, 30.0f, 4.0f));

    car.transform().SetPosition(Vector3(-7.0f, 5.0f, 2.0f));
    world.Step();
    // The car also rose from 1 to 5, which must not show in the follower's height.
    EXPECT_EQ(follower.transform().position(), Vector3(-7.0f, 30.0f, 2.0f));

    // Once the car is gone the follower has to keep its last position through further frames.
    Destroy(car);
    world.Step(2);
    EXPECT_EQ(follower.transform().position(), Vector3(-7.0f, 30.0f, 2.0f));
}

TEST_F(CameraTest, FlipUVMirrorsTheProjectionAndInvertsCullingOnlyWhileItsCameraDraws) {
    World world;
    world.AddScene("Mirror", [](Scene&) {
        GameObject& mirror = GameObject::Create("Mirror");
        mirror.AddComponent<Camera>();
        mirror.AddComponent<FlipUV>();
    });
    world.Load("Mirror");
    Camera& camera = *FindObjectOfType<Camera>(true);
    // Both matrices are read before the first draw, as the unmirrored state to compare with.
    const Matrix4x4 plain = camera.projectionMatrix();
    const Matrix4x4 followingTransform = camera.worldToCameraMatrix();
    // Left over from elsewhere; the mirror starts from the camera's own view each time.
    camera.SetWorldToCameraMatrix(Matrix4x4::Translate(Vector3(1.0f, 2.0f, 3.0f)));

    // The second pass catches a mirror that builds on its own result: negating twice would bring
    // back the plain projection.
    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        camera.SendPreCull();
        const Matrix4x4 mirrored = camera.projectionMatrix();
        EXPECT_FLOAT_EQ(mirrored(0, 0), -plain(0, 0)) << "mirrored once, not once per draw";
        EXPECT_FLOAT_EQ(mirrored(1, 1), plain(1, 1));
        EXPECT_FLOAT_EQ(mirrored(2, 2), plain(2, 2));
        // The translation by (1, 2, 3) set above has been replaced by the view that follows the
        // transform.
        EXPECT_EQ(camera.worldToCameraMatrix(), followingTransform);
        camera.SendPreRender();
        // Mirroring one axis reverses the winding of triangles, so culling has to be inverted
        // while this camera draws.
        EXPECT_TRUE(RenderState::invertCulling);
        camera.SendPostRender();
        // The flag is static and shared by all cameras; left on, it would invert culling for the
        // next one to draw.
        EXPECT_FALSE(RenderState::invertCulling);
    }
}

}  // namespace
}  // namespace cameratest
