/*
 * Sets up the weather, ambient life and lights of a race scene in three stages. PlaceRaceScenery
 * runs while the scene is being built: it fills the weather list and leaves a RaceScenery
 * component holding only the environment and the day flag. Once the scene starts, Start finds the
 * track's geometry, turns the placement data into a plan and passes both to Build, which makes the
 * objects. Update then waits for the race camera and gives it the draw distances that Start kept.
 * Objects whose components need settings are made inactive, filled in, and only then switched on.
 */
#include "content/scenery/race_scenery.h"

#include <string>

#include "content/scenery/life_models.h"
#include "content/scenery/scenery_layers.h"
#include "content/scenery/weather_effects.h"
#include "content/scenery/weather_sets.h"
#include "content/tracks/track_components.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "scenery/life/birds_movement.h"
#include "scenery/life/crowd_animation.h"
#include "scenery/life/spinners.h"
#include "scenery/life/track_lights.h"
#include "scenery/life/wandering_creature.h"
#include "scenery/quality/camera_culling.h"
#include "scenery/quality/quality_manager.h"

namespace content::scenery {

using engine::GameObject;
using engine::Log;
using engine::Quaternion;
using engine::Vector3;
using Velomark::WeatherManager;

namespace {

// The bulbs of the light strings are split into this many sets. Build makes one "Chase" holder for
// each and passes the same number to BuildBulbSpan, whose children it then looks up as "Phase0" to
// "Phase2", so the two sides have to agree.
constexpr int kChasePhases = 3;
constexpr float kArrowGap = 1.1f;
constexpr float kFlockGap = 4.0f;
// Big sea birds and vultures, so a flock reads against the sky from the road.
constexpr float kBirdScale = 1.8f;

// The child takes its parent's layer at this moment only, so a parent's layer must be set before
// its children are made. An inactive holder is switched off before it joins the parent, which lets
// the caller add and fill components before any of them starts.
GameObject& Holder(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& o = GameObject::Create(name);
    o.SetLayer(parent.layer());
    if (!active) o.SetActive(false);
    o.transform().SetParent(&parent.transform(), false);
    return o;
}

void Place(GameObject& o, const Spot& s) { o.transform().SetPositionAndRotation(s.position, s.rotation); }

// The rain template stands for the whole set: if it is there, the others are taken to be
// registered too. Without a running engine nothing is registered.
void EnsureWeatherTemplates() {
    if (engine::Resources::HasTemplate(kRainTemplate)) return;
    if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull()) RegisterWeatherTemplates(*runtime);
}

// Adds one weather for each entry of this environment and time of day, each with a sky material of
// its own. Without a weather file the manager's list stays as it was.
void FillWeather(WeatherManager& manager, tracks::Environment environment, bool isDay) {
    const WeatherSetFile* sets = GameWeatherSets();
    if (!sets) return;
    for (const WeatherEntry& e : sets->For(environment).For(isDay)) {
        WeatherManager::Weather w;
        w.weatherType = e.type;
        w.fogColor = e.fog;
        w.skybox = engine::Material::Create(std::string("Sky ") + Velomark::WeatherTypeName(e.type), engine::ShaderKind::Sky,
                                            e.skyTop);
        w.skybox->gradientColor = e.skyHorizon;
        // An empty name means this weather has no effect, and effectPrefab keeps its default. The
        // first character is read without a null check, so the function has to return a string in
        // every case.
        const char* effect = WeatherEffectTemplate(e.type);
        if (*effect) w.effectPrefab = engine::Resources::LoadTemplate(effect);
        manager.weather.push_back(w);
    }
}

// A group lit in turn: the runner sits after the lights it runs, so their own switch-off at
// start comes before its first round.
Velomark::ArrowsOnOff& Runner(GameObject& parent, const std::string& name) {
    return Holder(parent, name).AddComponent<Velomark::ArrowsOnOff>();
}

// Switched on or off as the scene is made; the holder waits inactive until its list is filled.
void SwitchGroup(GameObject& parent, const std::string& name, GameObject& group, bool on) {
    GameObject& holder = Holder(parent, name, false);
    auto& sw = holder.AddComponent<Velomark::SwitchOnOff>();
    sw.SwitchOn = on;
    sw.objects.emplace_back(&group);
    holder.SetActive(true);
}

}  // namespace

// Writes the same eight fixed pairs on each call, so repeating it for every race scene changes
// nothing.
void NameSceneryLayers() {
    engine::LayerMask::SetLayerName(kLayerStones, "Stones");
    engine::LayerMask::SetLayerName(kLayerBushes, "Bushes");
    engine::LayerMask::SetLayerName(kLayerTrees, "Trees");
    engine::LayerMask::SetLayerName(kLayerHouses, "Houses");
    engine::LayerMask::SetLayerName(kLayerLightHouse, "LightHouse");
    engine::LayerMask::SetLayerName(kLayerEnvironment, "Environment");
    engine::LayerMask::SetLayerName(kLayerDestructable, "Destructable");
    engine::LayerMask::SetLayerName(kLayerBigRocks, "BigRocks");
}

// Returns the "Scenery" root before any life exists, since that has to wait for the track. The
// templates are registered before FillWeather, which loads them by name.
GameObject& PlaceRaceScenery(engine::Scene& scene, tracks::Environment environment, bool isDay) {
    NameSceneryLayers();
    EnsureWeatherTemplates();
    GameObject& weather = scene.Create("WeatherManager");
    auto& manager = weather.AddComponent<WeatherManager>();
    manager.isDay = isDay;
    FillWeather(manager, environment, isDay);

    GameObject& root = scene.Create("Scenery");
    auto& scenery = root.AddComponent<RaceScenery>();
    scenery.environment = environment;
    scenery.isDay = isDay;
    return root;
}

// Leaving early, for want of a track or a placement file, keeps the plan empty and life_ unset.
// Update still runs after that and hands the camera whatever distances cull_ started with.
void RaceScenery::Start() {
    const tracks::TrackInfo* info = engine::FindObjectOfType<tracks::TrackInfo>();
    const tracks::TrackGeometry* g = info ? info->geometry.get() : nullptr;
    if (!g) {
        Log::Warning("Scenery: the scene has no track; no ambient life is placed");
        return;
    }
    const LifePlacementFile* file = GameLifePlacements();
    if (!file) return;
    const LifePlacements& p = file->For(environment);
    cull_ = p.cullDistances;
    plan_ = PlanLife(*g, p);
    Build(*g, p);
}

// Runs once, from Start. The plan says where things stand, the placements give counts, sizes and
// speeds, and the geometry is needed only for the canopy width and the log line.
void RaceScenery::Build(const tracks::TrackGeometry& g, const LifePlacements& p) {
    GameObject& life = Holder(gameObject(), "AmbientLife");
    // The layer has to be set before the first child is made, because Holder copies it down. This
    // is how the groups below come to be culled at the environment distance.
    life.SetLayer(kLayerEnvironment);
    life_ = &life;

    GameObject& birds = Holder(life, "Birds");
    for (size_t k = 0; k < plan_.birds.size(); ++k) {
        const BirdFlight& f = plan_.birds[k];
        GameObject& flock = Holder(birds, "Flock", false);
        const Vector3 heading = (f.to - f.from).normalized();
        flock.transform().SetPositionAndRotation(f.from, Quaternion::LookRotation(heading));
        for (int b = 0; b < p.birds.perFlock; ++b) {
            // The index moves on by 7 for each flock, so bird 2 of flock 1 gets 9. With up to
            // seven birds in a flock no index comes up twice.
            GameObject& bird = BuildBird(flock, environment, int(k) * 7 + b);
            // Integer division puts the birds in a V behind a leader. Bird 0 has row 0 and flies
            // at the point, birds 1 and 2 have row 1 at x -4 and +4, both 4 back, and bird 3 has
            // row 2 at x -8. The remainder by 3 adds a small step in height.
            const float row = float((b + 1) / 2), side = b % 2 ? -1.0f : 1.0f;
            bird.transform().SetLocalPosition(Vector3(side * row * kFlockGap, float(b % 3) * 0.4f, -row * kFlockGap));
            bird.transform().SetLocalScale(Vector3::one() * kBirdScale);
        }
        flock.AddComponent<Velomark::BirdsMovement>().finalPos = f.to;
        flock.SetActive(true);
    }

    GameObject& crowd = Holder(life, "Crowd");
    for (size_t k = 0; k < plan_.crowd.size(); ++k) {
        GameObject& figure = BuildSpectator(crowd, p.crowd.clips, int(k));
        Place(figure, plan_.crowd[k]);
        figure.AddComponent<Velomark::RandomCrowdAnimation>();
    }

    GameObject& creatures = Holder(life, "Creatures");
    for (const CreatureSpot& c : plan_.creatures) {
        // Stays inactive until the controller and the Enemy component have all their settings. The
        // retreat point is a sibling and not a child, so it stays put while the creature walks.
        GameObject& creature = Holder(creatures, "WanderingCreature", false);
        creature.transform().SetPosition(c.position + Vector3(0.0f, 0.3f, 0.0f));
        GameObject& retreat = Holder(creatures, "RetreatPoint");
        retreat.transform().SetPosition(c.retreat);
        GameObject& figure = BuildCreatureFigure(creature, environment);
        auto& controller = creature.AddComponent<engine::CharacterController>();
        controller.radius = 0.45f;
        controller.height = kCreatureHeight;
        // Half the height as centre puts the foot of the capsule at the object's origin, so the
        // 0.3 added above is exactly how far over its spot the creature starts.
        controller.center = Vector3(0.0f, kCreatureHeight * 0.5f, 0.0f);
        controller.stepOffset = 0.4f;
        auto& enemy = creature.AddComponent<Velomark::Enemy>();
        enemy.Myself = &figure.transform();
        enemy.t = &retreat.transform();
        enemy.Speed = p.creatures.speed;
        creature.SetActive(true);
    }

    GameObject& panels = Holder(life, "ArrowPanels");
    for (const BendSign& s : plan_.arrowPanels) {
        GameObject& panel = BuildArrowPanel(panels, s.turnsLeft);
        Place(panel, s.spot);
        // The scrolling goes on the board alone, so the rest of the panel keeps still. A model
        // without a part of that name simply gets no animation.
        if (engine::Transform* board = panel.transform().Find(kArrowPanelBoard)) {
            auto& scroll = board->gameObject().AddComponent<Velomark::ArrowPanelAnimation>();
            scroll.StartAnimation = true;
            scroll.AnimationSpeed = p.arrowPanels.speed;
            scroll.ToLeft = s.turnsLeft;
        }
    }

    // ---- by night: blinking arrows at the bends and strings of running lights at the start ----
    GameObject& night = Holder(life, "NightLights", false);
    {
        GameObject& arrows = Holder(night, "NightArrows");
        std::vector<Velomark::ArrowsOnOff::ArrowGroup> groups;
        for (const BendSign& s : plan_.nightArrows) {
            Velomark::ArrowsOnOff::ArrowGroup group;
            // The arrows form a row centred on the spot. With four of them the slots are -1.65,
            // -0.55, 0.55 and 1.65; on a left bend the signs flip, so arrow 0 stands at +1.65 and
            // the order runs the other way.
            const int n = p.nightArrows.arrows;
            for (int a = 0; a < n; ++a) {
                // The light runs the way the road turns.
                const float slot = (float(a) - float(n - 1) * 0.5f) * kArrowGap * (s.turnsLeft ? -1.0f : 1.0f);
                GameObject& arrow = BuildNightArrow(arrows, s.turnsLeft);
                // The slot is turned by the spot's rotation first, so the row lies across the
                // spot's own facing and not along the world's x axis.
                arrow.transform().SetPositionAndRotation(s.spot.position + s.spot.rotation * Vector3(slot, 0.0f, 0.0f),
                                                         s.spot.rotation);
                auto& lamp = arrow.AddComponent<Velomark::LightOnOff>();
                // An arrow without a "Glow" part gets an empty lamp but still keeps its turn in
                // the group.
                if (engine::Transform* glow = arrow.transform().Find("Glow")) lamp.Lights.emplace_back(&glow->gameObject());
                group.Arrows.emplace_back(&arrow);
            }
            groups.push_back(std::move(group));
        }
        Runner(night, "NightArrowsRunner").arrowGroups = std::move(groups);

        GameObject& strings = Holder(night, "LightStrings");
        for (const Spot& pole : plan_.lightPoles) Place(BuildLightPole(strings, p.lightStrings.height), pole);
        std::vector<GameObject*> phases;
        for (int k = 0; k < kChasePhases; ++k) phases.push_back(&Holder(strings, "Chase" + std::to_string(k)));
        std::vector<Velomark::LightOnOff*> lamps;
        for (GameObject* ph : phases) lamps.push_back(&ph->AddComponent<Velomark::LightOnOff>());
        // Phase k of every span goes to lamp k, so with three spans lamp 0 holds three "Phase0"
        // objects and they change together. The bulbs stay under their own span; only the
        // references are grouped.
        for (const LightSpan& span : plan_.lightSpans) {
            GameObject& bulbs = BuildBulbSpan(strings, span.from, span.to, p.lightStrings.bulbsPerSpan, kChasePhases);
            for (int k = 0; k < kChasePhases; ++k) {
                if (engine::Transform* t = bulbs.transform().Find("Phase" + std::to_string(k))) {
                    lamps[size_t(k)]->Lights.emplace_back(&t->gameObject());
                }
            }
        }
        // The phases are handed over as if they were the arrows of one bend, so the same runner
        // component steps through them.
        Velomark::ArrowsOnOff::ArrowGroup chase;
        for (GameObject* ph : phases) chase.Arrows.emplace_back(ph);
        Runner(night, "LightStringsRunner").arrowGroups.push_back(std::move(chase));
    }
    SwitchGroup(life, "NightSwitch", night, !isDay);

    // ---- by day: shaded stretches where the head lamps come on ----
    GameObject& day = Holder(life, "DayLights", false);
    for (const HeadlightZoneSpot& z : plan_.headlightZones) {
        GameObject& zone = Holder(day, "HeadlightZone");
        Place(zone, z.centre);
        // Replaces the layer Holder copied from the parent, so that ordinary raycasts pass through
        // this invisible box.
        zone.SetLayer(engine::kLayerIgnoreRaycast);
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.size = z.size;
        // Lifts the box by half its height so that it stands on the spot: a height of 6 gives a
        // centre at 3 and a box from 0 to 6.
        box.center = Vector3(0.0f, z.size.y * 0.5f, 0.0f);
        box.SetTrigger(true);
        zone.AddComponent<Velomark::ToggleHeadlights>();
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
        // BuildCanopy takes two parallel lists, so both must be filled in the same order. Its half
        // width is half the road plus one shoulder: a road of 10 with shoulders of 2 gives 7.
        for (const Spot& s : z.canopy) {
            positions.push_back(s.position);
            rotations.push_back(s.rotation);
        }
        BuildCanopy(day, positions, rotations, g.roadWidth * 0.5f + g.shoulder, environment);
    }
    SwitchGroup(life, "DaySwitch", day, isDay);

    // The speed is read from p.windmill without a check, so a windmill may be planned only from
    // placements that have one.
    if (plan_.windmill) {
        GameObject& mill = BuildWindmill(life, environment);
        Place(mill, *plan_.windmill);
        if (engine::Transform* sails = mill.transform().Find(kWindmillSails)) {
            sails->gameObject().AddComponent<Velomark::SimpleRotation>().speed = p.windmill->speed;
        }
    }

    // Slow devices race without the crowd, the birds and the windmill.
    GameObject& quality = Holder(gameObject(), "Quality", false);
    auto& chooser = quality.AddComponent<Velomark::QualityManager>();
    chooser.Objects = {&crowd, &birds};
    if (plan_.windmill) {
        // The mill was local to the block above, so it is found again by name. BuildWindmill must
        // call its object "Windmill", or the chooser never hears of it.
        if (engine::Transform* mill = life.transform().Find("Windmill")) chooser.Objects.emplace_back(&mill->gameObject());
    }
    quality.SetActive(true);

    Log::Info("Scenery of '" + g.name + "': " + std::to_string(plan_.birds.size()) + " flocks, " +
              std::to_string(plan_.crowd.size()) + " spectators, " + std::to_string(plan_.creatures.size()) +
              " creatures, " + std::to_string(plan_.arrowPanels.size()) + " arrow panels" +
              (isDay ? ", " + std::to_string(plan_.headlightZones.size()) + " head-lamp zones"
                     : ", " + std::to_string(plan_.nightArrows.size()) + " night arrows, " +
                           std::to_string(plan_.lightSpans.size()) + " light spans"));
}

// Looks for the camera by name each frame until it turns up, then does its work once.
void RaceScenery::Update() {
    if (cameraDone_) return;
    GameObject* camera = GameObject::Find("_GameCamera");
    if (!camera) return;
    // Set before the component check, so an object of that name without a Camera also ends the
    // search.
    cameraDone_ = true;
    if (!camera->GetComponent<engine::Camera>()) return;
    auto& culling = camera->AddComponent<Velomark::CameraCulling>();
    culling.StonesDistance = cull_.stones;
    culling.BushesDistance = cull_.bushes;
    culling.TreesDistance = cull_.trees;
    culling.HousesDistance = cull_.houses;
    culling.LightHouseDistance = cull_.lightHouse;
    culling.EnvironmentDistance = cull_.environment;
    culling.DestructableDiatance = cull_.destructable;
    culling.BigRocksDistance = cull_.bigRocks;
    // Has to come last, after all the distances have been written.
    culling.ApplyCulling();
}

}  // namespace content::scenery
