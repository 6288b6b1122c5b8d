/*
 * Checks that GameManager stays a single instance through first access, scene reloads and early
 * reads, and that it and SFX control the audio sources as expected. Each test makes a World first,
 * since objects, scenes and time steps belong to it. The music and click tests then build a sound
 * rig, so that calls on GameManager have a SoundManager with sources and clips to act on.
 */
#include "core_fixture.h"

using namespace engine;

namespace {

using ManagersTest = CoreTest;

// Compares the flags for equality, so an object with just some of them is not counted. The result
// tells an instance made on demand (1) from one that was found in the scene (0).
int HiddenHolders() {
    int n = 0;
    Runtime::Current().ForEachObject([&](GameObject& o) { n += o.hideFlags == kHideAndDontSave ? 1 : 0; });
    return n;
}

TEST_F(ManagersTest, FirstAccessCreatesOneHiddenSurvivingObject) {
    engine::testing::World world;
    GameManager& a = GameManager::Instance();
    GameManager& b = GameManager::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(HiddenHolders(), 1);
    EXPECT_EQ(a.gameObject().scene().name(), "DontDestroyOnLoad");
}

TEST_F(ManagersTest, ReturningToASceneWithACopyKeepsTheFirstInstance) {
    engine::testing::World world;
    // The builder runs on each load of Menu, so the second visit creates another GameManager
    // beside the surviving one.
    world.AddScene("Menu", 0, [](Scene& s) { s.Create("GM").AddComponent<GameManager>(); });
    world.AddScene("Race", 1, [](Scene&) {});
    world.Load("Menu");
    GameManager& first = GameManager::Instance();
    first.nameMy = "kept";
    world.Load("Race");
    world.Load("Menu");
    // The step comes before the count, by which time the extra copy must be gone.
    world.Step();
    EXPECT_EQ(&GameManager::Instance(), &first);
    EXPECT_EQ(GameManager::Instance().nameMy, "kept");
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
}

struct Reader : Behaviour {
    // The negative order puts this Awake ahead of later-ordered ones, so the instance is requested
    // before the scene's GameManager has run its own hook.
    static constexpr int kExecutionOrder = -50;
    GameManager* seen = nullptr;
    void Awake() override { seen = &GameManager::Instance(); }
};

TEST_F(ManagersTest, AnInstanceReadBeforeItsCreationHookStaysTheInstance) {
    engine::testing::World world;
    Reader* reader = nullptr;
    world.AddScene("Menu", 0, [&](Scene& s) {
        reader = &s.Create("Reader").AddComponent<Reader>();
        s.Create("GM").AddComponent<GameManager>();
    });
    world.Load("Menu");
    world.Step();
    ASSERT_NE(reader->seen, nullptr);
    EXPECT_EQ(&GameManager::Instance(), reader->seen);
    EXPECT_EQ(reader->seen->name(), "GM");
    // No hidden object may appear: the early request has to find the component on "GM" instead of
    // making a new holder.
    EXPECT_EQ(HiddenHolders(), 0);
}

// Plain pointers that own nothing; they are usable only while the test's World exists.
struct SoundRig {
    SoundManager* manager;
    AudioSource* music;
    AudioSource* effects;
};

SoundRig MakeSoundRig() {
    GameObject& o = GameObject::Create("SoundManager");
    // The music source is not assigned to a field. It sits on the manager's own object and is
    // added first, so it is already there when the manager arrives.
    AudioSource& music = o.AddComponent<AudioSource>();
    SoundManager& m = o.AddComponent<SoundManager>();
    AudioSource& fx = GameObject::Create("fx").AddComponent<AudioSource>();
    m.gamePlayEffectsSource = fx;
    m.ClickSound = AudioClip::Create("click", 0.2f);
    m.BackSound = AudioClip::Create("back", 0.2f);
    m.MainMenuBGSound = AudioClip::Create("menu", 30.0f);
    m.GameBGSound = AudioClip::Create("race", 30.0f);
    return {&m, &music, &fx};
}

TEST_F(ManagersTest, MusicTypesPickTheirClipAndAnUnknownTypeRestartsTheCurrentOne) {
    engine::testing::World world;
    SoundRig rig = MakeSoundRig();
    GameManager::Instance().playBgMusic(true, false, GameManager::GAMEPLAY_BG);
    EXPECT_EQ(rig.music->clip, rig.manager->GameBGSound);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.3f);
    // A volume set by hand and two seconds of playing make the next call readable: type 3 must
    // leave 0.8 and the clip alone, yet bring the time back to 0.
    rig.music->volume = 0.8f;
    world.RunFor(2.0f);
    GameManager::Instance().playBgMusic(true, false, 3);
    EXPECT_EQ(rig.music->clip, rig.manager->GameBGSound);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.8f);
    EXPECT_NEAR(rig.music->time(), 0.0f, 1e-4f);
    GameManager::Instance().playBgMusic(false, true, 1);
    EXPECT_FALSE(rig.music->isPlaying());
    GameManager::Instance().playBgMusic(false, false, 1);
    // Only the first two calls started music; the third stopped it, and the one with both flags
    // false did nothing.
    EXPECT_EQ(rig.music->playCount(), 2);
}

TEST_F(ManagersTest, TwoQuickClicksOverlap) {
    engine::testing::World world;
    SoundRig rig = MakeSoundRig();
    GameManager::Instance().ChangeSoundState(GameManager::SoundState::CLICK);
    // One step separates the clicks, far less than the 0.2 s clip, so the first is still sounding
    // when the second begins.
    world.Step();
    GameManager::Instance().ChangeSoundState(GameManager::SoundState::CLICK);
    EXPECT_EQ(rig.effects->ActiveOneShots().size(), 2u);
    EXPECT_EQ(GameManager::Instance().GetSoundState(), GameManager::SoundState::CLICK);
    world.RunFor(0.3f);
    EXPECT_TRUE(rig.effects->ActiveOneShots().empty());
}

TEST_F(ManagersTest, SfxMutesASourceCreatedLaterWithinASecond) {
    engine::testing::World world;
    // Initializing first keeps a later first load from overwriting the switch set on the next
    // line.
    GameData::EnsureInitialized();
    GameData::isSound = false;
    world.Step();
    GameObject& o = GameObject::Create("late");
    AudioSource& source = o.AddComponent<AudioSource>();
    o.AddComponent<SFX>();
    world.RunFor(1.0f);
    EXPECT_TRUE(source.mute);
    GameData::isSound = true;
    // Called directly, so the new switch value is applied without waiting for another periodic
    // check.
    o.GetComponent<SFX>()->UpdateState();
    EXPECT_FALSE(source.mute);
}

}  // namespace
