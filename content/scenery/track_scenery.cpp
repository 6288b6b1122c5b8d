/*
 * Builds a track's obstacles and water under one container, then ties them to a camera and cars
 * that may turn up later. PlaceTrackScenery looks the track up by name in both placement sets and
 * leaves a SceneryLinks on the container. Its Update searches for the camera and the cars for
 * about the first ten seconds of level time at most, then switches itself off. FitRaceCamera
 * stands apart from this and equips the camera it is given.
 */
#include "content/scenery/track_scenery.h"

#include "cars/vehicle_handling.h"
#include "content/scenery/obstacle_placements.h"
#include "content/scenery/scenery_models.h"
#include "content/scenery/water_placements.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "race/camera/camera_shake.h"
#include "scenery/obstacles/destruction.h"
#include "scenery/water/main_camera.h"
#include "scenery/water/water_splash.h"

namespace content::scenery {

using engine::GameObject;
using engine::Vector3;

namespace {

std::filesystem::path& DataDir() {
    static std::filesystem::path dir = std::filesystem::path(BUGGY_CONTENT_DIR) / "scenery";
    return dir;
}

// Shows its object for a moment each time it is switched on, as a one-shot effect does.
class ShowForAWhile : public engine::Behaviour {
public:
    float seconds = 1.5f;
    void OnEnable() override {
        // Drops a Hide still pending from an earlier switch-on, which would cut this showing
        // short: shown at 0 s and again at 1 s, the object would go at 1.5 s instead of 2.5 s.
        CancelInvoke("Hide");
        Invoke("Hide", seconds);
    }
    void Hide() { gameObject().SetActive(false); }
    static void Methods(engine::MethodTable<ShowForAWhile>& m) { m.Add("Hide", &ShowForAWhile::Hide); }
};

}  // namespace

const std::filesystem::path& SceneryDataDir() { return DataDir(); }
void SetSceneryDataDir(std::filesystem::path dir) {
    DataDir() = std::move(dir);
    // Both caches may hold placements read from the old directory; emptying them makes the next
    // lookup read afresh.
    ClearObstaclePlacementCache();
    ClearWaterPlacementCache();
}

void SceneryLinks::Awake() { Constants::inWater = false; }

void SceneryLinks::Update() {
    const float now = static_cast<float>(engine::Time::timeSinceLevelLoad());
    if (!cameraDone_) LinkCamera();
    if (!cameraDone_ && now > kLookForSeconds) {
        cameraDone_ = true;
        if (!boards.empty()) log_.Info("no camera", std::string("no object is named \"") + kCameraName + "\"; the boards shake no camera");
    }
    // Repeats because cars may arrive one after another: a check at 3.2 s sets the next for 3.7 s.
    // Finding cars does not end the search, only the time limit does.
    if (splashCars && now >= nextCarCheck_ && now <= kLookForSeconds) {
        nextCarCheck_ = now + kCarCheckSeconds;
        FitCars();
    }
    if (cameraDone_ && (!splashCars || now > kLookForSeconds)) SetEnabled(false);
}

void SceneryLinks::LinkCamera() {
    // Without boards nothing needs the camera, so the search counts as done at once.
    if (boards.empty()) {
        cameraDone_ = true;
        return;
    }
    GameObject* camera = GameObject::Find(kCameraName);
    if (!camera) return;
    for (const auto& b : boards)
        if (Velomark::ObstacleHit* board = b.Get()) board->camTransform = camera->transform();
    cameraDone_ = true;
}

void SceneryLinks::FitCars() {
    for (vehicleHandling* car : engine::FindObjectsOfType<vehicleHandling>()) {
        engine::Transform* body = car->transform().Find(kCarBodyName);
        if (!body) {
            log_.Info("no body " + car->name(), "car '" + car->name() + "' has no \"" + kCarBodyName + "\"; it makes no splash");
            continue;
        }
        // Keeps the repeated search from stacking splashes: a body fitted on an earlier pass is
        // left as it is.
        if (body->gameObject().GetComponent<Velomark::ActivateWaterSplash>()) continue;
        GameObject& spray = GameObject::Create("Splash");
        spray.transform().SetParent(body, false);
        models::Draw(spray, models::Splash(), models::Spray());
        spray.SetActive(false);
        body->gameObject().AddComponent<Velomark::ActivateWaterSplash>().Splash = spray;
    }
}

void PlaceTrackScenery(GameObject& trackRoot, GameObject* props, const tracks::TrackGeometry& g) {
    engine::LayerMask::SetLayerName(kDestructableLayer, Velomark::destruction::kLayerName);
    GameObject& container = NewChild(trackRoot, "Scenery");
    auto& links = container.AddComponent<SceneryLinks>();

    // The local pointer keeps the placements alive while the iterator points into them.
    const std::shared_ptr<const ObstaclePlacements> obstacles = GameObstaclePlacements();
    if (auto it = obstacles->find(g.name); it != obstacles->end()) PlaceObstacles(container, props, g, it->second);
    const std::shared_ptr<const WaterPlacements> water = GameWaterPlacements();
    if (auto it = water->find(g.name); it != water->end()) {
        PlaceWater(container, g, it->second);
        links.splashCars = !it->second.fords.empty();
    }
    // Has to follow PlaceObstacles. Only direct children are looked at, so a board is linked only
    // if its top object carries the ObstacleHit.
    for (engine::Transform* child : container.transform().children()) {
        if (auto* board = child->gameObject().GetComponent<Velomark::ObstacleHit>()) links.boards.emplace_back(board);
    }
}

void FitRaceCamera(GameObject& camera) {
    auto& water = camera.AddComponent<Velomark::MainCamera>();
    GameObject& drops = GameObject::Create("WaterDrops");
    drops.transform().SetParent(&camera.transform(), false);
    drops.transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.6f));
    models::Draw(drops, models::LensDrops(), models::Spray());
    drops.SetActive(false);
    water.drops = drops;
    GameObject& trails = GameObject::Create("WaterTrails");
    trails.transform().SetParent(&camera.transform(), false);
    trails.transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.6f));
    models::Draw(trails, models::LensTrails(), models::Spray());
    // The trails switch themselves off after 1.5 s; the drops get no such timer.
    trails.AddComponent<ShowForAWhile>();
    trails.SetActive(false);
    water.trails = trails;
    camera.AddComponent<CameraShake>();
}

}  // namespace content::scenery
