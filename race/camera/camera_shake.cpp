/*
 * Turns its object by random amounts that fade out, all from one coroutine. Requests only write
 * the strength and duration fields and start Shake when isRunning is false; a running Shake picks
 * the new values up on its next pass. The local rotation is overwritten and ends at identity, so a
 * resting rotation belongs on a parent.
 */
#include "race/camera/camera_shake.h"

#include <cmath>

using engine::Log;
using engine::Mathf;
using engine::Quaternion;

void CameraShake::Methods(engine::MethodTable<CameraShake>& m) {
    m.Add("ShakeCamera", static_cast<void (CameraShake::*)()>(&CameraShake::ShakeCamera));
}

void CameraShake::Start() {
    if (debugMode) ShakeCamera();
}

void CameraShake::OnDisable() {
    // Without this check, disabling an idle object would wipe a rotation no shake had set.
    if (!isRunning) return;
    StopAllCoroutines();
    transform().SetLocalRotation(Quaternion::identity());
    currentShakeAmount = 0.0f;
    isRunning = false;
}

// During a shake this restarts the fade at the configured strength and duration instead of adding
// to them.
void CameraShake::ShakeCamera() {
    shakeDuration = kDefaultDuration;
    startAmount = shakeAmount;
    currentShakeAmount = startAmount;
    startDuration = kDefaultDuration;
    if (!isRunning) StartCoroutine(Shake());
}

void CameraShake::ShakeCamera(float amount, float duration) {
    if (!std::isfinite(amount) || !std::isfinite(duration)) {
        Log::Warning("CameraShake on '" + name() + "': a shake of " + std::to_string(amount) + " for " +
                     std::to_string(duration) + " s is not a shake; ignored");
        return;
    }
    // With shakeAmount 1, a request of 0.5 starts at 1.5 when idle; during a shake that has faded
    // to 0.6 it gives 1.1.
    startAmount = (isRunning ? currentShakeAmount : shakeAmount) + amount;
    currentShakeAmount = startAmount;
    shakeDuration += duration;
    startDuration = shakeDuration;
    if (!isRunning) StartCoroutine(Shake());
}

engine::Routine CameraShake::Shake() {
    isRunning = true;
    while (shakeDuration > kEndDuration) {
        const engine::Vector3 rotationAmount = engine::Random::insideUnitSphere() * currentShakeAmount;
        shakePercentage = shakeDuration / startDuration;
        // The strength follows the share of time left: 0.25 of 0.5 s gives half of startAmount.
        currentShakeAmount = startAmount * shakePercentage;
        const float dt = engine::Time::deltaTime();
        // Takes off a share of what is left, not dt itself, so the fade is exponential: from 0.5
        // down to 0.01 takes nearly 4 seconds.
        shakeDuration = Mathf::Lerp(shakeDuration, 0.0f, dt);
        const Quaternion shaken = Quaternion::Euler(rotationAmount);
        transform().SetLocalRotation(smooth ? Quaternion::Lerp(transform().localRotation(), shaken, dt * smoothAmount)
                                            : shaken);
        co_await engine::wait::NextFrame{};
    }
    transform().SetLocalRotation(Quaternion::identity());
    currentShakeAmount = 0.0f;
    isRunning = false;
}
