/*
 * Turns text such as forest:3 into a selection, checks it against the race catalogue and makes it
 * the race of this run. SelectRace runs CheckSelection before it writes anything, then sets the
 * shared game state and the run's choices and stores a copy for SelectedRace to hand out. Parsing
 * fills in the environment and track only; buggy, laps and racers stay empty unless the caller
 * sets them.
 */
#include "core/race_selection.h"

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/log.h"

namespace core {
namespace {

std::optional<RaceSelection>& Current() {
    static std::optional<RaceSelection> current;
    return current;
}

}  // namespace

std::string RaceSelection::Key() const { return std::string(EnvironmentName(environment)) + ":" + std::to_string(track); }

std::optional<RaceSelection> ParseRaceKey(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RaceSelection> {
        if (error) *error = why;
        return std::nullopt;
    };
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return fail("a race is ENV:TRACK, e.g. forest:1 or desert:4");
    RaceSelection s;
    const std::string env(text.substr(0, colon));
    s.environment = EnvironmentNumber(env);
    if (s.environment < 0) return fail("unknown environment '" + env + "' (forest or desert)");
    const std::string track(text.substr(colon + 1));
    // Exactly one digit passes, so an empty track, "03" and the "1:2" left over from "forest:1:2"
    // are refused. The upper bound works out as '0' + 6, which is '6'.
    if (track.size() != 1 || track[0] < '1' || track[0] > '0' + kTracksPerEnvironment) {
        return fail("track '" + track + "' is outside 1-" + std::to_string(kTracksPerEnvironment));
    }
    s.track = track[0] - '0';
    return s;
}

bool CheckSelection(const RaceSelection& s, const RaceCatalogue& catalogue, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!catalogue.Find(s.environment, s.track)) return fail("the race catalogue has no race " + s.Key());
    if (s.buggy && (*s.buggy < 0 || *s.buggy > 3)) return fail("buggy " + std::to_string(*s.buggy) + " is outside 0-3");
    if (s.laps && *s.laps < 1) return fail("laps must be at least 1");
    if (s.racers && *s.racers < 1) return fail("racers must be at least 1");
    return true;
}

const CatalogueRace* SelectRace(const RaceSelection& s) {
    const RaceCatalogue& catalogue = RaceCatalogue::Game();
    std::string why;
    // A refusal returns before the first write, so an earlier selection and the shared state stay
    // as they were. Passing also means the Find below cannot return null.
    if (!CheckSelection(s, catalogue, &why)) {
        engine::Log::Warning("Race selection " + s.Key() + " refused: " + why);
        return nullptr;
    }
    const CatalogueRace* race = catalogue.Find(s.environment, s.track);
    GameData::selectedEnvironment = s.environment;
    // trackNo counts from 0 while the selection counts from 1: desert:4 gives 3 here, but
    // ChooseForThisRun below still gets 4.
    GameData::trackNo = s.track - 1;
    GameData::isDay = race->day;
    GlobalVariables::FORREST_SCENE_SELECTED = s.environment == kForest;
    GlobalVariables::DESERT_SCENE_SELECTED = s.environment == kDesert;
    Constants::isMultiplayerSelected = false;
    RewardProperties::ChooseForThisRun(s.buggy, s.environment, s.track);
    Current() = s;
    return race;
}

// Points into the shared slot: a later SelectRace changes what it points at, and ClearSelectedRace
// ends its lifetime.
const RaceSelection* SelectedRace() { return Current() ? &*Current() : nullptr; }

void ClearSelectedRace() { Current().reset(); }

}  // namespace core
