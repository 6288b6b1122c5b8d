/*
 * Fills a gauge's settings from a JSON template and does the arithmetic that places the dial and
 * turns its needles. A table pairs each template key with a small reader that converts the key's
 * text and stores it in one settings field. Loading runs the whole table against a scratch copy
 * and hands that copy over only when every reader has succeeded. The placement and angle functions
 * keep no state and work from their arguments alone.
 */
#include "race/kit/speedometer_gauge.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/json/number_text.h"
#include "platform/json/tree.h"

namespace Velomark::UI {
namespace {

using engine::json::Tree;

// Splits at the first comma, so "72,113" becomes (72, 113). Text without a comma, or with a half
// that does not parse, gives nothing. A trailing comma is no danger to substr, as comma + 1 is
// then the text's length and yields an empty piece.
std::optional<engine::Vector2> ReadVector(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = engine::json::ParseFloatText(std::string_view(text).substr(0, comma));
    const auto y = engine::json::ParseFloatText(std::string_view(text).substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return engine::Vector2{*x, *y};
}

// Only these two spellings count. A lower-case "true" gives nothing, which makes ApplyTemplate
// refuse the whole template.
std::optional<bool> ReadFlag(const std::string& text) {
    if (text == "True") return true;
    if (text == "False") return false;
    return std::nullopt;
}

// One template member: reads its text into a scratch copy, or says it cannot.
using MemberReader = std::function<bool(const std::string&, SpeedometerSettings&)>;

// This and the next three builders bind a pointer to a settings field into a reader. On text that
// does not parse, the reader leaves the field as it was and returns false.
MemberReader Vec(engine::Vector2 SpeedometerSettings::*field) {
    return [field](const std::string& t, SpeedometerSettings& s) {
        const auto v = ReadVector(t);
        if (v) s.*field = *v;
        return v.has_value();
    };
}
MemberReader Num(float SpeedometerSettings::*field) {
    return [field](const std::string& t, SpeedometerSettings& s) {
        const auto v = engine::json::ParseFloatText(t);
        if (v) s.*field = *v;
        return v.has_value();
    };
}
MemberReader Flag(bool SpeedometerSettings::*field) {
    return [field](const std::string& t, SpeedometerSettings& s) {
        const auto v = ReadFlag(t);
        if (v) s.*field = *v;
        return v.has_value();
    };
}
MemberReader Text(std::string SpeedometerSettings::*field) {
    return [field](const std::string& t, SpeedometerSettings& s) {
        s.*field = t;
        return true;
    };
}

// Built on the first call and shared afterwards. The keys must match the template's spelling,
// which differs in places from the field names: EnableRpm fills EnableRPM. A key listed here is
// required in every template, so adding a row makes templates without that key fail to load.
const std::vector<std::pair<const char*, MemberReader>>& Members() {
    static const std::vector<std::pair<const char*, MemberReader>> members = {
        {"ControlName", Text(&SpeedometerSettings::ControlName)},
        {"GaugeSize", Vec(&SpeedometerSettings::GaugeSize)},
        {"GaugePosition",
         [](const std::string& t, SpeedometerSettings& s) {
             const auto v = engine::json::ParseFloatText(t);
             if (!v) return false;
             // The cast drops the fraction, so "3" and "3.7" both mean BottomRight. The bounds
             // below are the first and last values of GaugePositionEnum and must follow it if an
             // anchor is added.
             const int anchor = static_cast<int>(*v);
             if (anchor < 0 || anchor > 5) return false;
             s.GaugePosition = static_cast<GaugePositionEnum>(anchor);
             return true;
         }},
        {"GaugePositonOffset", Vec(&SpeedometerSettings::GaugePositionOffset)},
        {"SpeedoNeedleOffset", Vec(&SpeedometerSettings::SpeedoNeedleOffset)},
        {"SpeedoNeedleSize", Vec(&SpeedometerSettings::SpeedoNeedleSize)},
        {"SpeedoCapSize", Vec(&SpeedometerSettings::SpeedoCapSize)},
        {"SpeedoNeedleCenterDistance", Num(&SpeedometerSettings::SpeedoNeedleCenterDistance)},
        {"SpeedoNeedleMinValueAngle", Num(&SpeedometerSettings::SpeedoNeedleMinValueAngle)},
        {"SpeedoNeedleMaxValueAngle", Num(&SpeedometerSettings::SpeedoNeedleMaxValueAngle)},
        {"SpeedoNeedleMaxValue",
         [](const std::string& t, SpeedometerSettings& s) {
             const auto v = engine::json::ParseIntText(t);
             // The speed scale's maximum is read as a whole number within the signed 16-bit range,
             // so "240" is accepted and "40000" refused. The rpm maximum goes through the float
             // reader and has no such limit.
             if (!v || *v < -32768 || *v > 32767) return false;
             s.SpeedoNeedleMaxValue = static_cast<float>(*v);
             return true;
         }},
        {"SpeedTextOffset", Vec(&SpeedometerSettings::SpeedTextOffset)},
        {"EnableRpm", Flag(&SpeedometerSettings::EnableRPM)},
        {"RpmNeedleOffset", Vec(&SpeedometerSettings::RPMNeedleOffset)},
        {"RpmNeedleCenterDistance", Num(&SpeedometerSettings::RPMNeedleCenterDistance)},
        {"RpmNeedleMinValueAngle", Num(&SpeedometerSettings::RPMNeedleMinValueAngle)},
        {"RpmNeedleMaxValueAngle", Num(&SpeedometerSettings::RPMNeedleMaxValueAngle)},
        {"RpmNeedleMaxValue", Num(&SpeedometerSettings::RPMNeedleMaxValue)},
        {"RpmCapSize", Vec(&SpeedometerSettings::RPMCapSize)},
        {"RPMNeedleSize", Vec(&SpeedometerSettings::RPMNeedleSize)},
        {"RpmTextOffset", Vec(&SpeedometerSettings::RPMTextOffset)},
        {"GearTextOffset", Vec(&SpeedometerSettings::GearTextOffset)},
        {"ShowSpeedText", Flag(&SpeedometerSettings::ShowSpeedText)},
        {"ShowSpeedUnitText", Flag(&SpeedometerSettings::ShowSpeedUnitText)},
        {"SpeedUnitText", Text(&SpeedometerSettings::SpeedUnitText)},
        {"SpeedUnitTextOffset", Vec(&SpeedometerSettings::SpeedUnitTextOffset)},
        {"ShowRpmText", Flag(&SpeedometerSettings::ShowRPMText)},
        {"ShowGearText", Flag(&SpeedometerSettings::ShowGearText)},
        {"SpeedoSkin", Text(&SpeedometerSettings::SpeedoSkin)},
        {"GaugeDialTexture", Text(&SpeedometerSettings::GaugeDialTexture)},
        {"SpeedoCapTexture", Text(&SpeedometerSettings::SpeedoCapTexture)},
        {"SpeedoNeedleTexture", Text(&SpeedometerSettings::SpeedoNeedleTexture)},
        {"RpmCapTexture", Text(&SpeedometerSettings::RpmCapTexture)},
        {"RpmNeedleTexture", Text(&SpeedometerSettings::RpmNeedleTexture)},
    };
    return members;
}

}  // namespace

TemplateResult ApplyTemplate(std::string_view text, const std::string& name, SpeedometerSettings& settings) {
    std::string error;
    const std::optional<Tree> root = Tree::Parse(text, &error);
    // Text that does not parse leaves an empty Tree here, so one check covers both a syntax error
    // and a missing object; the warning tells them apart.
    const Tree data = root ? (*root)["SpeedometerUIData"] : Tree();
    if (!data.IsObject()) {
        engine::Log::Warning("Speedometer template " + name + " is not a gauge template (" +
                           (root ? std::string("no SpeedometerUIData object") : error) + "); keeping the gauge's own settings");
        return TemplateResult::Refused;
    }
    // An empty anchor marks a template that was never saved. This has to come before the member
    // loop, which would report the same template as Refused.
    if (data["GaugePosition"].AsString().empty()) {
        engine::Log::Warning(
            "SPEEDOMETER UI WARNING \r\nJSON File valid but its empty. Please save your settings before loading template.");
        return TemplateResult::NeverSaved;
    }
    // Starting from the current settings and assigning back only after the loop means a failure at
    // any row leaves the caller's settings untouched, even if earlier rows were already read.
    SpeedometerSettings scratch = settings;
    for (const auto& [key, read] : Members()) {
        const Tree member = data[key];
        // Every value must be a JSON string, numbers and flags included: "240" in quotes is read,
        // a bare 240 is refused. Keys in the template that the table does not list are never
        // looked at.
        if (!member.IsString() || !read(member.AsString(), scratch)) {
            engine::Log::Warning("Speedometer template " + name + ": member \"" + key +
                               "\" is missing or does not read; keeping the gauge's own settings");
            return TemplateResult::Refused;
        }
    }
    settings = scratch;
    return TemplateResult::Applied;
}

float NeedleAngle(float value, float maxValue, float minAngle, float maxAngle) {
    // Keeps the division below defined when a scale has no maximum. For a normal scale, 120 of 240
    // between -210 and 30 degrees gives a share of 0.5 and an angle of -90; 300 of 240 stops at
    // 30.
    if (maxValue == 0) maxValue = 1;
    const float t = std::clamp(value / maxValue, 0.0f, 1.0f);
    return minAngle + (maxAngle - minAngle) * t;
}

engine::Vector2 GaugeCorner(GaugePositionEnum anchor, int screenWidth, int screenHeight, engine::Vector2 size,
                            engine::Vector2 offset) {
    const float w = static_cast<float>(screenWidth);
    // Halved as an integer, so an odd width rounds down: 1365 gives 682.
    const float halfW = static_cast<float>(screenWidth / 2);
    const float bottom = static_cast<float>(screenHeight) - size.y - offset.y;
    // The offset pushes the dial in from the right and bottom edges, and to the left of centre for
    // the centred anchors. The top anchors ignore its y and the left anchors its x. On a 1920 x
    // 1080 screen with size 100 x 100 and offset (1, 1), BottomRight gives (1819, 979) and
    // TopCenter gives (909, 0).
    switch (anchor) {
        case GaugePositionEnum::TopRight: return {w - size.x - offset.x, 0};
        case GaugePositionEnum::TopLeft: return {0, 0};
        case GaugePositionEnum::TopCenter: return {halfW - size.x * 0.5f - offset.x, 0};
        case GaugePositionEnum::BottomRight: return {w - size.x - offset.x, bottom};
        case GaugePositionEnum::BottomLeft: return {0, bottom};
        case GaugePositionEnum::BottomCenter: return {halfW - size.x * 0.5f - offset.x, bottom};
    }
    // Reached only by a value outside the enum, which the template reader does not let through.
    return {0, 0};
}

}  // namespace Velomark::UI
