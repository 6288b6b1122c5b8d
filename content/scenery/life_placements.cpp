/*
 * Turns the life placement JSON into plain structs that the planner reads, checking ranges as it
 * goes. ParseLifePlacements hands the root to ReadEnvironment once per environment, and that calls
 * one small reader per section. Each section reader opens its own object, refuses unknown keys
 * before reading any value, and carries the path down so that a failure can name the exact field.
 * GameLifePlacements runs the parse on the game's own file a single time and keeps the outcome,
 * good or bad, for the rest of the run.
 */
#include "content/scenery/life_placements.h"

#include <cstdint>

#include "platform/core/log.h"

namespace content::scenery {

using engine::json::CheckedReader;
using engine::json::Range;
using engine::json::Tree;

namespace {

// The joined path serves error messages; the values themselves are looked up by key on the tree
// beside it, so the two must be passed down together.
std::string Join(const std::string& prefix, std::string_view key) { return CheckedReader::Join(prefix, key); }

BirdPlacement ReadBirds(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree t = r.Object(parent, prefix, "birds");
    const std::string p = Join(prefix, "birds");
    r.OnlyKnown(t, p, {"flocks", "perFlock", "minHeight", "maxHeight", "flight"});
    BirdPlacement b;
    // Zero is allowed here and switches the birds off, because PlanLife then loops over no flocks;
    // a flock that does exist holds at least one bird.
    b.flocks = int(r.Integer(t, p, "flocks", 0, 32));
    b.perFlock = int(r.Integer(t, p, "perFlock", 1, 16));
    b.minHeight = r.Float(t, p, "minHeight", {5, 300});
    b.maxHeight = r.Float(t, p, "maxHeight", {5, 300});
    // The ranges alone can't catch this: 60 and 30 both lie within 5 to 300, yet as minimum and
    // maximum they are reversed. Equal heights pass and put every flock at the same level.
    if (b.maxHeight < b.minHeight) r.Fail(Join(p, "maxHeight"), "must not be below minHeight");
    b.flight = r.Float(t, p, "flight", {10, 4000});
    return b;
}

CrowdPlacement ReadCrowd(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree t = r.Object(parent, prefix, "crowd");
    const std::string p = Join(prefix, "crowd");
    r.OnlyKnown(t, p, {"perSide", "spacing", "setBack", "clips"});
    CrowdPlacement c;
    c.perSide = int(r.Integer(t, p, "perSide", 0, 64));
    c.spacing = r.Float(t, p, "spacing", {0.5, 10});
    c.setBack = r.Float(t, p, "setBack", {0.5, 30});
    // An empty list is valid. Names are only checked for being non-empty strings; whether a clip
    // of that name exists is settled later, when the figures are built.
    const Tree clips = r.Array(t, p, "clips");
    for (std::size_t k = 0; k < clips.Size(); ++k) {
        const Tree clip = clips.At(k);
        // The index goes into the path, so a bad second entry is reported as clips[1] rather than
        // as the whole list.
        const std::string field = Join(p, "clips") + "[" + std::to_string(k) + "]";
        if (!clip.IsString() || clip.AsString().empty()) r.Fail(field, "must be a clip name");
        c.clips.push_back(clip.AsString());
    }
    return c;
}

CreaturePlacement ReadCreatures(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree t = r.Object(parent, prefix, "creatures");
    const std::string p = Join(prefix, "creatures");
    r.OnlyKnown(t, p, {"count", "firstAt", "offRoad", "speed"});
    CreaturePlacement c;
    c.count = int(r.Integer(t, p, "count", 0, 16));
    c.firstAt = r.Float(t, p, "firstAt", {0, 1});
    c.offRoad = r.Float(t, p, "offRoad", {2, 200});
    c.speed = r.Float(t, p, "speed", {0, 20});
    return c;
}

// Fills the base part shared by both kinds of bend sign. It takes an object the caller has already
// opened and doesn't check for unknown keys, so each caller has to list these three names in its
// own OnlyKnown call.
void ReadBend(const CheckedReader& r, const Tree& t, const std::string& p, BendSigns& b) {
    b.maxRadius = r.Float(t, p, "maxRadius", {1, 1000});
    b.spacing = r.Float(t, p, "spacing", {5, 1000});
    b.offRoad = r.Float(t, p, "offRoad", {0.5, 50});
}

ArrowPanelPlacement ReadPanels(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree t = r.Object(parent, prefix, "arrowPanels");
    const std::string p = Join(prefix, "arrowPanels");
    r.OnlyKnown(t, p, {"maxRadius", "spacing", "offRoad", "speed"});
    ArrowPanelPlacement a;
    ReadBend(r, t, p, a);
    a.speed = r.Float(t, p, "speed", {0, 10});
    return a;
}

NightArrowPlacement ReadNightArrows(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree t = r.Object(parent, prefix, "nightArrows");
    const std::string p = Join(prefix, "nightArrows");
    r.OnlyKnown(t, p, {"maxRadius", "spacing", "offRoad", "arrows"});
    NightArrowPlacement a;
    ReadBend(r, t, p, a);
    a.arrows = int(r.Integer(t, p, "arrows", 1, 8));
    return a;
}

LightStringPlacement ReadLightStrings(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree t = r.Object(parent, prefix, "lightStrings");
    const std::string p = Join(prefix, "lightStrings");
    r.OnlyKnown(t, p, {"from", "to", "poleSpacing", "bulbsPerSpan", "height"});
    LightStringPlacement l;
    l.from = r.Float(t, p, "from", {-500, 500});
    l.to = r.Float(t, p, "to", {-500, 500});
    // Equal ends are refused too. The lower bound on poleSpacing matters as well: PlanLife steps
    // from one end to the other by that amount, so zero would never finish. The longest stretch at
    // the tightest spacing, 1000 m by 4 m, gives 251 poles a side.
    if (l.to <= l.from) r.Fail(Join(p, "to"), "must be beyond from");
    l.poleSpacing = r.Float(t, p, "poleSpacing", {4, 100});
    l.bulbsPerSpan = int(r.Integer(t, p, "bulbsPerSpan", 1, 32));
    l.height = r.Float(t, p, "height", {2, 20});
    return l;
}

std::vector<HeadlightZone> ReadZones(const CheckedReader& r, const Tree& parent, const std::string& prefix) {
    const Tree zones = r.Array(parent, prefix, "headlightZones");
    std::vector<HeadlightZone> out;
    for (std::size_t k = 0; k < zones.Size(); ++k) {
        const std::string p = Join(prefix, "headlightZones") + "[" + std::to_string(k) + "]";
        const Tree z = zones.At(k);
        // Array entries are reached by index, so the object check that r.Object does for named
        // sections is made by hand here.
        if (!z.IsObject()) r.Fail(p, "must be an object");
        r.OnlyKnown(z, p, {"at", "length"});
        HeadlightZone zone;
        zone.at = r.Float(z, p, "at", {0, 1});
        zone.length = r.Float(z, p, "length", {5, 500});
        out.push_back(zone);
    }
    return out;
}

LifePlacements ReadEnvironment(const CheckedReader& r, const Tree& root, const std::string& key) {
    const Tree t = r.Object(root, "", key);
    r.OnlyKnown(t, key, {"birds", "crowd", "creatures", "arrowPanels", "nightArrows", "lightStrings", "headlightZones",
                         "windmill", "cullDistances"});
    LifePlacements l;
    l.birds = ReadBirds(r, t, key);
    l.crowd = ReadCrowd(r, t, key);
    l.creatures = ReadCreatures(r, t, key);
    l.arrowPanels = ReadPanels(r, t, key);
    l.nightArrows = ReadNightArrows(r, t, key);
    l.lightStrings = ReadLightStrings(r, t, key);
    l.headlightZones = ReadZones(r, t, key);
    // The one optional section of an environment. Leaving it out gives no windmill, but once it is
    // present all three of its fields are needed.
    if (t.Has("windmill")) {
        const Tree w = r.Object(t, key, "windmill");
        const std::string p = Join(key, "windmill");
        r.OnlyKnown(w, p, {"at", "offRoad", "speed"});
        WindmillPlacement m;
        m.at = r.Float(w, p, "at", {0, 1});
        m.offRoad = r.Float(w, p, "offRoad", {5, 300});
        m.speed = r.Float(w, p, "speed", {-720, 720});
        l.windmill = m;
    }
    {
        const Tree c = r.Object(t, key, "cullDistances");
        const std::string p = Join(key, "cullDistances");
        r.OnlyKnown(c, p, {"Stones", "Bushes", "Trees", "Houses", "LightHouse", "Environment", "Destructable", "BigRocks"});
        const auto d = [&](const char* name) { return int(r.Integer(c, p, name, 0, 10000)); };
        // The values fill CullDistances by position, so this order must follow the order of its
        // members; swapping two would compile and silently exchange their distances.
        l.cullDistances = {d("Stones"), d("Bushes"), d("Trees"), d("Houses"), d("LightHouse"), d("Environment"),
                           d("Destructable"), d("BigRocks")};
    }
    return l;
}

}  // namespace


std::optional<LifePlacementFile> ParseLifePlacements(std::string_view text, const std::string& file,
                                                     engine::json::FieldError* error) {
    return engine::json::ReadChecked<LifePlacementFile>(text, file, error, [](const CheckedReader& r, const Tree& root) {
        r.OnlyKnown(root, "", {"island", "desert"});
        LifePlacementFile f;
        f.island = ReadEnvironment(r, root, "island");
        f.desert = ReadEnvironment(r, root, "desert");
        return f;
    });
}

const LifePlacementFile* GameLifePlacements() {
    // A function static is initialised once, even with several threads calling. A failed load is
    // kept as well, so a bad file is logged once and isn't tried again until the program restarts.
    static const std::optional<LifePlacementFile> file = [] {
        const std::filesystem::path path = SceneryDataDir() / "life_placements.json";
        engine::json::FieldError error;
        std::optional<std::string> text = engine::json::ReadTextFile(path, &error);
        std::optional<LifePlacementFile> parsed;
        // Parsing is skipped when the file can't be read, which leaves the read error in place for
        // the log line below.
        if (text) parsed = ParseLifePlacements(*text, path.filename().string(), &error);
        if (!parsed) engine::Log::Error("Scenery: " + error.ToString() + "; the tracks get no ambient life");
        return parsed;
    }();
    // The pointer refers to the static, so callers may hold on to it; they must handle null, which
    // means there is no ambient life.
    return file ? &*file : nullptr;
}

}  // namespace content::scenery
