/*
 * Converts between RGB and hue, saturation and value, treating hue as a 0..1 circle cut into six
 * sectors.
 */
#include "platform/math/color.h"

#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
    const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Keeps i on a real sector should rounding bring sector up to 6. Hue 0.5 gives sector 3 and f
    // 0, so full saturation and value yield (0, 1, 1).
    const int i = Mathf::Clamp(Mathf::FloorToInt(sector), 0, 5);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;  // grey: hue is arbitrary, 0 keeps it stable
        return;
    }
    float sector;
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = (rgb.b - rgb.r) / delta + 2.0f;
    } else {
        sector = (rgb.r - rgb.g) / delta + 4.0f;
    }
    // Reds leaning to blue give a negative sector: (1, 0, 0.5) has -0.5, which wraps to about
    // 0.917.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

}  // namespace engine
