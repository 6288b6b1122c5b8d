#pragma once
// The ways out of an online race that reach past the race scene: leaving the room, so the others
// see this player go. The engine keeps no resource cache to free and the game has no application
// object to quit through; those two steps say so and do nothing.
#include "race/hud/pause_screen.h"

namespace Velomark {

class OnlineRaceExits final : public IRaceExits {
public:
    void DisconnectOnline() override;
    void ReleaseUnusedResources() override {}
    void QuitApplication() override;
};

// Links the online exits unless something else already answers for leaving a race.
void LinkOnlineRaceExits();

}  // namespace Velomark
