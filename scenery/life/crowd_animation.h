#pragma once
// A crowd figure that keeps changing what it does: every 5 to 9 whole seconds it cross-fades to
// one of its clips, chosen at random.
#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"

namespace Velomark {

class RandomCrowdAnimation : public engine::Behaviour {
public:
    int RandLow = 5;
    int RandHigh = 10;
    float intTimer = 0.0f;
    std::vector<std::string> AnimationNames;
    bool StartRandomizing = false;
    std::string NextAnimName = "idle";

    static constexpr float kFadeSeconds = 0.5f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Animation> animation_;
};

}  // namespace Velomark
