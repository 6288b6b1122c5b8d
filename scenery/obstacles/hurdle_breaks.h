#pragma once
// Hurdles that give way: one that falls apart into its loose pieces when a race car runs into it
// and is cleared away soon after, and a break-away obstacle that swaps to its broken look when
// the player's car passes through it and shakes a camera for a moment.
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace Velomark {

class HurdelScript : public engine::Behaviour {
public:
    static inline const char* const kCarTag = "RaceCar";
    static inline const char* const kCameraTag = "MainCamera";
    static constexpr float kBreakSpeed = 1.0f;
    static constexpr float kClearAfter = 2.0f;

    bool StandAloneHurdle = false;
    engine::Ref<engine::GameObject> camera;

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::LogOnce log_{"HurdelScript"};
};

class ObstacleHit : public engine::Behaviour {
public:
    static inline const char* const kPlayerTag = "Player";
    static constexpr float kShakeStep = 0.001f;

    engine::Ref<engine::GameObject> obstacleMesh;
    engine::Ref<engine::GameObject> breakEffect;
    engine::Ref<engine::Transform> camTransform;
    float shakeDuration = 0.5f;
    float shakeAmount = 0.1f;
    // How fast the shake runs down; refused (kept at 1) unless above 0, or the shake would never end.
    float decreaseFactor = 1.0f;
    engine::Vector3 orignalPos;
    float duration = 0.0f;
    bool isHit = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Shake();
    engine::LogOnce log_{"ObstacleHit"};
};

}  // namespace Velomark
