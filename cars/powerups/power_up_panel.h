#pragma once
// Puts the power-up pieces on the race HUD's canvas:
//
//   <canvas>
//     PowerUpDeploy        deploy button (Image, Button -> hub DeployTrap), hidden until a roll
//       AimIcon            crosshair over the road ahead, for the aimed kinds
//     RandomizorCube       the spinning "?" cube of a roll
//     TrapButtons          the trap panel (PowerUpHud), off until Race_UI brings it in
//       Bomb, Ice, Spikes, Oil   buttons (TrapPress with the kind) with their icons,
//                                StockText and CooldownRing (Poweruptimer)
//     PowerUpTutorial      the first roll's overlay: Black, Message, Blank (the button that
//                          closes it), and PowerUpManager on this object
#include "platform/core/engine.h"

class PlayerManagerScript;
class PowerUpManager;

namespace Velomark {
class PowerUpHud;
}

namespace cars {

struct PowerUpHudParts {
    engine::Ref<PowerUpManager> manager;
    engine::Ref<Velomark::PowerUpHud> trapButtons;
    // For Race_UI's `powerups`.
    engine::Ref<engine::GameObject> panel;
};

PowerUpHudParts BuildPowerUpHud(engine::GameObject& canvas, PlayerManagerScript& hub);

}  // namespace cars
