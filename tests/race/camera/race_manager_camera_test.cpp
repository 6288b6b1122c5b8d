// The race camera as the race manager drives it: the player's car as target, the start-up
// framing through the countdown, and the chase once the race is on.
#include "camera_fixture.h"
#include "tests/race/race_fixture.h"

namespace racetest {
namespace {

using cameratest::ResetCameraStatics;

class RaceCameraInRaceTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        ResetCameraStatics();
    }
    void TearDown() override {
        ResetCameraStatics();
        RaceTest::TearDown();
    }
};

TEST_F(RaceCameraInRaceTest, FollowsThePlayersCarWithTheCountdownFramingThenTheChase) {
    engine::testing::World world;
    world.AddTemplate("car/player", StandInCar({15.0f, "Player", "player"}));
    world.AddTemplate("car/ai", StandInCar({12.0f, "AI", "ai"}));
    Ref<Velomark::Race_Camera> camera;
    TestTrackOptions track;
    track.spawnPoints = 3;
    TestRaceOptions race;
    race.camera = false;
    Race_Manager& manager = LoadRace(
        world,
        [&](Race_Manager& rm, TestTrack&) {
            rm.HumanRacerPrefab = Template{"car/player"};
            rm.AIRacerPrefab = {Template{"car/ai"}};
            rm.PlayerSpawnPosition = 2;
            rm.RacePlayers = 3;
            rm.TimerCountdownFrom = 3;
            GameObject& object = GameObject::Create("_GameCamera");
            object.AddComponent<engine::Camera>();
            auto& c = object.AddComponent<Velomark::Race_Camera>();
            c.CamAnimations.Second3 = {20.0f, 2.0f, 6.0f};
            c.CamAnimations.Second0 = {0.0f, 1.8f, 7.0f};
            object.AddComponent<Velomark::LookAt>().race_Camera = &c;
            camera = &c;
        },
        track, race);
    world.Step();

    ASSERT_TRUE(manager.racer);
    const Transform* target = manager.racer->transform().Find("_CameraTarget");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(camera->Dummy, target) << "the camera starts after the manager has made the cars";
    ASSERT_NE(camera->TargetObjects(), nullptr);
    EXPECT_EQ(camera->TargetObjects()->size(), 3u);
    EXPECT_TRUE(camera->isStartupAnimationEnabled);
    EXPECT_EQ(camera->currentCountDown, 3);
    EXPECT_EQ(camera->GameCameraSettings.Distance, 6.0f);

    ASSERT_TRUE(world.RunUntil([&] { return manager.IsRaceStarted; }, 10.0f));
    world.Step();
    EXPECT_FALSE(camera->isStartupAnimationEnabled);
    EXPECT_LE(camera->currentCountDown, 0);
    // The last framing's distance and height stay for the race.
    EXPECT_EQ(camera->GameCameraSettings.Distance, 7.0f);
    EXPECT_EQ(camera->GameCameraSettings.Height, 1.8f);

    world.RunFor(5.0f);
    const Vector3 offset = camera->transform().position() - target->position();
    EXPECT_NEAR(Vector2(offset.x, offset.z).magnitude(), 7.0f, 1e-3f);
    // Damped, it trails the car's turn a little but stays behind it.
    EXPECT_GT(Vector3::Dot(-offset.normalized(), target->forward()), 0.8f);
}

}  // namespace
}  // namespace racetest
