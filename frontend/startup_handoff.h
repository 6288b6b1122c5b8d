#pragma once
// The start-up hand-off of the menu's first arrival in a run: the account flow decides between
// the main menu and the login choice screen. With no social SDK and no stored e-mail login in
// this build, the flow takes its signed-out branch: the login choice screen opens, so the first
// arrival always reaches a screen.
#include "platform/core/engine.h"

namespace Velomark {

class StartupHandOff : public engine::Behaviour {
public:
    // Acts on the first frame after the hub has started, when the hub waits for it.
    void Update() override;
};

}  // namespace Velomark
