/*
 * Stores the latest pedal and steer input and turns it into wheel angles and torques once per
 * physics step. ApplyDrive and ApplySteer touch no wheel, so their values take effect at the next
 * FixedUpdate and hold until replaced.
 */
#include "cars/kit/qtx_car_engine.h"

#include <algorithm>
#include <cmath>

namespace Velomark::Cars {

void QTXCar_Engine::Awake() { body_ = GetComponent<engine::Rigidbody>(); }

void QTXCar_Engine::ApplyDrive(float throttle, float brake, bool handBrake) {
    // std::clamp lets NaN through, so non-finite input is turned into 0 before it can reach the
    // wheels.
    throttle_ = std::isfinite(throttle) ? std::clamp(throttle, 0.0f, 1.0f) : 0.0f;
    brake_ = std::isfinite(brake) ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
    handBrake_ = handBrake;
}

void QTXCar_Engine::ApplySteer(float steer) { steer_ = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f; }

void QTXCar_Engine::FixedUpdate() {
    if (!body_) return;
    const engine::Vector3 v = body_->velocity();
    speedKm_ = v.magnitude() * 3.6f;
    const float forwardSpeed = engine::Vector3::Dot(v, transform().forward());

    // Reversing drives backwards on the brake pedal once the car has all but stopped; until then
    // the pedal brakes.
    const bool backUp = reversing_ && brake_ > 0 && forwardSpeed < 1.0f;
    if (AutomaticGearbox) engine_.ShiftGears(backUp);
    float wheelRpm = 0;
    int driven = 0;
    for (int i = 2; i < 4; ++i) {
        if (Wheels[i]) {
            wheelRpm += Wheels[i]->rpm();
            ++driven;
        }
    }
    const float pedal = backUp ? brake_ : throttle_;
    engine_.UpdateRPM(driven ? wheelRpm / static_cast<float>(driven) : 0.0f, pedal);
    const bool overTop = speedKm_ >= engine_.tuning().maxSpeedKM;
    const float torque = overTop ? 0.0f : engine_.WheelTorque(pedal) * 0.5f;
    // While backing up the brake pedal feeds the motor, so it must not brake the wheels too.
    const float brakeTorque = backUp ? 0.0f : brake_ * engine_.tuning().brakeTorque;

    const float speedShare = std::clamp(speedKm_ / std::max(engine_.tuning().maxSpeedKM, 1.0f), 0.0f, 1.0f);
    // The steering lock shrinks linearly with speed: with the default angles, half the top speed
    // gives 28 + (9 - 28) * 0.5 = 18.5 degrees. The floor of 1 above keeps a zero top speed from
    // dividing by zero.
    const float lock = MaxSteerAngle + (HighSpeedSteerAngle - MaxSteerAngle) * speedShare;
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* w = Wheels[i].Get();
        if (!w) continue;
        const bool front = i < 2;
        w->steerAngle = front ? steer_ * lock : 0.0f;
        w->motorTorque = front ? 0.0f : torque;
        w->brakeTorque = brakeTorque + (!front && handBrake_ ? engine_.tuning().handBrakeTorque : 0.0f);
    }
}

}  // namespace Velomark::Cars
