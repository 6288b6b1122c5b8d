#pragma once
// The ice shot fired forward from a car, which freezes the car it hits inside an ice block: the
// car weighs 20000 kg for 8 s and then gets its own mass back.
#include "cars/traps/dropped_trap.h"

namespace cars {

class IceCubeController : public engine::Behaviour {
public:
    static constexpr float kArmSeconds = 0.5f;
    static constexpr float kLifeSeconds = 10.0f;
    static constexpr float kThrust = 1000.0f;
    static constexpr float kFrozenSeconds = 8.0f;
    static inline const char* const kImpactPath = "Traps/FX_IceExplosion";

    void Start() override;
    void LateUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

    void EnableCollider();
    void DisAbleIceEffect();
    void DisAbleAICarIceEffect();
    void IceCollided(int viewId);
    void IceCollidedCall(const RemoteArgs& args);
    static void Methods(engine::MethodTable<IceCubeController>& m);

private:
    void Freeze(engine::GameObject& car);
    void Thaw();
    engine::Ref<engine::GameObject> victim_;
};

// On each car's ice block: thaws the car 8 s after the block is shown. It also remembers the
// car's own mass while the car is frozen, so every thaw gives that mass back.
class IceCubeTrap : public engine::Behaviour {
public:
    static constexpr float kFrozenMass = 20000.0f;
    static constexpr float kThawSeconds = 8.0f;

    void OnEnable() override;
    void DisableIceCube();

    // Makes the car heavy and shows its ice block (the car's own mass is kept from the first freeze).
    void Freeze();
    // The car's own mass back and the block hidden.
    void Thaw();
    bool frozen() const { return frozen_; }
    float ownMass() const { return ownMass_; }

    // The ice block of a car (its handling's IceCube) with this component; null with a warning.
    static IceCubeTrap* Of(const engine::GameObject& car);
    static void Methods(engine::MethodTable<IceCubeTrap>& m);

private:
    engine::Rigidbody* CarBody() const;
    bool frozen_ = false;
    float ownMass_ = 0.0f;
};

}  // namespace cars
