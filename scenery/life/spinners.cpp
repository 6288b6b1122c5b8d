/*
 * Turns props every frame: Rotate and TyreRotate add a step scaled by deltaTime, while
 * SimpleRotation works out its angle from the total time and overwrites the local rotation.
 */
#include "scenery/life/spinners.h"

namespace Velomark {

void Rotate::Update() {
    angle.y += engine::Time::deltaTime() * kDegreesPerSecond;
    transform().SetEulerAngles(angle);
}

void SimpleRotation::Update() {
    transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, speed * engine::Time::time()));
}

void TyreRotate::Update() {
    transform().RotateAround(transform().position(), engine::Vector3::forward(), m_rotateSpeed * engine::Time::deltaTime());
}

}  // namespace Velomark
