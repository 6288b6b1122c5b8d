/*
 * Implements the tween calls and the system that runs them. A facade call packs its arguments into
 * a Spec, and TweenSystem::Add cleans the timing numbers and puts a State in the list. From the
 * next frame on, FrameUpdate passes it to Step, which counts down the delay, has Begin fix the
 * start, end and duration once, and then has Apply write the eased value to the transform or the
 * update call. EndRun lands on the final value, ends or restarts the tween and sends the
 * completion message. Stopping only sets a dead flag; FrameUpdate erases the dead after its pass.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <exception>

#include "platform/core/log.h"
#include "platform/tween/tween_system.h"

namespace engine {
namespace {

// Used where a tween is added. Stopping, pausing and asking go through GetSystem instead, and do
// nothing or answer false when there is no system yet.
TweenSystem& System() { return Runtime::Current().GetOrAddSystem<TweenSystem>(); }

// An infinite time, for one, would hold elapsed / duration at 0, and the tween would never arrive.
float FiniteOrZero(float v, const char* what) {
    if (std::isfinite(v)) return v;
    Log::Warning(std::string("Tween: a ") + what + " that is not a finite number counts as 0");
    return 0.0f;
}

// Scale is local whatever `local` says. Set must write in the same space this reads, or a tween
// would jump as it begins.
Vector3 Current(const GameObject& o, TweenKind kind, bool local) {
    const Transform& t = o.transform();
    switch (kind) {
        case TweenKind::Move: return local ? t.localPosition() : t.position();
        case TweenKind::Rotate: return local ? t.localEulerAngles() : t.eulerAngles();
        case TweenKind::Scale: return t.localScale();
        case TweenKind::Value: break;
    }
    return Vector3::zero();
}

void Set(GameObject& o, TweenKind kind, bool local, const Vector3& v) {
    Transform& t = o.transform();
    switch (kind) {
        case TweenKind::Move: local ? t.SetLocalPosition(v) : t.SetPosition(v); break;
        case TweenKind::Rotate: local ? t.SetLocalEulerAngles(v) : t.SetEulerAngles(v); break;
        case TweenKind::Scale: t.SetLocalScale(v); break;
        case TweenKind::Value: break;
    }
}

// Where a transform tween ends, from where it starts and the amount it was given.
Vector3 EndValue(TweenKind kind, TweenMethod method, const Vector3& start, const Vector3& amount) {
    switch (method) {
        case TweenMethod::To:
        case TweenMethod::Update:
            // From 350 degrees to 10 the end becomes 350 + 20 = 370, so the turn is 20 degrees
            // forward and not 340 back.
            if (kind != TweenKind::Rotate) return amount;
            // Angles read back in 0..360: each axis goes the shorter way round.
            return {start.x + Mathf::DeltaAngle(start.x, amount.x), start.y + Mathf::DeltaAngle(start.y, amount.y),
                    start.z + Mathf::DeltaAngle(start.z, amount.z)};
        case TweenMethod::From: return start;
        case TweenMethod::Add: return start + amount;
        // By depends on the kind. Rotation counts in full turns, so 0.25 adds 90 degrees; scale
        // multiplies, so 2 by 1.5 ends at 3; a move adds, as Add does.
        case TweenMethod::By:
            if (kind == TweenKind::Rotate) return start + amount * 360.0f;
            if (kind == TweenKind::Scale) return Vector3::Scale(start, amount);
            return start + amount;
    }
    return amount;
}

// Callers name T themselves, since it cannot be deduced from the nested braces.
template <class T>
std::optional<T> FromNames(std::string_view name, std::initializer_list<std::pair<std::string_view, T>> names) {
    for (const auto& [n, v] : names)
        if (n == name) return v;
    return std::nullopt;
}

// The transform is not read here: Begin takes the start value once the delay is over.
TweenId AddTransform(GameObject& target, TweenKind kind, TweenMethod method, const Vector3& amount,
                     const TweenOptions& options) {
    TweenSystem::Spec spec;
    spec.kind = kind;
    spec.method = method;
    spec.amount = amount;
    spec.options = options;
    return System().Add(target, std::move(spec));
}

}  // namespace

std::optional<TweenLoop> TweenLoopFromName(std::string_view name) {
    return FromNames<TweenLoop>(name, {{"none", TweenLoop::None}, {"loop", TweenLoop::Loop},
                                       {"pingPong", TweenLoop::PingPong}});
}
// Value tweens have no name here, so "value" gives nothing.
std::optional<TweenKind> TweenKindFromName(std::string_view name) {
    return FromNames<TweenKind>(name, {{"move", TweenKind::Move}, {"rotate", TweenKind::Rotate},
                                       {"scale", TweenKind::Scale}});
}
std::optional<TweenMethod> TweenMethodFromName(std::string_view name) {
    return FromNames<TweenMethod>(name, {{"to", TweenMethod::To}, {"from", TweenMethod::From}, {"add", TweenMethod::Add},
                                         {"by", TweenMethod::By}, {"update", TweenMethod::Update}});
}

// ---- facade ----

TweenId Tween::MoveTo(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Move, TweenMethod::To, v, o);
}
// `v` is where the tween starts; it ends at the value the object has when the tween begins.
TweenId Tween::MoveFrom(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Move, TweenMethod::From, v, o);
}
TweenId Tween::MoveBy(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Move, TweenMethod::By, v, o);
}
TweenId Tween::RotateTo(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Rotate, TweenMethod::To, v, o);
}
TweenId Tween::RotateFrom(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Rotate, TweenMethod::From, v, o);
}
TweenId Tween::RotateBy(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Rotate, TweenMethod::By, v, o);
}
TweenId Tween::ScaleTo(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Scale, TweenMethod::To, v, o);
}
TweenId Tween::ScaleFrom(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Scale, TweenMethod::From, v, o);
}
TweenId Tween::ScaleBy(GameObject& t, const Vector3& v, const TweenOptions& o) {
    return AddTransform(t, TweenKind::Scale, TweenMethod::By, v, o);
}
TweenId Tween::Launch(GameObject& t, TweenKind kind, TweenMethod method, const Vector3& amount, const TweenOptions& o) {
    // AddTransform sets no numbers and no update call, so a value tween let through here would
    // have nothing to report to.
    if (kind == TweenKind::Value) {
        Log::Warning("Tween: a value tween on '" + t.name() + "' needs its numbers and an update call; nothing runs");
        return 0;
    }
    return AddTransform(t, kind, method, amount, o);
}

TweenId Tween::ValueTo(GameObject& owner, float from, float to, const TweenOptions& options,
                       std::function<void(float)> onUpdate) {
    TweenSystem::Spec spec;
    spec.kind = TweenKind::Value;
    // Cleaned here because Add checks only the time, speed and delay.
    spec.from = FiniteOrZero(from, "start value");
    spec.to = FiniteOrZero(to, "end value");
    spec.options = options;
    spec.onUpdate = std::move(onUpdate);
    return System().Add(owner, std::move(spec));
}

TweenId Tween::ValueTo(GameObject& owner, float from, float to, const TweenOptions& options,
                       const std::string& onUpdateMethod) {
    TweenSystem::Spec spec;
    spec.kind = TweenKind::Value;
    spec.from = FiniteOrZero(from, "start value");
    spec.to = FiniteOrZero(to, "end value");
    spec.options = options;
    // Apply sends this message to the owner with the number as a float inside std::any, so the
    // receiver must take out a float.
    spec.onUpdateMethod = onUpdateMethod;
    return System().Add(owner, std::move(spec));
}

void Tween::Stop(const GameObject& target) {
    if (TweenSystem* s = Runtime::Current().GetSystem<TweenSystem>()) s->Stop(target);
}
void Tween::Stop(TweenId id) {
    if (TweenSystem* s = Runtime::Current().GetSystem<TweenSystem>()) s->Stop(id);
}
void Tween::Pause(const GameObject& target) {
    if (TweenSystem* s = Runtime::Current().GetSystem<TweenSystem>()) s->SetPaused(target, true);
}
void Tween::Resume(const GameObject& target) {
    if (TweenSystem* s = Runtime::Current().GetSystem<TweenSystem>()) s->SetPaused(target, false);
}
bool Tween::IsTweening(const GameObject& target) {
    const TweenSystem* s = Runtime::Current().GetSystem<TweenSystem>();
    return s && s->IsTweening(target);
}
bool Tween::IsRunning(TweenId id) {
    const TweenSystem* s = Runtime::Current().GetSystem<TweenSystem>();
    return s && s->IsRunning(id);
}

// ---- system ----

TweenId TweenSystem::Add(GameObject& target, Spec spec) {
    auto s = std::make_unique<State>();
    s->id = nextId_++;
    s->target = Ref<GameObject>(target);
    TweenOptions& o = spec.options;
    // Negative values count as 0 too. With neither time nor speed, the tween reaches its end in
    // its first step.
    o.time = std::max(0.0f, FiniteOrZero(o.time, "time"));
    o.speed = std::max(0.0f, FiniteOrZero(o.speed, "speed"));
    o.delay = std::max(0.0f, FiniteOrZero(o.delay, "delay"));
    if (o.loop != TweenLoop::None && o.time <= 0.0f && o.speed <= 0.0f) {
        // A loop of no length would end and start again for ever within one frame.
        Log::Warning("Tween: a looping tween on '" + target.name() + "' has no time; it runs once");
        o.loop = TweenLoop::None;
    }
    // Records whether a target was given at all. EndRun can then tell "none given", where the
    // tween's own object is told, from "given but gone", where nobody is. It has to be read before
    // `spec` is moved away.
    s->hasCompleteTarget = static_cast<bool>(o.onCompleteTarget);
    s->spec = std::move(spec);
    s->delayLeft = s->spec.options.delay;
    // FrameUpdate passes over the tween until the frame number is higher than this.
    s->createdFrame = Runtime::Current().clock.frame;
    // Taken now, because the move into the list leaves `s` null.
    const TweenId id = s->id;
    tweens_.push_back(std::move(s));
    return id;
}

// Marks only. An update or completion call may stop tweens while FrameUpdate walks the list, and
// erasing here would shift the entries under it.
void TweenSystem::Stop(const GameObject& target) {
    for (auto& s : tweens_)
        if (s->target.Get() == &target) s->dead = true;
}

void TweenSystem::Stop(TweenId id) {
    for (auto& s : tweens_)
        if (s->id == id) s->dead = true;
}

// Touches the tweens in the list now, not those added later. A paused tween also stops counting
// down its delay.
void TweenSystem::SetPaused(const GameObject& target, bool paused) {
    for (auto& s : tweens_)
        if (s->target.Get() == &target) s->paused = paused;
}

// Delayed and paused tweens count as well.
bool TweenSystem::IsTweening(const GameObject& target) const {
    for (const auto& s : tweens_)
        if (!s->dead && s->target.Get() == &target) return true;
    return false;
}

// Also false once the target is gone, even before FrameUpdate has marked the tween dead.
bool TweenSystem::IsRunning(TweenId id) const {
    for (const auto& s : tweens_)
        if (s->id == id) return !s->dead && s->target.Get() != nullptr;
    return false;
}

void TweenSystem::FrameUpdate() {
    const Runtime::Clock& clock = Runtime::Current().clock;
    // Index loop: completion calls may start tweens, which wait for the next frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // This pointer stays good when a call adds a tween and the vector reallocates, because the
        // list holds unique_ptrs and the States themselves do not move.
        State* s = tweens_[i].get();
        if (s->dead || s->createdFrame >= clock.frame) continue;
        GameObject* target = s->target.Get();
        if (!target || target->isDestroyQueued()) {
            s->dead = true;  // the object went: so does its tween, without a word
            continue;
        }
        // Neither delay nor time passes for an inactive object; the tween carries on from the same
        // point later.
        if (!target->activeInHierarchy() || s->paused) continue;
        Step(*s, *target, s->spec.options.ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime);
    }
    std::erase_if(tweens_, [](const std::unique_ptr<State>& s) { return s->dead; });
}

void TweenSystem::Step(State& s, GameObject& target, float dt) {
    if (s.delayLeft > 0.0f) {
        s.delayLeft -= dt;
        if (s.delayLeft > Runtime::kTimeSlack) return;
        // What is left of the frame goes to the movement: a delay of 0.01 with a dt of 0.016
        // leaves 0.006. The max covers a delay that ended within the slack, where the remainder is
        // slightly negative.
        dt = std::max(0.0f, -s.delayLeft);
        s.delayLeft = 0.0f;
    }
    if (!s.begun) {
        // Runs once per tween. Later loops keep the same start and end, wherever the object has
        // been moved since.
        Begin(s, target, dt);
        // Begin ends an Update tween itself, and a failing update call inside it also sets `dead`.
        if (s.dead || s.spec.method == TweenMethod::Update) return;
    }
    s.elapsed += dt;
    // The zero test comes first, so the division below never sees a duration of 0.
    if (s.duration <= 0.0f || s.elapsed + Runtime::kTimeSlack >= s.duration) {
        EndRun(s, target);
        return;
    }
    Apply(s, target, s.elapsed / s.duration);
}

void TweenSystem::Begin(State& s, GameObject& target, float dt) {
    s.begun = true;
    const Spec& spec = s.spec;
    const TweenOptions& o = spec.options;
    // The number travels in x. Value tweens do not replace each other, so several can run on one
    // object.
    if (spec.kind == TweenKind::Value) {
        s.start = {spec.from, 0, 0};
        s.end = {spec.to, 0, 0};
    } else {
        // The newest tween of a kind owns that part of the transform: an older one still
        // running would fight it every frame.
        for (auto& other : tweens_) {
            // Newest means last to begin: a tween still in its delay is spared, and takes over
            // when its own turn comes. Moves in local and world space count as the same kind.
            if (other.get() != &s && other->begun && !other->dead && other->spec.kind == spec.kind &&
                other->target.Get() == &target)
                other->dead = true;
        }
        const Vector3 current = Current(target, spec.kind, o.local);
        if (spec.method == TweenMethod::From) {
            s.start = spec.amount;
            s.end = current;
        } else {
            s.start = current;
            s.end = EndValue(spec.kind, spec.method, current, spec.amount);
        }
    }
    // Speed wins over time when both are set: a distance of 10 at speed 5 takes 2 seconds. For
    // rotation the distance is in degrees.
    s.duration = o.speed > 0.0f ? Vector3::Distance(s.start, s.end) / o.speed : o.time;
    // With a dt of 0.02 and a time of 0.1 the object goes a fifth of the way and the tween is
    // over. It uses no easing and sends no completion message, as EndRun is not reached.
    if (spec.method == TweenMethod::Update) {
        // One frame's share of the way, as a call made every frame would take.
        const float share = s.duration > 0.0f ? Mathf::Clamp01(dt / s.duration) : 1.0f;
        Set(target, spec.kind, o.local, Vector3::LerpUnclamped(s.start, s.end, share));
        s.dead = true;
        return;
    }
    // Shows the start value before any time counts; for a value tween this is an extra update call
    // with `from`.
    Apply(s, target, 0.0f);
}

void TweenSystem::Apply(State& s, GameObject& target, float share) {
    // Reversing mirrors the time and not the value, so the way back retraces the same curve: share
    // 0.25 is evaluated at 0.75.
    const float eased = Evaluate(s.spec.options.ease, s.reverse ? 1.0f - share : share);
    // Unclamped because back, elastic and spring curves pass beyond the 0..1 range.
    const Vector3 v = Vector3::LerpUnclamped(s.start, s.end, eased);
    if (s.spec.kind != TweenKind::Value) {
        Set(target, s.spec.kind, s.spec.options.local, v);
        return;
    }
    try {
        // A function takes precedence over a method name; with neither, the tween just runs its
        // time.
        if (s.spec.onUpdate) {
            s.spec.onUpdate(v.x);
        } else if (!s.spec.onUpdateMethod.empty()) {
            target.SendMessage(s.spec.onUpdateMethod, std::any(v.x));
        }
    } catch (const std::exception& e) {
        Log::Error("Tween: the update call of a value tween on '" + target.name() + "' failed: " + e.what());
        // Ends the tween, so that a failing call is not repeated every frame.
        s.dead = true;
    }
}

void TweenSystem::EndRun(State& s, GameObject& target) {
    // The last frame usually overshoots the duration; a share of exactly 1 lands on the final
    // value all the same.
    Apply(s, target, 1.0f);
    switch (s.spec.options.loop) {
        case TweenLoop::None: s.dead = true; break;
        case TweenLoop::Loop:
            // Time beyond the end is dropped, not carried into the next run. The delay is waited
            // again before each run, with the object resting where this one ended.
            s.elapsed = 0.0f;
            s.delayLeft = s.spec.options.delay;
            break;
        case TweenLoop::PingPong:
            s.elapsed = 0.0f;
            s.reverse = !s.reverse;
            s.delayLeft = s.spec.options.delay;
            break;
    }
    // Sent at the end of every run, so a looping tween reports each round. The next run is already
    // set up by now, so the receiver may stop this tween.
    const std::string& method = s.spec.options.onComplete;
    if (method.empty()) return;
    GameObject* notify = s.hasCompleteTarget ? s.spec.options.onCompleteTarget.Get() : &target;
    if (!notify) return;  // the object to tell is gone: nobody is left to hear it
    // Copied: the call may stop this tween or start others, which can move the list.
    const std::string name = method;
    notify->SendMessage(name);
}

}  // namespace engine
