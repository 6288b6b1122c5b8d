/*
 * Ties a finger gesture to the buggy's turn: OnEnable registers a recogniser, each step it reports
 * goes to OnRotationStep, and disabling or destroying removes it. A non-zero gesture_ means one is
 * registered, which makes repeated calls harmless.
 */
#include "frontend/buggy_rotation.h"

#include <memory>

#include "platform/gesture/one_finger_rotation.h"

namespace Velomark {

void BuggyRotation::OnEnable() {
    if (gesture_ != 0) return;
    auto recognizer = std::make_unique<engine::OneFingerRotation>();
    // The recogniser can outlive this component only within the frame it is removed in.
    recognizer->onRotation = [self = engine::Ref<BuggyRotation>(this)](const engine::OneFingerRotation::Step& step) {
        if (BuggyRotation* r = self.Get()) r->OnRotationStep(step.deltaDegrees);
    };
    gesture_ = engine::Gestures::Current().Add(std::move(recognizer));
}

void BuggyRotation::OnDisable() { RemoveGesture(); }
void BuggyRotation::OnDestroy() { RemoveGesture(); }

void BuggyRotation::RemoveGesture() {
    if (gesture_ == 0) return;
    // During shutdown the runtime may already be gone; then only the id is cleared.
    if (engine::Runtime::CurrentOrNull()) engine::Gestures::Current().Remove(gesture_);
    gesture_ = 0;
}

void BuggyRotation::OnRotationStep(float deltaDegrees) {
    if (engine::GameObject* hint = tutorial.Get()) hint->SetActive(false);
    engine::Transform* buggy = buggyTransform.Get();
    if (!buggy) return;
    // A sweep of 10 degrees turns the buggy by 50.
    buggy->Rotate(engine::Vector3(0.0f, deltaDegrees * kTurnPerDegree, 0.0f), engine::Space::Self);
}

}  // namespace Velomark
