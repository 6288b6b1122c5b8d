#pragma once
// Pictures of the store, settings and hint screens, drawn once at first use and shared: a coin,
// a play sign for the advert, and the pointing hand of the first-run hints.
#include <memory>

#include "platform/ui/sprite.h"

namespace content {

enum class MenuPicture { Coin, Play, Hand };

std::shared_ptr<const engine::Sprite> MenuPictureSprite(MenuPicture picture);

}  // namespace content
