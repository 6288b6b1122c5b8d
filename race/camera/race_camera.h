#pragma once
// The race manager's camera on "_GameCamera": a damped chase camera behind its target with a
// framing per countdown number, the car's fixed camera positions, a field of view that widens
// with speed, and shakes when pulling away, on nitro and on obstacle hits. It holds still while a
// bomb's screen effect runs.
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "race/camera/race_camera_settings.h"
#include "race/kit_interfaces.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace Velomark {

class Race_Camera : public engine::Behaviour, public Interfaces::IQTXCamera {
public:
    // After the race manager and the cars, so a frame's camera sees where the cars went.
    static constexpr int kExecutionOrder = 100;

    // A point on the car whose parent holds the car's rigid body.
    engine::Ref<engine::Transform> target;
    // The target the camera positions were read for.
    engine::Ref<engine::Transform> target_cache;
    // The target the camera had when it started; the one it keeps following.
    engine::Ref<engine::Transform> Dummy;
    engine::Ref<engine::Camera> CameraComponent;
    // Kept for the race manager; empty (no list) until it hands one in.
    std::optional<Interfaces::TransformList> targetObjects;
    bool isStartupAnimationEnabled = false;
    int currentCountDown = 0;

    std::vector<engine::Ref<QTX_CameraPositionHelper>> CameraPositions;
    engine::Ref<QTX_CameraPositionHelper> BackCameraPosition;
    // -1 is the chase view, otherwise an index into CameraPositions.
    int CurrentCameraPosition = -1;
    bool PositionChanging = false;

    OutsideCameraSettings GameCameraSettings;
    ShakeSettingsData ShakeSettings;
    DynamicFoVSettings DynamicFOVSettings;
    StartUpAnimation CamAnimations;

    float NewFov = 0.0f;
    // km/h.
    float SpeedAs = 0.0f;
    float FovDif = 0.0f;
    float ActualFov = 0.0f;
    float PrevFov = 0.0f;

    float currentHighSpeedShake = 0.0f;
    float tempShake = 0.0f;
    float obstacleShake = 0.0f;

    bool showBackView = false;
    bool showBackViewFromMethod = false;
    bool showLeftView = false;
    bool showRightView = false;
    bool camWillChange = false;

    // ---- the race manager's interface ----
    void SetTargetVehicle(engine::Ref<engine::Transform> value) override { target = value; }
    Interfaces::TransformList* TargetObjects() override { return targetObjects ? &*targetObjects : nullptr; }
    void SetTargetObjects(Interfaces::TransformList list) override { targetObjects = std::move(list); }
    void SetIsStartupAnimationEnabled(bool value) override { isStartupAnimationEnabled = value; }
    void SetIsShakeCameraOnHitObstacle(bool value) override { ShakeSettings.ShakeOnObstacleCollision = value; }
    void SetIsShakeCameraOnNitro(bool value) override { ShakeSettings.ShakeOnNitro = value; }
    void SetCurrentCount(int value) override { currentCountDown = value; }

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Moves on to the next fixed position (or back to the chase view) and places the camera now.
    void ChangeCamera();
    // The rear view for this frame.
    void ShowBackView() { showBackViewFromMethod = true; }
    // One camera step; the kit's car controllers call it too.
    void ProcessCameraAction();
    void ProcessFoV();
    // Rebuilds CameraPositions and BackCameraPosition from the cached target's car.
    void ReadCameraPoints();

    static void Methods(engine::MethodTable<Race_Camera>& m);

private:
    // Speed of the body on the parent of `of`, in m/s; empty when there is none to read.
    static std::optional<float> BodySpeed(const engine::Transform* of);
    void Follow(const engine::Transform& followed);
    void ApplyShakes(float speed);
    void Turn(float strength);
    void ChaseViewSettings();
    // Sits the camera on the rear position with showBackView, else on the current fixed one.
    void PlaceAtFixedPosition();
    void SitOn(const QTX_CameraPositionHelper& position);

    engine::LogOnce log_;
};

}  // namespace Velomark
