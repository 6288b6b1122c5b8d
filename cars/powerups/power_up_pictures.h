#pragma once
// The pictures of the power-ups, drawn in code so the game needs no image files: one icon per
// power-up kind for the deploy and trap buttons, the crosshair of the aimed kinds, the cooldown
// ring, and the "?" face of the power-up box and of the HUD's spinning cube.
#include <memory>

#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace cars {

// Kinds 0 bomb, 1 ice shot, 2 nitro, 3 spike trap, 4 oil spill, 5 rocket; null for any other.
std::shared_ptr<const engine::Sprite> PowerUpIcon(int kind);
std::shared_ptr<const engine::Sprite> AimIconPicture();
// A full ring, for radial fills.
std::shared_ptr<const engine::Sprite> CooldownRingPicture();
// A crate face: a dark frame round a bright panel with a big "?".
std::shared_ptr<engine::Texture> QuestionCrateTexture();
std::shared_ptr<const engine::Sprite> QuestionCubePicture();

}  // namespace cars
