#pragma once
// The headless online job: joins a public room for a race (or hosts or joins a private one) as
// the lobbies do, races it with the autopilot, and prints the standings and a JSON summary like
// the offline job. Frames run at the pace of the wall clock: the other players' devices and the
// shared clock do.
#include <cstdint>
#include <optional>
#include <string>

#include "app/buggy/options.h"
#include "core/race_selection.h"
#include "platform/core/engine.h"

namespace app {

struct OnlineRequest {
    int environment = 0;  // 0 forest, 1 desert
    int track = 0;        // 0-based
    bool autopilot = false;
    std::optional<RoomsAddress> rooms;
    std::string privateCode;
    bool hostPrivate = false;
    int players = 2;
    // The job ends at this game time whatever the lobby or the race has reached.
    std::optional<double> seconds;
};

// From the command line already checked by ParseOptions; nothing with a one-line reason.
std::optional<OnlineRequest> ParseOnlineRequest(const Options& options, std::string* error);

// Returns the exit status: 0 once the race is over, 1 when no race could be had (the lobby's
// dialog is printed), 2 when the rooms service could not be reached or started.
int RunOnlineJob(engine::Runtime& runtime, const OnlineRequest& request, float dt);

// Where the game's own rooms service listens when no address is given.
inline constexpr uint16_t kDefaultRoomsPort = 5056;

// How the game reaches the rooms service: the address given, else the game's own on
// kDefaultRoomsPort, started in this process when no other game of this machine has it already.
// Call once before any lobby connects.
void SetUpRoomsConnection(const std::optional<RoomsAddress>& rooms);

}  // namespace app
