#pragma once
// Where the race-progress bar and its marks sit: the control on the screen, each racer's share of
// the bar and the separators between laps.
#include <vector>

#include "platform/math/math.h"

namespace Velomark::UI {

enum class ProgressRotation { Vertical = 0, Horizontal = 1 };
enum class ProgressPlacement { TopCenter = 0, BottomCenter = 1, LeftBottom = 2, RightBottom = 3 };

struct ProgressBarLayout {
    ProgressRotation ControlRotation = ProgressRotation::Horizontal;
    ProgressPlacement ControlPlacement = ProgressPlacement::BottomCenter;
    float ControlWidth = 400;
    float ControlHeight = 40;
    float ControlTopOffset = 10;
    float ControlBottomOffset = 50;
    float ControlLeftOffset = 10;
    float ControlRightOffset = 10;
    float ProgressBarSize = 360;
    engine::Vector2 ProgressOffset{20, 14};
    engine::Vector2 LapSeperatorOffset{0, -4};
};

// Races of more laps than this would crowd the bar with separators.
inline constexpr int kMaxProgressLaps = 99;

// A lap count the bar can divide by: below 1 or above kMaxProgressLaps is clamped, with a warning.
int ProgressLaps(int laps);

// How far along the bar (in pixels) a racer is: 0 before the start or without a race length.
float RacerProgress(float barSize, float raceLength, int laps, float racerDistance, bool raceStarted);

// The separators' positions along the bar, one per boundary between laps.
std::vector<float> LapSeparators(float barSize, int laps, float progressOffsetX, float separatorOffsetX);

// The control's top-left corner. A vertical bar longer than its control is shortened to fit,
// with a warning (which is why the layout is taken by reference).
engine::Vector2 ProgressControlCorner(ProgressBarLayout& layout, int screenWidth, int screenHeight);

}  // namespace Velomark::UI
