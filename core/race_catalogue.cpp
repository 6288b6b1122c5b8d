/*
 * Reads the list of races from a JSON file, checks it and answers which scene, layout and time of
 * day belong to an environment and track. Parse reads the races one by one, then checks them
 * against each other; the lookups lean on those checks, for instance that a pair of environment
 * and track occurs once. Game() loads the file on first use and keeps the result until SetGameFile
 * names another. The lookups scan the list in file order, and the pointers they return point into
 * the catalogue.
 */
#include "core/race_catalogue.h"

#include <algorithm>
#include <memory>

#include "platform/core/log.h"
#include "platform/json/checked_reader.h"
#include "platform/json/tree.h"

using engine::json::Tree;

namespace core {

// The match is exact, so "Forest" gives -1, which ReadRace turns into an error.
int EnvironmentNumber(std::string_view name) {
    if (name == "forest") return kForest;
    if (name == "desert") return kDesert;
    return -1;
}

const char* EnvironmentName(int environment) {
    if (environment == kForest) return "forest";
    if (environment == kDesert) return "desert";
    return "?";
}

// Forest track 3 gives "forest:3"; the check messages use it to name a race.
std::string CatalogueRace::Key() const { return std::string(EnvironmentName(environment)) + ":" + std::to_string(track); }

namespace {

using Reader = engine::json::CheckedReader;

CatalogueRace ReadRace(const Reader& r, const Tree& node, const std::string& at) {
    if (!node.IsObject()) r.Fail(at, "must be an object");
    r.OnlyKnown(node, at, {"environment", "track", "scene", "layout", "day"});
    CatalogueRace race;
    const std::string env = r.String(node, at, "environment");
    race.environment = EnvironmentNumber(env);
    if (race.environment < 0) r.Fail(Reader::Join(at, "environment"), "must be \"forest\" or \"desert\" (got \"" + env + "\")");
    // The reader is given the bounds 1 to kTracksPerEnvironment, so the cast to int loses nothing.
    race.track = static_cast<int>(r.Integer(node, at, "track", 1, kTracksPerEnvironment));
    race.scene = r.String(node, at, "scene");
    race.layout = r.String(node, at, "layout");
    // Layout names become file names under the track data folder.
    if (race.layout.find('/') != std::string::npos || race.layout.find('\\') != std::string::npos ||
        race.layout.find("..") != std::string::npos) {
        // Two dots are refused anywhere in the name, so "a..b" fails as well as "../a".
        r.Fail(Reader::Join(at, "layout"), "must be a plain track name (got \"" + race.layout + "\")");
    }
    race.day = r.Bool(node, at, "day");
    return race;
}

// The rules that tie races together, each reported at the later of the races involved.
void CheckTogether(const Reader& r, const std::vector<CatalogueRace>& races) {
    for (size_t i = 0; i < races.size(); ++i) {
        const CatalogueRace& a = races[i];
        const std::string at = "races[" + std::to_string(i) + "]";
        // Looking only at earlier races compares each pair once and puts the error on the later
        // one.
        for (size_t j = 0; j < i; ++j) {
            const CatalogueRace& b = races[j];
            if (a.environment == b.environment && a.track == b.track) {
                r.Fail(at, a.Key() + " is listed twice (also races[" + std::to_string(j) + "])");
            }
            // Races may share a scene only with the same environment and the same day flag.
            // SceneTrackLayouts depends on this when it takes the environment from a scene's first
            // race.
            if (a.scene == b.scene && (a.environment != b.environment || a.day != b.day)) {
                r.Fail(at + ".scene", "'" + a.scene + "' holds one environment by day or at night, as races[" +
                                          std::to_string(j) + "] says (" + b.Key() + (b.day ? " by day" : " at night") + ")");
            }
        }
    }
    // A separate pass over the full list, since a night race may be listed before the day race
    // whose layout it uses.
    for (size_t i = 0; i < races.size(); ++i) {
        const CatalogueRace& a = races[i];
        const std::string at = "races[" + std::to_string(i) + "]";
        const CatalogueRace* dayTrack = nullptr;
        for (const CatalogueRace& b : races) {
            // Picks the lowest-numbered day race with this layout: if day tracks 4 and 2 both run
            // it, 2 is chosen. A day race matches itself, so only a night race can end up with
            // none.
            if (b.day && b.environment == a.environment && b.layout == a.layout && (!dayTrack || b.track < dayTrack->track)) {
                dayTrack = &b;
            }
        }
        // The code below dereferences dayTrack, so it relies on Fail not returning.
        if (!dayTrack) {
            r.Fail(at + ".layout", "'" + a.layout + "' is run by no day race of the " + EnvironmentName(a.environment) +
                                       "; a night race runs a day track");
        }
        if (dayTrack->track > kSceneTrackEntries) {
            r.Fail(at + ".layout", "'" + a.layout + "' is first raced by day on track " + std::to_string(dayTrack->track) +
                                       "; a race scene holds only the day tracks 1-" + std::to_string(kSceneTrackEntries));
        }
    }
}

struct GameCatalogue {
    std::filesystem::path file = std::filesystem::path(BUGGY_CONTENT_DIR) / "races" / "catalogue.json";
    std::unique_ptr<RaceCatalogue> loaded;
};

// A function-local static is constructed on the first call, so the path is ready even for a caller
// that runs during static initialisation.
GameCatalogue& TheGame() {
    static GameCatalogue g;
    return g;
}

}  // namespace

std::optional<RaceCatalogue> RaceCatalogue::Parse(std::string_view text, const std::string& file, CatalogueError* error) {
    return engine::json::ReadChecked<RaceCatalogue>(text, file, error, [](const Reader& r, const Tree& root) {
        r.OnlyKnown(root, "", {"races"});
        const Tree list = r.Array(root, "", "races");
        RaceCatalogue catalogue;
        for (size_t i = 0; i < list.Size(); ++i) {
            catalogue.races_.push_back(ReadRace(r, list.At(i), "races[" + std::to_string(i) + "]"));
        }
        // Needs all races read, as its rules compare them with each other.
        CheckTogether(r, catalogue.races_);
        return catalogue;
    });
}

std::optional<RaceCatalogue> RaceCatalogue::LoadFile(const std::filesystem::path& path, CatalogueError* error) {
    const std::optional<std::string> text = engine::json::ReadTextFile(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path.string(), error);
}

const RaceCatalogue& RaceCatalogue::Game() {
    GameCatalogue& g = TheGame();
    if (!g.loaded) {
        CatalogueError error;
        std::optional<RaceCatalogue> read = LoadFile(g.file, &error);
        if (!read) engine::Log::Error("Race catalogue: " + error.ToString() + "; the game has no races");
        // A failed load is stored as an empty catalogue, so the error is logged once and the file
        // is not tried again until SetGameFile is called.
        g.loaded = std::make_unique<RaceCatalogue>(read ? std::move(*read) : RaceCatalogue{});
    }
    return *g.loaded;
}

const std::filesystem::path& RaceCatalogue::GameFile() { return TheGame().file; }

void RaceCatalogue::SetGameFile(std::filesystem::path file) {
    TheGame().file = std::move(file);
    // Destroys the loaded catalogue, which ends references from Game() and race pointers taken
    // from it. The new file is read at the next Game() call.
    TheGame().loaded.reset();
}

// The track counts from 1. Returns null when no race matches.
const CatalogueRace* RaceCatalogue::Find(int environment, int track) const {
    for (const CatalogueRace& r : races_) {
        if (r.environment == environment && r.track == track) return &r;
    }
    return nullptr;
}

std::vector<std::string> RaceCatalogue::Scenes() const {
    std::vector<std::string> out;
    for (const CatalogueRace& r : races_) {
        // Keeps the first appearance of each scene, so the result follows the order of the file.
        if (std::find(out.begin(), out.end(), r.scene) == out.end()) out.push_back(r.scene);
    }
    return out;
}

bool RaceCatalogue::IsRaceScene(std::string_view scene) const {
    for (const CatalogueRace& r : races_) {
        if (r.scene == scene) return true;
    }
    return false;
}

std::vector<const CatalogueRace*> RaceCatalogue::RacesIn(std::string_view scene) const {
    std::vector<const CatalogueRace*> out;
    for (const CatalogueRace& r : races_) {
        if (r.scene == scene) out.push_back(&r);
    }
    return out;
}

std::array<std::string, kSceneTrackEntries> RaceCatalogue::SceneTrackLayouts(std::string_view scene) const {
    std::array<std::string, kSceneTrackEntries> out;
    const std::vector<const CatalogueRace*> own = RacesIn(scene);
    // A scene without races gives an array of empty strings.
    if (own.empty()) return out;
    const int environment = own.front()->environment;
    for (int k = 0; k < kSceneTrackEntries; ++k) {
        // Entry k stands for day track k + 1. It starts as the layout of the scene's first race
        // and changes only if a race of this scene runs that day track's layout. With day tracks
        // a, b and c and a scene racing a and c, the first three entries are a, a and c.
        out[size_t(k)] = own.front()->layout;
        const CatalogueRace* day = Find(environment, k + 1);
        if (!day || !day->day) continue;
        for (const CatalogueRace* r : own) {
            if (r->layout == day->layout) out[size_t(k)] = day->layout;
        }
    }
    return out;
}

// trackNo counts from 0 while the catalogue counts from 1. If trackNo 3 finds track 4 with a
// layout that day track 2 also runs, the result is 1, the entry of track 2. An unlisted race gives
// -1; for a listed one, CheckTogether has made sure that a day track within the entries runs its
// layout.
int RaceCatalogue::TrackEntry(int environment, int trackNo) const {
    const CatalogueRace* race = Find(environment, trackNo + 1);
    if (!race) return -1;
    for (int k = 0; k < kSceneTrackEntries; ++k) {
        const CatalogueRace* day = Find(environment, k + 1);
        if (day && day->day && day->layout == race->layout) return k;
    }
    return -1;
}

}  // namespace core
