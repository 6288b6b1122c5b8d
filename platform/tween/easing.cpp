/*
 * Computes the easing curves and converts between a curve, its name and its number. Evaluate
 * clamps the time share, then picks one formula by enumerator; most in-out curves are glued from
 * an in and an out half by InOut, while sine and elastic have formulas of their own. The names sit
 * in one table indexed by the enumerator's value, which NameOf and EaseFromName both rely on.
 * Nothing here keeps state, so a result depends on the arguments alone.
 */
#include "platform/tween/easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;          // the usual 10% overshoot of the back curves
// InOut halves the height of each half. This larger factor dips about 20% below zero, so the
// halved curve still overshoots by about 10%.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.3f * 1.5f;

// Four parabolas of equal steepness that touch 1 where they meet, with lows of 0.75, 0.9375 and
// 0.984375 between. At t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 = 0.765625.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// The shift by a quarter period puts the sine at -1 when t = 1, so the curve arrives at 1. At t =
// 0 the formula would give about -0.0005, hence the exact ends.
float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = kElasticPeriod, s = p / 4.0f;
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}

float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = kElasticPeriod, s = p / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = kElasticInOutPeriod, s = p / 4.0f;
    // Time now runs from -1 to 1, and both halves give 0.5 where they meet at 0.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p);
    return 0.5f * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

// A shake that dies away: out towards the target and back, ending exactly where it began.
float Punch(float t) {
    // The sine is in mid-swing at t = 1 and would leave an offset of about 0.0008, so the ends are
    // returned as exact zeros.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin(t * (2.0f * kPi) / kElasticPeriod);
}

// Overshoots a little and wobbles into place.
float Spring(float t) {
    // The fractional power needs t <= 1: a negative base would give NaN. Evaluate's clamp ensures
    // that.
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}

// The in-out curves: the in curve over the first half, the out curve over the second.
template <class In, class Out>
float InOut(float t, In in, Out out) {
    // The halves join at 0.5 because in(1) is 1 and out(0) is 0. With the quadratic pair, t = 0.25
    // gives 0.5 * 0.25 = 0.125.
    return t < 0.5f ? 0.5f * in(t * 2.0f) : 0.5f + 0.5f * out(t * 2.0f - 1.0f);
}

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }

// The bare power is still about 0.001 at t = 0, so the start is forced to 0; OutExpo does the same
// at its end.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float OutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
// Negative while t < s / (s + 1), about 0.63 for kBack: the tween first backs away from its
// target.
float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }
float OutBack(float t, float s) {
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

// Must follow the order of Ease. A missing entry would compile and leave an empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "easeInQuad",  "easeOutQuad",  "easeInOutQuad",  "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
    "easeInSine",  "easeOutSine",  "easeInOutSine",  "easeInExpo",    "easeOutExpo",    "easeInOutExpo",
    "easeInCirc",  "easeOutCirc",  "easeInOutCirc",  "linear",        "spring",         "easeInBounce",
    "easeOutBounce", "easeInOutBounce", "easeInBack", "easeOutBack",  "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // Written as a negation because every comparison with NaN is false; `t <= 0.0f` would let it
    // through.
    if (!(t > 0.0f)) t = 0.0f;  // NaN too
    if (t > 1.0f) t = 1.0f;
    auto in = [](int n) { return [n](float u) { return InPower(u, n); }; };
    auto out = [](int n) { return [n](float u) { return OutPower(u, n); }; };
    switch (ease) {
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOut(t, in(2), out(2));
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOut(t, in(3), out(3));
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOut(t, in(4), out(4));
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOut(t, in(5), out(5));
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return OutExpo(t);
        case Ease::InOutExpo: return InOut(t, InExpo, OutExpo);
        case Ease::InCirc: return InCirc(t);
        case Ease::OutCirc: return OutCirc(t);
        case Ease::InOutCirc: return InOut(t, InCirc, OutCirc);
        case Ease::Linear: return t;
        case Ease::Spring: return Spring(t);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, InBounce, OutBounce);
        case Ease::InBack: return InBack(t, kBack);
        case Ease::OutBack: return OutBack(t, kBack);
        case Ease::InOutBack:
            return InOut(t, [](float u) { return InBack(u, kBackInOut); }, [](float u) { return OutBack(u, kBackInOut); });
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::Punch: return Punch(t);
    }
    // Reached by a number cast to Ease that matches no enumerator; it moves linearly.
    return t;
}

std::string_view NameOf(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : std::string_view("linear");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::optional<Ease> EaseFromIndex(int index) {
    if (index < 0 || index >= kEaseCount) return std::nullopt;
    return static_cast<Ease>(index);
}

}  // namespace engine
