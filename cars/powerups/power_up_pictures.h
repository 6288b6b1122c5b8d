#pragma once
// The power-up pieces' own pictures, drawn in code so the game needs no image files: the
// crosshair of the aimed kinds, the cooldown ring, and the "?" face of the power-up box and of
// the HUD's spinning cube. The kinds' own icons come with the race screen's button pictures.
#include <memory>

#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace cars {

std::shared_ptr<const engine::Sprite> AimIconPicture();
// A full ring, for radial fills.
std::shared_ptr<const engine::Sprite> CooldownRingPicture();
// A crate face: a dark frame round a bright panel with a big "?".
std::shared_ptr<engine::Texture> QuestionCrateTexture();
std::shared_ptr<const engine::Sprite> QuestionCubePicture();

}  // namespace cars
