#pragma once
// The oil spill dropped on the track, and what it does to an AI car that drives into it. A
// player's car on oil steers with the oil torque of its handling for 4 s; an AI car is spun and
// pushed for 2 s, then pitched until the timed calls queued meanwhile have all arrived.
#include "cars/traps/dropped_trap.h"

class vehicleHandling;

namespace cars {

class OilSpillTriggerController : public DroppedTrap {
public:
    static constexpr float kArmSeconds = 1.0f;
    static constexpr float kEffectSeconds = 4.0f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void EnableAction();
    void DisAbleSpillEffect();
    // Remote call: deployedBy, fbid, attachedTo.
    void OilSpillTriggered(int deployedBy, const std::string& fbid, int attachedTo);
    void OilSpillTriggeredCall(const RemoteArgs& args);

    static void Methods(engine::MethodTable<OilSpillTriggerController>& m);

private:
    engine::Ref<vehicleHandling> victim_;
};

class AICarSpillEffect : public engine::Behaviour {
public:
    static constexpr float kSpinTorque = 30000.0f;
    static constexpr float kPushForce = 10000.0f;
    static constexpr float kPitchTorque = 20000.0f;
    static constexpr float kFirstPhaseSeconds = 2.0f;
    static constexpr float kSecondPhaseSeconds = 0.5f;

    engine::Ref<engine::Rigidbody> Rigid;
    bool OilSpill = false;
    bool SecondSpill = false;

    void Awake() override;
    void Update() override;
    void Disable();
    void DisableSecondSpill();
    static void Methods(engine::MethodTable<AICarSpillEffect>& m);
};

}  // namespace cars
