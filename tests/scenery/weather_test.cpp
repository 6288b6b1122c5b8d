// The race's weather: the pick from the scene's list and what it changes (fog, sky), the effect
// it puts in front of the race camera once that exists, the lens drops in the rain, and the day
// flag the player's car reads.
#include <memory>

#include "cars/car_seams.h"
#include "platform/render/material.h"
#include "scenery/life/scenery_random.h"
#include "scenery/life/weather_manager.h"
#include "scenery_fixture.h"

namespace scenerytest {
namespace {

using Velomark::SceneryRandom;
using Velomark::WeatherManager;
using WeatherType = WeatherManager::WeatherType;

// A camera with drops for its lens, as the race camera has.
class LensCamera : public Behaviour, public cars::IWaterCamera {
public:
    // Empty when the camera is built without drops; waterDrops() then returns null, which leads to
    // the manager's warning in the rain.
    Ref<GameObject> drops;
    GameObject* waterTrails() const override { return nullptr; }
    GameObject* waterDrops() const override { return drops.Get(); }
};

// A test builds entries with Entry(), hands them to Manager() and steps the world, which is when
// the pick is made and applied. Camera() is separate, so a test can choose whether the camera
// comes before the manager, after it or not at all.
class WeatherTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        // Registered before any test body runs, because Entry() loads the template by this name.
        // The tag lets a test recognise the copy under the camera.
        world.AddTemplate("Effect", [](GameObject& root) { root.SetTag("Weather"); });
    }

    WeatherManager::Weather Entry(WeatherType type, const Color& fog = Color(0.5f, 0.5f, 0.5f)) {
        WeatherManager::Weather w;
        w.weatherType = type;
        w.fogColor = fog;
        w.skybox = Material::Create("sky", ShaderKind::Sky, fog);
        w.effectPrefab = Resources::LoadTemplate("Effect");
        return w;
    }
    WeatherManager& Manager(std::vector<WeatherManager::Weather> entries, bool isDay = true) {
        auto& m = Make("WeatherManager").AddComponent<WeatherManager>();
        // The list and the day flag are filled in after the component is added, so they must be
        // set before the next step, in which the manager reads them.
        m.weather = std::move(entries);
        m.isDay = isDay;
        return m;
    }
    GameObject& Camera(bool withDrops) {
        // The manager's warning quotes this name, and a test compares the text.
        GameObject& cam = Make("_GameCamera", Vector3(0, 2, -5));
        auto& lens = cam.AddComponent<LensCamera>();
        if (withDrops) {
            GameObject& drops = GameObject::Create("WaterDrops");
            drops.transform().SetParent(&cam.transform(), false);
            // The drops start hidden, so finding them shown later means that the manager switched
            // them on.
            drops.SetActive(false);
            lens.drops = &drops;
        }
        return cam;
    }
};

TEST_F(WeatherTest, EachKindPutsItsEffectInFrontOfTheCameraAndTheSunPutsNone) {
    struct Case {
        WeatherType type;
        bool effect;
        Vector3 at;
        bool drops;
    };
    const Case cases[] = {{WeatherType::Rain, true, Vector3(0, 10, 10), true},
                          {WeatherType::Snow, true, Vector3(0, 4, 10), false},
                          {WeatherType::DustStorm, true, Vector3(0, 10, 10), false},
                          {WeatherType::Sunny, false, Vector3::zero(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Velomark::WeatherTypeName(c.type));
        GameObject& cam = Camera(true);
        // The camera is turned so that local and world placement differ. Rain at local (0, 10, 10)
        // under a camera at (0, 2, -5) facing +x lies at (10, 12, -5) in the world; an effect
        // placed in world space would fail the local checks below.
        cam.transform().SetEulerAngles(Vector3(0, 90, 0));
        WeatherManager& m = Manager({Entry(c.type)});
        world.Step(2);
        // With a single entry the pick can only be index 0, so the cases do not depend on the
        // random numbers.
        EXPECT_EQ(m.i, 0);
        EXPECT_EQ(m.cam.Get(), &cam);
        GameObject* effect = m.effect();
        ASSERT_EQ(effect != nullptr, c.effect);
        if (effect) {
            EXPECT_EQ(effect->transform().parent(), &cam.transform());
            EXPECT_EQ(effect->transform().localPosition(), c.at);
            EXPECT_EQ(effect->transform().localRotation(), Quaternion::identity());
            EXPECT_TRUE(effect->CompareTag("Weather"));
        }
        // Only the effect under the camera (and the drops) are its children.
        EXPECT_EQ(cam.transform().childCount(), c.effect ? 2 : 1);
        EXPECT_EQ(cam.transform().Find("WaterDrops")->gameObject().activeSelf(), c.drops);
        // Camera and manager both go before the next case, and the step lets that take effect, so
        // the next manager cannot attach its effect to this camera.
        Destroy(cam);
        Destroy(m.gameObject());
        world.Step();
    }
}

TEST_F(WeatherTest, ThePickSetsFogAndSkyByDayAndTurnsFogOffAtNight) {
    for (bool isDay : {true, false}) {
        SCOPED_TRACE(isDay ? "day" : "night");
        RenderSettings::ResetForTests();
        // Fog starts as the opposite of what is expected, so the manager has to write it in both
        // rounds; leaving it untouched would fail by day and by night. Density, colour and sky are
        // set at night too, although the fog itself is off.
        RenderSettings::fog = !isDay;
        WeatherManager::Weather rain = Entry(WeatherType::Rain, Color(0.6f, 0.62f, 0.66f));
        WeatherManager& m = Manager({rain}, isDay);
        world.Step();
        EXPECT_EQ(RenderSettings::fog, isDay);
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.008f);
        EXPECT_EQ(RenderSettings::fogColor, Color(0.6f, 0.62f, 0.66f));
        EXPECT_EQ(RenderSettings::skybox, rain.skybox);
        // The player's car reads the day flag for its head lamps.
        EXPECT_EQ(static_cast<const cars::IWeather&>(m).IsNight(), !isDay);
        Destroy(m.gameObject());
        world.Step();
    }
}

TEST_F(WeatherTest, ThePickIsUniformOverTheListAndFollowsTheRunsSeed) {
    std::vector<int> counts(4, 0);
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // Seeded before the step, since the pick draws its number there. The seeds 1 to 400 are
        // fixed, so the counts are the same on each run.
        SceneryRandom::InitState(seed);
        WeatherManager& m = Manager({Entry(WeatherType::Rain), Entry(WeatherType::Snow), Entry(WeatherType::DustStorm),
                                     Entry(WeatherType::Sunny)});
        world.Step();
        ASSERT_GE(m.i, 0);
        ASSERT_LT(m.i, 4);
        ++counts[size_t(m.i)];
        Destroy(m.gameObject());
    }
    // An even pick gives about 100 for each entry with a standard deviation near 8.7, so the bound
    // of 60 lies more than four deviations below the mean. It catches an entry that is favoured or
    // left out, not a slight bias.
    for (int n : counts) EXPECT_GT(n, 60);
}

TEST_F(WeatherTest, TheEffectWaitsForTheCameraAndRainWithoutLensDropsIsLogged) {
    LogCapture log;
    WeatherManager& m = Manager({Entry(WeatherType::Rain)});
    // The manager has picked its weather but finds no camera. It must go on looking, not give up
    // after the first frame, because the camera below arrives a second later.
    world.RunFor(1.0f);
    EXPECT_EQ(m.effect(), nullptr);
    GameObject& cam = Camera(false);
    world.Step();
    ASSERT_NE(m.effect(), nullptr);
    EXPECT_EQ(m.effect()->transform().parent(), &cam.transform());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "camera '_GameCamera' has no water drops to show in the rain"));
    // Once dressed it does nothing more: a second camera gets nothing.
    world.Step(5);
    // This camera has no drops, so its one child is the effect. A manager that went on dressing it
    // would raise the count with the further steps.
    EXPECT_EQ(cam.transform().childCount(), 1);
}

TEST_F(WeatherTest, AnEmptyListPicksNoneAndAnEntryWithoutAnEffectChangesOnlyTheSky) {
    LogCapture log;
    const Color fogBefore = RenderSettings::fogColor;
    // Fog is on and the manager is set to night. With an entry to pick, night would turn the fog
    // off, so finding it still on shows that an empty list touches no render setting.
    RenderSettings::fog = true;
    WeatherManager& m = Manager({}, false);
    GameObject& cam = Camera(true);
    world.Step(3);
    // The value -1 marks that nothing was picked, and chosen() answers null for it instead of
    // indexing the list.
    EXPECT_EQ(m.i, -1);
    EXPECT_EQ(m.chosen(), nullptr);
    EXPECT_EQ(m.effect(), nullptr);
    // The scene keeps its own sky and fog, night or not.
    EXPECT_EQ(RenderSettings::fogColor, fogBefore);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FALSE(RenderSettings::skybox);
    // The night flag does not depend on a pick, so the car's lamps still get their answer.
    EXPECT_TRUE(static_cast<const cars::IWeather&>(m).IsNight());
    EXPECT_EQ(cam.transform().childCount(), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the weather list is empty; no weather is picked"));

    WeatherManager::Weather snow = Entry(WeatherType::Snow, Color(0.9f, 0.9f, 0.95f));
    snow.effectPrefab = {};
    WeatherManager& bare = Manager({snow});
    world.Step(2);
    // The camera from above is still in the scene, so the missing effect is due to the entry and
    // not to waiting for a camera. The fog colour is applied all the same.
    EXPECT_EQ(bare.effect(), nullptr);
    EXPECT_EQ(RenderSettings::fogColor, Color(0.9f, 0.9f, 0.95f));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the snow entry names no effect"));
}

}  // namespace
}  // namespace scenerytest
