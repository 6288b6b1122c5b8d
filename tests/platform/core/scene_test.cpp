/*
 * These tests load scenes, instantiate templates and read text resources through a simulated
 * World, then check which objects exist and which callbacks ran. A test registers scene builders
 * first, loads one, requests a change through SceneManager and steps frames, because a requested
 * load takes effect as frames run. Recorder components write to one shared Journal that outlives a
 * single World, so tests that compare it clear it first. SceneSwitcher and Loader drive loads from
 * inside the game, by a timed call and by a coroutine.
 */
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

class SceneSwitcher : public Behaviour {
public:
    // The delay counts from Start, so the switch needs a frame to run before the second begins to
    // elapse.
    void Start() override { Invoke("SwitchScene", 1.0f); }
    void SwitchScene() { SceneManager::LoadScene(1); }
    // Invoke finds its target by string in this table; without the entry the name would have no
    // method behind it.
    static void Methods(MethodTable<SceneSwitcher>& m) { m.Add("SwitchScene", &SceneSwitcher::SwitchScene); }
};

class Loader : public Behaviour {
public:
    std::vector<float> progress;
    bool moved = false;
    Ref<GameObject> carried;
    Routine LoadAdditive() {
        // Taken before the load because the active scene is changed further down, and this handle
        // is what gets unloaded.
        const Scene before = SceneManager::GetActiveScene();
        auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
        // Polls once per frame. The samples cover only the time before completion, so a finished
        // progress value is not recorded here.
        while (!op->isDone()) {
            progress.push_back(op->progress());
            co_await wait::NextFrame();
        }
        // The order matters: the carried object leaves the old scene before that scene is
        // unloaded. In the test it is the object hosting this routine, which would otherwise be
        // destroyed along with its scene. The new scene is also made active before the old one
        // goes.
        SceneManager::MoveGameObjectToScene(*carried, SceneManager::GetSceneByName("Extra"));
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("Extra"));
        SceneManager::UnloadSceneAsync(before);
        moved = true;
    }
};

void AddScenes(engine::testing::World& world) {
    world.AddScene("Boot", 0, [](Scene& s) { s.Create("Switcher").AddComponent<SceneSwitcher>(); });
    world.AddScene("Menu", 1, [](Scene& s) { s.Create("MenuThing").AddComponent<Recorder>("menu"); });
    world.AddScene("Extra", 2, [](Scene& s) { s.Create("ExtraThing"); });
}

TEST(Scenes, BootSwitchesToBuildIndexOneAfterOneSecond) {
    engine::testing::World world;
    AddScenes(world);
    world.Load("Boot");
    // 0.98 s stops short of the one-second delay. The next 0.05 s brings the total to 1.03 s,
    // which leaves room for the frame in which Start sets the timer.
    world.RunFor(0.98f);
    EXPECT_EQ(world.ActiveSceneName(), "Boot");
    world.RunFor(0.05f);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_EQ(GameObject::Find("Switcher"), nullptr);
    EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
}

TEST(Scenes, SingleLoadKeepsObjectsMarkedToSurviveAndFiresTheLoadedEvent) {
    engine::testing::World world;
    AddScenes(world);
    std::vector<std::string> loaded;
    // Added before the first load, so the list begins with "Menu" as well as holding "Extra".
    SceneManager::AddSceneLoaded([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    world.Load("Menu");
    GameObject& keeper = GameObject::Create("Keeper");
    GameObject& child = GameObject::Create("KeeperChild");
    child.transform().SetParent(&keeper.transform());
    DontDestroyOnLoad(child);  // the whole hierarchy survives
    Ref<GameObject> ref(keeper);
    // Drops what loading Menu itself recorded, so the comparison below starts at the first frame.
    Journal().clear();
    // The load waits for the frame: Start and Update of the old scene's object still run in the
    // next step, and OnDisable and OnDestroy follow them.
    SceneManager::LoadScene("Extra");
    world.Step();
    EXPECT_TRUE(ref);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"menu.Start", "menu.Update", "menu.OnDisable", "menu.OnDestroy"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Extra"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("Keeper/KeeperChild"), nullptr);
}

TEST(Scenes, AsyncAdditiveLoadReportsProgressThenMovesAndUnloads) {
    engine::testing::World world;
    AddScenes(world);
    world.Load("Menu");
    GameObject& o = GameObject::Create("Host");
    Loader& l = o.AddComponent<Loader>();
    l.carried = o;
    l.StartCoroutine(l.LoadAdditive());
    // Six frames are enough for the load and for the routine to reach its last line. The unload it
    // requested is given one more frame below.
    world.Step(6);
    ASSERT_TRUE(l.moved);
    EXPECT_EQ(l.progress.front(), 0.0f);
    EXPECT_GT(l.progress.back(), 0.0f);
    // Samples are taken while the operation is unfinished, where progress goes no higher than 0.9.
    EXPECT_LE(l.progress.back(), 0.9f);
    world.Step();
    EXPECT_EQ(world.ActiveSceneName(), "Extra");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("Host"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuThing"), nullptr);
}

TEST(Scenes, ActivationWaitsAtNinetyPercent) {
    engine::testing::World world;
    AddScenes(world);
    world.Load("Menu");
    auto op = SceneManager::LoadSceneAsync("Extra");
    op->allowSceneActivation = false;
    // With activation held back, ten frames change nothing beyond the loading part: progress rests
    // at 0.9 and Menu stays active. Once activation is allowed, one step completes it.
    world.Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.ActiveSceneName(), "Extra");
}

TEST(Scenes, UnknownNamesAndIndicesWarnAndLoadNothing) {
    engine::testing::World world;
    AddScenes(world);
    world.Load("Menu");
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(42);
    // An unknown name gives a null operation, so callers must check before using the result.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    world.Step();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Scene 'Nowhere' is not registered; nothing was loaded"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Scene with build index 42 is not registered; nothing was loaded"));
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

TEST(Scenes, ReloadingTheActiveSceneByBuildIndexRebuildsIt) {
    engine::testing::World world;
    AddScenes(world);
    world.Load("Menu");
    // The rebuilt object has the same name as the old one. The Ref tells them apart, since it
    // turns false when its own target is destroyed.
    Ref<GameObject> first(GameObject::Find("MenuThing"));
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
}

TEST(Templates, InstantiateNamesTheCloneAndWakesItBeforeReturning) {
    engine::testing::World world;
    world.AddTemplate("Props/Crate", [](GameObject& root) {
        root.SetName("Crate");
        root.AddComponent<Recorder>("crate");
        GameObject& lid = GameObject::Create("Lid");
        lid.transform().SetParent(&root.transform(), false);
    });
    Journal().clear();
    GameObject* a = Instantiate(Resources::LoadTemplate("Props/Crate"), Vector3(1, 2, 3), Quaternion::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Crate(Clone)");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"crate.Awake", "crate.OnEnable"}));
    // The lid sits at its parent's origin, so its world height is the crate's y of 2.
    EXPECT_NEAR(a->transform().Find("Lid")->position().y, 2.0f, 1e-5f);
    LogCapture log;
    EXPECT_EQ(Instantiate(Resources::LoadTemplate("Props/Nothing")), nullptr);
    // The missing path and the attempt to instantiate the empty result leave two warnings
    // together.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(Resources, ReadsTextAssetsAndRefusesPathsOutsideTheFolder) {
    engine::testing::World world;
    Resources::SetRoot(TEST_FIXTURES_DIR "/resources");
    auto text = Resources::LoadText("hello");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\"greeting\":\"hi\"}\n");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("../resources/hello").has_value());
    EXPECT_FALSE(Resources::LoadText("/etc/passwd").has_value());
    EXPECT_FALSE(Resources::LoadText("absent").has_value());
    // Three reads fail but two warnings are logged, so one kind of failure is silent.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace

namespace {

// Leaves something behind when it goes, as an explosion effect would.
class Spawner : public engine::Behaviour {
public:
    // The debris carries a Spawner too, so destroying it makes more debris. Unloading must still
    // come to an end and leave none behind.
    void OnDestroy() override { engine::GameObject::Create("Debris").AddComponent<Spawner>(); }
};

TEST(Scenes, ObjectsMadeWhileASceneUnloadsAreDestroyedWithIt) {
    engine::testing::World world;
    world.AddScene("A", 0, [](engine::Scene& s) { s.Create("Bomb").AddComponent<Spawner>(); });
    world.AddScene("B", 1, [](engine::Scene&) {});
    world.Load("A");
    world.Step();
    world.Load("B");
    world.Step(3);  // frame lists must hold nothing freed
    EXPECT_EQ(engine::GameObject::Find("Debris"), nullptr);
}

}  // namespace
