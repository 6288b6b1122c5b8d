#pragma once
// A prop that bursts into chunks when something runs into it hard enough: the intact look goes,
// the chunks fly off along the hitter's heading, spinning, and fade out; a player's car that
// breaks it is stopped and shakes the race camera. The prop breaks once and is gone a while later.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace Velomark {

class destruction : public engine::Behaviour {
public:
    static inline const char* const kLayerName = "Destructable";
    static inline const char* const kPlayerTag = "Player";
    static constexpr float kChunkSolidSeconds = 0.5f;
    static constexpr float kChunkFadeSeconds = 1.5f;

    std::vector<engine::Ref<engine::GameObject>> Chunks;
    std::vector<engine::Ref<engine::GameObject>> HidingObjs;
    engine::Ref<engine::GameObject> FX;
    float ExplosionForce = 200.0f;
    float ChunksRotation = 20.0f;
    // Impact speeds above this break the prop.
    float strength = 5.0f;
    bool DestroyAftertime = true;
    float time = 15.0f;
    bool isCameraShake = false;
    // Declared by the prop's set-up; nothing reads them.
    float Health = 100.0f;
    bool BreakByClick = false;
    bool AutoDestroy = true;
    float AutoDestTime = 2.0f;
    float cameraShakeValue = 2.5f;
    float a = 1.0f;

    bool broken() const { return broken_; }

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void DestructObject();

    static void Methods(engine::MethodTable<destruction>& m);

private:
    void Break(const engine::Collision& collision, float relativeSpeed);
    engine::Routine LoosenChunks();
    bool broken_ = false;
    engine::LogOnce log_{"destruction"};
};

// A tree that stops the player's car dead and shakes the race camera the first time.
class TreeExplosion : public engine::Behaviour {
public:
    bool isCameraShake = false;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::LogOnce log_{"TreeExplosion"};
};

// A prop held fast until something on the loosening layer runs into it; then it moves freely.
// (A body held in every axis is a kinematic one here.)
class UnfreezRigidBody : public engine::Behaviour {
public:
    static constexpr int kLooseningLayer = 15;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::LogOnce log_{"UnfreezRigidBody"};
};

}  // namespace Velomark
