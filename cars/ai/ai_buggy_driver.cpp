#include "cars/ai/ai_buggy_driver.h"

#include "cars/ai/ai_detectors.h"
#include "cars/ai/ai_put_back.h"
#include "cars/ai/jx_ai_helper.h"
#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "cars/templates/buggy_templates.h"
#include "cars/templates/trap_templates.h"
#include "cars/vehicle_handling.h"

using namespace engine;

namespace {
constexpr float kAiMaxSteer = 2.0f;
}

void InstallAiDriver(GameObject& root, vehicleHandling& car) {
    auto& route = root.AddComponent<JX_AI_NavMeshPathCalculator>();
    auto& driver = root.AddComponent<JX_AI_Helper>();
    driver.VC = car;
    driver.pathCalculator = route;
    driver.CarRigidBody = root.GetComponent<Rigidbody>();
    // The race buggies' values: a steering scale that turns toward the path in proportion up to
    // about 30 degrees off it, and sensors sized to a 1.6 m wide buggy on a road lined with
    // trees, so the verges are not taken for obstacles.
    driver.maxSteer = kAiMaxSteer;
    driver.sensorLength = 6.0f;
    driver.frontSensorStartPoint = 2.0f;
    driver.frontSensorSideDist = 1.0f;
    driver.sidewaySensorLength = 1.5f;
    if (const Transform* shell = root.transform().Find("BodyCollider")) {
        const BoxCollider* box = shell->gameObject().GetComponent<BoxCollider>();
        driver.sensorHeight = shell->localPosition().y + (box ? box->center.y : 0.0f);
    } else {
        Log::Warning("InstallAiDriver: '" + root.name() + "' has no \"BodyCollider\"; the sensors run at the origin");
    }
    root.AddComponent<AI_Collisions>();
    root.AddComponent<cars::AiPutBack>();
    cars::AddEnemyTraps(root);
}

void RegisterBuggyTemplatesWithAi(Runtime& runtime) { cars::RegisterBuggyTemplates(runtime, InstallAiDriver); }
