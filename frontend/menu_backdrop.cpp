/*
 * Keeps the menu background moving by spawning from templates. Place puts the first buggy on the
 * path; when a buggy enters a waypoint's trigger, OnTriggerEnter destroys it and starts SendNext,
 * which spawns and paints the next one and aims it at nextTarget. Each arrival yields at most one
 * new buggy, so a waypoint that spawns none ends that chain. The birds run apart from this, on a
 * countdown.
 */
#include "frontend/menu_backdrop.h"

#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace Velomark {

Routine MainMenu_StartCarMovement::Place() {
    co_await wait::Seconds(startDelay);
    if (car) Instantiate(car, carInitPos, carInitRot);
}

void MainMenuCarWayPoints::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Without a pose reference, the pose recorded last is used again.
    const Ref<Transform>& pose = gameObject().name() == kFirstWaypointName ? PosOne : PosTwo;
    if (const Transform* p = pose.Get()) {
        carPos = p->position();
        carRot = p->rotation();
    }
    // The collider may sit on a child of the buggy, so its parent is destroyed when it has one;
    // only one level is climbed.
    Transform* parent = other.transform().parent();
    Destroy(parent ? parent->gameObject() : other.gameObject());
    // The pose is passed by value, so another arrival during the delay cannot change it.
    StartCoroutine(SendNext(carPos, carRot));
}

Routine MainMenuCarWayPoints::SendNext(Vector3 position, Quaternion rotation) {
    co_await wait::Seconds(startDelay);
    if (Cars.empty()) co_return;
    const mBuggies& pick = Cars[static_cast<size_t>(Random::Range(0, static_cast<int>(Cars.size())))];
    GameObject* buggy = pick.BuggyModel ? Instantiate(pick.BuggyModel, position, rotation) : nullptr;
    if (!buggy) co_return;
    if (auto* route = buggy->GetComponent<JX_AI_NavMeshPathCalculator>()) route->target = nextTarget;
    if (!pick.BuggyTextures.empty()) {
        Paint(*buggy, pick.BuggyTextures[static_cast<size_t>(Random::Range(0, static_cast<int>(pick.BuggyTextures.size())))]);
    }
}

void MainMenuCarWayPoints::Paint(GameObject& buggy, const std::shared_ptr<Texture>& texture) {
    Transform* body = buggy.transform().Find("buggy meshes/body");
    if (!body) body = buggy.transform().Find("Body");
    MeshRenderer* renderer = body ? body->gameObject().GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    if (std::shared_ptr<Material> material = renderer->material()) material->mainTexture = texture;
}

void MainMenu_BirdController::Update() {
    timer -= Time::deltaTime();
    // With the default timer of -1 the first update already releases a pair; each later wait is
    // drawn anew.
    if (timer >= 0.0f) return;
    SpawnPair(*this);
    timer = static_cast<float>(Random::Range(10, 20));
}

void MainMenu_BirdController::SpawnPair(MainMenu_BirdController& c) {
    const Transform* left = c.leftPos.Get();
    const Transform* right = c.rightPos.Get();
    if (!left || !right) return;
    if (c.birdLR) {
        // This one keeps the rotation its template was made with.
        if (GameObject* bird = Instantiate(c.birdLR)) {
            bird->transform().SetPosition(left->position());
            if (auto* flight = bird->GetComponent<BirdsMovement>()) flight->finalPos = right->position();
        }
    }
    if (c.birdRL) {
        if (GameObject* bird = Instantiate(c.birdRL, right->position(), Quaternion::identity())) {
            if (auto* flight = bird->GetComponent<BirdsMovement>()) flight->finalPos = left->position();
        }
    }
}

}  // namespace Velomark
