#pragma once
// The spike trap: a plate whose spikes lie flat until a car drives over its trigger zone, then
// spring up for 1.3 s; a car that hits the spikes is caught and the spikes break into pieces.
//   Trap_Anim            TrapSpawnerOnline
//     Trigger            TrapTriggerController, trigger box
//     Spikes             TrapCollisionDetection, box collider (off until sprung)
#include "cars/traps/dropped_trap.h"

namespace cars {

class TrapTriggerController;

class TrapSpawnerOnline : public engine::Behaviour, public INetworkInstantiated {
public:
    engine::Ref<TrapTriggerController> triggerController;
    std::shared_ptr<const engine::Sprite> icon;

    void OnNetworkInstantiate(const std::vector<std::any>& data) override;
    void CollisionDetected(const std::string& fbid);
    void CollisionDetectedOnline(int viewId, const std::string& fbid);
    void CollisionDetectedOnlineCall(const RemoteArgs& args);
    static void Methods(engine::MethodTable<TrapSpawnerOnline>& m);
};

class TrapTriggerController : public engine::Behaviour {
public:
    static constexpr float kArmSeconds = 0.2f;
    static constexpr float kSpringSeconds = 0.2f;
    static constexpr float kSprungSeconds = 1.3f;

    engine::Ref<engine::Transform> TrapToMove;
    engine::Ref<engine::GameObject> Trap;
    engine::Ref<engine::BoxCollider> TrapToMoveCollider;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> clip;
    int viewId = 0;
    engine::Ref<Velomark::Racer_Register> rg;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void EnableTrigger();
    void DisableTrap();
    void PlayHitSound();
    static void Methods(engine::MethodTable<TrapTriggerController>& m);

private:
    bool DroppedByPlayer() const;
    void SpringSpikes();
};

class TrapCollisionDetection : public engine::Behaviour, public IPlayerDeployed {
public:
    bool isDeployedByPlayer = false;
    // Seconds the pieces of the broken spikes stay.
    static constexpr float kPiecesSeconds = 1.5f;

    void MarkDeployedByPlayer() override { isDeployedByPlayer = true; }
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void Shatter();
};

}  // namespace cars
