#pragma once
// The kit's dial gauge: its settings, the template that fills them, where the dial sits on the
// screen and how far its needles turn. Drawing lives with the component; this is the arithmetic.
#include <string>
#include <string_view>

#include "platform/math/math.h"

namespace Velomark::UI {

enum class GaugePositionEnum { TopRight = 0, TopLeft = 1, TopCenter = 2, BottomRight = 3, BottomLeft = 4, BottomCenter = 5 };

struct SpeedometerSettings {
    std::string ControlName;
    engine::Vector2 GaugeSize{100, 100};
    GaugePositionEnum GaugePosition = GaugePositionEnum::TopRight;
    engine::Vector2 GaugePositionOffset{1, 1};
    engine::Vector2 SpeedoNeedleOffset{0, 0};
    engine::Vector2 SpeedoNeedleSize{5, 10};
    engine::Vector2 SpeedoCapSize{5, 5};
    float SpeedoNeedleCenterDistance = 90;
    float SpeedoNeedleMinValueAngle = -210;
    float SpeedoNeedleMaxValueAngle = 30;
    float SpeedoNeedleMaxValue = 240;
    engine::Vector2 SpeedTextOffset{72, 113};
    bool EnableRPM = true;
    engine::Vector2 RPMNeedleOffset{0, 0};
    float RPMNeedleCenterDistance = 58;
    float RPMNeedleMinValueAngle = -210;
    float RPMNeedleMaxValueAngle = 30;
    float RPMNeedleMaxValue = 8000;
    engine::Vector2 RPMCapSize{5, 5};
    engine::Vector2 RPMNeedleSize{5, 30};
    engine::Vector2 RPMTextOffset{72, 140};
    engine::Vector2 GearTextOffset{72, 84};
    bool ShowSpeedText = true;
    bool ShowSpeedUnitText = true;
    std::string SpeedUnitText = "Km/h";
    engine::Vector2 SpeedUnitTextOffset{72, 113};
    bool ShowRPMText = true;
    bool ShowGearText = true;
    std::string SpeedoSkin;
    std::string GaugeDialTexture;
    std::string SpeedoCapTexture;
    std::string SpeedoNeedleTexture;
    std::string RpmCapTexture;
    std::string RpmNeedleTexture;
};

enum class TemplateResult { Applied, NeverSaved, Refused };

// Reads a template's text into `settings`. A template that was never saved keeps the settings
// as they are; one with a missing member or a value that does not read is refused whole, so a
// gauge never runs on half a template. Each outcome but Applied logs why.
TemplateResult ApplyTemplate(std::string_view text, const std::string& name, SpeedometerSettings& settings);

// The needle's angle in degrees for a value: linear from the minimum to the maximum angle,
// the value's share of the maximum clamped to 0..1; a maximum of 0 is taken as 1.
float NeedleAngle(float value, float maxValue, float minAngle, float maxAngle);

// The dial's top-left corner on a screen of width x height pixels.
engine::Vector2 GaugeCorner(GaugePositionEnum anchor, int screenWidth, int screenHeight, engine::Vector2 size,
                            engine::Vector2 offset);

}  // namespace Velomark::UI
