#include "content/scenes/race_scenes.h"

#include <any>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "cars/traps/trap_detail_manager.h"
#include "cars/ai/ai_buggy_driver.h"
#include "cars/ai/random_target_switcher.h"
#include "cars/ai/respawn.h"
#include "cars/controls.h"
#include "cars/player_manager.h"
#include "cars/powerups/pickup_templates.h"
#include "cars/powerups/power_up_panel.h"
#include "cars/templates/buggy_templates.h"
#include "cars/weapons/weapon_templates.h"
#include "content/icons/button_icons.h"
#include "content/scenes/race_ai_targets.h"
#include "content/scenes/race_lighting.h"
#include "content/scenery/race_scenery.h"
#include "content/scenery/track_scenery.h"
#include "platform/ui/ui_tree.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "race/camera/look_at.h"
#include "race/camera/race_camera.h"
#include "race/hud/race_hud_builder.h"
#include "race/hud/pause_screen.h"
#include "race/hud/race_ui.h"
#include "race/stand_ins/race_stand_ins.h"
#include "content/scenes/race_tracks.h"
#include "core/game_data.h"
#include "core/race_catalogue.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"
#include "race/finish_manual.h"
#include "race/race_manager.h"
#include "race/track_setup.h"
#include "core/shared_state.h"
#include "online/game_finish_online.h"
#include "online/online_car_templates.h"
#include "online/online_links.h"
#include "online/online_player_checker.h"
#include "online/online_race_exits.h"
#include "platform/net/network_view.h"

namespace content {

using engine::Button;
using engine::Canvas;
using engine::CanvasScaler;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;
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

// Positions below are in canvas units of the 1280 x 720 reference.
using engine::CreateChild;
using engine::CreateUiElement;

// White unless told otherwise: the end panel's backdrop is dark, and the place label shows over the race.
Text& Label(GameObject& parent, const char* name, Vector2 centre, int fontSize, Color color = Color::white()) {
    GameObject& o = CreateUiElement(parent, name, centre, Vector2(600.0f, float(fontSize) * 1.6f));
    Text& text = o.AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

GameObject& PanelButton(GameObject& panel, const char* name, Vector2 centre, const char* label) {
    GameObject& o = CreateUiElement(panel, name, centre, Vector2(220.0f, 64.0f));
    o.AddComponent<Image>().color = Color(0.2f, 0.32f, 0.5f, 1.0f);
    o.AddComponent<Button>().isDefault = true;
    CreateUiElement(o, "Label", Vector2(0.0f, 0.0f), Vector2(220.0f, 64.0f));
    Text& text = o.transform().Find("Label")->gameObject().AddComponent<Text>();
    text.text = label;
    text.fontSize = 30;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    text.raycastTarget = false;
    return o;
}

// The end panel and its handler: the place label, five standings rows, the reward and score
// texts, three stars and the restart button, on a canvas above the race.
Velomark::FinishPointHandler& BuildEndPanel(GameObject& root) {
    GameObject& canvasObject = CreateChild(root, "EndCanvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().sortingOrder = 10;
    canvasObject.AddComponent<CanvasScaler>();

    auto& handler = CreateChild(root, "FinishPointHandler").AddComponent<Velomark::FinishPointHandler>();
    handler.PlayerPosText = &Label(canvasObject, "PlayerPosText", Vector2(0.0f, 120.0f), 96, Color::yellow());

    GameObject& panel = CreateUiElement(canvasObject, "FinishPanel", Vector2(0.0f, 0.0f), Vector2(720.0f, 540.0f));
    // Nearly opaque: the race goes on behind the panel, and its colours must not show through the texts.
    panel.AddComponent<Image>().color = Color(0.05f, 0.07f, 0.1f, 0.95f);
    handler.FinishPanel = &panel;
    for (int star = 0; star < 3; ++star) {
        const std::string name = "Star" + std::to_string(star + 1);
        GameObject& o = CreateUiElement(panel, name.c_str(), Vector2(-80.0f + 80.0f * float(star), 215.0f), Vector2(56.0f, 56.0f));
        Image& image = o.AddComponent<Image>();
        image.sprite = icons::IconSprite(icons::ButtonIcon::Star);
        image.SetEnabled(false);
        handler.stars.push_back(&image);
    }
    for (size_t row = 0; row < handler.posText.size(); ++row) {
        const std::string name = "Row" + std::to_string(row + 1);
        handler.posText[row] = &Label(panel, name.c_str(), Vector2(0.0f, 145.0f - 50.0f * float(row)), 26);
    }
    handler.rewardText = &Label(panel, "RewardText", Vector2(-150.0f, -120.0f), 30, Color::yellow());
    handler.scoreText = &Label(panel, "ScoreText", Vector2(150.0f, -120.0f), 30);
    // Painted after the menu button, so a submit press restarts while the restart button shows.
    PanelButton(panel, "MenuButton", Vector2(130.0f, -210.0f), "Main menu");
    handler.restartBtn = &PanelButton(panel, "RestartButton", Vector2(-130.0f, -210.0f), "Restart");
    handler.black = &CreateUiElement(canvasObject, "TutorialBlack", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    handler.msg = &CreateUiElement(canvasObject, "TutorialMessage", Vector2(0.0f, -300.0f), Vector2(800.0f, 80.0f));
    handler.black->SetActive(false);
    handler.msg->SetActive(false);

    // Online the finish line's own handler pays and tells the others (set up with the online parts).
    if (!Constants::isMultiplayerSelected) CreateChild(root, "GameFinishManual").AddComponent<Velomark::GameFinishManual>();
    return handler;
}

// The power-up kinds' pictures, in kind order (0 bomb .. 5 rocket).
cars::PowerUpIcons PowerUpIcons() {
    return {icons::bombSprite(), icons::iceCubeSprite(), icons::nitroSprite(),
            icons::trapSprite(), icons::oilSpilSprite(), icons::rocketSprite()};
}

// The end panel's buttons restart the race or leave for the menu through the pause screen.
void BindEndPanelButtons(Velomark::FinishPointHandler& handler, engine::Behaviour& screens) {
    if (GameObject* restart = handler.restartBtn.Get()) restart->GetComponent<Button>()->onClick.AddBinding(screens, "RestartGame");
    if (const GameObject* panel = handler.FinishPanel.Get()) {
        if (const engine::Transform* menu = panel->transform().Find("MenuButton")) {
            menu->gameObject().GetComponent<Button>()->onClick.AddBinding(screens, "GoToMainMenuScene");
        }
    }
}

// The race camera: a chase camera the race manager points at the player's car, banking with the
// steering. Under the car manager so it wakes after the manager has handed it the car.
void BuildRaceCamera(GameObject& parent) {
    GameObject& o = CreateChild(parent, "_GameCamera");
    o.SetTag("MainCamera");
    auto& camera = o.AddComponent<engine::Camera>();
    // The cars' engines are heard from where the camera is.
    o.AddComponent<engine::AudioListener>();
    auto& chase = o.AddComponent<Velomark::Race_Camera>();
    chase.CameraComponent = camera;
    o.AddComponent<Velomark::LookAt>().race_Camera = chase;
    scenery::FitRaceCamera(o);
}

using icons::AddIcon;
using icons::ButtonIcon;
using icons::IconSprite;

// The thumb buttons are dark discs, so their white-edged pictures read on sand, grass and night.
constexpr Color kThumbButtonColour(0.1f, 0.12f, 0.16f, 0.45f);
constexpr float kThumbButtonSize = 140.0f;
constexpr float kThumbIconSize = 100.0f;

// A button that calls target.method(true) while pressed and target.method(false) on release.
GameObject& HoldButton(GameObject& parent, const char* name, Vector2 centre, ButtonIcon icon, engine::Behaviour& target,
                       const char* method) {
    GameObject& o = CreateUiElement(parent, name, centre, Vector2(kThumbButtonSize, kThumbButtonSize));
    Image& disc = o.AddComponent<Image>();
    disc.sprite = IconSprite(ButtonIcon::Disc);
    disc.color = kThumbButtonColour;
    AddIcon(o, icon, Vector2(kThumbIconSize, kThumbIconSize));
    auto& trigger = o.AddComponent<engine::EventTrigger>();
    trigger.onPointerDown.AddBinding(target, method, std::any(true));
    trigger.onPointerUp.AddBinding(target, method, std::any(false));
    return o;
}

// The driving controls and the nitro button the player's hub and the buggies read, on the race
// HUD's canvas so they hide with it at the finish.
void BuildDrivingControls(GameObject& hud, PlayerManagerScript& hub) {
    auto& rect = hud.AddComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));

    auto& controls = hud.AddComponent<Controls>();
    // Index GameData::controlsType: tilt needs no buttons, the two button layouts both steer
    // with left and right and brake on the other side.
    controls.controls.emplace_back(CreateUiElement(hud, "TiltControls", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f)));
    for (const char* name : {"ButtonControls", "ArrowControls"}) {
        GameObject& layout = CreateUiElement(hud, name, Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
        HoldButton(layout, "LeftButton", Vector2(-540.0f, -260.0f), ButtonIcon::LeftArrow, controls, "OnLeftArrow");
        HoldButton(layout, "RightButton", Vector2(-380.0f, -260.0f), ButtonIcon::RightArrow, controls, "OnRightArrow");
        HoldButton(layout, "BrakeButton", Vector2(540.0f, -260.0f), ButtonIcon::Brake, controls, "OnBrake");
        controls.controls.emplace_back(layout);
    }

    GameObject& nitro = CreateUiElement(hud, "NitroButton", Vector2(380.0f, -260.0f), Vector2(kThumbButtonSize, kThumbButtonSize));
    Image& disc = nitro.AddComponent<Image>();
    disc.sprite = IconSprite(ButtonIcon::Disc);
    disc.color = kThumbButtonColour;
    nitro.AddComponent<Button>();
    // The tank: a blue disc that empties round the clock as the nitro burns and fills again.
    GameObject& filler = CreateUiElement(nitro, "Filler", Vector2(0.0f, 0.0f), Vector2(kThumbButtonSize, kThumbButtonSize));
    Image& fill = filler.AddComponent<Image>();
    fill.sprite = IconSprite(ButtonIcon::Disc);
    fill.color = Color(0.2f, 0.6f, 1.0f, 0.6f);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Radial360;
    fill.raycastTarget = false;
    AddIcon(nitro, ButtonIcon::Nitro, Vector2(kThumbIconSize, kThumbIconSize));
    auto& booster = nitro.AddComponent<BoosterScript>();
    booster.NitroButtonFiller = &fill;
    nitro.AddComponent<engine::EventTrigger>().onPointerDown.AddBinding(booster, "NOSButtonDown");
    hub.NitroButton = &nitro;
}

// The online race's own objects, under the loader that MultiplayerSetup switches on online: the
// start gate and the ping, each with its scene network view, the room the traps use, and the
// finish line's online handler; the quit dialog and the ping text on the HUD.
void BuildOnlineRaceParts(GameObject& loader, GameObject& hud, engine::Behaviour* screens) {
    GameObject& gate = CreateChild(loader, "OnlinePlayerChecker");
    gate.AddComponent<engine::NetworkView>().viewId = kOnlineGateViewId;
    auto& checker = gate.AddComponent<Velomark::OnlinePlayerChecker>();
    checker.photonView = gate.GetComponent<engine::NetworkView>();
    GameObject& quit = CreateUiElement(hud, "QuitDialogue", Vector2(0.0f, 0.0f), Vector2(760.0f, 300.0f));
    quit.AddComponent<Image>().color = Color(0.04f, 0.07f, 0.12f, 0.95f);
    Label(quit, "Text", Vector2(0.0f, 60.0f), 34).text = "Everybody else has left the race";
    GameObject& menu = PanelButton(quit, "MenuButton", Vector2(0.0f, -80.0f), "Main menu");
    if (screens) menu.GetComponent<Button>()->onClick.AddBinding(*screens, "GoToMainMenuScene");
    quit.SetActive(false);
    checker.quitDailogue = &quit;

    GameObject& ping = CreateChild(loader, "PingCaculator");
    ping.AddComponent<engine::NetworkView>().viewId = kOnlinePingViewId;
    auto& caculator = ping.AddComponent<Velomark::PingCaculator>();
    Text& pingText = Label(hud, "PingText", Vector2(520.0f, 330.0f), 22);
    pingText.alignment = TextAnchor::MiddleRight;
    caculator.pingText = &pingText;

    CreateChild(loader, "NetworkRoom").AddComponent<Velomark::NetworkRoomLink>();
    CreateChild(loader, "OnlineFinishSetup").AddComponent<Velomark::OnlineFinishSetup>();
    // The pause screen's way home leaves the room, so the others see this player go.
    Velomark::LinkOnlineRaceExits();
}

void BuildScenePart(GameObject& root, RaceCars who) {
    root.SetName("RaceScenePart");
    // Switched on by MultiplayerSetup with the race manager. The hub, the HUD and the targets
    // live under it so they wake after the manager has put the cars on the grid.
    GameObject& carManager = CreateChild(root, "GlobalCarManager");
    Velomark::FinishPointHandler& endPanel = BuildEndPanel(root);

    const bool buggies = who == RaceCars::Buggies;
    const bool online = buggies && Constants::isMultiplayerSelected;
    std::vector<Template> playerCars;
    std::vector<Template> aiCars;
    for (int i = 0; i < 4; ++i) {
        const std::string player = online ? Velomark::OnlineBuggyPath(i) : cars::PlayerBuggyPath(i);
        playerCars.push_back(Template{buggies ? player : std::string(kStandInPlayerCar)});
        aiCars.push_back(Template{buggies ? cars::AIBuggyPath(i) : std::string(kStandInAiCars[static_cast<size_t>(i)])});
    }

    GameObject& managerObject = CreateChild(root, "_RaceManager");
    auto& manager = managerObject.AddComponent<Race_Manager>();
    manager.AIRacerPrefab = aiCars;
    // One of each AI car, in an order drawn from the run's seed: a seed gives one field, and
    // other seeds give other fields.
    manager.AiSpawnOrder = Velomark::eAISpawnOrder::Random;
    manager.AiSpawnMode = Velomark::eAISpawnMode::OneTimeEach;
    // Indexed by the selected buggy; the race manager picks from it as it wakes.
    manager.playerBuggies = playerCars;
    manager.HumanRacerPrefab = playerCars.front();
    // The game's finish handlers take over when the player is through; the kit's own end rule
    // would wait for AI cars it never counts as finished.
    manager.StopRaceOnPlayerFinish = true;
    managerObject.AddComponent<Velomark::Helpers::SplineInterpolator>();
    // On only once MultiplayerSetup has written the race settings, so the set-up reads them.
    managerObject.SetActive(false);

    GameObject& loader = CreateChild(root, "MultiplayerLoader");
    if (buggies) {
        managerObject.AddComponent<PlayerRespawn>();
        Velomark::RaceHudOptions hudOptions;
        hudOptions.pauseIcon = IconSprite(ButtonIcon::Pause);
        const Velomark::RaceHud raceHud = Velomark::BuildRaceHud(managerObject, carManager, hudOptions);
        endPanel.hud = raceHud.canvas;
        if (raceHud.screens) BindEndPanelButtons(endPanel, *raceHud.screens);
        BuildRaceCamera(carManager);
        auto& hub = CreateChild(carManager, "PlayerManager").AddComponent<PlayerManagerScript>();
        hub._RaceManager = &manager;
        GameObject& controls = CreateChild(*raceHud.canvas, "HUD");
        BuildDrivingControls(controls, hub);
        const cars::PowerUpHudParts powerUps = cars::BuildPowerUpHud(*raceHud.canvas, hub, PowerUpIcons());
        if (Velomark::Race_UI* ui = raceHud.ui.Get()) ui->powerups = powerUps.panel;
        CreateChild(carManager, "AiTargets").AddComponent<AiTrackTargets>();
        CreateChild(carManager, "RandomTargetSwitcher").AddComponent<RandomTargetSwitcher>();
        cars::BuildTrapNotice(CreateChild(carManager, "TrapDetailManager"), raceHud.canvas->transform());
        if (online) BuildOnlineRaceParts(loader, *raceHud.canvas, raceHud.screens.Get());
    } else {
        // The stand-ins race without the HUD and camera, which expect a buggy.
        managerObject.AddComponent<Velomark::StandInRaceUI>();
        CreateChild(root, "_GameCamera").AddComponent<Velomark::StandInRaceCamera>();
        endPanel.hud = &CreateChild(carManager, "HUD");
    }
    carManager.SetActive(false);
    auto& setup = CreateChild(root, "MultiplayerSetup").AddComponent<MultiplayerSetup>();
    setup.race_Manager = &manager;
    setup.playerCar = playerCars.front();
    setup.playerOnlineCar = playerCars.front();
    setup.AICars = manager.AIRacerPrefab;
    setup.multiplayerLoader = &loader;
    setup.GlobalCarManager = &carManager;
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

engine::NavMeshBuildSettings RaceNavMeshSettings() {
    engine::NavMeshBuildSettings settings;
    settings.queryHalfExtents = engine::Vector3(40.0f, 10.0f, 40.0f);
    return settings;
}

engine::TemplateBuilder RaceScenePart(RaceCars who) {
    return [who](GameObject& root) { BuildScenePart(root, who); };
}

void RegisterRaceTemplates(engine::Runtime& runtime) {
    RegisterTrackTemplates(runtime);
    runtime.RegisterTemplate(kRaceScenePart, RaceScenePart(RaceCars::Buggies));
    cars::RegisterPickUpTemplates(runtime);
    cars::RegisterWeaponTemplates(runtime, InstallAiDriver);
    runtime.RegisterTemplate(kStandInPlayerCar, Velomark::StandInCar({kStandInPlayerSpeed, "Player", "Player"}));
    for (size_t i = 0; i < kStandInAiCars.size(); ++i) {
        runtime.RegisterTemplate(kStandInAiCars[i], Velomark::StandInCar({kStandInAiSpeeds[i], "AI", ""}));
    }
}

void BuildRaceScene(engine::Scene& scene) {
    const core::RaceCatalogue& catalogue = core::RaceCatalogue::Game();
    const std::vector<const core::CatalogueRace*> races = catalogue.RacesIn(scene.name());
    if (races.empty()) {
        Log::Error("Scene '" + scene.name() + "' is not a race scene of the race catalogue; it holds no race");
        return;
    }
    const bool isDay = races.front()->day;
    // The menu writes this before it loads the scene; a scene loaded directly says it itself.
    GameData::isDay = isDay;
    ApplyRaceLighting(scene, isDay, races.front()->environment == core::kDesert ? kDesertEnvironment : kForestEnvironment);
    scenery::PlaceRaceScenery(scene, races.front()->environment == core::kDesert ? tracks::Environment::Desert : tracks::Environment::Island, isDay);
    const std::array<std::string, core::kSceneTrackEntries> layouts = catalogue.SceneTrackLayouts(scene.name());
    const int entry = catalogue.TrackEntry(GameData::selectedEnvironment, GameData::trackNo);
    const std::string layout = entry >= 0 ? layouts[static_cast<size_t>(entry)] : std::string("no track");
    Log::Info("Race scene '" + scene.name() + "' (" + (isDay ? "by day" : "at night") + "): track number " +
              std::to_string(GameData::trackNo) + " builds " + layout);

    GameObject& dummy = scene.Create("DummyCamera");
    GameObject& object = scene.Create("TrackManager");
    auto& manager = object.AddComponent<TrackManager>();
    for (const std::string& l : layouts) manager.tracks.push_back(engine::Resources::LoadTemplate(TrackTemplatePath(l)));
    manager.scenePrefab = engine::Resources::LoadTemplate(kRaceScenePart);
    manager.dummycamera = &dummy;
    manager.powerUpBoxesPrefab = engine::Resources::LoadTemplate(cars::kPowerUpBoxTemplate);
    manager.coinPrefab = engine::Resources::LoadTemplate(cars::kCoinTemplate);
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
    // The road alone: the AI drivers follow paths to cars and targets on the track, and a mesh
    // over the open ground would lead them straight across the island instead of round the
    // track. Queries find the road from far off it, so a car that ran wide is led back.
    for (const engine::Ref<GameObject>& ref : {parts.road}) {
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
