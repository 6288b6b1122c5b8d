/*
 * Computes top and summed sector speeds and the best lap from a racer's record, and ranks two
 * records by remaining distance or by either speed figure. Rankings go through CompareFloat, so a
 * NaN still gets a fixed place and a sort sees a consistent order.
 */
#include "race/racer_detail.h"

#include <cmath>

namespace Velomark {

int CompareFloat(float a, float b) {
    const bool aNan = std::isnan(a), bNan = std::isnan(b);
    if (aNan || bNan) return aNan == bNan ? 0 : (aNan ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void Racer_Detail::AddSectorSpeedAndTime(const SectorSpeedAndTime& entry) {
    if (!sectors_) sectors_.emplace();
    sectors_->push_back(entry);
}

float Racer_Detail::RacerHighestSpeed() const {
    float highest = 0.0f;
    if (!sectors_) return highest;
    for (const auto& s : *sectors_) {
        if (s.SectorSpeed > highest) highest = s.SectorSpeed;
    }
    return highest;
}

float Racer_Detail::RacerSumOfSpeeds() const {
    float sum = 0.0f;
    if (!sectors_) return sum;
    for (const auto& s : *sectors_) sum += s.SectorSpeed;
    return sum;
}

int Racer_Detail::CompareTo(const Racer_Detail& other) const {
    return CompareFloat(RacerDistance(), other.RacerDistance());
}
int Racer_Detail::CompareToHighSpeed(const Racer_Detail& other) const {
    return CompareFloat(RacerHighestSpeed(), other.RacerHighestSpeed());
}
int Racer_Detail::CompareToSpeedSum(const Racer_Detail& other) const {
    return CompareFloat(RacerSumOfSpeeds(), other.RacerSumOfSpeeds());
}

void Racer_Detail::UpdateBestLap() {
    // Zero stands for no lap yet, so the first lap is taken whatever its time: laps of 62, 60 and
    // 61 leave a best of 62, 60 and 60.
    if (racerBestTime_ == 0.0f || racerLastTime_ < racerBestTime_) racerBestTime_ = racerLastTime_;
}

int RacerComparer::Compare(const Racer_Detail& a, const Racer_Detail& b) const { return a.CompareTo(b); }
int RacerComparerByHighSpeed::Compare(const Racer_Detail& a, const Racer_Detail& b) const {
    // The operands are swapped, so the faster racer gives the negative result, whereas
    // RacerComparer gives it to the shorter remaining distance.
    return b.CompareToHighSpeed(a);
}
int RacerComparerByTotalHighSpeed::Compare(const Racer_Detail& a, const Racer_Detail& b) const {
    return b.CompareToSpeedSum(a);
}

}  // namespace Velomark
