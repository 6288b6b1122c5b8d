#pragma once
// The headless main job: straight into one race, then a line per racer and a JSON summary.
#include <optional>
#include <string>

#include "platform/core/engine.h"

namespace Velomark {
class Race_Manager;
}

namespace app {

struct RaceRequest {
    int environment = 0;  // 0 forest, 1 desert
    int track = 1;        // 1-6
    std::optional<int> buggy;
    int laps = 3;
    bool autopilot = false;
};

// "forest:3" and the like; nullopt with a one-line reason in *error otherwise.
std::optional<RaceRequest> ParseRaceRequest(const std::string& race, std::optional<int> buggy, int laps,
                                            bool autopilot, std::string* error);

// The race scene a request starts in.
std::string RaceSceneName(const RaceRequest& request);

// Sets the selections a race scene reads (as the menu would), loads the race scene and, when
// asked, puts the autopilot in the player's seat. False, with a line on stderr, when the scene
// could not be loaded.
bool StartRace(engine::Runtime& runtime, const RaceRequest& request);

// The first race of a fresh record stops for the HUD's tutorial until its pages are tapped
// through. Taps the next page, as a player would, while it waits: the headless job does, since
// nobody else is there to, and so does the autopilot in the window.
void TapThroughTutorial();

// Gives the race the request's laps once its manager is ready (the scene's own default is 3).
class RaceLaps {
public:
    void Update(const RaceRequest& request);

private:
    engine::Ref<Velomark::Race_Manager> manager_;
    bool set_ = false;
};

// StartRace, then frames of dt until the race is over, the results and the JSON summary.
// Returns the exit code.
int RunRaceJob(engine::Runtime& runtime, const RaceRequest& request, float dt);

}  // namespace app
