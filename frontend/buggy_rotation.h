#pragma once
// Lets the player spin the shown buggy with one finger (or a mouse drag): while enabled it keeps a
// one-finger rotation recogniser registered, and every rotation step turns the buggy about its
// own vertical axis, five degrees for each degree the finger sweeps.
#include "platform/core/engine.h"
#include "platform/gesture/gestures.h"

namespace Velomark {

class BuggyRotation : public engine::Behaviour {
public:
    static constexpr float kTurnPerDegree = 5.0f;

    engine::Ref<engine::Transform> buggyTransform;
    // The hint that shows the player the buggy can be turned; hidden at the first turn.
    engine::Ref<engine::GameObject> tutorial;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One recognised step of the finger, in degrees clockwise on screen.
    void OnRotationStep(float deltaDegrees);
    bool gestureRegistered() const { return gesture_ != 0; }

private:
    void RemoveGesture();
    engine::GestureId gesture_ = 0;
};

}  // namespace Velomark
