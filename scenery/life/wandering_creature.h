#pragma once
// A creature that wanders near the player's car: every few seconds it picks a spot up to about
// 30 m away and either strolls there or stands idle, falling onto the ground where there is a
// drop. Far from the player (more than 100 m) it does nothing at all.
#include <functional>
#include <string>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/physics/character_controller.h"

namespace Velomark {

class Enemy : public engine::Behaviour {
public:
    float GravityMult = 1.0f;
    float Slip = 10.0f;
    float Speed = 3.0f;
    float fallvelocity = 0.0f;
    engine::Vector3 moveDirection;
    engine::Ref<engine::Transform> Myself;
    engine::Vector3 targetPosition;
    int timethink = 0;
    std::string WalkPose = "Walk";
    std::string IdlePose = "Idle";
    int state = 0;
    bool canWalk = true;
    engine::Ref<engine::Transform> t;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;
    // Kept for the scenes that set them; the wandering does not read them.
    bool run = false;
    bool isDead = false;

    static constexpr float kAwareDistance = 100.0f;
    static constexpr float kArriveDistance = 2.0f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kGravity = -90.0f;

    // The integer draws of its thinking (min inclusive, max exclusive); tests script them.
    std::function<int(int, int)> draw;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Step 1 of a frame: a new target, a new thinking time and a new state when the last has
    // run out; otherwise one frame less to think.
    void Think();
    bool OnGround() const;

private:
    bool NearPlayer() const;
    int Draw(int lo, int hi) const;
    void Pose(const std::string& clip);

    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<engine::Animation> animation_;
};

}  // namespace Velomark
