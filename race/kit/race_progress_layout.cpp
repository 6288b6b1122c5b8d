/*
 * Works out the numbers behind the progress bar: the lap count it can show, a racer's place on it,
 * the lap separators and the control's corner on the screen. The functions keep no state of their
 * own, but ProgressControlCorner may correct the layout it is given.
 */
#include "race/kit/race_progress_layout.h"

#include <string>

#include "platform/core/log.h"

namespace Velomark::UI {

// Brings the lap count into 1 to kMaxProgressLaps, so that later divisions by it are sound; 0
// becomes 1.
int ProgressLaps(int laps) {
    if (laps >= 1 && laps <= kMaxProgressLaps) return laps;
    const int clamped = laps < 1 ? 1 : kMaxProgressLaps;
    engine::Log::Warning("Race progress: a lap count of " + std::to_string(laps) + " is out of range; the bar shows " +
                         std::to_string(clamped));
    return clamped;
}

float RacerProgress(float barSize, float raceLength, int laps, float racerDistance, bool raceStarted) {
    const float total = raceLength * static_cast<float>(laps);
    if (!raceStarted || total <= 0) return 0;
    // The distance is what the racer still has to go, over all laps. With a bar of 200, a length
    // of 1000 and 3 laps, 2250 to go gives 200 / 3000 * 750 = 50. The result is not clamped.
    return barSize / total * (total - racerDistance);
}

std::vector<float> LapSeparators(float barSize, int laps, float progressOffsetX, float separatorOffsetX) {
    std::vector<float> out;
    // Separators stand between laps, so there is one fewer than laps: a bar of 300 with 3 laps
    // gets them at 100 and 200, plus the offsets. A single lap has none.
    for (int i = 1; i < laps; ++i) {
        out.push_back(barSize / static_cast<float>(laps) * static_cast<float>(i) + progressOffsetX + separatorOffsetX);
    }
    return out;
}

engine::Vector2 ProgressControlCorner(ProgressBarLayout& l, int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    if (l.ControlRotation == ProgressRotation::Horizontal) {
        switch (l.ControlPlacement) {
            case ProgressPlacement::TopCenter: return {(w - l.ControlWidth) / 2, l.ControlTopOffset};
            case ProgressPlacement::BottomCenter: return {(w - l.ControlWidth) / 2, h - l.ControlBottomOffset};
            default: return {0, 0};
        }
    }
    if (l.ControlHeight < l.ProgressBarSize) {
        engine::Log::Warning(
            "MZP KIT WARNING : Control Height value cannot lower then progress size!! Automaticaly adjusting!");
        // The shorter size is stored in the caller's layout: a height of 180 with a bar of 200
        // gives 160. The next call then passes the test, so the warning does not repeat.
        l.ProgressBarSize = l.ControlHeight - 20;
    }
    switch (l.ControlPlacement) {
        case ProgressPlacement::RightBottom:
            return {w - l.ControlWidth - l.ControlRightOffset, h - l.ControlHeight - l.ControlBottomOffset};
        case ProgressPlacement::LeftBottom: return {l.ControlLeftOffset, h - l.ControlHeight - l.ControlBottomOffset};
        // A placement meant for the horizontal bar ends up in the screen's top left corner.
        default: return {0, 0};
    }
}

}  // namespace Velomark::UI
