#pragma once
// The kit car's engine and gearbox: revs follow the driven wheels through the gear, torque falls
// off toward the rev limit, and the box shifts up and down on the revs. Tuning is data.
#include <vector>

namespace Velomark::Cars {

struct KitEngineTuning {
    float idleRPM = 900;
    float maxRPM = 7000;
    float maxTorque = 900;  // N·m at the wheels in first, before the gear ratio's share
    std::vector<float> gearRatios = {3.2f, 2.1f, 1.5f, 1.15f, 0.92f};
    float reverseRatio = 3.0f;
    float finalDrive = 3.4f;
    float upshiftShare = 0.85f;    // of maxRPM
    float downshiftShare = 0.40f;  // of maxRPM
    float maxSpeedKM = 200;
    float brakeTorque = 2500;
    float handBrakeTorque = 5000;
};

class KitEngineModel {
public:
    explicit KitEngineModel(KitEngineTuning tuning = {});
    const KitEngineTuning& tuning() const { return tuning_; }

    // -1 reverse, 0 neutral, 1..gears.
    int gear() const { return gear_; }
    void SetGear(int gear);
    int GearCount() const { return static_cast<int>(tuning_.gearRatios.size()); }
    float rpm() const { return rpm_; }

    // The revs from the driven wheels' mean rpm in the current gear.
    void UpdateRPM(float wheelRPM, float throttle);
    // Torque for each driven wheel's share at this throttle (0..1), signed for the gear.
    float WheelTorque(float throttle) const;
    // Up above the upshift revs, down below the downshift revs, reverse while reversing.
    void ShiftGears(bool reversing);

private:
    float Ratio() const;
    KitEngineTuning tuning_;
    int gear_ = 1;
    float rpm_ = 0;
};

}  // namespace Velomark::Cars
