#pragma once
// The named easing curves. Each maps the share of a tween's time gone (0 to 1) to the share of
// the way travelled: 0 at the start and 1 at the end, except `Punch`, a decaying shake that
// starts and ends where the tween began and reaches towards the target in between.
#include <array>
#include <optional>
#include <string_view>

namespace engine {

// In the order scene data lists them, so an enumeration stored as a number maps across.
enum class Ease {
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    Linear, Spring,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    Punch,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

// The share of the way at share `t` of the time; `t` is clamped to 0..1.
float Evaluate(Ease ease, float t);

// "easeOutBounce", "linear", "spring", "punch"...: the names scene data uses.
std::string_view NameOf(Ease ease);
// The curve of that exact name, or nothing for a name it does not know.
std::optional<Ease> EaseFromName(std::string_view name);
// The curve with that number in the order above, or nothing out of range.
std::optional<Ease> EaseFromIndex(int index);

}  // namespace engine
