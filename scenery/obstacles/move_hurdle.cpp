/*
 * Turns a prop's scene settings into one tween on its target, which can then be paused, resumed or
 * stopped. Launch is the shared path: it resolves the target, has Arguments translate the settings
 * into the launcher's types, and hands both to engine::Tween. startAnimDisableOnComplete takes the
 * same path but first saves the target's position and asks to be called back at DisableTarget,
 * which hides the target and puts it back there.
 */
#include "scenery/obstacles/move_hurdle.h"

#include <array>

namespace Velomark {

using engine::GameObject;
using engine::Log;

namespace {

// Entries must stay in the order of EaseType, because the enum value is used as the index in both
// directions. A surplus name fails to compile, but a missing one compiles and leaves the last
// entry empty.
constexpr std::array<std::string_view, MoveHurdle::kEaseTypeCount> kEaseNames = {
    "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine", "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc", "linear", "spring", "easeInBounce", "easeOutBounce",
    "easeInOutBounce", "easeInBack", "easeOutBack", "easeInOutBack", "easeInElastic", "easeOutElastic",
    "easeInOutElastic", "punch"};

template <class E, size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, E value) {
    // A negative value such as -1 turns into a huge size_t, so the one upper bound check catches
    // it too.
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : std::string_view("?");
}

}  // namespace

std::string_view MoveHurdle::NameOf(Method m) {
    static constexpr std::array<std::string_view, 5> names = {"add", "by", "from", "to", "update"};
    return Pick(names, m);
}
std::string_view MoveHurdle::NameOf(MethodType t) {
    static constexpr std::array<std::string_view, 3> names = {"move", "rotate", "scale"};
    return Pick(names, t);
}
std::string_view MoveHurdle::NameOf(EaseType e) { return Pick(kEaseNames, e); }
std::string_view MoveHurdle::NameOf(LoopType l) {
    static constexpr std::array<std::string_view, 3> names = {"none", "loop", "pingPong"};
    return Pick(names, l);
}

// The match is exact, including case; the index found is the enum value, so "easeInCubic" at index
// 3 gives EaseType::easeInCubic.
std::optional<MoveHurdle::EaseType> MoveHurdle::EaseTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kEaseNames.size(); ++i)
        if (kEaseNames[i] == name) return static_cast<EaseType>(i);
    return std::nullopt;
}

// Start invokes "startAnim" and startAnimDisableOnComplete passes "DisableTarget" as plain
// strings, so renaming either entry means changing those strings as well.
void MoveHurdle::Methods(engine::MethodTable<MoveHurdle>& m) {
    m.Add("startAnim", &MoveHurdle::startAnim);
    m.Add("startAnimDisableOnComplete", &MoveHurdle::startAnimDisableOnComplete);
    m.Add("DisableTarget", &MoveHurdle::DisableTarget);
    m.Add("pauseAnim", &MoveHurdle::pauseAnim);
    m.Add("resumeAnim", &MoveHurdle::resumeAnim);
    m.Add("stopAnim", &MoveHurdle::stopAnim);
    m.Add("stopOnCompleteSingleIteration", &MoveHurdle::stopOnCompleteSingleIteration);
    m.Add("Restart", &MoveHurdle::Restart);
}

// Each setting goes from enum to name to engine enum, so the numeric orders on the two sides need
// not agree. One unknown name rejects the whole tween rather than falling back to a default.
std::optional<MoveHurdle::TweenArguments> MoveHurdle::Arguments() const {
    const std::optional<engine::TweenKind> kind = engine::TweenKindFromName(NameOf(type));
    const std::optional<engine::TweenMethod> how = engine::TweenMethodFromName(NameOf(method));
    const std::optional<engine::Ease> ease = engine::EaseFromName(NameOf(easetype));
    const std::optional<engine::TweenLoop> loop = engine::TweenLoopFromName(NameOf(loopType));
    if (!kind || !how || !ease || !loop) {
        Log::Warning("MoveHurdle on '" + name() + "': the tween " + std::string(NameOf(type)) + std::string(NameOf(method)) +
                     " (" + std::string(NameOf(easetype)) + ", " + std::string(NameOf(loopType)) +
                     ") is not one the tweens know; nothing moves");
        return std::nullopt;
    }
    TweenArguments a;
    a.kind = *kind;
    a.method = *how;
    a.amount = engine::Vector3(XValue, YValue, ZValue);
    a.options.time = duration;
    // Delay belongs to the tween and applies on every launch, while startDelay only postpones the
    // launch made by Start. With startDelay 2 and Delay 1, movement begins about 3 seconds after
    // Start.
    a.options.delay = Delay;
    a.options.ease = *ease;
    a.options.loop = *loop;
    // Local space matches originalPos, which is saved and restored as a local position.
    a.options.local = true;
    a.options.ignoreTimeScale = ignoreTimeScale;
    return a;
}

GameObject* MoveHurdle::Target() {
    GameObject* t = target.Get();
    if (!t) log_.Warning("no target", "'" + name() + "' has no target to move; skipped");
    return t;
}

void MoveHurdle::Start() {
    if (PlayOnStart) Invoke("startAnim", startDelay);
}

void MoveHurdle::Launch(const char* onComplete) {
    GameObject* t = Target();
    if (!t) return;
    std::optional<TweenArguments> a = Arguments();
    if (!a) return;
    if (onComplete) {
        a->options.onComplete = onComplete;
        // The callback goes to this object, not to the moved target, because DisableTarget is a
        // method of this component.
        a->options.onCompleteTarget = gameObject();
    }
    engine::Tween::Launch(*t, a->kind, a->method, a->amount, a->options);
}

void MoveHurdle::startAnim() { Launch(nullptr); }

void MoveHurdle::startAnimDisableOnComplete() {
    // Saved before the launch, while the tween has not yet moved the target.
    if (GameObject* t = Target()) originalPos = t->transform().localPosition();
    Launch("DisableTarget");
}

// Relies on startAnimDisableOnComplete having run first; called alone, it moves the target to
// whatever originalPos already holds.
void MoveHurdle::DisableTarget() {
    GameObject* t = Target();
    if (!t) return;
    t->SetActive(false);
    t->transform().SetLocalPosition(originalPos);
}

void MoveHurdle::pauseAnim() {
    if (GameObject* t = Target()) engine::Tween::Pause(*t);
}
void MoveHurdle::resumeAnim() {
    if (GameObject* t = Target()) engine::Tween::Resume(*t);
}
void MoveHurdle::stopAnim() {
    if (GameObject* t = Target()) engine::Tween::Stop(*t);
}

void MoveHurdle::stopOnCompleteSingleIteration() { StartCoroutine(PauseAfterOneRun()); }

engine::Routine MoveHurdle::PauseAfterOneRun() {
    // The wait counts from this call, not from the tween's launch, so the two should begin
    // together. With duration 1 and Delay 0.5 the pause comes after about 1.5 seconds, which halts
    // a looping tween after its first pass.
    co_await engine::wait::Seconds{duration + Delay};
    pauseAnim();
}

void MoveHurdle::Restart() {
    transform().SetLocalPosition(engine::Vector3::zero());
    startAnim();
}

}  // namespace Velomark
