/*
 * Breaks a prop apart when it is hit hard enough. OnCollisionEnter compares the impact speed with
 * strength, and Break swaps the prop for its Chunks, pushes them and starts their fade, the
 * delayed loss of their colliders and, if asked for, the prop's own removal. TreeExplosion shares
 * only the response to a player hit, and UnfreezRigidBody lets its body move once something on one
 * layer touches it.
 */
#include "scenery/obstacles/destruction.h"

#include <cstdio>

#include "platform/audio/audio.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween.h"
#include "scenery/obstacles/obstacle_links.h"

namespace Velomark {

using engine::GameObject;
using engine::Random;
using engine::Rigidbody;
using engine::Vector3;

void destruction::Methods(engine::MethodTable<destruction>& m) { m.Add("DestructObject", &destruction::DestructObject); }

void destruction::Start() {
    // Varies the pitch so that identical props do not sound alike. The draw comes from
    // engine::Random, not from the scenery's separate stream.
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->pitch = Random::Range(0.7f, 1.1f);
    for (const auto& o : HidingObjs)
        if (GameObject* g = o.Get()) g->SetActive(true);
    const int layer = engine::LayerMask::NameToLayer(kLayerName);
    if (layer < 0) {
        log_.Info("no layer", std::string("no layer is named \"") + kLayerName + "\"; '" + name() + "' keeps its layer");
        return;
    }
    gameObject().SetLayer(layer);
}

void destruction::OnCollisionEnter(engine::Collision& collision) {
    const float speed = collision.relativeVelocity.magnitude();
    // A speed equal to strength leaves the prop whole, and so does a NaN, since the comparison is
    // then false.
    if (broken_ || !(speed > strength)) return;
    Break(collision, speed);
}

void destruction::Break(const engine::Collision& collision, float relativeSpeed) {
    // Set first, so further contacts cannot break the prop a second time.
    broken_ = true;
    const GameObject* hitter = collision.bodyObject();
    char line[200];
    // snprintf cuts the text to the buffer when the hitter's name is long; the prop's own name is
    // joined outside it.
    std::snprintf(line, sizeof line, "' broken by '%s' at %.1f m/s", hitter ? hitter->name().c_str() : "?",
                  static_cast<double>(relativeSpeed));
    engine::Log::Info("Prop '" + name() + line);

    for (const auto& o : HidingObjs)
        if (GameObject* g = o.Get()) g->SetActive(false);
    if (GameObject* fx = FX.Get()) fx->SetActive(true);
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
    // The prop is hidden rather than destroyed, because its sound, the LoosenChunks coroutine and
    // the pending Invoke still belong to it.
    if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (auto* body = GetComponent<Rigidbody>()) body->SetKinematic(true);

    const Vector3 heading = hitter ? hitter->transform().forward() : transform().forward();
    for (const auto& ref : Chunks) {
        GameObject* chunk = ref.Get();
        if (!chunk) continue;
        chunk->SetActive(true);
        if (auto* body = chunk->GetComponent<Rigidbody>()) {
            // The push grows with half the impact speed: at 20 m/s and an ExplosionForce of 3,
            // heading is multiplied by 30.
            body->AddRelativeForce(heading * (relativeSpeed * 0.5f) * ExplosionForce);
            body->AddRelativeTorque(heading * -ChunksRotation * Random::Range(-5.0f, 5.0f));
            body->AddRelativeTorque(Vector3(1.0f, 0.0f, 0.0f) * -ChunksRotation * Random::Range(-5.0f, 5.0f));
        } else {
            log_.Info("chunk body", "chunk '" + chunk->name() + "' has no rigid body; it does not fly");
        }
        if (auto* renderer = chunk->GetComponent<engine::Renderer>()) {
            engine::TweenOptions fade;
            fade.time = kChunkFadeSeconds;
            fade.ease = engine::Ease::Linear;
            // The callback holds Refs because the chunk may be destroyed during the fade; Get then
            // gives null and the step is skipped.
            engine::Ref<engine::Renderer> r(*renderer);
            engine::Ref<GameObject> piece(*chunk);
            engine::Tween::ValueTo(*chunk, 1.0f, 0.0f, fade, [r, piece](float alpha) {
                if (engine::Renderer* live = r.Get()) {
                    if (auto m = live->material()) m->color.a = alpha;
                }
                // Faded out and without colliders, a chunk would only fall unseen until the prop
                // goes; it leaves the world instead.
                if (alpha <= 0.0f) {
                    if (GameObject* gone = piece.Get()) gone->SetActive(false);
                }
            });
        }
    }
    StartCoroutine(LoosenChunks());

    if (HitTag(collision) == kPlayerTag) {
        if (!isCameraShake) {
            isCameraShake = true;
            ShakeRaceCameraOnObstacle(log_);
        }
        StopHittingCar(collision, log_);
    }
    // Without DestroyAftertime the broken prop stays in the scene, hidden.
    if (DestroyAftertime) Invoke("DestructObject", time);
}

engine::Routine destruction::LoosenChunks() {
    co_await engine::wait::Seconds(kChunkSolidSeconds);
    // Chunks may have gone during the wait, so each Ref is checked again. Only box and sphere
    // colliders are switched off.
    for (const auto& ref : Chunks) {
        GameObject* chunk = ref.Get();
        if (!chunk) continue;
        if (auto* box = chunk->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        if (auto* sphere = chunk->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    }
}

void destruction::DestructObject() { engine::Destroy(gameObject()); }

// Every hit by the player goes on to StopHittingCar, but isCameraShake is not cleared here, so the
// camera shakes at the first one only.
void TreeExplosion::OnCollisionEnter(engine::Collision& collision) {
    if (HitTag(collision) != destruction::kPlayerTag) return;
    if (!isCameraShake) {
        isCameraShake = true;
        ShakeRaceCameraOnObstacle(log_);
    }
    StopHittingCar(collision, log_);
}

void UnfreezRigidBody::OnCollisionEnter(engine::Collision& collision) {
    const GameObject* hit = collision.gameObject();
    if (!hit || hit->layer() != kLooseningLayer) return;
    auto* body = GetComponent<Rigidbody>();
    if (!body) {
        log_.Info("no body", "'" + name() + "' has no rigid body to set free");
        return;
    }
    // Once free, the body stays free; later hits just clear the flag again.
    body->SetKinematic(false);
}

}  // namespace Velomark
