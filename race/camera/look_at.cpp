/*
 * Takes the race camera's place, faces its target and publishes those angles with a steering bank
 * for Race_Camera::Follow to apply; without a camera or target the last angles stay.
 */
#include "race/camera/look_at.h"

#include "race/camera/race_camera.h"
#include "race/race_seams.h"

namespace Velomark {

using engine::Mathf;

void LookAt::Update() {
    Race_Camera* camera = race_Camera.Get();
    const engine::Transform* followed = camera ? camera->target.Get() : nullptr;
    if (!followed) return;

    transform().SetPosition(camera->transform().position());
    transform().LookAt(*followed);

    const float steer = PlayerSteering::value;
    if (steer > kSteerThreshold) {
        val += kBankStep;
    } else if (steer < -kSteerThreshold || val > 0.0f) {
        // With the steering near centre the bank steps back, 1.5, 0.75, then exactly 0, where no
        // branch moves it.
        val -= kBankStep;
    } else if (val < 0.0f) {
        val += kBankStep;
    }
    val = Mathf::Clamp(val, -kMaxBank, kMaxBank);

    const engine::Vector3 own = transform().eulerAngles();
    targetRotation = engine::Vector3(own.x, own.y, val);
}

}  // namespace Velomark
