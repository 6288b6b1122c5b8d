#pragma once
// The headless main job: straight into one race, then a line per racer and a JSON summary.
#include <optional>
#include <string>

namespace engine {
class Runtime;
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

// Sets the selections a race scene reads, loads it and runs frames of dt until the race is over.
// Returns the exit code.
int RunRaceJob(engine::Runtime& runtime, const RaceRequest& request, float dt);

}  // namespace app
