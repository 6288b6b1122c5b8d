/*
 * Builds the worlds the car tests run in: flat ground for a lone buggy, and a whole race on the
 * terrain loop. The race constructor registers the buggy templates, describes the scene in a
 * builder and then loads it; the builder places waypoints, grid and gates by distance along the
 * loop, hands them to the race manager and adds the player hub and the HUD. The builder also fills
 * the references that the accessors of TrackRace read, so they are of use only after the load.
 */
#include "tests/cars/cars_fixture.h"

#include "race/layout_items.h"
#include "race/testing/test_track.h"
#include "tests/fixtures/physics/test_track.h"

namespace carstest {

namespace {

// Where the gates and the grid lie along the terrain loop (m from its start line).
constexpr float kFinishAt = 10.0f;
// The grid is at 0 m, so a car meets the finish gate at 10 m, then this one, and returns to the
// finish one loop length later.
constexpr float kStartAt = 16.0f;
constexpr float kWaypointSpacing = 12.0f;

// Sets the pose in world space after parenting, so the marker lands on the track whatever its
// parent's transform. It faces along the track, which puts a gate's width across the road.
GameObject& Marker(Transform* parent, const std::string& name, float distance, float height) {
    const enginetest::TrackPlace place = enginetest::TrackAt(distance);
    GameObject& o = GameObject::Create(name);
    if (parent) o.transform().SetParent(parent, false);
    o.transform().SetPositionAndRotation(place.point + Vector3(0.0f, height, 0.0f), Quaternion::LookRotation(place.direction));
    return o;
}

// The box is a trigger, so cars pass through it, and its layer keeps it out of ordinary raycasts.
// Its 2 m depth lies along the track; a car would need 100 m/s to cover that in one 0.02 s step.
void Gate(GameObject& o) {
    auto& box = o.AddComponent<BoxCollider>();
    box.size = Vector3(24.0f, 6.0f, 2.0f);
    box.SetTrigger(true);
    o.SetLayer(kLayerIgnoreRaycast);
}

}  // namespace

void FlatRun::BuildGround(Scene& s) { enginetest::BuildFlatGround(s); }

// Overwrites the template's tuning, so call it after construction and before the steps whose
// figures are to be compared.
void FlatRun::UseComponentDefaults() const {
    vehicleHandling& c = *car;
    c.maximumAcceleration = 100.0f;
    c.accelerationDropOff = 0.1f;
    c.reverseAcceleration = 100.0f;
    c.brakingForce = 6000.0f;
    c.frontBrakeBias = 0.6f;
    c.fourWheelDrive = false;
    c.rearAccelerationBias = 0.5f;
    c.maxSteeringAngle = 40.0f;
    c.steeringDropOff = 0.02f;
    c.standardSteeringFactor = 4000.0f;
    // A straight line from (0, 0) to (1, 1) returns its input, so the curve does not alter the
    // steering.
    c.steeringCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    c.airborneDownforce = 0.0f;
    c.turboDuration = 0.5f;
    c.turboStrength = 2.25f;
}

TrackRace::TrackRace(const Options& options) : world(kStep) {
    cars::RegisterBuggyTemplates(world.runtime());
    // The options are captured by value because the world keeps the builder. It also holds this
    // object's address, so a TrackRace must stay where it was constructed.
    world.AddScene("TrackRace", [this, options](Scene& s) {
        enginetest::BuildTestTrack(s);
        Velomark::testing::TestTrack track;

        GameObject& waypoints = GameObject::Create("WayPoints");
        waypoints.AddComponent<Velomark::WayPointManager>();
        const float length = enginetest::TrackLength();
        int n = 0;
        // Runs from 28 m to more than 4 m short of the second arrival at the finish, so distances
        // may exceed the loop length. On a 400 m loop the last would be at 400, since 412 is past
        // the limit of 406.
        for (float d = kStartAt + kWaypointSpacing; d < length + kFinishAt - 4.0f; d += kWaypointSpacing) {
            Marker(&waypoints.transform(), std::to_string(++n), d, 0.5f).AddComponent<Velomark::WayPointItem>();
        }
        track.waypoints = waypoints;

        GameObject& spawns = GameObject::Create("SpawnPoints");
        spawns.AddComponent<Velomark::SpawnPointManager>();
        Marker(&spawns.transform(), "1", 0.0f, 0.05f).AddComponent<Velomark::SpawnPointItem>();
        track.spawnPoints = spawns;

        GameObject& finish = Marker(nullptr, "FinishPoint", kFinishAt, 0.0f);
        finish.AddComponent<Velomark::FinishPointItem>();
        Gate(finish);
        track.finishPoint = finish;
        GameObject& start = Marker(nullptr, "_StartPoint", kStartAt, 0.0f);
        start.AddComponent<Velomark::StartPointItem>();
        Gate(start);
        track.startPoint = start;

        Velomark::Race_Manager& m = Velomark::testing::BuildRaceManager(track);
        m.HumanRacerPrefab = Template{cars::PlayerBuggyPath(options.buggy)};
        // Only one spawn point is laid out above, so position and player count are both 1.
        m.PlayerSpawnPosition = 1;
        m.RacePlayers = 1;
        m.RaceLaps = options.laps;
        m.TimerCountdownFrom = options.countdown;
        m.DistancePointDensity = 20.0f;
        manager_ = m;

        GameObject& hubObject = GameObject::Create("_PlayerManager");
        hubObject.AddComponent<PlayerManagerScript>()._RaceManager = m;

        GameObject& hud = GameObject::Create("HUD");
        auto& controls = hud.AddComponent<Controls>();
        // The order matters: the control type is used as an index into this list.
        for (const char* layout : {"TiltLayout", "ButtonsLayout", "ArrowsLayout"}) {
            GameObject& l = GameObject::Create(layout);
            l.transform().SetParent(&hud.transform(), false);
            controls.controls.emplace_back(l);
        }
        if (options.autopilot) autopilot = hud.AddComponent<cars::Autopilot>();
        // Without this option nitro stays null, and booster() and nitroButton() return null.
        if (options.nitroButton) {
            GameObject& button = GameObject::Create("NitroButton");
            button.transform().SetParent(&hud.transform(), false);
            button.AddComponent<engine::Button>();
            GameObject& filler = GameObject::Create("Filler");
            filler.transform().SetParent(&button.transform(), false);
            auto& image = filler.AddComponent<engine::Image>();
            image.type = engine::Image::Type::Filled;
            auto& booster = button.AddComponent<BoosterScript>();
            booster.NitroButtonFiller = image;
            hubObject.GetComponent<PlayerManagerScript>()->NitroButton = button;
            nitro = button;
        }
    });
    world.Load("TrackRace");
    // The race manager creates the cars in its first-frame start.
    world.Step();
}

}  // namespace carstest
