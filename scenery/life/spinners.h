#pragma once
// Props that turn on their own: a sign spinning about the vertical, a wheel rolling in its own
// plane, and a tyre turning about the world's forward axis.
#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace Velomark {

class Rotate : public engine::Behaviour {
public:
    engine::Vector3 angle;
    static constexpr float kDegreesPerSecond = 100.0f;

    void Start() override { angle = transform().eulerAngles(); }
    void Update() override;
};

class SimpleRotation : public engine::Behaviour {
public:
    float speed = 0.0f;  // degrees per second
    void Update() override;
};

class TyreRotate : public engine::Behaviour {
public:
    float m_rotateSpeed = 90.0f;  // degrees per second
    void Update() override;
};

}  // namespace Velomark
