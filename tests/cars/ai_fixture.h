#pragma once
// Scenes for the AI driver tests: a runtime stepping one physics step per frame, AI cars that
// stand still (kinematic bodies) so only their inputs change, and the obstacles their sensors
// meet. Objects are made inside a scene builder, as a template would make them, so every
// component sees its neighbours when it is created.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cars/ai/jx_ai_helper.h"
#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "cars/car_seams.h"
#include "cars/player_manager.h"
#include "cars/vehicle_handling.h"
#include "core/shared_state.h"
#include "platform/core/testing/world.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"
#include "race/finish_seams.h"
#include "race/race_manager.h"
#include "race/race_seams.h"

namespace aitest {

using namespace engine;

inline constexpr float kStep = 0.02f;

struct AiCar {
    Ref<GameObject> root;
    Ref<Rigidbody> body;
    Ref<vehicleHandling> car;
    Ref<JX_AI_NavMeshPathCalculator> route;
    Ref<JX_AI_Helper> driver;
};

// A buggy-sized box body; its collider sits on a child as the car templates build them.
inline Rigidbody& CarBody(Scene& s, const std::string& name, const std::string& rootTag,
                          const std::string& colliderTag, const Vector3& at,
                          const Vector3& size = Vector3(2.0f, 1.0f, 3.0f)) {
    GameObject& root = s.Create(name);
    root.SetTag(rootTag);
    root.transform().SetPosition(at);
    auto& body = root.AddComponent<Rigidbody>();
    body.SetMass(1000.0f);
    body.SetKinematic(true);
    GameObject& shell = s.Create("Body");
    shell.transform().SetParent(&root.transform(), false);
    shell.SetTag(colliderTag);
    shell.AddComponent<BoxCollider>().size = size;
    return body;
}

// An AI car that never moves: its sensors and inputs can be read frame by frame.
inline AiCar StillAiCar(Scene& s, const Vector3& at = Vector3(0.0f, 1.0f, 0.0f),
                        const Quaternion& rotation = Quaternion::identity(), const std::string& name = "AI car") {
    Rigidbody& body = CarBody(s, name, "AI", "AI", at);
    GameObject& root = body.gameObject();
    root.transform().SetRotation(rotation);
    AiCar car;
    car.root = &root;
    car.body = &body;
    car.car = &root.AddComponent<vehicleHandling>();
    car.route = &root.AddComponent<JX_AI_NavMeshPathCalculator>();
    car.driver = &root.AddComponent<JX_AI_Helper>();
    car.driver->pathCalculator = car.route;
    return car;
}

// A static box centred at `at`, turned by `yaw` degrees about the vertical.
inline GameObject& Box(Scene& s, const std::string& name, const Vector3& at, const Vector3& size,
                       float yaw = 0.0f, const std::string& tag = "Untagged") {
    GameObject& box = s.Create(name);
    box.SetTag(tag);
    box.transform().SetPositionAndRotation(at, Quaternion::Euler(0.0f, yaw, 0.0f));
    box.AddComponent<BoxCollider>().size = size;
    return box;
}

// The player's car as the race builds it: the body "PlayerCar", its colliders "Player".
inline Rigidbody& PlayerCar(Scene& s, const Vector3& at, const Vector3& size = Vector3(2.0f, 1.0f, 3.0f)) {
    return CarBody(s, "Player car", Constants::TAG_PLAYER_CAR, "Player", at, size);
}

// The player's car as our buggy templates tag it: "Player" on the root (the race registers know
// the player's car by it) and on the colliders, "PlayerCar" on the body shell under the root.
inline Rigidbody& TemplatePlayerCar(Scene& s, const Vector3& at) {
    Rigidbody& body = CarBody(s, "Templated player car", "Player", "Player", at);
    GameObject& shell = s.Create("Shell");
    shell.transform().SetParent(&body.transform(), false);
    shell.SetTag(Constants::TAG_PLAYER_CAR);
    return body;
}

// Statics that the car code keeps for the whole run, cleared around each test.
inline void ResetCarStatics() {
    Physics::ResetForTests();
    Constants::ResetForTests();
    PlayerManagerScript::ResetForTests();
    Velomark::Race_Manager::ResetForTests();
    Velomark::LocalPlayerCar::ResetForTests();
    Velomark::RemoteCallLink::ResetForTests();
    engine::LogOnce::ResetForTests();
}

class AiTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCarStatics(); }
    void TearDown() override { ResetCarStatics(); }

    // Builds and loads a scene; the builder runs with the scene being built.
    void Build(std::function<void(Scene&)> builder) {
        world.AddScene("AiTest" + std::to_string(++scenes_), std::move(builder));
        ASSERT_TRUE(world.Load("AiTest" + std::to_string(scenes_)));
    }
    void Step(int frames = 1) { world.Step(frames); }

    engine::testing::World world{kStep};

private:
    int scenes_ = 0;
};

// Triangles wound clockwise seen from above, as the engine winds ground.
struct Ground {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    Ground& Quad(float x0, float z0, float x1, float z1, float y = 0.0f) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
        triangles.insert(triangles.end(), {base, base + 1, base + 3, base + 3, base + 1, base + 2});
        return *this;
    }

    std::unique_ptr<NavMesh> Build() const {
        std::string error;
        auto mesh = NavMesh::Build(vertices, triangles, NavMeshBuildSettings{}, &error);
        EXPECT_NE(mesh, nullptr) << error;
        return mesh;
    }
};

}  // namespace aitest
