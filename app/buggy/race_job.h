#pragma once
// Straight into one race from the command line, and the headless main job: the race, then a line
// per racer and a JSON summary.
#include <optional>
#include <string>

#include "core/race_selection.h"
#include "platform/core/engine.h"

namespace app {

struct RaceRequest {
    core::RaceSelection selection;
    bool autopilot = false;
};

// "forest:3" and the choices that go with it; nullopt with a one-line reason in *error otherwise.
std::optional<RaceRequest> ParseRaceRequest(const std::string& race, std::optional<int> buggy, std::optional<int> laps,
                                            bool autopilot, std::string* error);

// Selects the race (for this run only: the store keeps its own selections), sets up the
// scene-surviving managers, loads the race scene and, when asked, puts the autopilot in the
// player's seat. False, with a line on stderr, when the scene could not be loaded.
bool StartRace(engine::Runtime& runtime, const RaceRequest& request);

// The first race of a fresh record stops for the HUD's tutorial until its pages are tapped
// through. Taps the next page, as a player would, while it waits: the headless job does, since
// nobody else is there to, and so does the autopilot in the window.
void TapThroughTutorial();

// StartRace, then frames of dt until the race is over, the results and the JSON summary.
// Returns the exit code.
int RunRaceJob(engine::Runtime& runtime, const RaceRequest& request, float dt);

}  // namespace app
