/*
 * Turns wheel speed and throttle into revs, torque and a gear. UpdateRPM sets the revs that
 * WheelTorque and ShiftGears read, so it has to run first for them to match the current step; a
 * shift leaves the revs unchanged until the next update.
 */
#include "cars/kit/kit_engine_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velomark::Cars {

KitEngineModel::KitEngineModel(KitEngineTuning tuning) : tuning_(std::move(tuning)) {
    if (tuning_.gearRatios.empty()) tuning_.gearRatios = {1.0f};
    rpm_ = tuning_.idleRPM;
}

void KitEngineModel::SetGear(int gear) { gear_ = std::clamp(gear, -1, GearCount()); }

float KitEngineModel::Ratio() const {
    if (gear_ == 0) return 0;
    if (gear_ < 0) return -tuning_.reverseRatio * tuning_.finalDrive;
    return tuning_.gearRatios[static_cast<std::size_t>(gear_ - 1)] * tuning_.finalDrive;
}

void KitEngineModel::UpdateRPM(float wheelRPM, float throttle) {
    const float driven = gear_ == 0 ? tuning_.idleRPM + throttle * (tuning_.maxRPM - tuning_.idleRPM)
                                    : std::fabs(wheelRPM * Ratio());
    rpm_ = std::clamp(driven, tuning_.idleRPM, tuning_.maxRPM);
}

float KitEngineModel::WheelTorque(float throttle) const {
    if (gear_ == 0) return 0;
    // Full torque to 70% of the limit, then down to a quarter at the limit.
    const float share = rpm_ / tuning_.maxRPM;
    // At 5950 of 7000 revs the share is 0.85 and the curve 1 - 0.75 * 0.5 = 0.625.
    const float curve = share < 0.7f ? 1.0f : 1.0f - 0.75f * (share - 0.7f) / 0.3f;
    // Relative to first gear: by default 1 in first, 0.92 / 3.2 = 0.29 in fifth and -3.0 / 3.2 =
    // -0.94 in reverse.
    const float ratioShare = Ratio() / (tuning_.gearRatios.front() * tuning_.finalDrive);
    return tuning_.maxTorque * std::clamp(throttle, 0.0f, 1.0f) * curve * ratioShare;
}

void KitEngineModel::ShiftGears(bool reversing) {
    if (reversing) {
        gear_ = -1;
        return;
    }
    // Leaving reverse or neutral goes straight to first, whatever the revs.
    if (gear_ <= 0) {
        gear_ = 1;
        return;
    }
    if (rpm_ > tuning_.upshiftShare * tuning_.maxRPM && gear_ < GearCount()) {
        ++gear_;
    } else if (rpm_ < tuning_.downshiftShare * tuning_.maxRPM && gear_ > 1) {
        --gear_;
    }
}

}  // namespace Velomark::Cars
