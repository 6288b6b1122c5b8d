#pragma once
// A picture placed on the screen by its object's position: x and y are fractions of the screen
// from the bottom-left corner, z orders overlapping pictures (higher on top); the size is in pixels.
#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/texture.h"

namespace Velomark {

class ScreenTexture : public engine::Behaviour {
public:
    std::shared_ptr<const engine::Texture> texture;
    engine::Vector2 pixelSize{100.0f, 100.0f};
    engine::Color color = engine::Color::white();

    // Screen pixels from the bottom-left corner.
    engine::Rect PixelRect() const;
    bool HitTest(engine::Vector2 screenPoint) const;
    void OnGUI() override;
};

}  // namespace Velomark
