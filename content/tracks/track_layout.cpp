/*
 * Turns the JSON text of a track layout into a TrackLayout whose fields have been range-checked,
 * or into a TrackError. LoadLayout checks a bare name and builds a path, LoadLayoutFile reads that
 * file, and ParseLayout hands its text to ReadLayout, which reads section by section because
 * earlier values set the limits of later ones. ReadLayout relies on Reader::Fail not returning:
 * the lines after a failed check use the values as if they were good. The data folder is the one
 * piece of state shared between calls.
 */
#include "content/tracks/track_layout.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/json/checked_reader.h"
#include "platform/json/tree.h"

using engine::json::Tree;

namespace content::tracks {

// Gives the same words that ReadLayout accepts for "environment". The switch has no default, so
// the "?" is reached only by a value outside the enumerators. The result is a string literal, so
// callers never free it.
const char* EnvironmentName(Environment e) {
    switch (e) {
        case Environment::Island: return "island";
        case Environment::Desert: return "desert";
    }
    return "?";
}

// Covers the fence too, although ReadLayout refuses "fence" as a key of props.kinds; the other
// four names are the ones it accepts there.
const char* PropKindName(PropKind k) {
    switch (k) {
        case PropKind::Tree: return "tree";
        case PropKind::Palm: return "palm";
        case PropKind::Rock: return "rock";
        case PropKind::Cactus: return "cactus";
        case PropKind::Fence: return "fence";
    }
    return "?";
}

namespace {

using engine::json::Range;

std::string Join(const std::string& prefix, std::string_view key) { return engine::json::CheckedReader::Join(prefix, key); }

// Adds the one check that depends on the environment to the general JSON reader; construction is
// inherited unchanged.
class Reader : public engine::json::CheckedReader {
public:
    using CheckedReader::CheckedReader;

    // Refuses a key that belongs to the other environment. OnlyKnown at the root cannot do this,
    // since its list holds the keys of both. `environment` names the owner of the key, not the
    // layout being read: "dunes" in an island layout is reported as belonging to desert layouts.
    void Forbid(const Tree& root, std::string_view key, const char* environment) const {
        if (root.Has(key)) Fail(std::string(key), std::string("belongs to ") + environment + " layouts");
    }
};

// `prefix` is the path of the parent section, so that errors can name the nested field rather than
// just "noise".
NoiseParams ReadNoise(const Reader& r, const Tree& parent, const std::string& prefix) {
    const Tree n = r.Object(parent, prefix, "noise");
    const std::string p = Join(prefix, "noise");
    r.OnlyKnown(n, p, {"amplitude", "wavelength", "octaves"});
    NoiseParams out;
    out.amplitude = r.Float(n, p, "amplitude", {0, 100});
    out.wavelength = r.Float(n, p, "wavelength", {1, 4096});
    out.octaves = static_cast<int>(r.Integer(n, p, "octaves", 1, 8));
    return out;
}

// Fills a layout from the parsed root. Terrain comes first because its size and maxHeight bound
// the road, water, island, rocks and points; the road comes before the points because its width
// and banks decide how far out a point may lie.
TrackLayout ReadLayout(const Reader& r, const Tree& root, const std::string& file) {
    if (!root.IsObject()) r.Fail("", "must hold a JSON object");
    r.OnlyKnown(root, "", {"name", "environment", "seed", "laps", "terrain", "island", "water", "dunes", "rocks",
                           "road", "points", "jumps", "waypoints", "checkpoints", "grid", "powerUps", "props"});
    TrackLayout L;
    L.file = file;
    L.name = r.String(root, "", "name");
    const std::string env = r.String(root, "", "environment");
    if (env == "island") {
        L.environment = Environment::Island;
    } else if (env == "desert") {
        L.environment = Environment::Desert;
    } else {
        r.Fail("environment", "must be \"island\" or \"desert\" (got \"" + env + "\")");
    }
    // The value is read as a signed 64-bit integer, so the largest seed is INT64_MAX although the
    // field is unsigned. The lower limit of 0 keeps the cast from wrapping a negative number.
    L.seed = static_cast<std::uint64_t>(r.Integer(root, "", "seed", 0, INT64_MAX));
    L.laps = static_cast<int>(r.Integer(root, "", "laps", 1, 99));

    {
        const Tree t = r.Object(root, "", "terrain");
        r.OnlyKnown(t, "terrain", {"size", "resolution", "maxHeight", "baseHeight", "noise"});
        L.terrain.size = r.Float(t, "terrain", "size", {64, 4096});
        L.terrain.resolution = static_cast<int>(r.Integer(t, "terrain", "resolution", 17, 1025));
        L.terrain.maxHeight = r.Float(t, "terrain", "maxHeight", {1, 500});
        L.terrain.baseHeight = r.Float(t, "terrain", "baseHeight", {0, L.terrain.maxHeight});
        L.terrain.noise = ReadNoise(r, t, "terrain");
    }
    // The terrain is centred on the origin, so its x and z run from -half to half.
    const float half = L.terrain.size * 0.5f;

    {
        const Tree rd = r.Object(root, "", "road");
        r.OnlyKnown(rd, "road", {"width", "shoulder", "bank", "baseHeight"});
        L.road.width = r.Float(rd, "road", "width", {0, 40, true});
        L.road.shoulder = r.Float(rd, "road", "shoulder", {0, 20});
        L.road.bank = r.Float(rd, "road", "bank", {0, 100, true});
        L.road.baseHeight = r.Float(rd, "road", "baseHeight", {0, L.terrain.maxHeight});
    }

    if (L.environment == Environment::Island) {
        r.Forbid(root, "dunes", "desert");
        r.Forbid(root, "rocks", "desert");
        // The water level has to be read before the island: the limit of seaDepth dereferences it.
        // That limit also keeps level minus depth from falling below zero.
        const Tree w = r.Object(root, "", "water");
        r.OnlyKnown(w, "water", {"level"});
        L.waterLevel = r.Float(w, "water", "level", {0, L.terrain.maxHeight, true});
        const Tree i = r.Object(root, "", "island");
        r.OnlyKnown(i, "island", {"radius", "beachWidth", "seaDepth", "coastNoise"});
        IslandParams is;
        is.radius = r.Float(i, "island", "radius", {10, half, true});
        is.beachWidth = r.Float(i, "island", "beachWidth", {0, 200});
        is.seaDepth = r.Float(i, "island", "seaDepth", {0, *L.waterLevel, true});
        is.coastNoise = r.Float(i, "island", "coastNoise", {0, 0.5});
        // The sea must reach all round the island, so the ground is under water at every edge.
        if (is.radius * (1.0f + is.coastNoise) + 40.0f > half) {
            r.Fail("island.radius", "leaves less than 40 m of sea inside the terrain's edge");
        }
        L.island = is;
    } else {
        r.Forbid(root, "island", "island");
        r.Forbid(root, "water", "island");
        const Tree d = r.Object(root, "", "dunes");
        r.OnlyKnown(d, "dunes", {"amplitude", "wavelength", "direction"});
        DuneParams ds;
        ds.amplitude = r.Float(d, "dunes", "amplitude", {0, 50});
        ds.wavelength = r.Float(d, "dunes", "wavelength", {2, 1000});
        ds.direction = r.Float(d, "dunes", "direction", {-360, 360});
        L.dunes = ds;
        const Tree k = r.Object(root, "", "rocks");
        r.OnlyKnown(k, "rocks", {"count", "minRadius", "maxRadius", "minHeight", "maxHeight"});
        RockParams rs;
        rs.count = static_cast<int>(r.Integer(k, "rocks", "count", 0, 200));
        rs.minRadius = r.Float(k, "rocks", "minRadius", {0, 200, true});
        // Each minimum is the lower limit of its maximum, so the pair can't be reversed; equal
        // values give a single size.
        rs.maxRadius = r.Float(k, "rocks", "maxRadius", {rs.minRadius, 200});
        rs.minHeight = r.Float(k, "rocks", "minHeight", {0, L.terrain.maxHeight, true});
        rs.maxHeight = r.Float(k, "rocks", "maxHeight", {rs.minHeight, L.terrain.maxHeight});
        L.rocks = rs;
    }

    {
        const Tree pts = r.Array(root, "", "points");
        // Besides the shape of the loop, this guards the front() and back() calls below, which
        // need a non-empty list.
        if (pts.Size() < 4) {
            r.Fail("points", "needs at least 4 points for a closed loop (got " + std::to_string(pts.Size()) + ")");
        }
        // The road and its banks must fit on the terrain.
        const float reach = half - (L.road.width * 0.5f + L.road.shoulder + L.road.bank) - 2.0f;
        if (reach <= 0.0f) r.Fail("terrain.size", "leaves no room for the road and its banks");
        for (std::size_t i = 0; i < pts.Size(); ++i) {
            const std::string p = "points[" + std::to_string(i) + "]";
            const Tree e = pts.At(i);
            if (!e.IsObject()) r.Fail(p, "must be an object with x, z and h");
            r.OnlyKnown(e, p, {"x", "z", "h"});
            ControlPoint c;
            c.x = r.Float(e, p, "x", {-reach, reach});
            c.z = r.Float(e, p, "z", {-reach, reach});
            // h is relative to road.baseHeight, so the limits are shifted to keep the point's
            // absolute height between 0 and maxHeight. With a base of 10 and a maximum of 60, h
            // runs from -10 to 50.
            c.h = r.Float(e, p, "h", {-L.road.baseHeight, L.terrain.maxHeight - L.road.baseHeight});
            if (!L.points.empty()) {
                const ControlPoint& b = L.points.back();
                // Measured on the ground plane only: two points at the same x and z are refused
                // even if their heights differ. Only neighbours in driving order are compared.
                if (std::hypot(c.x - b.x, c.z - b.z) < 2.0f) {
                    r.Fail(p, "lies within 2 m of points[" + std::to_string(i - 1) + "]");
                }
            }
            L.points.push_back(c);
        }
        // The loop above never compares the last point with the first. This does, and so refuses a
        // list that repeats its first point at the end.
        const ControlPoint& a = L.points.front();
        const ControlPoint& b = L.points.back();
        if (std::hypot(a.x - b.x, a.z - b.z) < 2.0f) {
            r.Fail("points[" + std::to_string(L.points.size() - 1) + "]",
                   "lies within 2 m of points[0]; the loop closes by itself");
        }
    }

    {
        const Tree js = r.Array(root, "", "jumps");
        for (std::size_t i = 0; i < js.Size(); ++i) {
            const std::string p = "jumps[" + std::to_string(i) + "]";
            const Tree e = js.At(i);
            if (!e.IsObject()) r.Fail(p, "must be an object");
            r.OnlyKnown(e, p, {"at", "rampLength", "rampHeight", "dropLength", "dropDepth", "landingLength"});
            JumpParams j;
            // A fraction of the lap, kept below 1 because 1 would be the start line again, which
            // is 0. Each jump is checked on its own here, not against other jumps or the grid.
            j.at = r.Float(e, p, "at", {0, 0.999});
            j.rampLength = r.Float(e, p, "rampLength", {2, 60});
            j.rampHeight = r.Float(e, p, "rampHeight", {0.2, 6});
            j.dropLength = r.Float(e, p, "dropLength", {1, 30});
            j.dropDepth = r.Float(e, p, "dropDepth", {0, 5});
            j.landingLength = r.Float(e, p, "landingLength", {2, 80});
            L.jumps.push_back(j);
        }
    }

    {
        const Tree w = r.Object(root, "", "waypoints");
        r.OnlyKnown(w, "waypoints", {"spacing"});
        L.waypointSpacing = r.Float(w, "waypoints", "spacing", {4, 40});
        const Tree c = r.Object(root, "", "checkpoints");
        r.OnlyKnown(c, "checkpoints", {"count"});
        L.checkpoints = static_cast<int>(r.Integer(c, "checkpoints", "count", 1, 32));
    }

    {
        const Tree g = r.Object(root, "", "grid");
        r.OnlyKnown(g, "grid", {"firstRow", "rowSpacing", "lift"});
        L.grid.firstRow = r.Float(g, "grid", "firstRow", {2, 50});
        L.grid.rowSpacing = r.Float(g, "grid", "rowSpacing", {3, 20});
        L.grid.lift = r.Float(g, "grid", "lift", {0, 5});
    }

    {
        const Tree pu = r.Object(root, "", "powerUps");
        r.OnlyKnown(pu, "powerUps", {"rows", "perRow", "lift"});
        const Tree rows = r.Array(pu, "powerUps", "rows");
        for (std::size_t i = 0; i < rows.Size(); ++i) {
            const std::string p = "powerUps.rows[" + std::to_string(i) + "]";
            // The rows are plain numbers in an array, with no key of their own, so the element and
            // its full path go to Number directly.
            L.powerUps.rows.push_back(static_cast<float>(r.Number(rows.At(i), p, {0, 0.999})));
        }
        L.powerUps.perRow = static_cast<int>(r.Integer(pu, "powerUps", "perRow", 1, 8));
        L.powerUps.lift = r.Float(pu, "powerUps", "lift", {0, 5});
    }

    {
        const Tree pr = r.Object(root, "", "props");
        r.OnlyKnown(pr, "props", {"spacing", "fill", "margin", "band", "kinds", "fenceCornerRadius"});
        L.props.spacing = r.Float(pr, "props", "spacing", {2, 100});
        L.props.fill = r.Float(pr, "props", "fill", {0, 1});
        L.props.margin = r.Float(pr, "props", "margin", {0, 50});
        L.props.band = r.Float(pr, "props", "band", {0, 200});
        L.props.fenceCornerRadius = r.Float(pr, "props", "fenceCornerRadius", {0, 500});
        const Tree kinds = r.Object(pr, "props", "kinds");
        // The keys are the kinds and the values their weights, so the loop goes over whatever keys
        // are present instead of a fixed list. An empty object is accepted and leaves no kinds; a
        // weight of 0 is accepted too.
        for (const std::string& key : kinds.Keys()) {
            const std::string p = "props.kinds." + key;
            PropWeight w;
            if (key == "tree") {
                w.kind = PropKind::Tree;
            } else if (key == "palm") {
                w.kind = PropKind::Palm;
            } else if (key == "rock") {
                w.kind = PropKind::Rock;
            } else if (key == "cactus") {
                w.kind = PropKind::Cactus;
            } else if (key == "fence") {
                // A fence is a real PropKind, so it gets its own message pointing to the field
                // that controls it.
                r.Fail(p, "is not scattered: fences follow corners, see props.fenceCornerRadius");
            } else {
                r.Fail(p, "is not a prop kind (tree, palm, rock, cactus)");
            }
            w.weight = static_cast<float>(r.Number(kinds[key], p, {0, 1000}));
            L.props.kinds.push_back(w);
        }
    }
    return L;
}

// Holds the data folder in a function-local static, built on first use, so it is ready even if
// called while other globals are being initialised. It returns a mutable reference, which is how
// SetTrackDataDir replaces it.
std::filesystem::path& DataDir() {
    static std::filesystem::path dir = std::filesystem::path(BUGGY_CONTENT_DIR) / "tracks" / "data";
    return dir;
}

}  // namespace

std::optional<TrackLayout> ParseLayout(std::string_view text, const std::string& file, TrackError* error) {
    return engine::json::ReadChecked<TrackLayout>(
        text, file, error, [&file](const engine::json::CheckedReader&, const Tree& root) {
            // Builds a Reader of its own instead of using the one passed in, because ReadLayout
            // needs Forbid, which the base class lacks.
            return ReadLayout(Reader(file), root, file);
        });
}

std::optional<TrackLayout> LoadLayoutFile(const std::filesystem::path& path, TrackError* error) {
    const std::optional<std::string> text = engine::json::ReadTextFile(path, error);
    // ReadTextFile was given `error`, so nothing more is filled in here. Once the text is read,
    // the path as a string becomes the file name in later errors.
    if (!text) return std::nullopt;
    return ParseLayout(*text, path.string(), error);
}

std::optional<TrackLayout> LoadLayout(const std::string& name, TrackError* error) {
    // Names come from scene data; one that climbs out of the folder is refused, not followed.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        // No path has been built yet, so the error carries the bare name as its file and leaves
        // the field empty. `error` may be null here.
        if (error) *error = TrackError{name, "", "is not a track name"};
        return std::nullopt;
    }
    return LoadLayoutFile(DataDir() / (name + ".json"), error);
}

// The reference is to the live setting, so one kept by a caller shows a later SetTrackDataDir.
const std::filesystem::path& TrackDataDir() { return DataDir(); }
// Affects later LoadLayout calls only; layouts already loaded keep their values. The assignment
// takes no lock, so set the folder before other threads start loading.
void SetTrackDataDir(std::filesystem::path dir) { DataDir() = std::move(dir); }

}  // namespace content::tracks
