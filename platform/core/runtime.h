#pragma once
// The runtime: the loaded scenes, the frame loop and every scheduler of the engine.
// One runtime is current at a time; the static facades (Time, SceneManager, Find...) use it.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace engine {

// Engine pieces outside the core (physics, GUI, audio...) hook into the frame through this.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the fixed-step callbacks: advance the simulation by one step.
    virtual void Simulate(float /*dt*/) {}
    // After the simulation: deliver that step's contacts.
    virtual void AfterSimulate() {}
    // After the components' frame callbacks, before routines and timed calls.
    virtual void FrameUpdate() {}
    virtual void BeginGUI() {}
    virtual void EndGUI() {}
    // After end-of-frame routines, before deferred destruction.
    virtual void EndFrame() {}
    // When a scene has been loaded or unloaded (for rebuilding per-scene data).
    virtual void SceneUnloaded(Scene) {}
};

class SceneData {
public:
    SceneData(uint64_t id, std::string name, int buildIndex) : id(id), name(std::move(name)), buildIndex(buildIndex) {}
    const uint64_t id;
    std::string name;
    int buildIndex;
    bool loaded = false;
    std::vector<std::unique_ptr<GameObject>> objects;

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // ---- content registries ----
    // Registers a scene; the build index is the order of registration unless given.
    int RegisterScene(const std::string& name, SceneBuilder builder);
    void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    int BuildIndexOf(const std::string& name) const;
    int SceneCountInBuild() const { return static_cast<int>(sceneRegistry_.size()); }
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    bool HasTemplate(const std::string& path) const { return templates_.count(path) != 0; }

    // ---- the frame ----
    void RunFrame(float dt);
    // Loads a scene at once (outside a frame): start-up and tests.
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    // ---- systems ----
    template <class T>
    T& GetOrAddSystem() {
        if (T* t = GetSystem<T>()) return *t;
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        systems_.push_back(std::move(sys));
        return ref;
    }
    // The first system that is a T. Systems stay until the runtime goes, so a system once found
    // stays the first match: it is remembered per type, as input and physics are asked for
    // hundreds of times a frame.
    template <class T>
    T* GetSystem() const {
        static const size_t slot = nextSystemSlot_++;
        if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<T*>(foundSystems_[slot]);
        for (auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (foundSystems_.size() <= slot) foundSystems_.resize(slot + 1, nullptr);
                foundSystems_[slot] = t;
                return t;
            }
        }
        return nullptr;
    }

    // ---- scenes ----
    SceneData* FindScene(uint64_t id) const;
    SceneData* ActiveSceneData() const { return FindScene(activeScene_); }
    SceneData* BuildTarget() const;
    const std::vector<std::unique_ptr<SceneData>>& LoadedScenes() const { return scenes_; }
    SceneData& DontDestroyScene() { return *dontDestroy_; }
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& s : scenes_)
            for (const auto& o : s->objects) f(*o);
        for (const auto& o : dontDestroy_->objects) f(*o);
    }

    // ---- time ----
    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0, levelLoadTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
        long frame = 0;
        int64_t fixedStep = 0;
        bool inFixedStep = false;
        double fixedAccumulator = 0;
    };
    Clock clock;
    static constexpr int kMaxFixedStepsPerFrame = 8;
    // Frame times are floats summed into the clock, so five 0.02 s frames come to a hair under the
    // 0.1 s a wait asked for; timed calls, waits and delayed destroys fall due within this slack.
    static constexpr double kTimeSlack = 1e-5;

    // ---- services used by GameObject, Behaviour and the facades ----
    void OnComponentAdded(GameObject& owner, Behaviour& b);
    void OnObjectActivated(GameObject& object);
    void OnObjectDeactivated(GameObject& object);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void QueueDestroy(Object& object, float delay);
    GameObject& CreateObject(std::string name, SceneData* scene);
    GameObject* InstantiateTemplate(const Template& t, const Vector3* position, const Quaternion* rotation,
                                    Transform* parent);
    void MoveToScene(GameObject& root, SceneData& scene);

    void ScheduleInvoke(Behaviour& target, const std::string& method, float delay, float rate);
    void CancelInvokes(const Behaviour& target, const std::string* method);
    bool IsInvoking(const Behaviour& target, const std::string* method) const;

    Coroutine StartRoutine(Behaviour& owner, Routine routine, std::string name);
    void StopRoutine(const Behaviour& owner, uint64_t id);
    void StopRoutines(const Behaviour& owner, const std::string* name);

    void RequestLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
    std::shared_ptr<AsyncOperation> RequestUnload(uint64_t sceneId);
    bool SetActiveScene(uint64_t id);
    int AddSceneLoaded(SceneManager::LoadedListener l);
    void RemoveSceneLoaded(int token);

    // Runs a callback, logging instead of propagating what it throws.
    template <class F>
    static void Guarded(const Component& c, const char* method, F&& f);

private:
    struct RegisteredScene {
        std::string name;
        SceneBuilder builder;
    };
    struct InvokeEntry {
        Ref<Behaviour> target;
        std::string method;
        double due;
        double rate;  // < 0: once
        uint64_t seq;
        bool cancelled = false;
    };
    struct InvokeOrder {
        bool operator()(const std::pair<double, uint64_t>& a, const std::pair<double, uint64_t>& b) const {
            return a > b;
        }
    };
    struct RoutineState {
        uint64_t id;
        Ref<Behaviour> owner;
        std::string name;
        Routine::Handle handle;
        uint64_t parent = 0;
        bool finished = false;
    };
    struct PendingLoad {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
        int framesWaited = 0;
    };
    struct PendingUnload {
        uint64_t sceneId;
        std::shared_ptr<AsyncOperation> op;
    };
    struct DelayedDestroy {
        double due;
        Ref<Object> object;
    };
    using CallbackList = std::map<int, std::vector<Behaviour*>>;

    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void Wake(std::vector<Behaviour*>& list);
    // Wakes what was created while building, once the outermost build is done.
    void WakePending();
    void AwakeBehaviour(Behaviour& b);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void QueueStart(Behaviour& b);
    void RunPendingStarts();
    template <class F>
    void ForEachIn(CallbackList& list, const char* method, F&& call);
    void CompactLists();

    void ResumeRoutines(int phase);
    bool RoutineReady(RoutineState& r, int phase) const;
    void Resume(RoutineState& r);
    void CompactRoutines();
    void EndRoutinesOf(const GameObject& object, bool includeChildren);

    void RunDueInvokes();
    void RunDueDestroys();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void TearDownHierarchy(GameObject& object);

    void ProcessSceneRequests();
    void BuildScene(int buildIndex, LoadSceneMode mode);
    void UnloadScene(SceneData& scene);

    std::vector<RegisteredScene> sceneRegistry_;
    std::unordered_map<std::string, TemplateBuilder> templates_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // By type slot, the system GetSystem<T> found, as the T* it returned.
    mutable std::vector<void*> foundSystems_;
    static inline std::atomic<size_t> nextSystemSlot_{0};

    std::vector<std::unique_ptr<SceneData>> scenes_;
    std::unique_ptr<SceneData> dontDestroy_;
    uint64_t activeScene_ = 0;
    uint64_t nextSceneId_ = 1;
    std::vector<SceneData*> buildTargets_;
    int building_ = 0;
    std::vector<Ref<Behaviour>> pendingWake_;

    CallbackList fixedUpdate_, update_, lateUpdate_, onGUI_;
    bool listsDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;

    std::unordered_map<uint64_t, InvokeEntry> invokes_;
    std::priority_queue<std::pair<double, uint64_t>, std::vector<std::pair<double, uint64_t>>, InvokeOrder> invokeQueue_;
    uint64_t invokeSeq_ = 0;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t routineSeq_ = 0;
    int routineDepth_ = 0;

    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<PendingLoad> pendingLoads_;
    std::vector<PendingUnload> pendingUnloads_;
    std::map<int, SceneManager::LoadedListener> sceneLoaded_;
    int nextListener_ = 1;

    Runtime* previous_ = nullptr;
};

template <class F>
void Runtime::Guarded(const Component& c, const char* method, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(c.ClassName() + "." + method + " on '" + c.name() + "' failed: " + e.what());
    }
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (found || (!includeInactive && !o.activeInHierarchy())) return;
        found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine
