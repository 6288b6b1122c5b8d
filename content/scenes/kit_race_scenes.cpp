/*
 * Builds a playable race on a round test track and a separate screen for the gauge, and registers
 * both with the car templates the race spawns. BuildKitRace lays out light, ground and racing
 * line, builds the test track, gives its layout to the race manager, and then adds progress bar,
 * mini map, camera and gauge. The race refers to cars by template path, so the paths in
 * BuildKitRace must match those in RegisterKitRaceScenes. The track and the racing line share one
 * radius, which keeps the line on the road.
 */
#include "content/scenes/kit_race_scenes.h"

#include <string>

#include "cars/kit/kit_car_template.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"
#include "race/kit/race_mini_map.h"
#include "race/kit/race_progress.h"
#include "race/kit/racing_line.h"
#include "race/kit/speedometer_ui.h"
#include "race/race_manager.h"
#include "race/racer_register.h"
#include "race/testing/test_track.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// In metres. The mini map covers 200 m, so a circuit 160 m across fits with 20 m to spare on each
// side; a larger radius needs a larger map.
constexpr float kTrackRadius = 80.0f;

// Follows the player's kit car from behind and above.
class KitChaseCamera : public engine::Behaviour {
public:
    // Looks for the player on each frame until one is found, because the cars come from templates
    // and need not exist when the camera does. Running in LateUpdate, it follows the position the
    // car reached in this frame's Update.
    void LateUpdate() override {
        if (!target_) {
            for (Velomark::Racer_Register* reg : engine::FindObjectsOfType<Velomark::Racer_Register>()) {
                if (reg->IsPlayer) target_ = &reg->transform();
            }
        }
        if (!target_) return;
        // For a car at the origin facing +z, the camera stands at (0, 4, -9) and looks at (0, 0,
        // 6), a point ahead of the car. The height is added along world up, so a car that rolls
        // does not swing the camera sideways.
        const Vector3 back = target_->forward() * -9.0f + Vector3(0, 4.0f, 0);
        transform().SetPosition(target_->position() + back);
        transform().LookAt(target_->position() + target_->forward() * 6.0f);
    }

private:
    // While this is empty the camera stays where BuildKitRace put it.
    engine::Ref<engine::Transform> target_;
};

void Light(engine::Scene& s) {
    GameObject& sun = s.Create("Sun");
    sun.transform().SetRotation(engine::Quaternion::Euler(50, -30, 0));
    auto& light = sun.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.intensity = 1.1f;
}

void Ground(engine::Scene& s) {
    GameObject& ground = s.Create("Ground");
    ground.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(engine::shapes::Plane(400, 400, 4, 4));
    ground.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::Material::Create("KitGround", engine::ShaderKind::Lit, engine::Color(0.45f, 0.6f, 0.3f)));
    GameObject& floor = s.Create("GroundCollider");
    // A box 2 high centred at y -1 has its top face at y 0, level with the drawn plane. The plane
    // has no collider, so this box is what the cars rest on.
    floor.transform().SetPosition(Vector3(0, -1, 0));
    floor.AddComponent<engine::BoxCollider>().size = Vector3(400, 2, 400);
}

// The racing line round the circuit, laid a little above the ground.
void RacingLine(engine::Scene& s) {
    Velomark::RacingLineSettings settings;
    settings.MeshResolution = 400;
    settings.RacingLineWidth = 1.6f;
    const int samples = Velomark::RacingLineSamples(settings);
    Velomark::RacingLineBuilder line(settings);
    for (int i = 0; i < samples; ++i) {
        // Dividing by samples - 1 puts the first section at 0 degrees and the last at 360, which
        // closes the ring. Five samples would give 0, 90, 180, 270 and 360. At least two samples
        // are needed, or the division is by zero.
        const float deg = 360.0f * static_cast<float>(i) / static_cast<float>(samples - 1);
        line.AddSection(Velomark::testing::TrackPoint(kTrackRadius, deg), Vector3::up(), 1);
    }
    const Velomark::RibbonMesh ribbon = line.BuildMesh();
    engine::Mesh mesh;
    mesh.vertices = ribbon.vertices;
    mesh.normals = ribbon.normals;
    mesh.uv = ribbon.uv;
    mesh.triangles = ribbon.triangles;
    GameObject& o = s.Create("RacingLine");
    o.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::Material::Create("RacingLine", engine::ShaderKind::Unlit, engine::Color(0.95f, 0.95f, 0.95f)));
}

std::shared_ptr<engine::Texture> Square(const char* name, int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto t = engine::Texture::Solid(name, side, side);
    // Four bytes a pixel in the order red, green, blue, alpha: a side of 10 gives 400 bytes. The
    // loop below steps by four and relies on that size.
    t->pixels.resize(static_cast<std::size_t>(side * side * 4));
    for (std::size_t i = 0; i < t->pixels.size(); i += 4) {
        t->pixels[i] = r;
        t->pixels[i + 1] = g;
        t->pixels[i + 2] = b;
        t->pixels[i + 3] = a;
    }
    return t;
}

// A 200-pixel map of the 200 m round the circuit, one pixel a metre, centred on the circuit.
void MiniMap(engine::Scene& s, GameObject& raceManager) {
    GameObject& helper = s.Create("_MiniMapHelper");
    for (const char* name : {"_miniMap_OffsetPoint1", "_miniMap_OffsetPoint2"}) {
        GameObject& p = s.Create(name);
        p.transform().SetParent(&helper.transform(), false);
    }
    auto& map = raceManager.AddComponent<Velomark::UI::Race_MiniMap>();
    map.Mapping.MapSize = 200;
    map.Mapping.MapOffset1 = {0, -100};
    // The two offsets are 100 and 173.2051 apart on the axes, and the root of 100² + 173.2051² is
    // 200, equal to MapSize. Change them together to keep the scale.
    map.Mapping.MapOffset2 = {100, 73.2051f};
    map.WindowCorner = {20, 20};
    // The picture's side equals MapSize, so one pixel of it is one unit of the map.
    map.MapBase = Square("kit/map_base", 200, 20, 30, 40, 150);
    map.PlayerIcon = Square("kit/map_player", 10, 250, 210, 40, 255);
    map.RivalIcon = Square("kit/map_rival", 8, 220, 60, 50, 255);
}

void BuildKitRace(engine::Scene& s) {
    Light(s);
    Ground(s);
    RacingLine(s);
    Velomark::testing::TestTrackOptions track;
    track.radius = kTrackRadius;
    // One spawn point for each of the four racers set in RacePlayers below: three AI cars and the
    // player.
    track.spawnPoints = 4;
    const Velomark::testing::TestTrack layout = Velomark::testing::BuildTestTrack(track);
    Velomark::testing::TestRaceOptions options;
    options.camera = true;
    Velomark::Race_Manager& m = Velomark::testing::BuildRaceManager(layout, options);
    m.RaceLaps = 3;
    m.RacePlayers = 4;
    m.TimerCountdownFrom = 3;
    m.PlayerContinuesAfterFinish = true;
    m.AiSpawnOrder = Velomark::eAISpawnOrder::Order;
    // The names shown come from the racerName each car template was registered with.
    m.AiNamingMode = Velomark::eAINamingMode::FromRacerRegister;
    m.AIRacerPrefab = {engine::Template{"KitCars/ProNovice"}, engine::Template{"KitCars/ProPro"},
                       engine::Template{"KitCars/Basic"}};
    m.HumanRacerPrefab = engine::Template{"KitCars/Player"};
    auto& progress = m.gameObject().AddComponent<Velomark::UI::Race_Progress>();
    progress.Layout.ControlWidth = 400;
    progress.Layout.ControlTopOffset = 16;
    progress.Layout.ControlPlacement = Velomark::UI::ProgressPlacement::TopCenter;

    MiniMap(s, m.gameObject());

    GameObject& camera = s.Create("KitCamera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>().fieldOfView = 60.0f;
    // A view over the whole circuit, held until KitChaseCamera finds the player's car.
    camera.transform().SetPosition(Vector3(0, 60, -120));
    camera.AddComponent<KitChaseCamera>();

    GameObject& hud = s.Create("KitHud");
    hud.AddComponent<Velomark::UI::SpeedometerUI>().ConfigurationAsset = "kit_speedometer";
    hud.AddComponent<Velomark::UI::SpeedometerUIVehicleConnector>();
}

// Needs no race or car: SpeedometerUITest sits beside the gauge here, where the race scene has the
// vehicle connector.
void BuildKitGauge(engine::Scene& s) {
    GameObject& camera = s.Create("Camera");
    camera.SetTag("MainCamera");
    auto& c = camera.AddComponent<engine::Camera>();
    c.clearFlags = engine::CameraClearFlags::SolidColor;
    c.backgroundColor = engine::Color(0.12f, 0.13f, 0.16f);
    GameObject& gauge = s.Create("Gauge");
    auto& ui = gauge.AddComponent<Velomark::UI::SpeedometerUI>();
    ui.ConfigurationAsset = "kit_speedometer";
    gauge.AddComponent<Velomark::UI::SpeedometerUITest>();
}

}  // namespace

void RegisterKitRaceScenes(engine::Runtime& runtime) {
    using Velomark::Cars::KitCar;
    using Velomark::Cars::KitCarOptions;
    using Velomark::Cars::KitDriverKind;
    auto car = [&](const char* path, KitDriverKind driver, Velomark::AI::eAIProLevel level, const char* tag) {
        KitCarOptions o;
        o.driver = driver;
        o.level = level;
        o.tag = tag;
        // Drops the eight characters of the folder prefix, so "KitCars/ProNovice" gives the racer
        // name "ProNovice". A path shorter than the prefix would make substr throw.
        o.racerName = std::string(path).substr(std::string("KitCars/").size());
        runtime.RegisterTemplate(path, KitCar(o));
    };
    car("KitCars/ProNovice", KitDriverKind::Pro, Velomark::AI::eAIProLevel::Novice, "AI");
    car("KitCars/ProPro", KitDriverKind::Pro, Velomark::AI::eAIProLevel::Pro, "AI");
    car("KitCars/Basic", KitDriverKind::Basic, Velomark::AI::eAIProLevel::Novice, "AI");
    // The player's car gets an AI driver kind and level like the rivals; the tag is what sets it
    // apart in this table.
    car("KitCars/Player", KitDriverKind::Pro, Velomark::AI::eAIProLevel::Intermediate, "Player");
    runtime.RegisterScene(kKitRaceScene, BuildKitRace);
    runtime.RegisterScene(kKitGaugeScene, BuildKitGauge);
}

}  // namespace content
