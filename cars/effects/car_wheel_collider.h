#pragma once
// Per-wheel effects of a buggy: dust while the wheel spins fast on the ground, and skid marks
// while it slips, checked on a repeating timed call rather than every step. And the tyre smoke
// that the drive step asks each driven wheel for.
#include "cars/car_seams.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"

class vehicleHandling;
namespace engine {
class SkidMarks;
}

class Car_WheelCollider : public engine::Behaviour {
public:
    engine::Ref<vehicleHandling> carController;
    engine::Ref<engine::SkidMarks> skidmarks;
    float wheelSlipAmountForward = 0.0f;
    float wheelSlipAmountSideways = 0.0f;
    float totalSlip = 0.0f;
    float startSlipValue = 0.25f;
    engine::Ref<engine::Rigidbody> rigid;
    int lastSkidmark = -1;
    engine::Ref<engine::WheelCollider> _wheelCollider;
    engine::Ref<engine::ParticleSystem> dustEffect;

    static inline const std::string kSkidmarksTemplate = "SkidMarks/SkidmarksManager";
    static constexpr float kFirstCall = 0.1f;
    static constexpr float kCallEvery = 0.2f;
    static constexpr float kDustRpm = 500.0f;
    static constexpr float kMarkSpeed = 1.0f;

    void Awake() override;
    // The repeating call: dust, slip and marks, unless the car is resting.
    void FixedUpdate2();
    // The marks of one call, from the wheel's ground contact (grounded or not).
    void SkidMarks(const engine::WheelHit& hit);

    static void Methods(engine::MethodTable<Car_WheelCollider>& m);

private:
    void Dust(bool grounded);
};

namespace cars {

// The tyre smoke of a wheel: puffs while the drive step turns it and the tyre slips hard.
class TyreSmoke : public engine::Behaviour, public ITyreEffects {
public:
    engine::Ref<engine::ParticleSystem> smoke;
    // Slip (forward and sideways together) above which the tyre smokes, and puffs per second at
    // twice that slip.
    float smokeSlip = 0.6f;
    float puffsPerSecond = 30.0f;

    void EmitTyreSmoke() override;

private:
    float carry_ = 0.0f;
    engine::Ref<engine::WheelCollider> wheel_;
};

}  // namespace cars
