#include "template/touch/screen_texture.h"

#include <cmath>

#include "platform/core/screen.h"
#include "platform/ui/gui.h"

namespace Velomark {

engine::Rect ScreenTexture::PixelRect() const {
    const engine::Vector3 p = transform().position();
    return engine::Rect(p.x * static_cast<float>(engine::Screen::width()), p.y * static_cast<float>(engine::Screen::height()),
                        pixelSize.x, pixelSize.y);
}

bool ScreenTexture::HitTest(engine::Vector2 screenPoint) const {
    const engine::Rect r = PixelRect();
    return screenPoint.x >= r.x && screenPoint.x < r.x + r.width && screenPoint.y >= r.y && screenPoint.y < r.y + r.height;
}

void ScreenTexture::OnGUI() {
    const engine::Rect r = PixelRect();
    const engine::Rect topLeft(r.x, static_cast<float>(engine::Screen::height()) - r.y - r.height, r.width, r.height);
    const int savedDepth = engine::GUI::depth();
    const engine::Color savedColor = engine::GUI::color();
    engine::GUI::SetDepth(-static_cast<int>(std::lround(transform().position().z)));
    engine::GUI::SetColor(color);
    if (texture) {
        engine::GUI::DrawTexture(topLeft, texture);
    } else {
        // Without a picture, a plain patch of its colour named after its object.
        static const auto plain = std::make_shared<const engine::Texture>();
        engine::GUI::DrawTexture(topLeft, plain);
        engine::GUI::SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        engine::GUI::Label(topLeft, gameObject().name());
    }
    engine::GUI::SetColor(savedColor);
    engine::GUI::SetDepth(savedDepth);
}

}  // namespace Velomark
