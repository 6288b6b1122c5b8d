#pragma once
// Straight into one race from the command line, and the headless main job: the race, then a line
// per racer and a JSON summary.
#include <optional>
#include <string>

#include "app/buggy/options.h"
#include "core/race_selection.h"
#include "platform/core/engine.h"

namespace Velomark {
class Race_Manager;
}

namespace app {

struct RaceRequest {
    core::RaceSelection selection;
    bool autopilot = false;
};

// "forest:3" and the choices that go with it; nullopt with a one-line reason in *error otherwise.
std::optional<RaceRequest> ParseRaceRequest(const std::string& race, std::optional<int> buggy, std::optional<int> laps,
                                            bool autopilot, std::string* error);

// Selects the race (for this run only: the store keeps its own selections), reads its track, sets
// up the scene-surviving managers, loads the race scene and, when asked, puts the autopilot in the
// player's seat, there and in every reload of that scene (a restart). Returns kExitDone, or the
// exit status with a line on stderr when the track or the scene was refused.
int StartRace(engine::Runtime& runtime, const RaceRequest& request);

// Puts the autopilot in the player's seat of every race scene that loads from now on: the races
// the menus start, when the command line asks for the autopilot without naming a race. Returns
// the scene-load listener's token.
int PutAutopilotInMenuRaces();

// The first race of a fresh record stops for the HUD's tutorial until its pages are tapped
// through. Taps the next page, as a player would, while it waits: the headless job does, since
// nobody else is there to, and so does the autopilot in the window.
void TapThroughTutorial();

// A line per racer in standings order: place, name, race time and best lap; "(you)" marks the
// local player.
void PrintResults(const Velomark::Race_Manager& manager);

// StartRace, then frames of dt until the race is over (a restarted race is followed to its end),
// the results, a save of the record and the JSON summary with whether the save went through.
// Returns the exit status: 1 when the record could not be stored.
int RunRaceJob(engine::Runtime& runtime, const RaceRequest& request, float dt);

}  // namespace app
