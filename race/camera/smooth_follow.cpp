/*
 * Follows a target at two rates: FixedUpdate moves a goal position and roll and keeps the previous
 * ones, and Update shows a blend of the two. Both do nothing without a lookTarget, which
 * GetPlayerCar supplies after polling once a frame until a car exists.
 */
#include "race/camera/smooth_follow.h"

#include "platform/input/input.h"
#include "race/race_seams.h"

using engine::Mathf;
using engine::Time;
using engine::Vector3;

void SmoothFollow::Start() {
    if (const engine::Transform* t = lookTarget.Get()) {
        oldPosition = t->position() + offset;
        // Equal ends keep the first blend from sweeping in from the origin.
        targetPosition = oldPosition;
    }
}

void SmoothFollow::FixedUpdate() {
    const engine::Transform* t = lookTarget.Get();
    if (!t) return;
    const float step = Time::fixedDeltaTime();
    fixedTime = Time::time();
    // Saved before the goal moves, so the next blend starts where the last one was heading.
    oldPosition = targetPosition;
    oldRotation = targetRotation;
    targetPosition = Vector3::Lerp(targetPosition, t->position() + t->rotation() * offset, step * smoothSpeed);
    const float roll = engine::Input::acceleration().x * kTiltRoll;
    targetRotation = Mathf::Lerp(targetRotation, roll, step * rotationSmoothSpeed);
}

void SmoothFollow::Update() {
    const engine::Transform* t = lookTarget.Get();
    if (!t) return;
    const float step = Time::fixedDeltaTime();
    // With a step of 0.02 s, a frame 0.005 s after it blends by 0.25.
    const float blend = step > 0.0f ? (Time::time() - fixedTime) / step : 1.0f;
    transform().SetPosition(Vector3::Lerp(oldPosition, targetPosition, blend));
    transform().LookAt(*t);
    // LookAt has just replaced the rotation, so the roll does not build up over frames.
    transform().Rotate(Vector3(0.0f, 0.0f, Mathf::Lerp(oldRotation, targetRotation, blend)));
}

void GetPlayerCar::Methods(engine::MethodTable<GetPlayerCar>& m) { m.Add("WaitForCar", &GetPlayerCar::WaitForCar); }

void GetPlayerCar::Start() { StartCoroutine(WaitForCar()); }

engine::Routine GetPlayerCar::WaitForCar() {
    engine::InterfaceRef<Velomark::IRaceCar> car;
    while (!(car = engine::FindInterface<Velomark::IRaceCar>())) co_await engine::wait::NextFrame{};
    if (auto* follow = GetComponent<SmoothFollow>()) {
        follow->lookTarget = &car.component()->transform();
    } else {
        engine::Log::Warning("GetPlayerCar on '" + name() + "': no SmoothFollow on this object to give the car to");
    }
}
