#include "content/scenes/race_scenes.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "content/scenes/race_stand_ins.h"
#include "content/scenes/race_tracks.h"
#include "core/game_data.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"
#include "race/race_manager.h"
#include "race/track_setup.h"

namespace content {

using engine::GameObject;
using engine::Log;
using engine::Template;
using Velomark::Race_Manager;

namespace {

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
}

void BuildScenePart(GameObject& root) {
    root.SetName("RaceScenePart");

    GameObject& managerObject = Child(root, "_RaceManager");
    auto& manager = managerObject.AddComponent<Race_Manager>();
    for (const char* path : kStandInAiCars) manager.AIRacerPrefab.push_back(Template{path});
    // One of each AI car, in grid order, so a race is the same every time until the AI buggies
    // bring their own mix.
    manager.AiSpawnOrder = Velomark::eAISpawnOrder::Order;
    // One template per buggy the player can select; all four are the stand-in for now.
    manager.playerBuggies.assign(4, Template{kStandInPlayerCar});
    // The game's finish handlers take over when the player is through; the kit's own end rule
    // would wait for AI cars it never counts as finished.
    manager.StopRaceOnPlayerFinish = true;
    managerObject.AddComponent<Velomark::Helpers::SplineInterpolator>();
    managerObject.AddComponent<PlaceholderRaceUI>();
    // On only once MultiplayerSetup has written the race settings, so the set-up reads them.
    managerObject.SetActive(false);

    Child(root, "_GameCamera").AddComponent<PlaceholderRaceCamera>();

    GameObject& loader = Child(root, "MultiplayerLoader");
    GameObject& cars = Child(root, "GlobalCarManager");
    cars.SetActive(false);
    auto& setup = Child(root, "MultiplayerSetup").AddComponent<MultiplayerSetup>();
    setup.race_Manager = &manager;
    setup.playerCar = Template{kStandInPlayerCar};
    setup.playerOnlineCar = Template{kStandInPlayerCar};
    setup.AICars = manager.AIRacerPrefab;
    setup.multiplayerLoader = &loader;
    setup.GlobalCarManager = &cars;
}

// Objects made while another scene is active (an additive load) land in that scene and would go
// with it; the race belongs to the race scene.
void KeepInScene(GameObject& object, const engine::Scene& scene) {
    if (object.scene() == scene || object.transform().parent()) return;
    engine::SceneManager::MoveGameObjectToScene(object, scene);
}

}  // namespace

void NameGameLayers() {
    engine::LayerMask::SetLayerName(kLayerAI, "AI");
    engine::LayerMask::SetLayerName(kLayerIgnore, "IGNORE");
}

const RaceSceneInfo* FindRaceScene(std::string_view name) {
    for (const RaceSceneInfo& info : kRaceScenes) {
        if (name == info.name) return &info;
    }
    return nullptr;
}

const char* LayoutForTrackNumber(const RaceSceneInfo& scene, int trackNo) {
    if (trackNo < 0 || trackNo > 5) return nullptr;
    return scene.layouts[static_cast<size_t>(trackNo < 3 ? trackNo : trackNo - 3)];
}

void RegisterRaceTemplates(engine::Runtime& runtime) {
    RegisterTrackTemplates(runtime);
    runtime.RegisterTemplate(kRaceScenePart, BuildScenePart);
    runtime.RegisterTemplate(kStandInPlayerCar, StandInCar({kStandInPlayerSpeed, "Player", "Player"}));
    for (size_t i = 0; i < kStandInAiCars.size(); ++i) {
        runtime.RegisterTemplate(kStandInAiCars[i], StandInCar({kStandInAiSpeeds[i], "AI", ""}));
    }
}

void BuildRaceScene(engine::Scene& scene, const RaceSceneInfo& info) {
    // The menu writes this before it loads the scene; a scene loaded directly says it itself.
    GameData::isDay = info.isDay;
    const char* layout = LayoutForTrackNumber(info, GameData::trackNo);
    Log::Info(std::string("Race scene '") + info.name + "' (" + (info.isDay ? "by day" : "at night") +
              "): track number " + std::to_string(GameData::trackNo) + " builds " + (layout ? layout : "no track"));

    GameObject& dummy = scene.Create("DummyCamera");
    GameObject& object = scene.Create("TrackManager");
    auto& manager = object.AddComponent<TrackManager>();
    for (const char* l : info.layouts) manager.tracks.push_back(engine::Resources::LoadTemplate(TrackTemplatePath(l)));
    manager.scenePrefab = engine::Resources::LoadTemplate(kRaceScenePart);
    manager.dummycamera = &dummy;
    // powerUpBoxesPrefab and coinPrefab stay empty until the pick-ups exist; the track set-up
    // logs that it places none.
    object.AddComponent<RaceSceneSetup>().trackManager = &manager;
}

// ---- RaceSceneSetup ----

Race_Manager* RaceSceneSetup::raceManager() const { return manager_.Get(); }
RaceTrackParts* RaceSceneSetup::trackParts() const { return parts_.Get(); }

void RaceSceneSetup::Awake() {
    const engine::Scene scene = gameObject().scene();
    const std::string sceneName = scene.name();
    TrackManager* tracks = trackManager.Get();
    GameObject* track = tracks ? tracks->track.Get() : nullptr;
    if (!track) {
        Log::Error("Race scene '" + sceneName + "' has no track for track number " + std::to_string(GameData::trackNo) +
                   "; no race is set up");
        return;
    }
    KeepInScene(*track, scene);
    RaceTrackParts* parts = track->GetComponent<RaceTrackParts>();
    const Track* layout = track->GetComponent<Track>();
    if (!parts || !layout) {
        Log::Error("Race scene '" + sceneName + "': track '" + track->name() + "' was not built; no race is set up");
        return;
    }
    parts_ = parts;
    if (GameObject* part = layout->scene.Get()) KeepInScene(*part, scene);
    Race_Manager* manager = layout->race_Manager.Get();
    if (!manager) {
        Log::Error("Race scene '" + sceneName + "' has no race manager; no race is set up");
        return;
    }
    manager->CheckPoints = parts->checkPoints;
    manager_ = manager;
}

void RaceSceneSetup::Start() {
    if (parts_) BuildNavMesh();
}

void RaceSceneSetup::BuildNavMesh() {
    const RaceTrackParts& parts = *parts_;
    const auto began = std::chrono::steady_clock::now();
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    // Ground to drive on and the solid props that stand on it; the gates are triggers and give
    // no triangles.
    for (const engine::Ref<GameObject>& ref : {parts.terrain, parts.road, parts.props}) {
        const GameObject* o = ref.Get();
        if (!o) continue;
        for (const engine::Collider* c : o->GetComponentsInChildren<engine::Collider>()) {
            c->AppendWorldTriangles(vertices, triangles);
        }
    }
    std::string why;
    std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::Build(vertices, triangles, navMeshSettings, &why);
    if (!mesh) {
        Log::Error("Nav mesh of track '" + parts.layout + "' was not built: " + why + "; AI paths will be empty");
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    const engine::Vector3 size = mesh->bounds().size();
    const std::string line =
        "Nav mesh built: " + parts.layout +
        Format(", %d polygons over %.0f x %.0f m from %zu triangles in %.0f ms", mesh->polygonCount(),
               static_cast<double>(size.x), static_cast<double>(size.z), triangles.size() / 3, ms);
    if (engine::Navigation::SetSceneMesh(gameObject().scene(), std::move(mesh))) Log::Info(line);
}

void RaceSceneSetup::Update() {
    if (const Race_Manager* manager = manager_.Get()) LogProgress(*manager);
}

void RaceSceneSetup::LogProgress(const Race_Manager& manager) {
    const double now = engine::Time::time();
    if (!gridLogged_ && manager.IsRaceReady) {
        gridLogged_ = true;
        std::string names;
        for (const auto& r : manager.ListRacers) {
            if (!r) continue;
            names += (names.empty() ? "" : ", ") + r->RacerName();
        }
        Log::Info(Format("%zu racers on the grid, %d laps: ", manager.ListRacers.size(), manager.RaceLaps) + names);
    }
    if (manager.isCounting && (!countingSeen_ || manager.CurrentCount != loggedCount_)) {
        countingSeen_ = true;
        loggedCount_ = manager.CurrentCount;
        Log::Info(Format("Countdown %d at %.2f s", manager.CurrentCount, now));
    }
    if (!startLogged_ && manager.IsRaceStarted) {
        startLogged_ = true;
        Log::Info(Format("Race started at %.2f s", now));
    }
    if (!finishLogged_ && manager.IsRaceFinished) {
        finishLogged_ = true;
        std::string standings;
        for (const auto& r : manager.ListRacers) {
            if (!r) continue;
            standings += Format("%s%.0f. ", standings.empty() ? "" : ", ", static_cast<double>(r->RacerStanding())) +
                         r->RacerName() + " ";
            standings += r->RacerFinished() ? Format("%.2f s", static_cast<double>(r->RacerTotalTime())) : "racing";
        }
        Log::Info(Format("Race finished at %.2f s: ", now) + standings);
    }
}

}  // namespace content
