#pragma once
// Gives the race camera its rotation: it stands where the camera stands, faces the camera's
// target and banks with the steering. The camera reads the result from targetRotation.
#include "platform/core/engine.h"

namespace Velomark {

class Race_Camera;

class LookAt : public engine::Behaviour {
public:
    engine::Ref<Race_Camera> race_Camera;
    // Bank in degrees.
    float val = 0.0f;
    // Kept for scenes that set them; the bank moves by kBankStep up to kMaxBank.
    float speed = 0.75f;
    float maxVal = 15.0f;

    // Euler angles (pitch, yaw, bank) for the race camera.
    static inline engine::Vector3 targetRotation = engine::Vector3::zero();

    // A rate per frame, not per second: 20 frames from level to full bank.
    static constexpr float kBankStep = 0.75f;
    static constexpr float kMaxBank = 15.0f;
    // Steering beyond this either way banks the camera.
    static constexpr float kSteerThreshold = 0.4f;

    void Update() override;

    static void ResetForTests() { targetRotation = engine::Vector3::zero(); }
};

}  // namespace Velomark
