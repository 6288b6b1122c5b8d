/*
 * Holds the quality level and the expensive flag in two variables shared by the whole process,
 * starting at level 1. A refused level returns before either is written, so the flag belongs to
 * the last accepted change.
 */
#include "platform/device/quality_settings.h"

#include "platform/core/log.h"

namespace engine {

namespace {

int level = 1;
bool expensive = false;

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames{"Low", "High"};
    return kNames;
}

int QualitySettings::GetQualityLevel() { return level; }

void QualitySettings::SetQualityLevel(int newLevel, bool applyExpensiveChanges) {
    if (newLevel < 0 || newLevel >= int(names().size())) {
        Log::Warning("Quality: there is no level " + std::to_string(newLevel) + "; staying at " + names()[size_t(level)]);
        return;
    }
    level = newLevel;
    expensive = applyExpensiveChanges;
}

bool QualitySettings::lastChangeWasExpensive() { return expensive; }

void QualitySettings::ResetForTests() {
    level = 1;
    expensive = false;
}

}  // namespace engine
