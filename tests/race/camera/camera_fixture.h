#pragma once
// Shared set-up of the camera tests: clean statics, and a chase-camera scene with a car whose
// speed the test sets, its camera target, and its fixed camera positions.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "race/camera/look_at.h"
#include "race/camera/race_camera.h"
#include "race/race_seams.h"

namespace cameratest {

using namespace engine;
using namespace Velomark;

inline void ResetCameraStatics() {
    Constants::ResetForTests();
    Velomark::PlayerSteering::ResetForTests();
    LookAt::ResetForTests();
    Physics::ResetForTests();
}

struct CarOptions {
    bool body = true;
    bool cameraTarget = true;
    bool locations = true;
    // Fields of view of the cycled fixed positions, in child order.
    std::vector<float> fixedPositions = {50.0f, 70.0f};
    // Field of view of the rear-view position; none when empty.
    std::optional<float> backPosition = 90.0f;
    Vector3 position = Vector3::zero();
    float yaw = 0.0f;
};

struct ChaseRig {
    Ref<GameObject> car;
    Ref<Transform> target;
    Ref<Rigidbody> body;
    Ref<Race_Camera> camera;
    Ref<Camera> lens;
    Ref<LookAt> lookAt;
};

// A car at rest (no gravity, so a speed set on it stays) and "_GameCamera" with a camera, the
// race camera following the car's "_CameraTarget" and the look-at rig on the same object.
// Call while a scene is being built; `configure` may change the race camera before it wakes.
inline ChaseRig BuildChaseRig(const CarOptions& options = {}, Vector3 cameraAt = Vector3(0.0f, 1.5f, -9.0f)) {
    ChaseRig rig;
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPositionAndRotation(options.position, Quaternion::Euler(0.0f, options.yaw, 0.0f));
    rig.car = &car;
    if (options.body) {
        auto& body = car.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.drag = 0.0f;
        body.angularDrag = 0.0f;
        rig.body = &body;
    }
    rig.target = &car.transform();
    if (options.cameraTarget) {
        GameObject& target = GameObject::Create("_CameraTarget");
        target.transform().SetParent(&car.transform(), false);
        rig.target = &target.transform();
    }
    GameObject& locations = GameObject::Create(options.locations ? "_CameraLocations" : "Decals");
    locations.transform().SetParent(&car.transform(), false);
    auto addPosition = [&](const std::string& name, float fov, bool back, Vector3 at) {
        GameObject& spot = GameObject::Create(name);
        spot.transform().SetParent(&locations.transform(), false);
        spot.transform().SetLocalPosition(at);
        auto& helper = spot.AddComponent<QTX_CameraPositionHelper>();
        helper.FieldOfValue = fov;
        helper.BackCamera = back;
    };
    for (size_t i = 0; i < options.fixedPositions.size(); ++i) {
        addPosition("Fixed" + std::to_string(i), options.fixedPositions[i], false,
                    Vector3(0.0f, 1.0f, 1.0f + static_cast<float>(i)));
        // The rear view sits between the cycled ones, so child order is what counts.
        if (i == 0 && options.backPosition) {
            addPosition("Rear", *options.backPosition, true, Vector3(0.0f, 1.0f, -2.0f));
        }
    }
    if (options.fixedPositions.empty() && options.backPosition) {
        addPosition("Rear", *options.backPosition, true, Vector3(0.0f, 1.0f, -2.0f));
    }

    GameObject& cameraObject = GameObject::Create("_GameCamera");
    cameraObject.transform().SetPosition(cameraAt);
    rig.lens = &cameraObject.AddComponent<Camera>();
    auto& camera = cameraObject.AddComponent<Race_Camera>();
    camera.target = rig.target;
    rig.camera = &camera;
    auto& look = cameraObject.AddComponent<LookAt>();
    look.race_Camera = &camera;
    rig.lookAt = &look;
    return rig;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCameraStatics(); }
    void TearDown() override { ResetCameraStatics(); }

    // Loads a scene holding the chase rig; `configure` runs before any creation hook.
    template <class F>
    ChaseRig LoadRig(engine::testing::World& world, const CarOptions& options, F&& configure) {
        ChaseRig rig;
        world.AddScene("Camera", [&](Scene&) {
            rig = BuildChaseRig(options);
            configure(rig);
        });
        world.Load("Camera");
        return rig;
    }
    ChaseRig LoadRig(engine::testing::World& world, const CarOptions& options = {}) {
        return LoadRig(world, options, [](ChaseRig&) {});
    }
};

// The yaw of the horizontal direction from one point to another, in (-180, 180].
inline float YawTowards(const Vector3& from, const Vector3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg;
}

// How far the camera is turned away from the rotation the look-at rig gave it (the shakes).
inline float ShakeAngle(const Race_Camera& camera) {
    return Quaternion::Angle(camera.transform().rotation(), Quaternion::Euler(LookAt::targetRotation));
}

}  // namespace cameratest
