#pragma once
// Shakes its object's local rotation on request, fading out over the shake's duration: the
// hit of a moving hurdle, for instance. One shake runs at a time; requests during a shake only
// raise it.
#include "platform/core/engine.h"

class CameraShake : public engine::Behaviour {
public:
    // Shakes once at start, to try the values out.
    bool debugMode = false;
    // The configured strength: every request starts from it, however the previous shake faded.
    float shakeAmount = 1.0f;
    // Time left of the running shake; it decays by the frame time's share every frame.
    float shakeDuration = 0.5f;
    float shakePercentage = 0.0f;
    float startAmount = 0.0f;
    float startDuration = 0.0f;
    bool isRunning = false;
    bool smooth = false;
    float smoothAmount = 5.0f;

    // The running shake's strength; it fades from startAmount to nothing.
    float currentShakeAmount = 0.0f;

    static constexpr float kDefaultDuration = 0.5f;
    // The shake ends once less than this is left.
    static constexpr float kEndDuration = 0.01f;

    void Start() override;
    // Routines end with their object; the shake settles so the next request starts afresh.
    void OnDisable() override;

    // A shake of the configured strength for kDefaultDuration.
    void ShakeCamera();
    // Raises the shake by `amount` (on the configured strength when none runs) and lengthens it.
    void ShakeCamera(float amount, float duration);

    static void Methods(engine::MethodTable<CameraShake>& m);

private:
    engine::Routine Shake();
};
