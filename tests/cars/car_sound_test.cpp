/*
 * Drives cars through small simulated worlds and checks what they sound like and show: engine
 * loops, one-off effects, exhaust and nitro flames, lights, paint and the ground layer under a
 * point. Most tests build a car, change its handling fields, the camera distance or a global
 * switch, then step the world or call Update and read the result from the audio sources or
 * particles. The player's engine follows speed alone, while a rival's loops exist only near the
 * camera and blend by throttle and speed. The shared PlayerAudioManager and the sound setting are
 * static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "cars/effects/car_audio_custom.h"
#include "cars/effects/car_colors.h"
#include "cars/effects/car_effects_rig.h"
#include "cars/effects/car_flames_and_lights.h"
#include "cars/effects/car_sound_script.h"
#include "cars/effects/player_audio_manager.h"
#include "cars/effects/surface_effects.h"
#include "platform/audio/spatial.h"
#include "platform/render/camera.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

class CarSoundTest : public CarsTest {
protected:
    void SetUp() override {
        CarsTest::SetUp();
        // The shared manager is static and the first one made takes the place. Without this reset,
        // a manager left from an earlier test could keep the car built here from becoming the
        // shared one.
        PlayerAudioManager::ResetForTests();
        // Set again for each test, because one test below switches sound off through the settings.
        GameData::isSound = true;
    }
    void TearDown() override {
        PlayerAudioManager::ResetForTests();
        CarsTest::TearDown();
    }
};

TEST_F(CarSoundTest, PitchFollowsTheSpeedsShareOfTheTopSpeedAndNeverFallsBelowTheFloor) {
    struct Case {
        // The expected pitch is p0 + (p1 - p0) * speed / maxSpeed, never under 0.3 and with no
        // upper limit: 25 of 50 m/s between 0.5 and 1.5 gives 0.5 + 1.0 * 0.5 = 1.0. A top speed
        // of zero or less, or a speed that is not a number, counts as rest and gives p0.
        float speed, p0, p1, maxSpeed, pitch;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 50.0f, 0.3f},   // at rest: the floor
        {10.0f, 0.0f, 1.0f, 50.0f, 0.3f},  // 0.2 is under the floor
        {25.0f, 0.0f, 1.0f, 50.0f, 0.5f},
        {50.0f, 0.0f, 1.0f, 50.0f, 1.0f},
        {60.0f, 0.0f, 1.0f, 50.0f, 1.2f},  // a turbo runs past the top speed
        {-20.0f, 0.0f, 1.0f, 50.0f, 0.3f}, // rolling back: the floor, never a negative pitch
        {25.0f, 0.5f, 1.5f, 50.0f, 1.0f},  // the speed's share carries p0 towards p1
        {25.0f, 0.5f, 1.5f, 0.0f, 0.5f},   // no top speed: every speed is rest
        {25.0f, 0.5f, 1.5f, -5.0f, 0.5f},
        {std::nanf(""), 0.5f, 1.5f, 50.0f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CarSoundScript::PitchAt(c.speed, c.p0, c.p1, c.maxSpeed), c.pitch)
            << c.speed << " m/s with " << c.p0 << ".." << c.p1 << " up to " << c.maxSpeed;
    }
}

TEST_F(CarSoundTest, ThePlayersCarPlaysItsLoopFromTheStartAndGoesSilentWhenPausedAndForGoodAtTheFinish) {
    TrackRace race({});
    auto* sound = race.car()->GetComponent<CarSoundScript>();
    ASSERT_NE(sound, nullptr);
    AudioSource& source = *sound->audioSource;
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(sound->racerReg.Get(), race.reg());
    race.world.RunUntil([&] { return race.handling()->_VehicleSpeed() > 15.0f; }, 30.0f);
    // 15 of 50 m/s is exactly the 0.3 floor, so the car has to be faster than that before the
    // pitch can be seen to follow speed.
    EXPECT_NEAR(source.pitch, race.handling()->_VehicleSpeed() / 50.0f, 0.02f);

    GlobalVariables::isPause = true;
    race.world.Step();
    EXPECT_FLOAT_EQ(source.pitch, 0.0f);
    GlobalVariables::isPause = false;
    race.world.Step();
    // Above the floor again, so one step after the pause the pitch is back on the car's speed.
    EXPECT_GT(source.pitch, 0.3f);

    // The finish flag is set by hand, which starts the fade without driving a whole race.
    race.reg()->IsRacerFinished = true;
    race.world.Step();
    EXPECT_TRUE(sound->noSound);
    EXPECT_FALSE(sound->finishCheck);
    // The pitch falls from 0.5 to nothing over 1.2 s, always downwards and never below 0.
    float previous = source.pitch;
    EXPECT_LE(previous, CarSoundScript::kFinishFrom);
    EXPECT_GT(previous, 0.0f);
    for (int i = 0; i < 55; ++i) {
        race.world.Step();
        EXPECT_LE(source.pitch, previous + 1e-6f);
        EXPECT_GE(source.pitch, 0.0f);
        previous = source.pitch;
    }
    EXPECT_GT(previous, 0.0f);  // 1.1 s in: still falling
    // 1.1 s and 0.2 s together pass the 1.2 s end of the fade, so the pitch must now be exactly 0.
    race.world.RunFor(0.2f);
    EXPECT_FLOAT_EQ(source.pitch, 0.0f);
    race.world.RunFor(2.0f);
    EXPECT_FLOAT_EQ(source.pitch, 0.0f);  // the speed no longer moves it
    EXPECT_FALSE(sound->finishCheck);
}

// An AI buggy on flat ground and the main camera at a distance from it.
struct BlendRun : FlatRun {
    // The listener sits on the main camera, so one distance decides both whether the rival has an
    // engine and how loudly it is heard.
    BlendRun() : FlatRun(0, cars::BuggyRole::AI) {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = cam.AddComponent<Camera>();
        cam.AddComponent<AudioListener>();
        blend = root->GetComponent<CarAudio_Custom>();
    }
    // Measured along x from where the car is at the time of the call; the camera does not follow
    // if the car moves afterwards.
    void CameraAt(float distance) { camera->transform().SetPosition(root->transform().position() + Vector3(distance, 0, 0)); }
    Ref<Camera> camera;
    Ref<CarAudio_Custom> blend;
};

TEST_F(CarSoundTest, ARivalFarFromTheCameraHasNoEngineAndComingNearMakesItsLoopsFadingIn) {
    BlendRun run;
    ASSERT_TRUE(run.blend);
    EXPECT_EQ(run.root->GetComponent<CarSoundScript>(), nullptr);
    // The car already carries sources for its effect sounds. Counting them first lets the test
    // show that four are added on coming near and that just those four go on leaving.
    const size_t ownSources = run.root->GetComponents<AudioSource>().size();
    run.CameraAt(600.0f);
    run.world.Step(5);
    EXPECT_FALSE(run.blend->m_StartedSound);
    EXPECT_EQ(run.blend->liveSources(), 0);

    run.CameraAt(400.0f);
    run.world.Step();
    EXPECT_TRUE(run.blend->m_StartedSound);
    EXPECT_EQ(run.blend->liveSources(), 4);
    EXPECT_EQ(run.root->GetComponents<AudioSource>().size(), ownSources + 4);
    for (const auto& s : {run.blend->m_LowAccel, run.blend->m_LowDecel, run.blend->m_HighAccel, run.blend->m_HighDecel}) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_TRUE(s->loop);
        EXPECT_FLOAT_EQ(s->minDistance, 5.0f);
        EXPECT_FLOAT_EQ(s->maxDistance, 500.0f);
        EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    }
    EXPECT_EQ(run.blend->sourceRef.Get(), run.blend->m_HighDecel.Get());
    // The loops start at different points of their clips.
    EXPECT_NE(run.blend->m_LowAccel->time(), run.blend->m_LowDecel->time());
    // 0.4 a second, up to full.
    run.world.RunFor(1.0f);
    // After 1 s the fade stands at 0.4. After 4 s it would be 1.6, so the next check also shows
    // that it stops at 1.
    EXPECT_NEAR(run.blend->fadeInVolume, 0.4f, 0.02f);
    run.world.RunFor(3.0f);
    EXPECT_FLOAT_EQ(run.blend->fadeInVolume, 1.0f);
    // Heard from the camera 400 m away: rolled off from the near distance.
    const AudioSource& low = *run.blend->m_LowAccel;
    // Inverse rolloff from the 5 m near distance: at 400 m the gain is 5 / 400, or 0.0125 of the
    // source's volume.
    EXPECT_NEAR(Hear(low, ActiveListener()).gain, low.volume * 5.0f / 400.0f, 1e-4f);

    // Leaving takes away exactly the sources it made.
    run.CameraAt(520.0f);
    run.world.Step(2);
    EXPECT_FALSE(run.blend->m_StartedSound);
    EXPECT_EQ(run.blend->liveSources(), 0);
    EXPECT_EQ(run.root->GetComponents<AudioSource>().size(), ownSources);
}

TEST_F(CarSoundTest, TheFourLoopsBlendByThrottleAndRevs) {
    BlendRun run;
    run.CameraAt(10.0f);
    // At 0.4 a second the fade needs 2.5 s to fill. It has to be full here, since the volumes
    // below are expected without any fade factor.
    run.world.RunFor(3.0f);  // faded in
    CarAudio_Custom& b = *run.blend;
    vehicleHandling& car = *run.car;
    ASSERT_FLOAT_EQ(b.fadeInVolume, 1.0f);
    struct Case {
        float throttle, speedShare;
        float lowAccel, lowDecel, highAccel, highDecel;
    };
    // Each loop's volume is a throttle factor times a speed factor, and each factor is 1 - (1 -
    // x)^2. At half throttle and half speed x is 0.5 on both sides, so the factors are 0.75 and
    // all four loops play at 0.5625. The curve keeps the middle louder than a straight blend,
    // which would give 0.25.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},   // full throttle at rest: only the low accelerating loop
        {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},   // coasting fast: only the high decelerating loop
        {-1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},  // braking is throttle too, by its size
        {0.5f, 0.5f, 0.75f * 0.75f, 0.75f * 0.75f, 0.75f * 0.75f, 0.75f * 0.75f},
    };
    for (const Case& c : cases) {
        car.MAXvehicleSpeed = 20.0f;
        car.accelerationInput = c.throttle;
        car.vehicleSpeed = c.speedShare * car.MAXvehicleSpeed;
        // Update is called directly, so it reads the values just written before a world step can
        // change them.
        b.Update();
        SCOPED_TRACE(::testing::Message() << "throttle " << c.throttle << ", revs " << c.speedShare);
        EXPECT_NEAR(b.m_LowAccel->volume, c.lowAccel, 1e-4f);
        EXPECT_NEAR(b.m_LowDecel->volume, c.lowDecel, 1e-4f);
        EXPECT_NEAR(b.m_HighAccel->volume, c.highAccel, 1e-4f);
        EXPECT_NEAR(b.m_HighDecel->volume, c.highDecel, 1e-4f);
        // At half speed the low loops run at 1 + 5 * 0.5 = 3.5 and the high ones at a quarter of
        // that, 0.875.
        const float pitch = std::min(6.0f, 1.0f + 5.0f * c.speedShare);
        EXPECT_NEAR(b.m_LowAccel->pitch, pitch, 1e-4f);
        EXPECT_NEAR(b.m_HighDecel->pitch, pitch * 0.25f, 1e-4f);
        EXPECT_FLOAT_EQ(b.m_HighDecel->dopplerLevel, 1.0f);
    }
    b.useDoppler = false;
    b.Update();
    EXPECT_FLOAT_EQ(b.m_LowAccel->dopplerLevel, 0.0f);
}

TEST_F(CarSoundTest, TheBlendsPitchRunsOnTheSpeedsShareAndIsNeverNegative) {
    CarAudio_Custom b;
    struct Case {
        float revs, pitch;
    };
    // The line runs from 1 at rest to 6 at full revs and is cut at both ends: 1.6 would give 9 and
    // stays at 6, -0.1 gives 0.5, and -0.5 would give -1.5 and becomes 0. Revs that are not a
    // number also give 0.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 3.5f}, Case{1.0f, 6.0f}, Case{1.6f, 6.0f}, Case{-0.1f, 0.5f},
                          Case{-0.5f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        EXPECT_FLOAT_EQ(b.PitchAt(c.revs), c.pitch) << c.revs;
    }
    // 1 m/s is a thirtieth of a 30 m/s top speed, not the top of the rev range.
    BlendRun run;
    run.world.Step();
    run.car->MAXvehicleSpeed = 30.0f;
    run.car->vehicleSpeed = 1.0f;
    EXPECT_NEAR(run.blend->Revs(), 1.0f / 30.0f, 1e-6f);
    // Without a top speed there is no share to take, so the revs read 0 instead of dividing by
    // zero.
    run.car->MAXvehicleSpeed = 0.0f;
    EXPECT_FLOAT_EQ(run.blend->Revs(), 0.0f);
}

TEST_F(CarSoundTest, TheSimpleStyleIsOneLoudHighLoop) {
    BlendRun run;
    // The style is chosen before the step that makes the sources, because it decides how many are
    // made.
    run.blend->engineSoundStyle = CarAudio_Custom::Simple;
    run.CameraAt(10.0f);
    run.world.Step();
    EXPECT_EQ(run.blend->liveSources(), 1);
    EXPECT_EQ(run.blend->sourceRef.Get(), run.blend->m_HighAccel.Get());
    run.car->vehicleSpeed = run.car->MAXvehicleSpeed;
    run.blend->Update();
    // Full volume right after the start, when the fade has barely begun: the simple style is not
    // scaled by the fade.
    EXPECT_FLOAT_EQ(run.blend->m_HighAccel->volume, 1.0f);
    EXPECT_FLOAT_EQ(run.blend->m_HighAccel->pitch, 6.0f * 0.25f);
}

TEST_F(CarSoundTest, EnginesStayQuietWithSoundSwitchedOff) {
    BlendRun run;
    Prefs::SetInt(GameData::SOUNDKEY, 0);
    // Loads the stored setting into GameData, which has to happen before the step below makes the
    // sources. They are still made, four of them, but muted.
    GameData::LoadSettings();
    run.CameraAt(10.0f);
    run.world.Step();
    ASSERT_EQ(run.blend->liveSources(), 4);
    EXPECT_TRUE(run.blend->m_LowAccel->mute);
    GameObject* car = Instantiate(Resources::LoadTemplate("Test/Buggy"));
    EXPECT_TRUE(car->GetComponent<PlayerAudioManager>()->NitroSource->mute);
}

TEST_F(CarSoundTest, EffectSoundsPlayOnceWhilePlayingAndPickUpsOverlap) {
    FlatRun run(0);
    auto* manager = run.root->GetComponent<PlayerAudioManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(PlayerAudioManager::instance.Get(), manager);
    manager->PlayTrapSound();
    run.world.Step();
    manager->PlayTrapSound();  // still playing: not started again
    EXPECT_EQ(manager->TrapSource->playCount(), 1);
    // Long enough for the trap clip to end, so the next call counts as a second play.
    run.world.RunFor(1.0f);
    manager->PlayTrapSound();
    EXPECT_EQ(manager->TrapSource->playCount(), 2);

    manager->PlayCoinPickUp();
    manager->PlayCoinPickUp();
    // Pick-ups are played as one-shots on the missile source, so a second coin adds a voice
    // instead of being held back or cutting off the first.
    EXPECT_EQ(manager->MissileSource->ActiveOneShots().size(), 2u);
    manager->PlayPowerUpPickUp();
    EXPECT_EQ(manager->MissileSource->ActiveOneShots().size(), 3u);

    manager->PlayMissileExplosionSound();
    manager->PlayIceExplosionSound();
    EXPECT_TRUE(manager->MissileSource->isPlaying());
    EXPECT_TRUE(manager->IceSource->isPlaying());
}

TEST_F(CarSoundTest, TheFirstManagerIsTheSharedOneAndItsNitroSoundStopsWhenTheTurboEnds) {
    engine::testing::World world(kStep);
    world.AddTemplate("Test/Buggy", [](GameObject& r) { cars::BuildBuggy(r, 0, cars::BuggyRole::AI); });
    GameObject* first = Instantiate(Resources::LoadTemplate("Test/Buggy"));
    GameObject* second = Instantiate(Resources::LoadTemplate("Test/Buggy"));
    auto* shared = first->GetComponent<PlayerAudioManager>();
    EXPECT_EQ(PlayerAudioManager::instance.Get(), shared);
    // Asked through the second car, the sound is the shared manager's.
    cars::ICarSounds* sounds = second->GetInterface<cars::ICarSounds>().Get();
    ASSERT_NE(sounds, nullptr);
    sounds->PlayNitroSound();
    EXPECT_TRUE(shared->NitroSource->isPlaying());
    EXPECT_FALSE(second->GetComponent<PlayerAudioManager>()->NitroSource->isPlaying());
    auto* car = second->GetComponent<vehicleHandling>();
    // Set by hand so that EndTurbo finds a turbo to end. The call goes to the second car, yet the
    // nitro sound it stops is on the first car's manager.
    car->_turbo = car->turboStrength;  // a turbo runs
    car->EndTurbo();
    EXPECT_FALSE(shared->NitroSource->isPlaying());
    // Once the shared one is gone, the next manager made takes its place.
    Destroy(first);
    // Lets the destruction go through before the third car is made.
    world.Step();
    // The second car's manager is still alive but does not step up by itself; the place goes to
    // the next manager that is created.
    GameObject* third = Instantiate(Resources::LoadTemplate("Test/Buggy"));
    EXPECT_EQ(PlayerAudioManager::instance.Get(), third->GetComponent<PlayerAudioManager>());
}

TEST_F(CarSoundTest, ExhaustFlamesBurstTwoAndFourSecondsAfterTheCarAppears) {
    FlatRun run(0);
    auto* exhaust = run.root->GetComponent<ExhaustController>();
    ASSERT_NE(exhaust, nullptr);
    ASSERT_EQ(exhaust->flames.size(), 2u);
    ParticleSystem& flame = *exhaust->flames[0];
    // The checks fall just either side of the bursts, at 1.9, 2.1 and 4.1 s. The last, at 9.1 s,
    // shows that no third burst comes and that the particles have died out.
    run.world.RunFor(1.9f);
    EXPECT_EQ(exhaust->count, 0);
    EXPECT_EQ(flame.particleCount(), 0);
    run.world.RunFor(0.2f);
    EXPECT_EQ(exhaust->count, 1);
    EXPECT_GT(flame.particleCount(), 0);
    run.world.RunFor(2.0f);
    EXPECT_EQ(exhaust->count, 2);
    run.world.RunFor(5.0f);
    EXPECT_EQ(exhaust->count, 2);
    EXPECT_EQ(flame.particleCount(), 0);
}

TEST_F(CarSoundTest, TheNitroFlameTremblesAboutItsRestAndPulsesInSize) {
    FlatRun run(0);
    GameObject& nitro = *run.car->nitroObj;
    // The flame is hidden on a fresh car, so it is switched on before its shaking can run.
    nitro.SetActive(true);
    auto* shake = nitro.GetComponentInChildren<NitroShacking>();
    ASSERT_NE(shake, nullptr);
    run.world.Step();
    const Vector3 start = shake->scale;
    float smallest = 10.0f, largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        run.world.Step();
        const Vector3 e = shake->transform().localRotation().eulerAngles();
        // Euler angles come back between 0 and 360, so a small tilt the other way reads as 359.5
        // and is turned into -0.5 before the 1 degree limit is checked.
        const float pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
        EXPECT_LE(std::fabs(pitch), 1.0f + 1e-3f);
        EXPECT_NEAR(e.y, 0.0f, 1e-3f);
        const float k = shake->transform().localScale().x / start.x;
        // Size swings between 0.9 and 1.1 of the starting scale. Dividing by start.x takes out
        // whatever scale the flame was built with.
        EXPECT_NEAR(k, 1.0f + std::sin(60.0f * Time::time()) / 10.0f, 1e-4f);
        smallest = std::min(smallest, k);
        largest = std::max(largest, k);
    }
    EXPECT_LT(smallest, 0.95f);
    EXPECT_GT(largest, 1.05f);
}

TEST_F(CarSoundTest, LightsSwitchAsTheZonesSay) {
    FlatRun run(0);
    auto* lights = run.root->GetComponent<HeadLightsScript>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->Lights.size(), 1u);
    lights->CallMethod("ToggleLights", nullptr);  // no argument: the warning, nothing switched
    // The argument travels as a pointer to a std::any holding a bool, the form CallMethod is given
    // here.
    const std::any on = true, off = false;
    lights->CallMethod("ToggleLights", &on);
    EXPECT_TRUE(run.car->HeadLights->activeSelf());
    lights->CallMethod("ToggleLights", &off);
    EXPECT_FALSE(run.car->HeadLights->activeSelf());
}

TEST_F(CarSoundTest, ColourMaterialsAreHandedOutOnceEach) {
    ColorDetails details;
    for (int i = 0; i < 4; ++i) details.carMat.push_back(Material::Create("paint" + std::to_string(i)));
    std::set<const Material*> seen;
    for (int i = 0; i < 4; ++i) {
        // Each call gives out a material not given before. The insert fails on a repeat, and once
        // the four are used up the next call returns null.
        auto m = details.GetMaterial();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(seen.insert(m.get()).second) << m->name << " handed out twice";
    }
    EXPECT_EQ(details.GetMaterial(), nullptr);
    FlatRun run(0);
    auto* colours = run.root->GetComponent<GetColor>();
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->iceCube.Get(), run.car->IceCube.Get());
    EXPECT_EQ(colours->myColorDetails.carMat.size(), 1u);
}

TEST_F(CarSoundTest, TheSurfaceUnderAPointIsTheStrongestTerrainLayer) {
    engine::testing::World world(kStep);
    Velomark::SurfaceTextureDedector detector;
    EXPECT_TRUE(detector.GetTextureMix(Vector3::zero()).empty());  // no terrain
    EXPECT_EQ(detector.GetMainTexture(Vector3::zero()), 0);

    auto data = std::make_shared<TerrainData>();
    data->heights.assign(size_t(data->heightmapResolution) * size_t(data->heightmapResolution), 0.0f);
    data->size = Vector3(100.0f, 10.0f, 100.0f);
    data->alphamapResolution = 2;
    data->alphamapLayers = 3;
    // Samples (x, z): (0,0) grass, (1,0) sand, (0,1) a tie of sand and rock, (1,1) nothing at all.
    data->alphamaps = {1, 0, 0, 0, 1, 0, 0, 0.5f, 0.5f, 0, 0, 0};
    GameObject& ground = GameObject::Create("Terrain");
    // Moves the terrain's corner to -50, -50, so its 100 m square is centred on the world origin
    // and the test points must be converted to terrain space.
    ground.transform().SetPosition(Vector3(-50.0f, 0.0f, -50.0f));
    ground.AddComponent<TerrainCollider>().terrainData = data;
    struct Case {
        Vector3 at;
        int main;
    };
    // With two samples a side, x = 25 lies 75 m in, and 0.75 * 2 = 1.5 picks sample 1. At the tie
    // of sand and rock the lower layer, 1, wins; where no layer has weight the answer is 0. The
    // last point, close to a corner, must still pick a sample inside the map.
    for (const Case& c : {Case{{-25, 0, -25}, 0}, Case{{25, 0, -25}, 1}, Case{{-25, 0, 25}, 1}, Case{{25, 0, 25}, 0},
                          Case{{-49.9f, 0, 49.9f}, 1}}) {
        EXPECT_EQ(detector.GetMainTexture(c.at), c.main) << c.at.x << ", " << c.at.z;
    }
    // The mix holds one weight per layer, in layer order, so pure sand reads 0, 1, 0.
    EXPECT_EQ(detector.GetTextureMix(Vector3(25, 0, -25)), (std::vector<float>{0, 1, 0}));
}

}  // namespace
}  // namespace carstest
