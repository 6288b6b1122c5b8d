/*
 * Turns numbers, sliders and textures into what the race HUD shows, answering nothing or null when
 * the input gives nothing to show.
 */
#include "race/hud/hud_widgets.h"

#include <cmath>

namespace Velomark {

std::optional<std::string> WholeNumberText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(value);
    // Keeps the cast below within the range of long long.
    if (std::fabs(whole) > 1e15) return std::nullopt;
    return std::to_string(static_cast<long long>(whole));
}

engine::Image* HandleImage(const engine::Slider* slider) {
    if (!slider) return nullptr;
    const engine::RectTransform* handle = slider->handleRect.Get();
    return handle ? handle->gameObject().GetComponent<engine::Image>() : nullptr;
}

std::shared_ptr<const engine::Sprite> AvatarSprite(const std::shared_ptr<engine::Texture>& avatar) {
    if (!avatar) return nullptr;
    return engine::Sprite::Create(avatar, avatar->name);
}

}  // namespace Velomark
