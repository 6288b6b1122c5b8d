#pragma once
// Small camera and placement helpers: a face that stays turned to the camera, an object that
// drops onto the track beneath it, and a sound object that goes once its sound has played.
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace Velomark {

class CameraFacingObject : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> m_Camera;

    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
};

class DistanceFromGround : public engine::Behaviour {
public:
    float GroundDistanceBefore = 0.0f;
    float GroundDistanceAfter = 0.0f;
    float targetGroundDistance = 0.0f;          // kept for the scenes that set them
    engine::Ref<engine::GameObject> ground;

    void Start() override;
};

class DestroyAudio : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioRef;

    void Awake() override { audioRef = GetComponent<engine::AudioSource>(); }
    void Update() override;
};

}  // namespace Velomark
