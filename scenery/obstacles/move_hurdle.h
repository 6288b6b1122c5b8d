#pragma once
// A track object driven by a tween that the scene configures: a barrier that swings, a block
// that slides across the road, a sign that bobs. The settings pass to the tween launcher by name,
// so every name here must be one the launcher knows.
#include <optional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace Velomark {

class MoveHurdle : public engine::Behaviour {
public:
    enum class Method { add, by, from, to, update };
    enum class MethodType { move, rotate, scale };
    // In the launcher's order of its easings.
    enum class EaseType {
        easeInQuad, easeOutQuad, easeInOutQuad, easeInCubic, easeOutCubic, easeInOutCubic,
        easeInQuart, easeOutQuart, easeInOutQuart, easeInQuint, easeOutQuint, easeInOutQuint,
        easeInSine, easeOutSine, easeInOutSine, easeInExpo, easeOutExpo, easeInOutExpo,
        easeInCirc, easeOutCirc, easeInOutCirc, linear, spring, easeInBounce, easeOutBounce,
        easeInOutBounce, easeInBack, easeOutBack, easeInOutBack, easeInElastic, easeOutElastic,
        easeInOutElastic, punch,
    };
    enum class LoopType { none, loop, pingPong };
    static constexpr int kEaseTypeCount = static_cast<int>(EaseType::punch) + 1;

    engine::Ref<engine::GameObject> target;
    Method method = Method::to;
    MethodType type = MethodType::move;
    EaseType easetype = EaseType::linear;
    LoopType loopType = LoopType::none;
    float XValue = 0.0f;
    float YValue = 0.0f;
    float ZValue = 0.0f;
    float duration = 1.0f;
    float Delay = 0.0f;
    float startDelay = 0.0f;
    bool ignoreTimeScale = false;
    bool PlayOnStart = true;
    engine::Vector3 originalPos;

    static std::string_view NameOf(Method m);
    static std::string_view NameOf(MethodType t);
    static std::string_view NameOf(EaseType e);
    static std::string_view NameOf(LoopType l);
    static std::optional<EaseType> EaseTypeFromName(std::string_view name);

    // What startAnim hands the launcher.
    struct TweenArguments {
        engine::TweenKind kind = engine::TweenKind::Move;
        engine::TweenMethod method = engine::TweenMethod::To;
        engine::Vector3 amount;
        engine::TweenOptions options;
    };
    // Nothing (with a log line) when a name is not one the launcher knows.
    std::optional<TweenArguments> Arguments() const;

    void Start() override;

    void startAnim();
    void startAnimDisableOnComplete();
    void DisableTarget();
    void pauseAnim();
    void resumeAnim();
    void stopAnim();
    void stopOnCompleteSingleIteration();
    void Restart();

    static void Methods(engine::MethodTable<MoveHurdle>& m);

private:
    // The target, or null with a log line the first time it is missing.
    engine::GameObject* Target();
    void Launch(const char* onComplete);
    engine::Routine PauseAfterOneRun();
    engine::LogOnce log_{"MoveHurdle"};
};

}  // namespace Velomark
