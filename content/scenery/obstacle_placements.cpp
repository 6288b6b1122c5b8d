/*
 * Loads the obstacles listed for each track and builds them as live objects beside the road. Read
 * turns the JSON into a map from track name to obstacles, GameObstaclePlacements keeps that map in
 * a cache guarded by a mutex, and PlaceObstacles takes one track's entry and gives each obstacle
 * its colliders, bodies, drawn parts and behaviour. Tween settings stay as text between the two
 * stages: ReadTween accepts only names the tweens know, and AddBarrier relies on that when it
 * converts them.
 */
#include "content/scenery/obstacle_placements.h"

#include <mutex>

#include "content/scenery/scenery_models.h"
#include "content/scenery/track_spots.h"
#include "content/tracks/track_components.h"
#include "platform/physics/physics.h"
#include "scenery/obstacles/destruction.h"
#include "scenery/obstacles/hurdle_breaks.h"
#include "scenery/obstacles/move_hurdle.h"

namespace content::scenery {

using engine::BoxCollider;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using Velomark::MoveHurdle;

// These words are both the spelling the data file must use and the start of each placed object's
// name, so changing one changes the file format. The question mark is reached only by a value
// outside the enum.
const char* ObstacleKindName(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Crate: return "crate";
        case ObstacleKind::Barrel: return "barrel";
        case ObstacleKind::Board: return "board";
        case ObstacleKind::Tyres: return "tyres";
        case ObstacleKind::Barrier: return "barrier";
    }
    return "?";
}

namespace {

// Read finds a kind by comparing names along this list, so a new kind must be added here as well
// as to the switch above, or the file's use of it is refused.
constexpr ObstacleKind kKinds[] = {ObstacleKind::Crate, ObstacleKind::Barrel, ObstacleKind::Board, ObstacleKind::Tyres,
                                   ObstacleKind::Barrier};

HurdleTween ReadTween(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree t = r.Object(parent, prefix, "tween");
    const std::string p = CheckedReader::Join(prefix, "tween");
    r.OnlyKnown(t, p, {"type", "method", "ease", "loop", "x", "y", "z", "duration", "delay", "startDelay"});
    HurdleTween out;
    // Reads a string and rejects it unless the given lookup recognises it. The lookup is a generic
    // parameter because each of the four fields has its own name function.
    const auto name = [&](std::string_view key, auto known) {
        const std::string value = r.String(t, p, key);
        if (!known(value)) r.Fail(CheckedReader::Join(p, key), "\"" + value + "\" is not a name the tweens know");
        return value;
    };
    // AddBarrier dereferences this same lookup without testing it, so the check here is what makes
    // that valid for parsed data.
    out.type = name("type", [](const std::string& v) { return engine::TweenKindFromName(v).has_value(); });
    out.method = name("method", [](const std::string& v) { return engine::TweenMethodFromName(v).has_value(); });
    out.ease = name("ease", [](const std::string& v) { return MoveHurdle::EaseTypeFromName(v).has_value(); });
    out.loop = name("loop", [](const std::string& v) { return engine::TweenLoopFromName(v).has_value(); });
    out.amount = Vector3(r.Float(t, p, "x", {-3600, 3600}), r.Float(t, p, "y", {-3600, 3600}), r.Float(t, p, "z", {-3600, 3600}));
    out.duration = r.Float(t, p, "duration", {0, 600, true});
    out.delay = r.Float(t, p, "delay", {0, 600});
    out.startDelay = r.Float(t, p, "startDelay", {0, 600});
    return out;
}

// Has the shape ReadChecked expects of its callback, so ParseObstaclePlacements can pass it
// directly. A track without obstacles still needs its list, which may be empty.
ObstaclePlacements Read(const CheckedReader& r, const Tree& root) {
    ObstaclePlacements out;
    const Tree tracks = TracksOf(r, root);
    for (const std::string& name : tracks.Keys()) {
        const std::string p = "tracks." + name;
        const Tree track = r.Object(tracks, "tracks", name);
        r.OnlyKnown(track, p, {"treesStopPlayer", "obstacles"});
        TrackObstacles t;
        t.treesStopPlayer = r.Bool(track, p, "treesStopPlayer");
        const Tree list = r.Array(track, p, "obstacles");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            // Carries the track's name and the entry's index, so a fault in a long list can be
            // found from the message alone.
            const std::string q = p + ".obstacles[" + std::to_string(i) + "]";
            const Tree o = list.At(i);
            if (!o.IsObject()) r.Fail(q, "must be an object with kind, at and offset");
            r.OnlyKnown(o, q, {"kind", "at", "offset", "tween"});
            ObstaclePlacement placement;
            const std::string kind = r.String(o, q, "kind");
            bool found = false;
            for (ObstacleKind k : kKinds) {
                if (kind == ObstacleKindName(k)) {
                    placement.kind = k;
                    found = true;
                }
            }
            if (!found) r.Fail(q + ".kind", "must be crate, barrel, board, tyres or barrier (got \"" + kind + "\")");
            placement.at = r.Float(o, q, "at", {0, 1});
            placement.offset = r.Float(o, q, "offset", {-40, 40});
            // A barrier must have a tween and the other kinds must not; a stray one is reported
            // rather than ignored, since nothing would ever read it.
            if (placement.kind == ObstacleKind::Barrier) {
                placement.tween = ReadTween(r, o, q);
            } else if (o.Has("tween")) {
                r.Fail(q + ".tween", "belongs to barriers only");
            }
            t.obstacles.push_back(placement);
        }
        out[name] = std::move(t);
    }
    return out;
}

// Takes a world pose, which is what the road spots provide. LocalChild below is for parts of an
// obstacle, placed in their parent's own frame.
GameObject& Child(GameObject& parent, const std::string& name, const Vector3& position, const Quaternion& rotation) {
    GameObject& o = NewChild(parent, name);
    o.transform().SetPositionAndRotation(position, rotation);
    return o;
}

GameObject& LocalChild(GameObject& parent, const std::string& name, const Vector3& local,
                       const Quaternion& rotation = Quaternion::identity()) {
    GameObject& o = NewChild(parent, name);
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalRotation(rotation);
    return o;
}

// A prop that bursts: a light body standing on the road, drawn whole on its own object, with
// chunks that wake only when it breaks.
void AddBreakable(GameObject& o, ObstacleKind kind) {
    const bool crate = kind == ObstacleKind::Crate;
    const Vector3 size = crate ? Vector3(models::kCrateSize, models::kCrateSize, models::kCrateSize)
                               : Vector3(models::kBarrelRadius * 2.0f, models::kBarrelHeight, models::kBarrelRadius * 2.0f);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    // The object's origin is at its foot, on the road, so the box is raised by half its height to
    // cover the prop.
    box.center = Vector3(0.0f, size.y * 0.5f, 0.0f);
    o.AddComponent<Rigidbody>().SetMass(crate ? 25.0f : 30.0f);
    models::Draw(o, crate ? models::Crate() : models::Barrel(), models::Painted());
    auto& d = o.AddComponent<Velomark::destruction>();
    const int chunks = crate ? models::kCrateChunks : models::kBarrelChunks;
    for (int i = 0; i < chunks; ++i) {
        // Shares a full turn between the chunks: four would face 0, 90, 180 and 270 degrees. Crate
        // planks are stacked 0.16 m apart and merely turned, while barrel staves use the angle to
        // form a ring 0.3 m from the axis at half height.
        const float a = 360.0f * float(i) / float(chunks);
        const Quaternion turn = Quaternion::Euler(0.0f, a, 0.0f);
        const Vector3 at = crate ? Vector3(0.0f, 0.15f + 0.16f * float(i), 0.0f) : turn * Vector3(0.0f, size.y * 0.5f, 0.3f);
        GameObject& chunk = LocalChild(o, "Chunk" + std::to_string(i + 1), at, turn);
        chunk.SetLayer(Velomark::UnfreezRigidBody::kLooseningLayer);
        auto& piece = chunk.AddComponent<BoxCollider>();
        piece.size = crate ? Vector3(models::kCrateSize, 0.08f, 0.3f) : Vector3(0.36f, models::kBarrelHeight * 0.8f, 0.05f);
        chunk.AddComponent<Rigidbody>().SetMass(8.0f);
        models::Draw(chunk, crate ? models::CratePlank() : models::BarrelStave(), models::Fading());
        // Each chunk has its own collider and body inside the space of the whole prop, so it has
        // to stay inactive until the break, or the two would push against each other.
        chunk.SetActive(false);
        d.Chunks.emplace_back(chunk);
    }
}

// A board doesn't block: its box is a trigger, so a rider passes through and the contact is only
// reported. Both looks are built at once, with the fallen one hidden, and ObstacleHit is given a
// reference to each.
void AddBoard(GameObject& o) {
    o.SetLayer(engine::kLayerIgnoreRaycast);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = Vector3(2.4f, 1.3f, 0.8f);
    box.center = Vector3(0.0f, 0.65f, 0.0f);
    box.SetTrigger(true);
    auto& hit = o.AddComponent<Velomark::ObstacleHit>();
    GameObject& whole = LocalChild(o, "Whole", Vector3::zero());
    models::Draw(whole, models::Board(), models::Painted());
    GameObject& broken = LocalChild(o, "Broken", Vector3::zero());
    models::Draw(broken, models::BoardFallen(), models::Painted());
    broken.SetActive(false);
    hit.obstacleMesh = whole;
    hit.breakEffect = broken;
    hit.shakeDuration = 0.35f;
    hit.shakeAmount = 0.06f;
    hit.decreaseFactor = 1.0f;
}

void AddTyres(GameObject& o) {
    // One box stands for the whole stack; the three tyres below are only drawn and have no
    // colliders of their own.
    auto& box = o.AddComponent<BoxCollider>();
    box.size = Vector3(1.0f, 1.0f, 1.0f);
    box.center = Vector3(0.0f, 0.5f, 0.0f);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetMass(30.0f);
    // A kinematic body isn't moved by forces or contacts, so the stack stands still like a fixed
    // object for as long as this is set.
    body.SetKinematic(true);
    o.AddComponent<Velomark::UnfreezRigidBody>();
    for (int i = 0; i < 3; ++i) {
        // The tyres' centres come at 0.16, 0.48 and 0.80 m, one tyre height of 0.32 m apart, which
        // fills the 1 m box almost to the top. Each is turned 25 degrees further than the one
        // below.
        GameObject& tyre = LocalChild(o, "Tyre" + std::to_string(i + 1), Vector3(0.0f, 0.16f + 0.32f * float(i), 0.0f),
                                      Quaternion::Euler(0.0f, 25.0f * float(i), 0.0f));
        models::Draw(tyre, models::Tyre(), models::Painted());
    }
}

// Builds a fixed post with a moving arm. Of the parts made here only the post gets a collider; the
// arm is drawn geometry.
void AddBarrier(GameObject& o, const HurdleTween& t) {
    auto& post = o.AddComponent<BoxCollider>();
    post.size = Vector3(0.35f, 1.1f, 0.35f);
    post.center = Vector3(0.0f, 0.55f, 0.0f);
    models::Draw(o, models::BarrierPost(), models::Painted());
    // The tween drives this empty object at the top of the post, and the arm hangs from it 0.15 m
    // to the side. A rotation therefore swings the arm about the post instead of about its own
    // origin.
    GameObject& hinge = LocalChild(o, "Hinge", Vector3(0.0f, 1.0f, 0.0f));
    GameObject& arm = LocalChild(hinge, "Arm", Vector3(0.15f, 0.0f, 0.0f));
    models::Draw(arm, models::BarrierArm(), models::Painted());
    auto& mover = o.AddComponent<MoveHurdle>();
    mover.target = hinge;
    // Anything that is neither rotate nor scale becomes a move.
    mover.type = *engine::TweenKindFromName(t.type) == engine::TweenKind::Rotate ? MoveHurdle::MethodType::rotate
                 : *engine::TweenKindFromName(t.type) == engine::TweenKind::Scale ? MoveHurdle::MethodType::scale
                                                                                   : MoveHurdle::MethodType::move;
    static constexpr MoveHurdle::Method kMethods[] = {MoveHurdle::Method::add, MoveHurdle::Method::by, MoveHurdle::Method::from,
                                                      MoveHurdle::Method::to, MoveHurdle::Method::update};
    // The text is matched against the mover's own names, and likewise for the loop type below.
    // Without a match the field keeps the default that MoveHurdle gave it.
    for (MoveHurdle::Method m : kMethods)
        if (MoveHurdle::NameOf(m) == t.method) mover.method = m;
    mover.easetype = MoveHurdle::EaseTypeFromName(t.ease).value_or(MoveHurdle::EaseType::linear);
    static constexpr MoveHurdle::LoopType kLoops[] = {MoveHurdle::LoopType::none, MoveHurdle::LoopType::loop,
                                                      MoveHurdle::LoopType::pingPong};
    for (MoveHurdle::LoopType l : kLoops)
        if (MoveHurdle::NameOf(l) == t.loop) mover.loopType = l;
    mover.XValue = t.amount.x;
    mover.YValue = t.amount.y;
    mover.ZValue = t.amount.z;
    mover.duration = t.duration;
    mover.Delay = t.delay;
    mover.startDelay = t.startDelay;
}

// The mutex and the cache live inside functions, so they are created on first use and are ready
// however early the first call comes.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
// Remembers the folder along with the data read from it. A null pointer means nothing has been
// loaded yet.
struct Cache {
    std::filesystem::path dir;
    std::shared_ptr<const ObstaclePlacements> placements;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

}  // namespace

std::optional<ObstaclePlacements> ParseObstaclePlacements(std::string_view text, const std::string& file,
                                                          FieldError* error) {
    return engine::json::ReadChecked<ObstaclePlacements>(text, file, error, Read);
}

// Never returns null. The lock is held through the file read, so callers arriving together wait
// for one load instead of each doing their own.
std::shared_ptr<const ObstaclePlacements> GameObstaclePlacements() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache& c = TheCache();
    // The cached data is good only for the folder it came from; if the scenery folder has changed
    // since, the file is read again.
    if (c.placements && c.dir == SceneryDataDir()) return c.placements;
    const std::filesystem::path file = SceneryDataDir() / "obstacle_placements.json";
    FieldError error;
    std::optional<ObstaclePlacements> read;
    if (const std::optional<std::string> text = engine::json::ReadTextFile(file, &error)) {
        read = ParseObstaclePlacements(*text, file.string(), &error);
    }
    if (!read) {
        engine::Log::Error("Track obstacles were not placed: " + error.ToString());
        // A failure becomes an empty map and is cached like a good result, so tracks load without
        // obstacles and the error is logged once, not on every request. Reading is tried again
        // after the cache is cleared or the folder changes.
        read.emplace();
    }
    c.dir = SceneryDataDir();
    c.placements = std::make_shared<const ObstaclePlacements>(std::move(*read));
    return c.placements;
}

// Only the cache's own reference is dropped; anyone still holding the shared pointer keeps valid
// data.
void ClearObstaclePlacementCache() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    TheCache() = Cache{};
}

// Places one track's obstacles under the parent, then, if asked, makes the track's trees react to
// the player. The counter runs across all kinds, so a crate followed by a barrel gives crate_1 and
// barrel_2.
void PlaceObstacles(GameObject& parent, GameObject* props, const tracks::TrackGeometry& g, const TrackObstacles& placements) {
    int n = 0;
    for (const ObstaclePlacement& p : placements.obstacles) {
        RoadSpot spot = SpotAt(g, p.at, p.offset);
        Quaternion facing = spot.rotation;
        // A barrier's arm reaches away from the road, whichever side it stands on.
        if (p.kind == ObstacleKind::Barrier && p.offset < 0.0f) facing = facing * Quaternion::Euler(0.0f, 180.0f, 0.0f);
        // These two have bodies that physics moves from the start, so they begin 2 cm above the
        // road rather than touching or slightly inside it.
        if (p.kind == ObstacleKind::Crate || p.kind == ObstacleKind::Barrel) spot.position.y += 0.02f;
        GameObject& o = Child(parent, std::string(ObstacleKindName(p.kind)) + "_" + std::to_string(++n), spot.position, facing);
        switch (p.kind) {
            case ObstacleKind::Crate:
            case ObstacleKind::Barrel: AddBreakable(o, p.kind); break;
            case ObstacleKind::Board: AddBoard(o); break;
            case ObstacleKind::Tyres: AddTyres(o); break;
            case ObstacleKind::Barrier:
                // Parsed barriers always carry a tween; one built in code without it leaves just
                // an empty named object, with neither post nor arm.
                if (p.tween) AddBarrier(o, *p.tween);
                break;
        }
    }
    // Props may be null, in which case the obstacles are still placed and only the tree step is
    // skipped.
    if (!placements.treesStopPlayer || !props) return;
    for (engine::Transform* child : props->transform().children()) {
        // Looks at direct children only. One without PropInfo, or of a kind other than tree or
        // palm, is left as it is.
        const auto* info = child->gameObject().GetComponent<tracks::PropInfo>();
        if (info && (info->kind == tracks::PropKind::Tree || info->kind == tracks::PropKind::Palm)) {
            child->gameObject().AddComponent<Velomark::TreeExplosion>();
        }
    }
}

}  // namespace content::scenery
