/*
 * Builds the 3D world behind the menu: ground, path, waypoints, birds and the buggies and drivers
 * on show. The buggy and bird templates are registered first, because the waypoints, the car
 * starter and the bird controller are then given them by path. Moving objects are left to those
 * components, while the showcase is built directly and handed back through the scene parts. Two
 * small behaviours finish the work in Start: one builds the nav mesh from the path's collider, the
 * other gives a buggy without a target its first one.
 */
#include "content/scenes/menu_world.h"

#include <chrono>
#include <string>

#include "cars/ai/ai_buggy_driver.h"
#include "cars/ai/jx_ai_nav_mesh_path_calculator.h"
#include "cars/templates/buggy_templates.h"
#include "cars/vehicle_handling.h"
#include "content/scenes/race_lighting.h"
#include "frontend/menu_backdrop.h"
#include "race/racer_register.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"
#include "platform/ui/ui_tree.h"

using namespace engine;

namespace content {
namespace {

// A prefix: BackdropBuggyPath appends the index, so buggy 0 is "Menu/BackdropBuggy0".
constexpr const char* kBackdropBuggy = "Menu/BackdropBuggy";
constexpr const char* kBirdLR = "Menu/BirdLR";
constexpr const char* kBirdRL = "Menu/BirdRL";
constexpr int kIgnoreRaycastLayer = 2;
// The ends of the path; a buggy sent from one drives to the other.
constexpr const char* kEastWaypoint = Velomark::MainMenuCarWayPoints::kFirstWaypointName;
// The east end's name comes from the waypoint class and is also looked up at run time by
// BackdropFirstTarget; this one just names its object.
constexpr const char* kWestWaypoint = "WayPoint2";

std::string BackdropBuggyPath(int index) { return kBackdropBuggy + std::to_string(index); }

// Points a backdrop buggy that nobody has given a target at the object of that name: the
// starter places its buggy without one.
class BackdropFirstTarget : public Behaviour {
public:
    // Set by the template's builder directly after the component is added, before Start reads it.
    std::string targetName;
    void Start() override {
        auto* route = GetComponent<JX_AI_NavMeshPathCalculator>();
        // Start runs after the code that spawned the buggy has had its chance to assign a target,
        // so a target set there is kept.
        if (!route || route->target) return;
        // If no object of that name is found, the buggy is left without a target.
        if (GameObject* o = GameObject::Find(targetName)) route->target = &o->transform();
    }
};

// Builds the nav mesh of the backdrop's path once the scene's colliders are in place.
class MenuPathNavMesh : public Behaviour {
public:
    Ref<GameObject> road;
    // This has to wait for Start: the road is stored after AddComponent returns, so Awake could
    // run while it is still empty.
    void Start() override {
        GameObject* o = road.Get();
        if (!o) return;
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        // Just the path's colliders go in. With the ground included, the buggies could be routed
        // across the grass.
        for (const Collider* c : o->GetComponentsInChildren<Collider>()) c->AppendWorldTriangles(vertices, triangles);
        NavMeshBuildSettings settings;
        // Keeps the walkable area this far from the path's edges. Of the 9 m width about 7.4 m
        // remains, which still covers the spawn points 2 m either side of the middle.
        settings.agentRadius = 0.8f;
        std::string why;
        std::unique_ptr<NavMesh> mesh = NavMesh::Build(vertices, triangles, settings, &why);
        if (!mesh) {
            Log::Warning("Menu backdrop: the path's nav mesh was not built: " + why + "; its buggies stand still");
            return;
        }
        // Ownership of the mesh passes to Navigation, so it must not be used here afterwards.
        Navigation::SetSceneMesh(gameObject().scene(), std::move(mesh));
    }
};

std::shared_ptr<Material> Paint(const std::string& name, Color colour) {
    return Material::Create(name, ShaderKind::Lit, colour);
}

// The position is the box's centre in world space. The size goes into both mesh and collider and
// the scale is left alone, so the two match and children are not stretched.
GameObject& Solid(GameObject& parent, const std::string& name, Vector3 at, Vector3 size, Color colour) {
    GameObject& o = CreateChild(parent, name);
    o.transform().SetPosition(at);
    o.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(size));
    o.AddComponent<MeshRenderer>().SetSharedMaterial(Paint(name, colour));
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

// A single RGBA pixel, fully opaque whatever the colour's alpha. Channels must lie in 0..1, as
// nothing clamps them before the cast, which cuts off the fraction: 0.85 becomes 216.75 and is
// stored as 216.
std::shared_ptr<Texture> Tint(const std::string& name, Color c) {
    auto texture = Texture::Solid(name, 1, 1);
    texture->pixels = {static_cast<uint8_t>(c.r * 255.0f), static_cast<uint8_t>(c.g * 255.0f),
                       static_cast<uint8_t>(c.b * 255.0f), 255};
    return texture;
}

// The body is long along z and the wings reach across x. Both are children without colliders, so
// the root's movement carries them and they cannot bump into anything.
void BuildBird(GameObject& root) {
    GameObject& body = CreateChild(root, "Body");
    body.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(0.25f, 0.2f, 0.7f)));
    body.AddComponent<MeshRenderer>().SetSharedMaterial(Paint("Bird", Color(0.12f, 0.12f, 0.14f)));
    GameObject& wings = CreateChild(root, "Wings");
    wings.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Box(Vector3(1.6f, 0.05f, 0.3f)));
    wings.AddComponent<MeshRenderer>().SetSharedMaterial(Paint("Bird", Color(0.12f, 0.12f, 0.14f)));
    root.AddComponent<Velomark::BirdsMovement>();
}

// A buggy that only stands there: its body does not move and nothing drives it.
GameObject& ShowcaseBuggy(GameObject& parent, int index, Vector3 at, float yaw) {
    GameObject& root = CreateChild(parent, "ShowcaseBuggy" + std::to_string(index));
    cars::BuildBuggy(root, index, cars::BuggyRole::Player);
    // Set again after the build, so the name holds whatever BuildBuggy called the root.
    root.SetName("ShowcaseBuggy" + std::to_string(index));
    // Keeps a search for the "Player" tag from finding the root of a buggy that is only on show.
    root.SetTag("Untagged");
    if (auto* body = root.GetComponent<Rigidbody>()) {
        // Without this, gravity and contacts could shift the buggy from the pose given below.
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    if (auto* car = root.GetComponent<vehicleHandling>()) car->SetEnabled(false);
    if (auto* reg = root.GetComponent<Velomark::Racer_Register>()) reg->SetEnabled(false);
    root.transform().SetPosition(at);
    root.transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    return root;
}

}  // namespace

void RegisterMenuTemplates() {
    // This one template stands for the whole set, since all of them are registered in the same
    // call. Later calls return here.
    if (Resources::HasTemplate(kBirdLR)) return;
    for (int i = 0; i < cars::kBuggyCount; ++i) {
        // The index is captured by value because the builder runs after the loop variable is gone.
        Resources::RegisterTemplate(BackdropBuggyPath(i), [i](GameObject& root) {
            cars::BuildBuggy(root, i, cars::BuggyRole::AI, InstallAiDriver);
            // No race to register with.
            if (auto* reg = root.GetComponent<Velomark::Racer_Register>()) reg->SetEnabled(false);
            // The path's end waypoints know a buggy by the "Player" tag of its body.
            if (Transform* body = root.transform().Find("BodyCollider")) body->gameObject().SetTag("Player");
            // East suits the starter's buggy, which sets out from the west end.
            root.AddComponent<BackdropFirstTarget>().targetName = kEastWaypoint;
        });
    }
    Resources::RegisterTemplate(kBirdLR, [](GameObject& root) {
        BuildBird(root);
        root.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    });
    Resources::RegisterTemplate(kBirdRL, [](GameObject& root) { BuildBird(root); });
}

// The scene in parts must be set before the call. The showcase arrays in parts are filled here.
void BuildMenuWorld(MenuSceneParts& parts, GameObject& world) {
    RegisterMenuTemplates();
    ApplyRaceLighting(*parts.scene, true, kForestEnvironment);

    // The top of the ground lies at y = 0 (centre -0.5, height 1). The path's top is at 0.1 and
    // the stages' at 0.04, so no two surfaces share a height and flicker.
    Solid(world, "Ground", Vector3(0.0f, -0.5f, 20.0f), Vector3(300.0f, 1.0f, 200.0f), Color(0.36f, 0.58f, 0.26f));
    // 2 x 56 + 16 = 128 m long, so the path runs 8 m past the waypoint at either end.
    GameObject& road = Solid(world, "Path", Vector3(0.0f, 0.05f, kMenuPathZ),
                             Vector3(2.0f * kMenuPathHalfLength + 16.0f, 0.1f, 9.0f), Color(0.62f, 0.52f, 0.38f));
    world.AddComponent<MenuPathNavMesh>().road = &road;
    // A stage under the buggies and drivers on show.
    Solid(world, "Stage", Vector3(0.0f, 0.02f, 9.0f), Vector3(28.0f, 0.04f, 6.0f), Color(0.55f, 0.55f, 0.58f));
    Solid(world, "DriverStage", Vector3(0.0f, 0.02f, 18.0f), Vector3(10.0f, 0.04f, 4.0f), Color(0.55f, 0.55f, 0.58f));

    // ---- the path's ends ----
    auto waypoint = [&](const char* name, float x) -> Velomark::MainMenuCarWayPoints& {
        GameObject& o = CreateChild(world, name);
        o.transform().SetPosition(Vector3(x, 1.0f, kMenuPathZ));
        o.SetLayer(kIgnoreRaycastLayer);
        auto& box = o.AddComponent<BoxCollider>();
        // Ten metres deep against the path's nine, so a buggy cannot slip past at the side. In
        // height it spans -0.5 to 2.5.
        box.size = Vector3(4.0f, 3.0f, 10.0f);
        // A trigger reports the buggy and lets it through; a solid box would stop it.
        box.SetTrigger(true);
        auto& w = o.AddComponent<Velomark::MainMenuCarWayPoints>();
        w.startDelay = 2.0f;
        return w;
    };
    const float end = kMenuPathHalfLength;
    Velomark::MainMenuCarWayPoints& east = waypoint(kEastWaypoint, end);
    Velomark::MainMenuCarWayPoints& west = waypoint(kWestWaypoint, -end);
    GameObject& eastSpawn = CreateChild(world, "PosOne");
    // x = 48, well short of the east trigger, which begins at x = 54, so a new buggy does not
    // appear inside it. The west spawn mirrors this, and the two lie 4 m apart across the path.
    eastSpawn.transform().SetPosition(Vector3(end - 8.0f, 0.0f, kMenuPathZ - 2.0f));
    // A yaw of -90 degrees faces west, along the path towards the other end; the west spawn's +90
    // faces east.
    eastSpawn.transform().SetRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
    GameObject& westSpawn = CreateChild(world, "PosTwo");
    westSpawn.transform().SetPosition(Vector3(-end + 8.0f, 0.0f, kMenuPathZ + 2.0f));
    westSpawn.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    const Color paints[] = {Color(1.0f, 1.0f, 1.0f), Color(1.0f, 0.7f, 0.7f), Color(0.7f, 0.85f, 1.0f), Color(0.8f, 1.0f, 0.7f)};
    for (Velomark::MainMenuCarWayPoints* w : {&east, &west}) {
        w->PosOne = &eastSpawn.transform();
        w->PosTwo = &westSpawn.transform();
        for (int i = 0; i < cars::kBuggyCount; ++i) {
            Velomark::mBuggies entry;
            entry.BuggyModel = Resources::LoadTemplate(BackdropBuggyPath(i));
            // The bound must match the number of colours in paints.
            for (int p = 0; p < 4; ++p) entry.BuggyTextures.push_back(Tint("Paint" + std::to_string(p), paints[p]));
            w->Cars.push_back(std::move(entry));
        }
    }
    // Each end sends buggies to the other. This needs both waypoints to exist, so it stands after
    // their creation.
    east.nextTarget = &west.transform();
    west.nextTarget = &east.transform();

    auto& starter = CreateChild(world, "StartCarMovement").AddComponent<Velomark::MainMenu_StartCarMovement>();
    starter.car = Resources::LoadTemplate(BackdropBuggyPath(0));
    // The spawn must already have been placed, because its position and rotation are read at this
    // moment.
    starter.carInitPos = westSpawn.transform().position();
    starter.carInitRot = westSpawn.transform().rotation();
    starter.startDelay = 1.5f;

    // ---- birds ----
    GameObject& left = CreateChild(world, "BirdsLeft");
    left.transform().SetPosition(Vector3(-110.0f, 26.0f, 70.0f));
    GameObject& right = CreateChild(world, "BirdsRight");
    right.transform().SetPosition(Vector3(110.0f, 30.0f, 64.0f));
    auto& birds = CreateChild(world, "BirdController").AddComponent<Velomark::MainMenu_BirdController>();
    birds.birdLR = Resources::LoadTemplate(kBirdLR);
    birds.birdRL = Resources::LoadTemplate(kBirdRL);
    birds.leftPos = &left.transform();
    birds.rightPos = &right.transform();

    // ---- on show: four buggies before the garage poses, two drivers before the driver poses ----
    GameObject& showcase = CreateChild(world, "Showcase");
    for (int i = 0; i < cars::kBuggyCount; ++i) {
        parts.showcaseBuggies[static_cast<size_t>(i)] =
            &ShowcaseBuggy(showcase, i, Vector3(-9.0f + 6.0f * static_cast<float>(i), 0.05f, 9.0f), 150.0f);
    }
    for (int d = 0; d < 2; ++d) {
        GameObject& stand = CreateChild(showcase, "Driver" + std::to_string(d + 1));
        stand.transform().SetPosition(Vector3(d == 0 ? -2.0f : 2.0f, 0.05f, 18.0f));
        stand.transform().SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        // The driver figure of the buggies, taken out of a buggy built for the purpose.
        GameObject& source = CreateChild(stand, "Source");
        // Switched off before the build, so that the temporary buggy's parts do not come to life
        // or show.
        source.SetActive(false);
        cars::BuildBuggy(source, d, cars::BuggyRole::Player);
        if (Transform* figure = source.transform().Find("Character")) {
            // The figure has to leave the source before that is destroyed, or it would go with it.
            // Passing false keeps its local rotation, so it turns with the stand.
            figure->SetParent(&stand.transform(), false);
            figure->SetLocalPosition(Vector3(0.0f, 0.6f, 0.0f));
            figure->SetLocalScale(Vector3(1.6f, 1.6f, 1.6f));
        }
        Destroy(source);
        // The stand is handed back even if no figure was found, so the entry is set either way.
        parts.showcaseDrivers[static_cast<size_t>(d)] = &stand;
    }
}

}  // namespace content
