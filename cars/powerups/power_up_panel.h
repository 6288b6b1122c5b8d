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
#include <array>
#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/sprite.h"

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

// The kinds' icons by power-up kind index (0 bomb .. 5 rocket), as the race screen draws them.
using PowerUpIcons = std::array<std::shared_ptr<const engine::Sprite>, 6>;

PowerUpHudParts BuildPowerUpHud(engine::GameObject& canvas, PlayerManagerScript& hub, const PowerUpIcons& icons);

}  // namespace cars
