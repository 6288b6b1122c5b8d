/*
 * Callbacks through which AI cars and the player's car affect each other, plus a wheel effect. A
 * trigger sets reachedPlayerCar on the driver above an AI-tagged collider and clears it on exit,
 * and an AI car shoves a player-tagged body it hits. Separately, a per-frame check replays an
 * effect while a wheel spins fast.
 */
#include "cars/ai/ai_detectors.h"

#include "cars/ai/jx_ai_helper.h"
#include "platform/physics/physics.h"

using namespace engine;

void AICarDetctor::OnTriggerEnter(Collider& other) { Mark(other, true); }

void AICarDetctor::OnTriggerExit(Collider& other) { Mark(other, false); }

void AICarDetctor::Mark(Collider& other, bool inside) {
    if (!other.CompareTag("AI")) return;
    JX_AI_Helper* driver = other.GetComponentInParent<JX_AI_Helper>();
    if (!driver) {
        Log::Debug("AICarDetctor: '" + other.name() + "' is tagged AI but has no JX_AI_Helper above it");
        return;
    }
    driver->reachedPlayerCar = inside;
}

void AI_Collisions::OnCollisionEnter(Collision& collision) {
    const GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag("Player")) return;
    Rigidbody* body = collision.rigidbody.Get();
    if (!body) {
        Log::Debug("AI_Collisions: '" + other->name() + "' is tagged Player but has no rigid body");
        return;
    }
    body->AddForce(transform().forward().normalized() * kPush, ForceMode::VelocityChange);
}

void AccelUpgradeEffect::Start() {
    if (ParticleSystem* fx = effect.Get()) fx->Play();
}

void AccelUpgradeEffect::Update() {
    const WheelCollider* w = wheel.Get();
    ParticleSystem* fx = effect.Get();
    if (!w || !fx || w->rpm() < kFastRpm) return;
    // Just draws that are multiples of 50, such as 0 and 50, play it, so the spark is occasional.
    if (Random::Range(0, 100) % 50 == 0) fx->Play();
}
