#pragma once
// The bomb dropped on the track, which sticks to the car that meets it and blows up 3 s later,
// and the blast on a car (also a rocket's): the car is lifted and turned over, then held still
// until its controls come back.
#include "cars/traps/dropped_trap.h"

class vehicleHandling;

namespace cars {

class BombEffect;

class BombTrigger : public DroppedTrap {
public:
    static constexpr float kArmSeconds = 0.2f;
    static constexpr float kFuseSeconds = 3.0f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void EnableTrigger();
    void BlastPlayerCar();
    void BlastPlayerCarOnline();
    void BlastEnemyCar();
    void BombTriggered(int deployedBy, const std::string& fbid, int attachedTo);
    void BombTriggeredCall(const RemoteArgs& args);

    static void Methods(engine::MethodTable<BombTrigger>& m);

private:
    BombEffect* VictimEffect() const;
    void Stick(engine::GameObject& car);
    engine::Ref<engine::GameObject> victim_;
};

class BombEffect : public engine::Behaviour {
public:
    static constexpr float kPlayerLift = 300.0f;
    static constexpr float kAiLift = 1000.0f;
    static constexpr float kPlayerLiftSeconds = 1.4f;
    static constexpr float kAiLiftSeconds = 1.8f;
    static constexpr float kHandleBackSeconds = 0.5f;
    static inline const char* const kExplosionPath = "Traps/FX_Explosion_Chunks";

    bool isAiCar = false;
    bool isPlayerCar = false;
    bool Value = false;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<vehicleHandling> player;
    engine::Ref<engine::GameObject> BodyCollider;
    engine::Ref<engine::GameObject> DummyCollider;
    engine::Ref<engine::GameObject> BombTrigger;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> clip;
    float Rotation_Smoothness = 2.0f;

    void Update() override;
    void DisableForce();
    void EnableHandle();
    void DisableEnemyCarForce();

    // The body collider gives way to the dummy for the blast.
    void SwapToDummyCollider();
    void ShowAttachedBomb(bool show);
    // The explosion at the car and the blast sound, once.
    void BlastEffect();

    static void Methods(engine::MethodTable<BombEffect>& m);
};

}  // namespace cars
