/*
 * Drives the frame loop and the life of behaviours, from waking to destruction. A woken behaviour
 * enters the per-callback lists, is enabled, then waits in a queue for its Start; ForEachIn calls
 * it only once started. Hooks run by user code may create, disable or destroy anything, so the
 * code holds Refs across hooks, walks growing lists by index and puts off removals. RunFrame fixes
 * the order: starts, fixed steps, updates, GUI, then destruction, scene requests and compaction.
 */
#include "platform/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/frame_start.h"
#include "platform/core/log.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;

// Lists a behaviour can be on, in the order of its slot indices.
constexpr uint32_t kListBits[4] = {kCallsFixedUpdate, kCallsUpdate, kCallsLateUpdate, kCallsOnGUI};

// Visits a parent before its children, depth first, so f sees an object before anything below it.
template <class F>
void ForSubtree(GameObject& root, F&& f) {
    f(root);
    // Index loop: callbacks may add children while we walk.
    for (size_t i = 0; i < root.transform().children().size(); ++i) {
        ForSubtree(root.transform().children()[i]->gameObject(), f);
    }
}

// Returns a snapshot, so a hook that changes the component list does not disturb the caller's
// loop.
std::vector<Behaviour*> BehavioursOf(const GameObject& o) {
    std::vector<Behaviour*> out;
    for (const auto& c : o.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
    }
    return out;
}
}  // namespace

// Id 0 is set apart for this scene, since nextSceneId_ starts at 1; build index -1 matches no
// registered scene.
Runtime::Runtime() : dontDestroy_(std::make_unique<SceneData>(0, "DontDestroyOnLoad", -1)) {
    previous_ = g_current;
    g_current = this;
    dontDestroy_->loaded = true;
}

Runtime::~Runtime() {
    // Tear scenes down while this runtime is still current: OnDestroy hooks may use the engine.
    pendingLoads_.clear();
    pendingUnloads_.clear();
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    // Roots are collected first because DestroyNow releases objects from the very list being
    // walked. Children go with their root.
    std::vector<GameObject*> roots;
    for (auto& o : dontDestroy_->objects)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(*r);
    for (auto& r : routines_) r->finished = true;
    routineDepth_ = 0;
    CompactRoutines();
    foundSystems_.clear();
    systems_.clear();
    foundSystems_.clear();
    // Runtimes nest like a stack: the newest must be destroyed first, so that this puts back the
    // one it replaced.
    g_current = previous_;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("no engine runtime is running");
    return *g_current;
}
Runtime* Runtime::CurrentOrNull() { return g_current; }

// ---- registries ----

int Runtime::RegisterScene(const std::string& name, SceneBuilder builder) {
    sceneRegistry_.push_back({name, std::move(builder)});
    return static_cast<int>(sceneRegistry_.size()) - 1;
}

void Runtime::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
    if (buildIndex < 0) throw std::invalid_argument("negative build index for scene " + name);
    // Indices may arrive in any order and leave gaps: index 3 in an empty registry makes four
    // slots, with 0 to 2 lacking a builder. BuildIndexOf skips such slots, though
    // SceneCountInBuild counts them. Registering an index again replaces its scene.
    if (sceneRegistry_.size() <= size_t(buildIndex)) sceneRegistry_.resize(size_t(buildIndex) + 1);
    sceneRegistry_[size_t(buildIndex)] = {name, std::move(builder)};
}

bool Runtime::HasScene(const std::string& name) const { return BuildIndexOf(name) >= 0; }

int Runtime::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < sceneRegistry_.size(); ++i) {
        if (sceneRegistry_[i].builder && sceneRegistry_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Runtime::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    templates_[path] = std::move(builder);
}

// ---- the frame ----

void Runtime::RunFrame(float dt) {
    // Written as a negation so that NaN, which fails every comparison, is refused too. Zero is
    // accepted.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) {
        Log::Warning("RunFrame: ignoring a frame time that is not a finite positive number");
        return;
    }
    clock.frame++;
    clock.unscaledDeltaTime = dt;
    // At timeScale 0.5 a 0.02 s frame adds 0.01 to time but the full 0.02 to unscaledTime.
    clock.deltaTime = dt * clock.timeScale;
    clock.unscaledTime += dt;
    clock.time += clock.deltaTime;

    // Answers of the online services land first, so every component sees them this frame.
    FrameStart::DrainAll();
    RunPendingStarts();

    // With a time scale of zero no fixed step runs, yet Update and the rest of the frame still do.
    if (clock.timeScale > 0.0f) {
        clock.fixedAccumulator += clock.deltaTime;
        int steps = 0;
        const double step = clock.fixedDeltaTime;
        // A 0.05 s frame on an empty accumulator runs two 0.02 s steps and carries 0.01 over. The
        // small tolerance keeps rounding from pushing a due step into the next frame.
        while (clock.fixedAccumulator + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
            clock.fixedAccumulator -= step;
            ++steps;
            clock.fixedStep++;
            clock.fixedTime += step;
            clock.inFixedStep = true;
            ForEachIn(fixedUpdate_, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
            // Systems are walked by index because a hook may add one through GetOrAddSystem and
            // make the vector reallocate.
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Simulate(clock.fixedDeltaTime);
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterSimulate();
            // Phase 1 follows each fixed step; phase 0 comes after Update and phase 2 after the
            // GUI pass.
            ResumeRoutines(1);
            clock.inFixedStep = false;
        }
        // Past the catch-up cap the simulation drops time rather than spiral.
        if (clock.fixedAccumulator >= step) clock.fixedAccumulator = std::fmod(clock.fixedAccumulator, step);
    }

    // Starts behaviours created during the fixed steps, so that they get their first Update in
    // this frame.
    RunPendingStarts();
    ForEachIn(update_, "Update", [](Behaviour& b) { b.Update(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameUpdate();
    ResumeRoutines(0);
    RunDueInvokes();
    // Only moves due objects to the destroy queue; they still receive LateUpdate and OnGUI before
    // ProcessDestroyQueue ends them.
    RunDueDestroys();
    ForEachIn(lateUpdate_, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginGUI();
    ForEachIn(onGUI_, "OnGUI", [](Behaviour& b) { b.OnGUI(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndGUI();

    ResumeRoutines(2);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    ProcessDestroyQueue();
    ProcessSceneRequests();
    // Must come after every ForEachIn of the frame, as it shifts entries and a running loop would
    // skip some.
    CompactLists();
    CompactRoutines();
}

template <class F>
void Runtime::ForEachIn(CallbackList& list, const char* method, F&& call) {
    // The map gives ascending execution order, and its nodes stay put when a callback registers a
    // behaviour with a new order. The bucket may grow or gain nulls meanwhile, so size and entry
    // are read afresh on each pass.
    for (auto it = list.begin(); it != list.end(); ++it) {
        std::vector<Behaviour*>& bucket = it->second;
        for (size_t i = 0; i < bucket.size(); ++i) {
            Behaviour* b = bucket[i];
            if (!b || !b->started_ || !b->enabled_ || !b->owner_->activeInHierarchy()) continue;
            Guarded(*b, method, [&] { call(*b); });
        }
    }
}

// ---- lifecycle ----

void Runtime::Register(Behaviour& b) {
    CallbackList* lists[4] = {&fixedUpdate_, &update_, &lateUpdate_, &onGUI_};
    for (int i = 0; i < 4; ++i) {
        if (!(b.callbacks_ & kListBits[i])) continue;
        auto& bucket = (*lists[i])[b.executionOrder_];
        // The remembered slot lets Unregister find the entry without a search; -1 means the
        // behaviour is not in that list.
        b.listSlot_[i] = static_cast<int>(bucket.size());
        bucket.push_back(&b);
    }
}

void Runtime::Unregister(Behaviour& b) {
    CallbackList* lists[4] = {&fixedUpdate_, &update_, &lateUpdate_, &onGUI_};
    for (int i = 0; i < 4; ++i) {
        if (b.listSlot_[i] < 0) continue;
        auto& bucket = (*lists[i])[b.executionOrder_];
        if (size_t(b.listSlot_[i]) < bucket.size() && bucket[size_t(b.listSlot_[i])] == &b) {
            // Nulled, not erased, so that a loop over this bucket keeps its position. CompactLists
            // closes the gap later.
            bucket[size_t(b.listSlot_[i])] = nullptr;
        }
        b.listSlot_[i] = -1;
        listsDirty_ = true;
    }
}

void Runtime::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    CallbackList* lists[4] = {&fixedUpdate_, &update_, &lateUpdate_, &onGUI_};
    for (int i = 0; i < 4; ++i) {
        for (auto& [order, bucket] : *lists[i]) {
            // Packs in place and keeps the order: [A, null, C] becomes [A, C], and C's slot
            // changes from 2 to 1. The slot must follow the move or Unregister would miss the
            // entry.
            size_t out = 0;
            for (Behaviour* b : bucket) {
                if (!b) continue;
                b->listSlot_[i] = static_cast<int>(out);
                bucket[out++] = b;
            }
            bucket.resize(out);
        }
    }
}

void Runtime::OnComponentAdded(GameObject& owner, Behaviour& b) {
    // During a build nothing is woken yet, so hooks do not meet a half-built hierarchy.
    if (building_ > 0) {
        pendingWake_.push_back(Ref<Behaviour>(b));
        return;
    }
    if (!owner.activeInHierarchy()) return;  // woken when its object is switched on
    std::vector<Behaviour*> one{&b};
    Wake(one);
}

// Works in two passes so that every Awake in the batch runs before the first OnEnable. The stable
// sort puts order -10 ahead of 0 and leaves equal orders as found. Refs are needed because an
// earlier hook may destroy a later entry. A disabled behaviour on an active object is awoken but
// not enabled.
void Runtime::Wake(std::vector<Behaviour*>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->executionOrder_ < b->executionOrder_; });
    std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
    for (auto& r : refs) {
        Behaviour* b = r.Get();
        if (b && !b->awoken_ && !b->destroyQueued_ && b->owner_->activeInHierarchy()) AwakeBehaviour(*b);
    }
    for (auto& r : refs) {
        Behaviour* b = r.Get();
        if (b && b->awoken_ && !b->enableCalled_ && b->enabled_ && b->owner_->activeInHierarchy()) EnableBehaviour(*b);
    }
}

void Runtime::AwakeBehaviour(Behaviour& b) {
    // Set before the hook runs, so a nested Wake from inside Awake cannot wake it twice. It stays
    // set if Awake throws.
    b.awoken_ = true;
    Register(b);
    Guarded(b, "Awake", [&] { b.Awake(); });
}

void Runtime::EnableBehaviour(Behaviour& b) {
    // This flag pairs the hooks: OnDisable runs only after an OnEnable, and once for each.
    b.enableCalled_ = true;
    Guarded(b, "OnEnable", [&] { b.OnEnable(); });
    if (!b.started_) QueueStart(b);
}

void Runtime::DisableBehaviour(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    Guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void Runtime::QueueStart(Behaviour& b) {
    if (b.startQueued_) return;
    b.startQueued_ = true;
    pendingStart_.push_back(Ref<Behaviour>(b));
}

void Runtime::RunPendingStarts() {
    // Starts may create objects whose starts also belong before this frame's updates.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        std::vector<Ref<Behaviour>> batch;
        // Swapping leaves the member free to collect new starts while this batch runs. Whatever is
        // left after 64 rounds waits for the next call.
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Behaviour* b = r.Get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour that is disabled now is dropped here and
            // queued again by its next EnableBehaviour.
            b->startQueued_ = false;
            if (b->started_ || b->destroyQueued_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            Guarded(*b, "Start", [&] { b->Start(); });
        }
    }
}

void Runtime::OnObjectActivated(GameObject& object) {
    std::vector<Behaviour*> list;
    ForSubtree(object, [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Behaviour* b : BehavioursOf(o)) list.push_back(b);
    });
    if (building_ > 0) {
        for (Behaviour* b : list) pendingWake_.push_back(Ref<Behaviour>(b));
        return;
    }
    Wake(list);
}

void Runtime::OnObjectDeactivated(GameObject& object) {
    ForSubtree(object, [&](GameObject& o) {
        if (o.activeInHierarchy()) return;
        for (Behaviour* b : BehavioursOf(o)) DisableBehaviour(*b);
    });
    EndRoutinesOf(object, true);
}

void Runtime::OnBehaviourEnabledChanged(Behaviour& b) {
    // Before Awake a change needs no hook, because Wake reads enabled_ when its turn comes.
    if (!b.awoken_) return;
    if (b.enabled_ && b.owner_->activeInHierarchy() && !b.enableCalled_) {
        EnableBehaviour(b);
    } else if (!b.enabled_) {
        DisableBehaviour(b);
    }
}

// ---- destruction ----

void Runtime::QueueDestroy(Object& object, float delay) {
    if (delay > 0.0f) {
        // The object is not marked yet, so an immediate Destroy can still overtake this one; the
        // Ref then reads null when the time comes.
        delayedDestroys_.push_back({clock.time + delay, Ref<Object>(object)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* b = dynamic_cast<Behaviour*>(&object)) {
        if (b->destroyQueued_) return;
        b->destroyQueued_ = true;
    }
    destroyQueue_.push_back(Ref<Object>(object));
}

void Runtime::RunDueDestroys() {
    if (delayedDestroys_.empty()) return;
    std::vector<DelayedDestroy> keep;
    std::vector<Ref<Object>> due;
    for (auto& d : delayedDestroys_) {
        if (clock.time + kTimeSlack >= d.due) {
            due.push_back(d.object);
        } else {
            keep.push_back(d);
        }
    }
    delayedDestroys_.swap(keep);
    // By now the remaining entries are back in the member, so the list is whole before anything is
    // queued.
    for (auto& r : due) {
        if (Object* o = r.Get()) QueueDestroy(*o, 0.0f);
    }
}

void Runtime::ProcessDestroyQueue() {
    // OnDestroy hooks may queue more objects, which further rounds take up; after 64 the rest stay
    // for the next frame.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            Object* o = r.Get();
            // An earlier entry may have taken this one with it, as when a parent and its child are
            // both queued.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

void Runtime::TearDownHierarchy(GameObject& object) {
    std::vector<Ref<Behaviour>> all;
    ForSubtree(object, [&](GameObject& o) {
        // Marking every object makes a later immediate QueueDestroy on it do nothing, even from
        // the hooks below.
        o.destroyQueued_ = true;
        for (Behaviour* b : BehavioursOf(o)) all.push_back(Ref<Behaviour>(b));
    });
    // All OnDisable hooks finish before the first OnDestroy, so no behaviour is destroyed while a
    // relative is still enabled. One that never awoke gets no OnDestroy.
    for (auto& r : all)
        if (Behaviour* b = r.Get()) DisableBehaviour(*b);
    for (auto& r : all) {
        Behaviour* b = r.Get();
        if (b && b->awoken_) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    EndRoutinesOf(object, true);
}

void Runtime::DestroyNow(GameObject& object) {
    Ref<GameObject> self(object);
    TearDownHierarchy(object);
    // A hook may already have destroyed this object by another route.
    if (!self) return;
    object.transform().DetachFromParent();
    // The subtree is gathered after the hooks, since they may have added or moved children.
    std::vector<GameObject*> subtree;
    ForSubtree(object, [&](GameObject& o) { subtree.push_back(&o); });
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (GameObject* o : subtree) {
        // Lists hold raw pointers, so each behaviour must leave them before its memory goes.
        for (Behaviour* b : BehavioursOf(*o)) Unregister(*b);
        o->transform_->parent_ = nullptr;
        o->transform_->children_.clear();
        // Release hands over ownership, and the objects are freed together only once every parent
        // and child link is cut.
        if (o->scene_) doomed.push_back(o->scene_->Release(*o));
    }
    doomed.clear();
}

void Runtime::DestroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Warning("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    GameObject& owner = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        DisableBehaviour(*b);
        if (b->awoken_) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        Unregister(*b);
        StopRoutines(*b, nullptr);
    }
    auto& list = owner.components_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &c) {
            // Ownership moves out before the erase, so the component is freed after the owner's
            // list has already closed up.
            std::unique_ptr<Component> doomed = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

}  // namespace engine
