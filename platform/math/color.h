/*
 * Provides two RGBA value types that convert into each other implicitly: Color calculates in
 * floats, Color32 stores a byte per channel. Conversion to bytes goes through ToByte and the way
 * back divides by 255, so a byte survives the round trip while a float can lose precision and
 * range. Color also converts to and from Vector4, whose comparison it borrows for ==. In both
 * types Lerp clamps t and hands over to LerpUnclamped.
 */
#pragma once
// Colours: Color holds float channels (normally 0..1, but HDR values above 1 are kept), Color32
// holds bytes. Converting float to byte clamps to 0..1 and rounds half to even.
// Default construction gives clear (all channels 0). == is approximate like Vector4's.
#include <cstdint>
#include <string>

#include "platform/math/index_error.h"
#include "platform/math/mathf.h"
#include "platform/math/vector4.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Leaving out alpha gives an opaque colour, unlike default construction, which gives alpha 0.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    // Channels map in order, r, g, b, a to x, y, z, w, matching the constructor above.
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A warm yellow rather than (1, 1, 0): the palette content colours were chosen against.
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Returns a reference, so c[3] = 0.5f changes alpha. The default branch returns nothing and
    // relies on ThrowIndexOutOfRange not coming back.
    float& operator[](int i) {
        switch (i) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
            default: detail::ThrowIndexOutOfRange("Color", i);
        }
    }
    // Reuses the switch above; the cast is only for access, since that overload modifies nothing
    // and the result is const again.
    const float& operator[](int i) const { return const_cast<Color&>(*this)[i]; }

    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Ignores alpha; a result above 1 means the colour holds HDR values.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Exact comparison of each channel, for when the tolerance of == is too loose. A NaN channel
    // makes it false, even against itself.
    constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    std::string ToString() const;

    // A t outside 0..1 extrapolates, and nothing is clamped: from 0.2 to 0.6 at t = 1.5 gives 0.8.
    // Alpha is interpolated like the other channels.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // Hue, saturation and value all in 0..1; alpha is 1. Hue wraps, so 1 is red again.
    static Color HSVToRGB(float h, float s, float v);
    // Overwrites h, s and v and ignores alpha. Greys, black included, give hue and saturation 0,
    // and v can exceed 1 for HDR input.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

    // The arithmetic operators include alpha and do not clamp: adding two opaque colours gives
    // alpha 2, subtracting them gives 0.
    friend constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Channel by channel: tinting.
    friend constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Alpha is scaled too, so dimming an opaque colour by 0.5 leaves alpha 0.5; use WithAlpha to
    // put it back.
    friend constexpr Color operator*(const Color& x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
    friend constexpr Color operator*(float k, const Color& x) { return x * k; }
    friend constexpr Color operator/(const Color& x, float k) { return {x.r / k, x.g / k, x.b / k, x.a / k}; }
    friend constexpr bool operator==(const Color& x, const Color& y) { return Vector4(x) == Vector4(y); }
    friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Implicit, so passing a Color where a Color32 is expected quietly drops HDR range: 1.5
    // becomes 255.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    uint8_t& operator[](int i) {
        switch (i) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
            default: detail::ThrowIndexOutOfRange("Color32", i);
        }
    }
    const uint8_t& operator[](int i) const { return const_cast<Color32&>(*this)[i]; }
    std::string ToString() const;

    // Channels are rounded to the nearest byte after interpolating.
    static Color32 Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Works on the bytes directly, without going through Color. With t beyond 0..1 the channels
    // saturate rather than wrap.
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        return {Channel(x.r, y.r, t), Channel(x.g, y.g, t), Channel(x.b, y.b, t), Channel(x.a, y.a, t)};
    }

    // Exact, unlike Color's ==, as bytes carry no rounding noise.
    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

private:
    // Clamping before scaling keeps the result within 0..255, so the cast cannot wrap. For
    // example, 0.5 scales to 127.5 and rounds to 128.
    static uint8_t ToByte(float channel) {
        // NaN passes Clamp01 but RoundToInt turns it into 0.
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
    }
    // The subtraction is done in int, so falling channels work: 200 to 100 at t = 0.25 gives 175.
    // The clamp matters for an unclamped t, where 200 to 250 at t = 2 would reach 300.
    static uint8_t Channel(uint8_t from, uint8_t to, float t) {
        return static_cast<uint8_t>(Mathf::Clamp(Mathf::RoundToInt(from + (to - from) * t), 0, 255));
    }
};

}  // namespace engine
