#pragma once
// The quality level the game runs at: 0 "Low", 1 "High". The scenery's quality chooser sets it
// from the device; whatever draws reads it.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // A level outside the names is refused with a warning. `applyExpensiveChanges` is kept for
    // whoever reads it (a level that needs the drawing rebuilt).
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool lastChangeWasExpensive();
    static void ResetForTests();
};

}  // namespace engine
