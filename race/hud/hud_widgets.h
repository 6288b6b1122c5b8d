#pragma once
// Small helpers the race HUD's components share.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ui.h"

namespace Velomark {

// A number as the HUD writes counts, places and laps: a whole number with no decimals, rounded
// half to even. Nothing for a value that is not finite.
std::optional<std::string> WholeNumberText(double value);

// The image that draws a slider's handle, or null when it has none.
engine::Image* HandleImage(const engine::Slider* slider);

// A sprite over a whole avatar texture; null for no texture.
std::shared_ptr<const engine::Sprite> AvatarSprite(const std::shared_ptr<engine::Texture>& avatar);

}  // namespace Velomark
