#include "race/camera/race_camera.h"

#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace Velomark {

using engine::Log;
using engine::Mathf;
using engine::Transform;

void Race_Camera::Methods(engine::MethodTable<Race_Camera>& m) {
    m.Add("ChangeCamera", &Race_Camera::ChangeCamera);
    m.Add("ShowBackView", &Race_Camera::ShowBackView);
    m.Add("ProcessCameraAction", &Race_Camera::ProcessCameraAction);
}

void Race_Camera::Awake() {
    // Armed at full strength from the start, so the first obstacle hit of a race shakes as long
    // as every later one rather than for a single frame.
    obstacleShake = ShakeSettings.ObstacleShakeFrom / 10.0f;
}

void Race_Camera::Start() {
    CameraComponent = GetComponent<engine::Camera>();
    if (!target) {
        Log::Warning("Race Camera Target is not assigned!");
        return;
    }
    target_cache = target;
    Dummy = target;
    ReadCameraPoints();
}

void Race_Camera::Update() {
    if (target_cache) ProcessFoV();
    if (!Constants::isBombEffectEnable) {
        // Whatever was handed in since, the camera keeps to the target it started with.
        target = Dummy;
        target_cache = Dummy;
        ProcessCameraAction();
    } else {
        target.Reset();
        target_cache.Reset();
    }
}

void Race_Camera::LateUpdate() {
    if (target && target != target_cache) {
        target_cache = target;
        ReadCameraPoints();
    }
    if (target_cache) ProcessCameraAction();
}

void Race_Camera::ChangeCamera() {
    camWillChange = true;
    ProcessCameraAction();
}

void Race_Camera::ReadCameraPoints() {
    CameraPositions.clear();
    BackCameraPosition.Reset();
    const Transform* cached = target_cache.Get();
    if (!cached) {
        CurrentCameraPosition = -1;
        return;
    }
    // The target is a point on the car; a car handed in as its own target holds them itself.
    const Transform* car = cached->parent() ? cached->parent() : cached;
    const Transform* locations = car->Find("_CameraLocations");
    if (!locations) return;
    const auto helpers = locations->gameObject().GetComponentsInChildren<QTX_CameraPositionHelper>();
    for (QTX_CameraPositionHelper* helper : helpers) {
        if (helper->BackCamera) {
            BackCameraPosition = helper;
        } else {
            CameraPositions.emplace_back(helper);
        }
    }
}

std::optional<float> Race_Camera::BodySpeed(const Transform* of) {
    if (!of) return std::nullopt;
    const Transform* car = of->parent() ? of->parent() : of;
    const engine::Rigidbody* body = car->gameObject().GetComponent<engine::Rigidbody>();
    if (!body) return std::nullopt;
    return body->velocity().magnitude();
}

void Race_Camera::ProcessFoV() {
    DynamicFoVSettings& s = DynamicFOVSettings;
    if (!s.Enabled) return;
    if (s.StartSpeed < 1.0f) s.StartSpeed = 1.0f;
    const std::optional<float> speed = BodySpeed(target_cache.Get());
    engine::Camera* camera = CameraComponent.Get();
    if (!speed || !camera) {
        s.Enabled = false;
        Log::Warning("Race_Camera on '" + name() + "': " +
                     (camera ? "the target's car has no rigid body" : "no camera on this object") +
                     "; the dynamic field of view is off");
        return;
    }
    SpeedAs = *speed * 3.6f;
    FovDif = s.MaxFov - s.MinFov;
    if (CurrentCameraPosition == -1 && SpeedAs >= s.StartSpeed) {
        // A MaxSpeed of 0 would divide by zero; it means "full effect as soon as it starts".
        const float share = s.MaxSpeed > 0.0f ? (SpeedAs - s.StartSpeed) / s.MaxSpeed : 1.0f;
        NewFov = s.ActionFovEffectCurve.Evaluate(share);
        camera->fieldOfView = s.MinFov + FovDif * NewFov;
    }
    if (camera->fieldOfView >= s.MinFov && SpeedAs < s.StartSpeed) {
        camera->fieldOfView = Mathf::Lerp(camera->fieldOfView, s.MinFov, engine::Time::deltaTime() * 10.0f);
    }
}

}  // namespace Velomark
