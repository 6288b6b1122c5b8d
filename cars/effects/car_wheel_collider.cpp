/*
 * Runs two separate per-wheel effects from the wheel's ground contact. Car_WheelCollider finds its
 * car, body and skid-mark manager in Awake, then a timed call updates dust, slip and marks in that
 * order, since the marks use the slip just measured. TyreSmoke runs only when EmitTyreSmoke is
 * called and keeps a fraction of a puff between calls.
 */
#include "cars/effects/car_wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/fx/skid_marks.h"
#include "platform/math/mathf.h"

using engine::Vector3;

void Car_WheelCollider::Methods(engine::MethodTable<Car_WheelCollider>& m) {
    m.Add("FixedUpdate2", &Car_WheelCollider::FixedUpdate2);
}

void Car_WheelCollider::Awake() {
    _wheelCollider = GetComponent<engine::WheelCollider>();
    carController = GetComponentInParent<vehicleHandling>();
    if (vehicleHandling* car = carController.Get()) {
        rigid = car->rigid ? car->rigid.Get() : car->GetComponent<engine::Rigidbody>();
    }
    skidmarks = engine::FindObjectOfType<engine::SkidMarks>();
    // The first wheel to find no manager creates one, and wheels that wake later can find and
    // share it.
    if (!skidmarks) {
        if (engine::GameObject* made = engine::Instantiate(engine::Resources::LoadTemplate(kSkidmarksTemplate), Vector3::zero(),
                                                           engine::Quaternion::identity())) {
            skidmarks = made->GetComponent<engine::SkidMarks>();
        }
    }
    InvokeRepeating("FixedUpdate2", kFirstCall, kCallEvery);
}

void Car_WheelCollider::FixedUpdate2() {
    const vehicleHandling* car = carController.Get();
    if (!car || car->isSleeping) return;
    engine::WheelHit hit;
    const engine::WheelCollider* wheel = _wheelCollider.Get();
    const bool grounded = wheel && wheel->GetGroundHit(hit);
    // Off the ground the contact is reset to its defaults, so nothing left in it by the query
    // reaches the slip or the marks.
    if (!grounded) hit = engine::WheelHit{};
    Dust(grounded);
    wheelSlipAmountForward = std::fabs(hit.forwardSlip);
    wheelSlipAmountSideways = std::fabs(hit.sidewaysSlip);
    // Smoothed for the strength of the mark only; the threshold in SkidMarks uses the raw slip. A
    // fixed step of 0.02 closes 6% of the gap per call.
    totalSlip = engine::Mathf::Lerp(totalSlip, wheelSlipAmountForward + wheelSlipAmountSideways,
                                    engine::Time::fixedDeltaTime() * 3.0f);
    SkidMarks(hit);
}

void Car_WheelCollider::Dust(bool grounded) {
    engine::ParticleSystem* dust = dustEffect.Get();
    if (!dust) return;
    const float rpm = _wheelCollider ? _wheelCollider->rpm() : 0.0f;
    if (rpm > kDustRpm && grounded && !dust->isPlaying() && !Constants::inWater) {
        dust->Play();
    } else if (dust->isPlaying() && (rpm <= kDustRpm || !grounded || Constants::inWater)) {
        dust->Stop();
    }
}

void Car_WheelCollider::SkidMarks(const engine::WheelHit& hit) {
    engine::SkidMarks* marks = skidmarks.Get();
    if (!marks) return;
    const Vector3 velocity = rigid ? rigid->velocity() : Vector3::zero();
    if (wheelSlipAmountForward + wheelSlipAmountSideways > startSlipValue && velocity.magnitude() > kMarkSpeed) {
        const Vector3 at = hit.point + velocity * 2.0f * engine::Time::deltaTime();
        // The index returned goes into the next call to continue the trail; the -1 below breaks
        // it, so the next slide starts a new one.
        lastSkidmark = marks->AddSkidMark(at, hit.normal, totalSlip, lastSkidmark);
    } else {
        lastSkidmark = -1;
    }
}

namespace cars {

void TyreSmoke::EmitTyreSmoke() {
    engine::ParticleSystem* puff = smoke.Get();
    // Asked for every driven wheel in every step; components only ever join behind it, so the
    // first wheel found stays the first for as long as it lives.
    if (!wheel_.Get()) wheel_ = engine::Ref<engine::WheelCollider>(GetComponent<engine::WheelCollider>());
    const engine::WheelCollider* wheel = wheel_.Get();
    engine::WheelHit hit;
    if (!puff || !wheel || !wheel->GetGroundHit(hit)) {
        carry_ = 0.0f;
        return;
    }
    const float slip = std::fabs(hit.forwardSlip) + std::fabs(hit.sidewaysSlip);
    // Written as a negation so that a NaN slip also ends here. Dropping the carry keeps one
    // slide's fraction out of the next.
    if (!(slip > smokeSlip)) {
        carry_ = 0.0f;
        return;
    }
    // At a slip of 1.2 and a 0.02 s step this adds 0.6: the first call emits nothing, the second
    // reaches 1.2, emits one puff and keeps 0.2. From a slip of 2.4 the rate stays at 60 a second.
    carry_ += puffsPerSecond * std::min(slip / (2.0f * smokeSlip), 2.0f) * engine::Time::deltaTime();
    const int puffs = int(carry_);
    if (puffs <= 0) return;
    carry_ -= float(puffs);
    puff->transform().SetPosition(hit.point);
    puff->Emit(puffs);
}

}  // namespace cars
