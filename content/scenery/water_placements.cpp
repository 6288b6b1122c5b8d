/*
 * Reads the water placements of the tracks from JSON, keeps them in a cache and builds the objects
 * from them. GameWaterPlacements returns the cached set or reads the file through
 * ParseWaterPlacements, which checks the values in ReadTrack. PlaceWater then takes one track's
 * entry and hands each item to its Add function. Fords are placed relative to the road, while
 * boats, dolphins and buoys are placed at the track's sea level and need one to exist. The cache
 * is shared behind a mutex, and what it hands out is read-only.
 */
#include "content/scenery/water_placements.h"

#include <mutex>

#include "content/scenery/scenery_models.h"
#include "content/scenery/track_spots.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "scenery/water/floating.h"
#include "scenery/water/water_splash.h"

namespace content::scenery {

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector2;
using engine::Vector3;

namespace {

// Each of the four lists may be absent and then stays empty. The path p grows with each step, as
// in "tracks.<name>.boats[0].points[2]", so that an error names the exact entry.
TrackWater ReadTrack(const CheckedReader& r, const Tree& track, const std::string& p) {
    r.OnlyKnown(track, p, {"fords", "boats", "dolphins", "floats"});
    TrackWater t;
    if (track.Has("fords")) {
        const Tree list = r.Array(track, p, "fords");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string q = p + ".fords[" + std::to_string(i) + "]";
            const Tree f = list.At(i);
            if (!f.IsObject()) r.Fail(q, "must be an object with at, length and depth");
            r.OnlyKnown(f, q, {"at", "length", "depth"});
            t.fords.push_back({r.Float(f, q, "at", {0, 1}), r.Float(f, q, "length", {1, 60}), r.Float(f, q, "depth", {0.05, 1.5})});
        }
    }
    if (track.Has("boats")) {
        const Tree list = r.Array(track, p, "boats");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string q = p + ".boats[" + std::to_string(i) + "]";
            const Tree b = list.At(i);
            if (!b.IsObject()) r.Fail(q, "must be an object with points, start, speed and startOffset");
            r.OnlyKnown(b, q, {"points", "start", "speed", "startOffset"});
            BoatPlacement boat;
            const Tree pts = r.Array(b, q, "points");
            if (pts.Size() < 2) r.Fail(q + ".points", "needs at least 2 points for a loop");
            for (std::size_t k = 0; k < pts.Size(); ++k) {
                boat.points.push_back(GroundPoint(r, pts.At(k), q + ".points[" + std::to_string(k) + "]"));
            }
            // A boat turns towards a point once it is within 50 m of the one before: points
            // closer together than that would be skipped in one step after another.
            for (std::size_t k = 0; k < boat.points.size(); ++k) {
                // The modulo closes the loop: with three points, the last pass compares point 2
                // with point 0. The 60 m limit leaves 10 m to spare over the 50 m at which a boat
                // turns.
                const Vector2 a = boat.points[k], c = boat.points[(k + 1) % boat.points.size()];
                if (Vector2::Distance(a, c) < 60.0f) {
                    r.Fail(q + ".points[" + std::to_string((k + 1) % boat.points.size()) + "]", "lies within 60 m of the point before");
                }
            }
            // Ground points are pairs: x is the world x, and y becomes the world z when the object
            // is placed.
            boat.start = GroundPoint(r, b["start"], q + ".start");
            boat.speed = r.Float(b, q, "speed", {0, 2, true});
            boat.startOffset = r.Float(b, q, "startOffset", {0, 60});
            t.boats.push_back(std::move(boat));
        }
    }
    if (track.Has("dolphins")) {
        const Tree list = r.Array(track, p, "dolphins");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string q = p + ".dolphins[" + std::to_string(i) + "]";
            const Tree d = list.At(i);
            if (!d.IsObject()) r.Fail(q, "must be an object with at, heading, every and first");
            r.OnlyKnown(d, q, {"at", "heading", "every", "first"});
            DolphinPlacement dolphin;
            dolphin.at = GroundPoint(r, d["at"], q + ".at");
            dolphin.heading = r.Float(d, q, "heading", {-360, 360});
            dolphin.every = r.Float(d, q, "every", {4.1, 600});
            dolphin.first = r.Float(d, q, "first", {0, 600});
            t.dolphins.push_back(dolphin);
        }
    }
    if (track.Has("floats")) {
        const Tree list = r.Array(track, p, "floats");
        for (std::size_t i = 0; i < list.Size(); ++i) t.floats.push_back(GroundPoint(r, list.At(i), p + ".floats[" + std::to_string(i) + "]"));
    }
    return t;
}

WaterPlacements Read(const CheckedReader& r, const Tree& root) {
    WaterPlacements out;
    const Tree tracks = TracksOf(r, root);
    // The key is the track's name, which PlaceTrackScenery later compares with the geometry's
    // name.
    for (const std::string& name : tracks.Keys()) out[name] = ReadTrack(r, r.Object(tracks, "tracks", name), "tracks." + name);
    return out;
}

GameObject& Place(GameObject& parent, const std::string& name, const Vector3& position, const Quaternion& rotation = Quaternion::identity()) {
    GameObject& o = NewChild(parent, name);
    // Placements are in world terms, so the position is set on the object after it has become a
    // child, not as an offset from the parent.
    o.transform().SetPositionAndRotation(position, rotation);
    return o;
}

void AddFord(GameObject& parent, const tracks::TrackGeometry& g, const FordPlacement& f, int index) {
    // Offset 0 puts the ford on the centre line. The spot's rotation turns local z along the road
    // and local x across it, which the box and the water sheet rely on.
    const RoadSpot spot = SpotAt(g, f.at, 0.0f);
    GameObject& ford = Place(parent, "Ford_" + std::to_string(index), spot.position, spot.rotation);
    ford.SetTag("Water");
    ford.SetLayer(engine::kLayerIgnoreRaycast);
    // Reaches 3 m past each shoulder: a 10 m road with 2 m shoulders gives 20 m, so a car cannot
    // pass beside the water on the shoulder.
    const float width = g.roadWidth + 2.0f * g.shoulder + 6.0f;
    auto& box = ford.AddComponent<BoxCollider>();
    box.size = Vector3(width, 3.0f, f.length);
    // With a height of 3 and its centre at 0.5, the box runs from 1 m below the road to 2 m above
    // it, whatever the depth of the water.
    box.center = Vector3(0.0f, 0.5f, 0.0f);
    // A trigger reports cars passing through without stopping them; as a solid box it would block
    // the road.
    box.SetTrigger(true);
    auto& effects = ford.AddComponent<Velomark::WaterCameraEffects>();
    ford.AddComponent<Velomark::TriggerWaterSplash>();
    GameObject& spray = NewChild(ford, "Spray");
    spray.transform().SetLocalPosition(Vector3(0.0f, f.depth, 0.0f));
    auto& particles = spray.AddComponent<engine::ParticleSystem>();
    // One burst at a time, and none until something plays it: 60 a second for 0.6 s makes about 36
    // particles, well below the limit of 80.
    particles.loop = false;
    particles.playOnAwake = false;
    particles.duration = 0.6f;
    particles.rateOverTime = 60.0f;
    particles.startLifetime = 0.9f;
    particles.startSpeed = 4.0f;
    particles.startSize = 0.35f;
    particles.gravityModifier = 1.0f;
    particles.shapeRadius = width * 0.4f;
    particles.startColor = engine::Color(0.85f, 0.93f, 1.0f, 0.8f);
    particles.maxParticles = 80;
    // Its own random source, so spray leaves the race's draws as they were.
    particles.randomSeed = 7;
    // Hands the spray to the effects component; with automatic play off, the spray depends on
    // being played from elsewhere.
    effects.effectsToEmit.emplace_back(particles);
    GameObject& surface = NewChild(ford, "Surface");
    // The same height as the spray's origin, so the burst rises from the visible surface.
    surface.transform().SetLocalPosition(Vector3(0.0f, f.depth, 0.0f));
    models::Draw(surface, models::WaterSheet(f.length, width), models::Water());
}

void AddBoat(GameObject& parent, float level, const BoatPlacement& b, int index) {
    // The route is a sibling of the boat, not its child; otherwise the points would move along
    // with the boat that steers for them.
    GameObject& route = NewChild(parent, "BoatRoute_" + std::to_string(index));
    GameObject& boat = Place(parent, "Boat_" + std::to_string(index), Vector3(b.start.x, level, b.start.y));
    auto& sail = boat.AddComponent<Velomark::BoatController>();
    for (std::size_t k = 0; k < b.points.size(); ++k) {
        GameObject& point = Place(route, std::to_string(k + 1), Vector3(b.points[k].x, level, b.points[k].y));
        // Added in the order of the data, which is the order whose neighbouring distances
        // ReadTrack checked.
        sail.navPoints.emplace_back(point.transform());
    }
    sail.speed = b.speed;
    auto& bob = boat.AddComponent<Velomark::Boat>();
    bob.moveDis = 0.15f;
    bob.waveSpeed = 1.3f;
    bob.startOffset = b.startOffset;
    GameObject& hull = NewChild(boat, "Hull");
    // Only the drawn hull is lowered, by 0.35; the boat's own object is placed at sea level.
    hull.transform().SetLocalPosition(Vector3(0.0f, -0.35f, 0.0f));
    models::Draw(hull, models::Boat(), models::Painted());
}

// The swim clip's leap, as a steady beat: each beat lets the dolphin jump once.
class LeapCue : public engine::Behaviour {
public:
    engine::Ref<Velomark::Dolphins> dolphin;
    float first = 2.0f;
    float every = 6.0f;
    // With first 2 and every 6, the cues come 2, 8 and 14 s after the start. The call goes by
    // name, so "Leap" has to stay registered in Methods.
    void Start() override { InvokeRepeating("Leap", first, every); }
    void Leap() {
        // The reference may have outlived its dolphin; the beat then passes without effect.
        if (Velomark::Dolphins* d = dolphin.Get()) d->Jump();
    }
    static void Methods(engine::MethodTable<LeapCue>& m) { m.Add("Leap", &LeapCue::Leap); }
};

// Dolphins and buoys carry no collider: nothing runs into them out at sea, and a body that
// touches nothing costs the physics step next to nothing.
void AddDolphin(GameObject& parent, float level, const DolphinPlacement& d, int index) {
    constexpr float kSwimDepth = 1.3f;
    // The pod carries depth and heading for both children: with the sea at 0, they start at -1.3.
    GameObject& pod = Place(parent, "DolphinPod_" + std::to_string(index), Vector3(d.at.x, level - kSwimDepth, d.at.y),
                            Quaternion::Euler(0.0f, d.heading, 0.0f));
    // A marker beside the dolphin, not under it, so it keeps its place when the dolphin moves.
    GameObject& start = NewChild(pod, "Start");
    GameObject& dolphin = NewChild(pod, "Dolphin");
    auto& body = dolphin.AddComponent<Rigidbody>();
    body.SetMass(2.5f);
    // Starts kinematic and without gravity, so that the physics does not pull the waiting dolphin
    // down.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    models::Draw(dolphin, models::Dolphin(), models::Painted());
    auto& swimmer = dolphin.AddComponent<Velomark::Dolphins>();
    swimmer.Rb = body;
    swimmer.StartPosition = start.transform();
    auto& cue = pod.AddComponent<LeapCue>();
    cue.dolphin = swimmer;
    cue.first = d.first;
    cue.every = d.every;
}

void AddBuoy(GameObject& parent, float level, const Vector2& at, int index) {
    GameObject& buoy = Place(parent, "Buoy_" + std::to_string(index), Vector3(at.x, level, at.y));
    buoy.AddComponent<Rigidbody>().SetMass(1.0f);
    auto& f = buoy.AddComponent<Velomark::SignWaveAnimate>();
    // The same level the buoy is placed at, so it starts on the water line it is to float at.
    f.waterLevel = level;
    f.floatHeight = 1.0f;
    f.bounceDamp = 0.3f;
    f.buoyancyCentreOffset = Vector3(0.0f, -0.3f, 0.0f);
    models::Draw(buoy, models::Buoy(), models::Painted());
}

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
// Remembers the directory along with the result, so that a changed directory counts as a miss; a
// null pointer means nothing has been read yet.
struct Cache {
    std::filesystem::path dir;
    std::shared_ptr<const WaterPlacements> placements;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

}  // namespace

// Works on text alone, without the file system or the cache; `file` is passed on with the text for
// the reader to use. The result is empty if the reading fails.
std::optional<WaterPlacements> ParseWaterPlacements(std::string_view text, const std::string& file, FieldError* error) {
    return engine::json::ReadChecked<WaterPlacements>(text, file, error, Read);
}

std::shared_ptr<const WaterPlacements> GameWaterPlacements() {
    // Held through the whole read, so callers arriving together wait for one read instead of each
    // starting their own.
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache& c = TheCache();
    if (c.placements && c.dir == SceneryDataDir()) return c.placements;
    const std::filesystem::path file = SceneryDataDir() / "water_placements.json";
    FieldError error;
    std::optional<WaterPlacements> read;
    // The one error object serves both steps, so the message below covers an unreadable file as
    // well as a bad value.
    if (const std::optional<std::string> text = engine::json::ReadTextFile(file, &error)) {
        read = ParseWaterPlacements(*text, file.string(), &error);
    }
    if (!read) {
        engine::Log::Error("Track water was not placed: " + error.ToString());
        // A failed read is cached as an empty set: the tracks get no water, and the file is not
        // tried again, nor the error logged again, until the cache is cleared or the directory
        // changes.
        read.emplace();
    }
    c.dir = SceneryDataDir();
    c.placements = std::make_shared<const WaterPlacements>(std::move(*read));
    return c.placements;
}

void ClearWaterPlacementCache() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    // Callers that still hold the old placements keep them alive through their own pointer.
    TheCache() = Cache{};
}

void PlaceWater(GameObject& parent, const tracks::TrackGeometry& g, const TrackWater& placements) {
    int n = 0;
    // Numbers start at 1 and begin again for each kind, giving Ford_1 and Boat_1. Fords come
    // before the sea check because a track without a sea can have them.
    for (const FordPlacement& f : placements.fords) AddFord(parent, g, f, ++n);
    const bool sea = !placements.boats.empty() || !placements.dolphins.empty() || !placements.floats.empty();
    if (!sea) return;
    // Reached only when the data asks for something at sea, so a track with fords alone gives no
    // warning.
    if (!g.waterLevel) {
        engine::Log::Warning("Track '" + g.name + "' has no sea; its boats, dolphins and buoys are left out");
        return;
    }
    const float level = *g.waterLevel;
    n = 0;
    for (const BoatPlacement& b : placements.boats) AddBoat(parent, level, b, ++n);
    n = 0;
    for (const DolphinPlacement& d : placements.dolphins) AddDolphin(parent, level, d, ++n);
    n = 0;
    for (const Vector2& at : placements.floats) AddBuoy(parent, level, at, ++n);
}

}  // namespace content::scenery
