// One step of the race camera: follow, shakes, then the view it sits in.
#include "platform/render/camera.h"
#include "race/camera/look_at.h"
#include "race/camera/race_camera.h"

namespace Velomark {

using engine::Log;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kKmhPerMs = 3.6f;
// At or below this the car counts as standing, and the pull-away shake is re-armed.
constexpr float kStandingKmh = 3.0f;
}  // namespace

// Follow overwrites the rotation first, so one step's shakes do not add to the last one's. The
// view settings come after it, so a camera angle chosen here takes effect in the next step's
// Follow. Race_Camera calls this from both Update and LateUpdate, so damping and fades advance per
// call, not per frame.
void Race_Camera::ProcessCameraAction() {
    if (const Transform* followed = target.Get()) {
        Follow(*followed);
        const std::optional<float> speed = BodySpeed(followed);
        if (!speed && (ShakeSettings.ShakeOnNitro || ShakeSettings.ShakeOnStart)) {
            log_.Warning("no-body", "Race_Camera on '" + name() + "': the target's car has no rigid body; it counts as standing");
        }
        ApplyShakes(speed.value_or(0.0f));
    }

    if (CurrentCameraPosition == -1) {
        // SitOn leaves the camera parented on the car; the chase view must move on its own.
        if (transform().parent()) transform().SetParent(nullptr, true);
        ChaseViewSettings();
    } else {
        PlaceAtFixedPosition();
    }

    if (camWillChange) {
        camWillChange = false;
        const int last = static_cast<int>(CameraPositions.size()) - 1;
        if (CurrentCameraPosition < -1) CurrentCameraPosition = -1;
        // With two fixed positions last is 1, so the index goes -1, 0, 1 and back to -1. With
        // none, last is -1 and the chase view stays.
        if (CurrentCameraPosition >= last) {
            CurrentCameraPosition = -1;
        } else {
            ++CurrentCameraPosition;
            PlaceAtFixedPosition();
            // Later steps skip Follow and the shakes until Race_Camera::Update sets target from
            // Dummy again.
            target.Reset();
        }
    }
    showBackViewFromMethod = false;
}

void Race_Camera::Follow(const Transform& followed) {
    const OutsideCameraSettings& s = GameCameraSettings;
    const float dt = engine::Time::deltaTime();
    const Vector3 at = followed.position();
    const float wantedAngle = followed.eulerAngles().y + s.CameraAngle;
    const float wantedHeight = at.y + s.Height;

    // Yaw and height are damped, the horizontal distance is not. With RotationDamping 2 and a
    // frame of 0.02 s the yaw closes 4% of the gap per step, going the shorter way round.
    const float yaw = Mathf::LerpAngle(transform().eulerAngles().y, wantedAngle, s.RotationDamping * dt);
    const float height = Mathf::Lerp(transform().position().y, wantedHeight, s.HeightDamping * dt);

    Vector3 position = at - Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::forward() * s.Distance;
    position.y = height;
    transform().SetPosition(position);
    transform().SetRotation(Quaternion::Euler(LookAt::targetRotation));
}

void Race_Camera::ApplyShakes(float speed) {
    ShakeSettingsData& s = ShakeSettings;
    const float dt = engine::Time::deltaTime();
    const float kmh = speed * kKmhPerMs;

    if (s.ShakeOnNitro) {
        if (kmh > s.ShakeStartSpeed) {
            const float share = Mathf::Clamp01(speed / (s.ShakeStartSpeed / 1.5f));
            // Closes 0.5% of the gap to share per call, whatever dt is. At 50 m/s with the default
            // settings share is 50 / 113.3 = 0.44, so the first call gives 0.0022; the cap is
            // 0.25.
            currentHighSpeedShake += (currentHighSpeedShake - share) * -0.005f;
            currentHighSpeedShake = Mathf::Min(currentHighSpeedShake, s.MaxShake / 10.0f);
            Turn(currentHighSpeedShake);
        } else {
            currentHighSpeedShake = 0.0f;
            s.ShakeOnNitro = false;
        }
    }

    if (s.ShakeOnStart) {
        if (kmh <= kStandingKmh) {
            // Standing arms the shake at 0.25 with the default settings. It then fades by dt / 10,
            // so it lasts about 2.5 s of summed dt, and once below zero it rests until the car
            // stands again.
            tempShake = s.ShakeFrom / 10.0f;
        } else if (tempShake >= 0.0f) {
            if (s.ShakeFadoutRes == 0.0f) s.ShakeFadoutRes = 1.0f;
            tempShake -= dt / s.ShakeFadoutRes;
            tempShake = Mathf::Min(tempShake, s.ShakeFrom / 10.0f);
            Turn(tempShake);
        }
    }

    if (s.ShakeOnObstacleCollision) {
        // A request during a running shake does not restart it. Once the strength is below zero,
        // the next call re-arms it for a later hit and clears the flag.
        if (obstacleShake >= 0.0f) {
            if (s.ObstacleShakeFadeOutRes == 0.0f) s.ObstacleShakeFadeOutRes = 1.0f;
            obstacleShake -= dt / s.ObstacleShakeFadeOutRes;
            obstacleShake = Mathf::Min(obstacleShake, s.ObstacleShakeFrom / 10.0f);
            Turn(obstacleShake);
        } else {
            obstacleShake = s.ObstacleShakeFrom / 10.0f;
            s.ShakeOnObstacleCollision = false;
        }
    }
}

// A fresh random direction is used as Euler angles: strength 0.25 gives a vector 0.125 degrees
// long.
void Race_Camera::Turn(float strength) { transform().Rotate(engine::Random::onUnitSphere() * (strength * 0.5f)); }

// Writes the framing the next Follow uses. The back view wins over right, and right over left,
// because later lines overwrite earlier ones. Height and Distance keep the last countdown framing
// once the startup animation is switched off.
void Race_Camera::ChaseViewSettings() {
    OutsideCameraSettings& s = GameCameraSettings;
    if (isStartupAnimationEnabled) {
        const StarUpCameraAnimationValues& framing = currentCountDown == 0   ? CamAnimations.Second0
                                                     : currentCountDown == 1 ? CamAnimations.Second1
                                                     : currentCountDown == 2 ? CamAnimations.Second2
                                                                             : CamAnimations.Second3;
        s.CameraAngle = framing.CameraAngle;
        s.Height = framing.CameraHeight;
        s.Distance = framing.CameraDistance;
        return;
    }
    s.CameraAngle = 0.0f;
    if (showLeftView) s.CameraAngle = -90.0f;
    if (showRightView) s.CameraAngle = 90.0f;
    if (showBackView || showBackViewFromMethod) s.CameraAngle = 180.0f;
}

void Race_Camera::PlaceAtFixedPosition() {
    // Without a rear position on the car this falls through to the current fixed one.
    if (showBackView) {
        if (const QTX_CameraPositionHelper* back = BackCameraPosition.Get()) {
            SitOn(*back);
            return;
        }
    }
    const int count = static_cast<int>(CameraPositions.size());
    const QTX_CameraPositionHelper* position =
        CurrentCameraPosition >= 0 && CurrentCameraPosition < count
            ? CameraPositions[static_cast<size_t>(CurrentCameraPosition)].Get()
            : nullptr;
    if (!position) {
        Log::Warning("Race_Camera on '" + name() + "': camera position " + std::to_string(CurrentCameraPosition) +
                     " is not on the car; back to the chase view");
        CurrentCameraPosition = -1;
        return;
    }
    SitOn(*position);
}

void Race_Camera::SitOn(const QTX_CameraPositionHelper& position) {
    PositionChanging = true;
    const Transform& spot = position.transform();
    // Parented beside the spot, the camera is carried along by the car between steps.
    transform().SetParent(spot.parent(), true);
    transform().SetPositionAndRotation(spot.position(), spot.rotation());
    if (engine::Camera* camera = CameraComponent.Get()) camera->fieldOfView = position.FieldOfValue;
    PositionChanging = false;
}

}  // namespace Velomark
