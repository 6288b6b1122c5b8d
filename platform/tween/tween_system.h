#pragma once
// The frame's side of the tweens: every running tween, stepped once a frame after the
// components' frame callbacks. Game code uses the `Tween` facade; this is found on the runtime.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/tween/tween.h"

namespace engine {

class TweenSystem final : public EngineSystem {
public:
    struct Spec {
        TweenKind kind = TweenKind::Move;
        TweenMethod method = TweenMethod::To;
        Vector3 amount;              // transform tweens
        float from = 0.0f, to = 0.0f;  // value tweens
        TweenOptions options;
        std::function<void(float)> onUpdate;
        std::string onUpdateMethod;
    };

    TweenId Add(GameObject& target, Spec spec);
    void Stop(const GameObject& target);
    void Stop(TweenId id);
    void SetPaused(const GameObject& target, bool paused);
    bool IsTweening(const GameObject& target) const;
    bool IsRunning(TweenId id) const;

    void FrameUpdate() override;

private:
    struct State {
        TweenId id = 0;
        Ref<GameObject> target;
        Spec spec;
        bool hasCompleteTarget = false;
        long createdFrame = 0;
        float delayLeft = 0.0f;
        bool begun = false;
        bool reverse = false;
        bool dead = false;
        bool paused = false;
        float duration = 0.0f;
        float elapsed = 0.0f;
        Vector3 start, end;
    };

    void Step(State& s, GameObject& target, float dt);
    void Begin(State& s, GameObject& target, float dt);
    void Apply(State& s, GameObject& target, float share);
    void EndRun(State& s, GameObject& target);

    std::vector<std::unique_ptr<State>> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace engine
