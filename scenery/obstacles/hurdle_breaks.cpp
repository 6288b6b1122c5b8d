/*
 * Two props that react to a car and then finish on their own. HurdelScript works on solid contact:
 * it frees its child pieces, asks the tagged camera to shake, plays its sound and schedules its
 * own removal. ObstacleHit works on a trigger: it latches isHit, swaps its two looks and runs
 * Shake, a coroutine that nudges camTransform while duration counts down. The countdown is scaled
 * by decreaseFactor, so Start has to vet that value before a hit arrives.
 */
#include "scenery/obstacles/hurdle_breaks.h"

#include <cmath>

#include "platform/audio/audio.h"
#include "race/camera/camera_shake.h"
#include "scenery/obstacles/obstacle_links.h"

namespace Velomark {

using engine::GameObject;
using engine::Vector3;

void HurdelScript::Start() { camera = GameObject::FindWithTag(kCameraTag); }

void HurdelScript::OnCollisionEnter(engine::Collision& collision) {
    // The negated comparison leaves the hurdle standing at a speed of exactly 1, and also when the
    // speed is NaN.
    if (HitTag(collision) != kCarTag || !(collision.relativeVelocity.magnitude() > kBreakSpeed)) return;
    if (!StandAloneHurdle) {
        // The hurdle's own box goes off first, so the pieces do not push against it once their
        // boxes and bodies come alive.
        if (auto* own = GetComponent<engine::BoxCollider>()) own->SetEnabled(false);
        for (engine::Transform* child : transform().children()) {
            GameObject& piece = child->gameObject();
            if (auto* box = piece.GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
            if (auto* body = piece.GetComponent<engine::Rigidbody>()) {
                body->SetKinematic(false);
            } else {
                log_.Info("piece body", "piece '" + piece.name() + "' of '" + name() + "' has no rigid body; it stays put");
            }
        }
    }
    // Looked up again at the hit, because Start may have run before a tagged camera existed.
    if (!camera) camera = GameObject::FindWithTag(kCameraTag);
    GameObject* cam = camera.Get();
    if (CameraShake* shake = cam ? cam->GetComponent<CameraShake>() : nullptr) {
        shake->ShakeCamera();
    } else {
        log_.Info("no shake", cam ? "the main camera has no camera shake; it does not shake"
                                  : "no object is tagged \"MainCamera\"; no camera shakes");
    }
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
    engine::Destroy(gameObject(), kClearAfter);
}

void ObstacleHit::Start() {
    // At 0 or below, duration would not fall; NaN fails the first test as well.
    if (decreaseFactor > 0.0f && std::isfinite(decreaseFactor)) return;
    engine::Log::Warning("ObstacleHit on '" + name() + "': a shake decrease factor of " + std::to_string(decreaseFactor) +
                         " would never end the shake; refused, 1 is used");
    decreaseFactor = 1.0f;
}

void ObstacleHit::OnTriggerEnter(engine::Collider& other) {
    if (isHit || !other.gameObject().CompareTag(kPlayerTag)) return;
    // Nothing here clears the latch, so a car with several tagged colliders starts one shake, not
    // several.
    isHit = true;
    duration = shakeDuration;
    engine::Log::Info("Obstacle '" + name() + "' knocked down by '" + other.transform().root().gameObject().name() + "'");
    if (GameObject* broken = breakEffect.Get()) broken->SetActive(true);
    if (GameObject* whole = obstacleMesh.Get()) whole->SetActive(false);
    if (!camTransform) {
        log_.Info("no camera", "'" + name() + "' has no camera to shake; skipped");
        return;
    }
    orignalPos = camTransform->localPosition();
    StartCoroutine(Shake());
}

engine::Routine ObstacleHit::Shake() {
    // A camera that something else places every frame (the race's chase camera) keeps the place
    // it is given: putting it back where it stood at the hit would throw it there for a frame.
    bool driven = false;
    Vector3 lastSet = orignalPos;
    Vector3 lastNudge = Vector3::zero();
    while (duration > 0.0f) {
        engine::Transform* cam = camTransform.Get();
        if (!cam) co_return;
        if (cam->localPosition() != lastSet) driven = true;
        const Vector3 a = engine::Random::insideUnitSphere();
        const Vector3 b = engine::Random::insideUnitSphere();
        lastNudge = Vector3(a.x, 0.0f, b.z) * shakeAmount;
        // The nudge is added to wherever the camera stands now, so without another mover the
        // nudges pile up; that is why the end needs orignalPos.
        lastSet = cam->localPosition() + lastNudge;
        cam->SetLocalPosition(lastSet);
        duration -= engine::Time::deltaTime() * decreaseFactor;
        co_await engine::wait::Seconds(kShakeStep);
    }
    engine::Transform* cam = camTransform.Get();
    if (!cam) co_return;
    if (!driven && cam->localPosition() == lastSet) {
        cam->SetLocalPosition(orignalPos);
    } else if (cam->localPosition() == lastSet) {
        // Only the last nudge is taken off: a driven camera left at x 10.05 by a nudge of 0.05
        // returns to 10. If its driver has already moved it on, it is left alone.
        cam->SetLocalPosition(lastSet - lastNudge);
    }
}

}  // namespace Velomark
