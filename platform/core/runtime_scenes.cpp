// Scene loading, object creation and templates.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {

// The slot number is stored on the object so that Release can find it without a search. The object
// must already be out of its former scene, because nothing here detaches it.
void SceneData::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects.size();
    objects.push_back(std::move(object));
}

// Hands ownership back to the caller, or returns null when the slot recorded on the object does
// not hold it. With objects A, B, C, releasing A moves C into slot 0, rewrites C's index to 0 and
// drops the last slot. The released object keeps its old index until Adopt assigns a new one.
std::unique_ptr<GameObject> SceneData::Release(GameObject& object) {
    const size_t i = object.sceneIndex_;
    if (i >= objects.size() || objects[i].get() != &object) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects[i]);
    // Swap-and-pop keeps removal O(1); scene order is not part of any contract.
    if (i + 1 != objects.size()) {
        objects[i] = std::move(objects.back());
        objects[i]->sceneIndex_ = i;
    }
    objects.pop_back();
    out->scene_ = nullptr;
    return out;
}

// Id 0 resolves to the scene of objects kept across loads, which is not in scenes_. Callers that
// must not unload or activate that scene therefore test for zero themselves.
SceneData* Runtime::FindScene(uint64_t id) const {
    if (id == 0) return dontDestroy_.get();
    for (const auto& s : scenes_)
        if (s->id == id) return s.get();
    return nullptr;
}

// Builds can nest, so the innermost scene or template being built is the target.
SceneData* Runtime::BuildTarget() const { return buildTargets_.empty() ? nullptr : buildTargets_.back(); }

GameObject& Runtime::CreateObject(std::string name, SceneData* scene) {
    // An explicit scene wins, then the scene being built, then the active one.
    if (!scene) scene = BuildTarget();
    if (!scene) scene = ActiveSceneData();
    if (!scene || scene == dontDestroy_.get()) {
        // Objects made before any scene was loaded land in an untitled scene, as they would in an editor.
        auto s = std::make_unique<SceneData>(nextSceneId_++, "Untitled", -1);
        s->loaded = true;
        scene = s.get();
        // The untitled scene becomes active only when nothing usable is, so later objects made
        // without a scene join it instead of each creating another.
        if (!ActiveSceneData() || activeScene_ == 0) activeScene_ = s->id;
        scenes_.push_back(std::move(s));
    }
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject& ref = *object;
    scene->Adopt(std::move(object));
    return ref;
}

// A scene lists every object, not just roots, so the whole hierarchy has to change lists. The
// subtree is collected first with an explicit stack, which avoids recursion on deep hierarchies.
void Runtime::MoveToScene(GameObject& root, SceneData& scene) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* o : subtree) {
        // Objects already in the target stay put, which makes a repeated move harmless.
        if (o->scene_ == &scene || !o->scene_) continue;
        scene.Adopt(o->scene_->Release(*o));
    }
}

GameObject* Runtime::InstantiateTemplate(const Template& t, const Vector3* position, const Quaternion* rotation,
                                         Transform* parent) {
    auto it = templates_.find(t.path);
    if (it == templates_.end()) {
        Log::Warning("Instantiate: no object template is registered at '" + t.path + "'");
        return nullptr;
    }
    SceneData* scene = parent ? parent->gameObject().scene_ : nullptr;
    // While this counter is above zero, waking is held back, so behaviours wake only after the
    // template has finished and the transform is set.
    ++building_;
    GameObject& root = CreateObject("GameObject", scene);
    // Objects the template creates without naming a scene land beside the root, even when another
    // scene is active.
    buildTargets_.push_back(root.scene_);
    try {
        it->second(root);
    } catch (const std::exception& e) {
        // A failing template is logged and not undone: the caller still receives the root with
        // whatever was built before the exception.
        Log::Error("Instantiate: template '" + t.path + "' failed: " + e.what());
    }
    buildTargets_.pop_back();
    root.SetName(root.name() + "(Clone)");
    // Parenting comes before the position and rotation, so these are applied with the final parent
    // in place.
    if (parent) root.transform().SetParent(parent, false);
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    --building_;
    // Wake hooks may destroy the new object. The reference then reads as null, and the caller gets
    // null instead of a dangling pointer.
    Ref<GameObject> result(root);
    // A template instantiated inside another build leaves its behaviours pending, and the
    // outermost build wakes them all together.
    if (building_ == 0) WakePending();
    return result.Get();
}

void Runtime::WakePending() {
    std::vector<Behaviour*> wake;
    for (auto& r : pendingWake_)
        if (Behaviour* b = r.Get()) wake.push_back(b);
    // Cleared before waking, so entries queued by wake hooks are not wiped along with this batch.
    pendingWake_.clear();
    Wake(wake);
}

// ---- scene requests ----

void Runtime::RequestLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
    pendingLoads_.push_back({buildIndex, mode, std::move(op), 0});
}

// The queue and the caller share the operation, which is completed by the next
// ProcessSceneRequests.
std::shared_ptr<AsyncOperation> Runtime::RequestUnload(uint64_t sceneId) {
    auto op = std::make_shared<AsyncOperation>();
    pendingUnloads_.push_back({sceneId, op});
    return op;
}

bool Runtime::SetActiveScene(uint64_t id) {
    SceneData* s = FindScene(id);
    // A scene still being built is not yet marked loaded, so its own builder cannot activate it
    // through this call.
    if (!s || id == 0 || !s->loaded) return false;
    activeScene_ = id;
    return true;
}

int Runtime::AddSceneLoaded(SceneManager::LoadedListener l) {
    const int token = nextListener_++;
    sceneLoaded_[token] = std::move(l);
    return token;
}

void Runtime::RemoveSceneLoaded(int token) { sceneLoaded_.erase(token); }

// Builds at once instead of queueing. True means the name was registered; a builder that throws is
// only logged and still gives true.
bool Runtime::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Warning("Scene '" + name + "' is not registered; nothing was loaded");
        return false;
    }
    BuildScene(index, mode);
    return true;
}

// Unloads run before loads, so a load requested from an unload's completion callback is still
// picked up in this pass.
void Runtime::ProcessSceneRequests() {
    if (!pendingUnloads_.empty()) {
        std::vector<PendingUnload> unloads;
        // Swapping the list out lets callbacks queue new unloads without disturbing the loop;
        // those wait for the next pass.
        unloads.swap(pendingUnloads_);
        for (auto& u : unloads) {
            if (SceneData* s = FindScene(u.sceneId); s && u.sceneId != 0) UnloadScene(*s);
            // The operation completes even if the scene was already gone, so nobody waits on it
            // forever.
            u.op->progress_ = 1.0f;
            u.op->done_ = true;
            if (u.op->completed) u.op->completed(*u.op);
        }
    }
    if (pendingLoads_.empty()) return;
    std::vector<PendingLoad> loads;
    loads.swap(pendingLoads_);
    std::vector<PendingLoad> waiting;
    for (auto& l : loads) {
        if (l.op) {
            // Asynchronous loads take a couple of frames, so progress and activation can be seen.
            l.framesWaited++;
            // The first pass reports 0.45 and waits. The second builds if activation is allowed,
            // otherwise progress holds at 0.9, since 0.45 * 3 = 1.35 is capped too. Loads without
            // an operation skip this and build in their first pass.
            if (l.framesWaited < 2 || !l.op->allowSceneActivation) {
                l.op->progress_ = std::min(0.9f, 0.45f * float(l.framesWaited));
                waiting.push_back(std::move(l));
                continue;
            }
        }
        BuildScene(l.buildIndex, l.mode);
        if (l.op) {
            l.op->progress_ = 1.0f;
            l.op->done_ = true;
            if (l.op->completed) l.op->completed(*l.op);
        }
    }
    for (auto& w : waiting) pendingLoads_.push_back(std::move(w));
}

void Runtime::BuildScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || size_t(buildIndex) >= sceneRegistry_.size() || !sceneRegistry_[size_t(buildIndex)].builder) {
        Log::Warning("Scene with build index " + std::to_string(buildIndex) + " is not registered; nothing was loaded");
        return;
    }
    const RegisteredScene& reg = sceneRegistry_[size_t(buildIndex)];
    const SceneBuilder builder = reg.builder;  // a builder may register scenes; keep our own copy
    const std::string name = reg.name;
    // Kept objects live outside scenes_ and so survive this loop.
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) UnloadScene(*scenes_.back());
    }
    auto data = std::make_unique<SceneData>(nextSceneId_++, name, buildIndex);
    SceneData& scene = *data;
    // Listed before the builder runs, because the handle passed to it finds the scene by id.
    scenes_.push_back(std::move(data));
    if (mode == LoadSceneMode::Single || !ActiveSceneData() || activeScene_ == 0) activeScene_ = scene.id;

    ++building_;
    buildTargets_.push_back(&scene);
    Scene handle{scene.id};
    try {
        builder(handle);
    } catch (const std::exception& e) {
        Log::Error("Scene '" + name + "' failed to build: " + e.what());
    }
    buildTargets_.pop_back();
    --building_;
    // Set even after a failed build, so a partly built scene counts as loaded and can be unloaded
    // normally.
    scene.loaded = true;
    clock.levelLoadTime = clock.time;
    if (building_ == 0) WakePending();
    Log::Info("Scene loaded: " + name + " (build index " + std::to_string(buildIndex) + ")");
    // Iterating a copy lets listeners add or remove listeners. One removed during this pass may
    // still be called once.
    auto listeners = sceneLoaded_;
    for (auto& [token, l] : listeners) {
        try {
            l(handle, mode);
        } catch (const std::exception& e) {
            Log::Error(std::string("A scene-loaded listener failed: ") + e.what());
        }
    }
}

void Runtime::UnloadScene(SceneData& scene) {
    // Copied because the scene object is freed below, while its id is still needed.
    const uint64_t id = scene.id;
    // Destroy hooks may create objects in the scene being unloaded; they go the same way, so no
    // live behaviour is ever freed without its hooks and list entries.
    for (int round = 0; round < 16 && !scene.objects.empty(); ++round) {
        // Destroying one root may destroy others, so each is held by a reference that reads null
        // once its object is gone.
        std::vector<Ref<GameObject>> roots;
        for (auto& o : scene.objects)
            if (!o->transform().parent()) roots.push_back(Ref<GameObject>(*o));
        for (auto& r : roots)
            if (GameObject* o = r.Get()) DestroyNow(*o);
    }
    // Objects can remain only if hooks kept creating them through all 16 rounds. Their behaviours
    // are unregistered so that no list points at freed memory.
    for (auto& o : scene.objects)
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unregister(*b);
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i]->id == id) {
            scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (activeScene_ == id) activeScene_ = scenes_.empty() ? 0 : scenes_.front()->id;
    // Systems are told after the scene is gone, so they can use the handle only as a key for their
    // own data.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloaded(Scene{id});
}

}  // namespace engine
