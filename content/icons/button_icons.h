#pragma once
// The pictures on the race screen's buttons, drawn once at first use and shared: the steering
// arrows, brake, nitro, pause, the five power-ups and traps, the end panel's star, and a round
// backdrop for the thumb buttons. Each is a white-edged picture on a clear ground that reads on
// the race behind it.
//
//   image.sprite = content::icons::IconSprite(content::icons::ButtonIcon::Bomb);
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"

namespace content::icons {

enum class ButtonIcon {
    LeftArrow,
    RightArrow,
    Brake,
    Nitro,
    Pause,
    Bomb,
    IceCube,
    SpikeTrap,
    OilSpill,
    Rocket,
    Star,
    Disc,  // a plain white disc: a round button's backdrop, tinted by its image colour
};

inline constexpr int kButtonIconCount = static_cast<int>(ButtonIcon::Disc) + 1;

// The same sprite on every call.
std::shared_ptr<const engine::Sprite> IconSprite(ButtonIcon icon);
// "bomb", "iceCube", "spikeTrap", "oilSpill", "rocket", "nitro", "leftArrow"...
std::string_view IconName(ButtonIcon icon);
std::optional<ButtonIcon> IconFromName(std::string_view name);

// The power-up pictures under the names the deploy button's sprites go by.
inline std::shared_ptr<const engine::Sprite> bombSprite() { return IconSprite(ButtonIcon::Bomb); }
inline std::shared_ptr<const engine::Sprite> iceCubeSprite() { return IconSprite(ButtonIcon::IceCube); }
inline std::shared_ptr<const engine::Sprite> nitroSprite() { return IconSprite(ButtonIcon::Nitro); }
inline std::shared_ptr<const engine::Sprite> trapSprite() { return IconSprite(ButtonIcon::SpikeTrap); }
inline std::shared_ptr<const engine::Sprite> oilSpilSprite() { return IconSprite(ButtonIcon::OilSpill); }
inline std::shared_ptr<const engine::Sprite> rocketSprite() { return IconSprite(ButtonIcon::Rocket); }

// Puts the picture on a button as a child image "Icon" of that size, centred, which pointers
// pass through to the button.
engine::Image& AddIcon(engine::GameObject& button, ButtonIcon icon, engine::Vector2 size);

}  // namespace content::icons
