#pragma once
// The tuning blocks of the race camera, as a scene sets them, and the marker of a fixed camera
// position on a car.
#include "platform/core/engine.h"
#include "platform/math/curve.h"

namespace Velomark {

struct OutsideCameraSettings {
    float Distance = 9.0f;
    float Height = 1.5f;
    float HeightDamping = 3.5f;
    float RotationDamping = 2.0f;
    // Degrees added to the target's yaw: 180 looks back at the car from in front.
    float CameraAngle = 0.0f;
};

struct ShakeSettingsData {
    bool ShakeOnStart = false;
    float ShakeFrom = 2.5f;
    float ShakeFadoutRes = 10.0f;
    bool ShakeOnNitro = false;
    float MaxShake = 2.5f;
    // km/h.
    float ShakeStartSpeed = 170.0f;
    bool ShakeOnObstacleCollision = false;
    float ObstacleShakeFrom = 2.5f;
    float ObstacleShakeFadeOutRes = 10.0f;
};

struct DynamicFoVSettings {
    bool Enabled = true;
    // km/h.
    float StartSpeed = 20.0f;
    float MaxSpeed = 250.0f;
    float MinFov = 60.0f;
    float MaxFov = 80.0f;
    // Share of the widening (0..1) by the speed above StartSpeed as a share of MaxSpeed. Scenes
    // set their own; a straight line keeps an unset scene sensible.
    engine::AnimationCurve ActionFovEffectCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

struct StarUpCameraAnimationValues {
    float CameraAngle = 0.0f;
    float CameraHeight = 1.24f;
    float CameraDistance = 4.68f;
};

// The framing for each countdown number; Second3 also stands for any number above 2.
struct StartUpAnimation {
    StarUpCameraAnimationValues Second3;
    StarUpCameraAnimationValues Second2;
    StarUpCameraAnimationValues Second1;
    StarUpCameraAnimationValues Second0;
};

// On each child of a car's "_CameraLocations": a place the race camera can sit on the car.
class QTX_CameraPositionHelper : public engine::Behaviour {
public:
    float FieldOfValue = 60.0f;
    // The rear-view position rather than one of the cycled ones.
    bool BackCamera = false;
    bool AllowLookSides = false;
};

}  // namespace Velomark
