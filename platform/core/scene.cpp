/*
 * Resolves scene handles against the current runtime and turns scene management calls into runtime
 * requests. A handle carries only an id that is looked up on every use, so it goes stale
 * harmlessly once its scene is unloaded. Loads and unloads are checked here and then queued; the
 * runtime carries them out when it next processes scene requests, so the scene list does not
 * change during the call. Id 0 stands both for no scene and for the runtime's store of kept
 * objects, which is why several functions test for it separately.
 */
#include "platform/core/scene.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {
namespace {
// Works without a runtime, so handle queries then give their empty answers.
SceneData* Data(uint64_t id) {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindScene(id) : nullptr;
}
}  // namespace

// The zero test is needed because the lookup would find the kept-objects scene for id 0.
bool Scene::IsValid() const { return id != 0 && Data(id) != nullptr; }
// A scene under construction is valid but not yet loaded; it turns loaded once its builder has
// returned or failed.
bool Scene::isLoaded() const {
    SceneData* d = Data(id);
    return d && d->loaded;
}
std::string Scene::name() const {
    SceneData* d = Data(id);
    return d ? d->name : std::string();
}
// A result of -1 is ambiguous: it means a stale handle, or the untitled scene created for objects
// made before any load.
int Scene::buildIndex() const {
    SceneData* d = Data(id);
    return d ? d->buildIndex : -1;
}
// Filters the scene's full object list for those without a parent. The pointers are not owned and
// last only as long as the objects; their order can change after removals.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (SceneData* d = Data(id))
        for (auto& o : d->objects)
            if (!o->transform().parent()) out.push_back(o.get());
    return out;
}
// Builds the whole root list just to count it, so avoid calling it in tight loops.
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

GameObject& Scene::Create(std::string name) const {
    SceneData* d = Data(id);
    // The function returns a reference, so there is no null to give back for a stale handle.
    if (!d) throw std::logic_error("Scene.Create on a scene that is not loaded");
    return Runtime::Current().CreateObject(std::move(name), d);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    const int index = rt.BuildIndexOf(name);
    if (index < 0) {
        Log::Warning("Scene '" + name + "' is not registered; nothing was loaded");
        return;
    }
    // Without an operation the load has no frame delay and is built at the next processing pass.
    rt.RequestLoad(index, mode, nullptr);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    // Only the range is checked here. An index in range whose entry has no builder is rejected
    // later, in BuildScene.
    if (buildIndex < 0 || buildIndex >= rt.SceneCountInBuild()) {
        Log::Warning("Scene with build index " + std::to_string(buildIndex) + " is not registered; nothing was loaded");
        return;
    }
    rt.RequestLoad(buildIndex, mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    const int index = rt.BuildIndexOf(name);
    if (index < 0) {
        Log::Warning("Scene '" + name + "' is not registered; nothing was loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The caller and the queue share one operation, so clearing allowSceneActivation on the
    // returned object holds the load back.
    rt.RequestLoad(index, mode, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    Runtime& rt = Runtime::Current();
    if (buildIndex < 0 || buildIndex >= rt.SceneCountInBuild()) {
        Log::Warning("Scene with build index " + std::to_string(buildIndex) + " is not registered; nothing was loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Queued only after the index passes, so a rejected request leaves nothing pending.
    rt.RequestLoad(buildIndex, mode, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    if (!scene.IsValid() || scene.id == 0) {
        Log::Warning("UnloadSceneAsync: the scene is not loaded");
        return nullptr;
    }
    return Runtime::Current().RequestUnload(scene.id);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // An unknown name gives a handle with id 0, which the overload rejects with a warning and a
    // null result.
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::GetActiveScene() {
    SceneData* d = Runtime::Current().ActiveSceneData();
    // With no active scene the handle has id 0 and reads as invalid.
    return Scene{d ? d->id : 0};
}

bool SceneManager::SetActiveScene(Scene scene) { return Runtime::Current().SetActiveScene(scene.id); }

Scene SceneManager::GetSceneByName(const std::string& name) {
    // When several loaded scenes share a name, the first in the list is returned.
    for (const auto& s : Runtime::Current().LoadedScenes())
        if (s->name == name) return Scene{s->id};
    return Scene{};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (const auto& s : Runtime::Current().LoadedScenes())
        if (s->buildIndex == buildIndex) return Scene{s->id};
    return Scene{};
}

int SceneManager::sceneCount() { return static_cast<int>(Runtime::Current().LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
    const auto& scenes = Runtime::Current().LoadedScenes();
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // value.
    if (index < 0 || size_t(index) >= scenes.size()) return Scene{};
    return Scene{scenes[size_t(index)]->id};
}

int SceneManager::sceneCountInBuildSettings() { return Runtime::Current().SceneCountInBuild(); }

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene scene) {
    SceneData* d = Data(scene.id);
    // Id 0 is refused although it resolves; DontDestroyOnLoad is the way into that scene.
    if (!d || scene.id == 0) {
        Log::Warning("MoveGameObjectToScene: the target scene is not loaded");
        return;
    }
    // Moving a child alone would leave it in a different scene from its parent.
    if (object.transform().parent()) {
        Log::Warning("MoveGameObjectToScene: only root objects can move; '" + object.name() + "' has a parent");
        return;
    }
    Runtime::Current().MoveToScene(object, *d);
}

int SceneManager::AddSceneLoaded(LoadedListener listener) { return Runtime::Current().AddSceneLoaded(std::move(listener)); }
void SceneManager::RemoveSceneLoaded(int token) {
    // Tolerates a missing runtime, so listeners can be removed during shutdown.
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->RemoveSceneLoaded(token);
}

void DontDestroyOnLoad(GameObject& object) {
    Runtime& rt = Runtime::Current();
    // Starts from the topmost ancestor, so passing a child keeps its parents and siblings as well.
    rt.MoveToScene(object.transform().root().gameObject(), rt.DontDestroyScene());
}

}  // namespace engine
