/*
 * Three unrelated helpers: one turns to the camera every frame, one drops to the track once at
 * start, and one removes its object when its sound is over.
 */
#include "scenery/quality/camera_helpers.h"

#include "platform/physics/physics.h"

namespace Velomark {

using engine::Vector3;

void CameraFacingObject::Start() { m_Camera = engine::Camera::main(); }

void CameraFacingObject::Update() {
    const engine::Camera* camera = m_Camera.Get();
    if (!camera) {
        if (!warned_) engine::Log::Warning("CameraFacingObject on '" + name() + "': no main camera to face");
        warned_ = true;
        return;
    }
    const engine::Transform& c = camera->transform();
    // The forward axis is aimed along the camera's down and the up axis back against its view, so
    // the object's upper side is what faces the camera.
    transform().LookAt(transform().position() - c.up(), -c.forward());
}

void DistanceFromGround::Start() {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform().position(), Vector3::down(), hit)) return;
    GroundDistanceBefore = hit.distance;
    const engine::GameObject* object = hit.gameObject();
    if (object && object->CompareTag("Track")) transform().SetPosition(hit.point);
    // Makes physics take in the move before the second ray is cast.
    engine::Physics::SyncTransforms();
    if (engine::Physics::Raycast(transform().position(), Vector3::down(), hit)) GroundDistanceAfter = hit.distance;
}

void DestroyAudio::Update() {
    const engine::AudioSource* source = audioRef.Get();
    // A missing source counts as finished, so the object goes then too.
    if (!source || !source->isPlaying()) engine::Destroy(gameObject());
}

}  // namespace Velomark
