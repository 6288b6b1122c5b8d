#pragma once
// The races of the game as data (content/races/catalogue.json): for each environment and track
// number, the race scene it is raced in, the track layout it runs, and whether by day or at night.
// Everything that goes from a track number to a scene or a layout asks here.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/checked_reader.h"

namespace core {

inline constexpr int kForest = 0;
inline constexpr int kDesert = 1;
inline constexpr int kTracksPerEnvironment = 6;
// A race scene holds three track templates; the track number picks one.
inline constexpr int kSceneTrackEntries = 3;

// "forest" 0, "desert" 1; -1 for any other name.
int EnvironmentNumber(std::string_view name);
// "forest", "desert"; "?" outside them.
const char* EnvironmentName(int environment);

struct CatalogueRace {
    int environment = kForest;
    int track = 1;  // 1-6
    std::string scene;
    std::string layout;
    bool day = true;

    // "forest:3"
    std::string Key() const;
};

// A catalogue problem, tied to its file and, where there is one, the field ("races[3].scene").
using CatalogueError = engine::json::FieldError;

class RaceCatalogue {
public:
    // Nullopt with the first problem in *error: text that is not JSON, a field missing, unknown or
    // of the wrong kind or range, a race listed twice, a scene mixing environments or day and
    // night, or a night race whose layout no day race of its environment runs (a race scene builds
    // its night tracks from the day ones).
    static std::optional<RaceCatalogue> Parse(std::string_view text, const std::string& file, CatalogueError* error);
    static std::optional<RaceCatalogue> LoadFile(const std::filesystem::path& path, CatalogueError* error);

    // The game's catalogue, read once. One that does not load is logged as an error naming the
    // file and the field, and the game then has no races.
    static const RaceCatalogue& Game();
    static const std::filesystem::path& GameFile();
    // Points the game at another file; the next Game() reads it.
    static void SetGameFile(std::filesystem::path file);

    const std::vector<CatalogueRace>& races() const { return races_; }
    const CatalogueRace* Find(int environment, int track) const;
    // The race scenes, in the order they are first listed.
    std::vector<std::string> Scenes() const;
    bool IsRaceScene(std::string_view scene) const;
    // The races of one scene, in listed order.
    std::vector<const CatalogueRace*> RacesIn(std::string_view scene) const;

    // The layouts of a race scene's three track templates: entry k is the environment's day track
    // k + 1 when the scene races that layout, else the scene's first layout, so a scene of one
    // track builds it whatever the track number says. Empty names for a scene that is not listed.
    std::array<std::string, kSceneTrackEntries> SceneTrackLayouts(std::string_view scene) const;
    // Which of a race scene's track templates a track number (from 0) picks: the day track whose
    // layout that race runs, so a night race gets the template of its day track. -1 when the
    // catalogue has no such race.
    int TrackEntry(int environment, int trackNo) const;

private:
    std::vector<CatalogueRace> races_;
};

}  // namespace core
