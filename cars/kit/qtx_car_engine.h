#pragma once
// The kit car: an engine with a gearbox driving the rear pair of our wheel colliders, steering
// the front pair. Drivers (human or AI) reach it through IQTXCarController; gauges read it
// through IQTXEngineReadout.
#include <array>

#include "cars/kit/kit_engine_model.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "race/kit_car_interfaces.h"
#include "race/race_seams.h"

namespace Velomark::Cars {

class QTXCar_Engine : public engine::Behaviour,
                      public Interfaces::IQTXCarController,
                      public Interfaces::IQTXEngineReadout {
public:
    // Front right, front left, rear right, rear left.
    std::array<engine::Ref<engine::WheelCollider>, 4> Wheels;
    float MaxSteerAngle = 28;          // degrees at standstill
    float HighSpeedSteerAngle = 9;     // degrees at the top speed
    bool AutomaticGearbox = true;

    void Configure(KitEngineTuning tuning) { engine_ = KitEngineModel(std::move(tuning)); }
    const KitEngineModel& Model() const { return engine_; }

    void Awake() override;
    void FixedUpdate() override;

    void ApplyDrive(float throttle, float brake, bool handBrake) override;
    void ApplySteer(float steer) override;
    bool IsReversing() const override { return reversing_; }
    void SetIsReversing(bool value) override { reversing_ = value; }
    bool IsBraking() const override { return braking_; }
    void SetIsBraking(bool value) override { braking_ = value; }
    int Gear() const override { return engine_.gear(); }
    void SetGear(int gear) override { engine_.SetGear(gear); }
    void ShiftGears() override { engine_.ShiftGears(reversing_); }

    float SpeedAsKM() const override { return speedKm_; }
    float RPM() const override { return engine_.rpm(); }
    int CurrentGear() const override { return engine_.gear(); }
    float MaxSpeedKM() const override { return engine_.tuning().maxSpeedKM; }
    float MaxRPM() const override { return engine_.tuning().maxRPM; }
    int GearCount() const override { return engine_.GearCount(); }
    float TurboFill() const override { return 0; }

    float Throttle() const { return throttle_; }
    float Brake() const { return brake_; }

private:
    KitEngineModel engine_;
    engine::Ref<engine::Rigidbody> body_;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    bool handBrake_ = false, reversing_ = false, braking_ = false;
    float speedKm_ = 0;
};

// The kit's car controllers as the register switches them at the player's finish: they only say
// which side drives the car; the drivers themselves feed QTXCar_Engine.
class QTXCar_AIController : public engine::Behaviour, public IKitDriver {
public:
    Role KitRole() const override { return Role::AiController; }
};
class QTXCar_HumanController : public engine::Behaviour, public IKitDriver {
public:
    Role KitRole() const override { return Role::HumanController; }
};

}  // namespace Velomark::Cars
