#pragma once
// One race, chosen: the environment and track, and what this run races them with. Every way into
// a race (the command line today; the menus and the online lobbies later) makes one of these and
// hands it to SelectRace, which writes what the race scene reads and names the scene to load.
#include <optional>
#include <string>
#include <string_view>

#include "core/race_catalogue.h"

namespace core {

struct RaceSelection {
    int environment = kForest;
    int track = 1;  // 1-6
    // Left empty, each of these is what the game would race without the choice: the stored
    // selected buggy, and the race scene's own laps and number of racers.
    std::optional<int> buggy;
    std::optional<int> laps;
    std::optional<int> racers;
    // An online race will carry its room's seat (the player's grid slot) here.

    // "forest:3"
    std::string Key() const;
};

// "forest:3", "desert:6": the environment and the track; nullopt with a one-line reason in
// *error for anything else.
std::optional<RaceSelection> ParseRaceKey(std::string_view text, std::string* error);

// The catalogue race the selection races and every choice in range (buggy 0-3, at least one lap
// and one racer); false with a one-line reason in *error otherwise.
bool CheckSelection(const RaceSelection& selection, const RaceCatalogue& catalogue, std::string* error);

// Makes the selection the race of this run: writes the choices the race scene reads, as the
// menu does (environment, track number, day or night, offline), makes the buggy and the track the
// selected ones for this run only (the store keeps its own, see RewardProperties), and keeps the
// laps and racers for the race scene's set-up. Returns the catalogue race, whose scene is the one
// to load; null, with a warning, for a selection that CheckSelection refuses.
const CatalogueRace* SelectRace(const RaceSelection& selection);

// The selection in force, or null when no race was selected this way.
const RaceSelection* SelectedRace();
void ClearSelectedRace();

}  // namespace core
