#pragma once
// One racer's record in a race: identity, place, lap and times, remaining distance and state
// flags. The car's register writes it, the race manager ranks it, the HUD and finish handlers
// read it. Records are shared (the manager's list and the car's register both hold them), so a
// record outlives its car when the car is destroyed mid-race.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "platform/ui/texture.h"

namespace Velomark {

class Racer_Detail {
public:
    struct SectorSpeedAndTime {
        int Lap = 0;
        float SectorTime = 0.0f;
        float SectorSpeed = 0.0f;  // km/h
    };

    const std::string& ID() const { return id_; }
    void SetID(std::string v) { id_ = std::move(v); }
    const std::string& RacerName() const { return racerName_; }
    void SetRacerName(std::string v) { racerName_ = std::move(v); }
    float RacerStanding() const { return racerStanding_; }
    void SetRacerStanding(float v) { racerStanding_ = v; }
    float RacerDistance() const { return racerDistance_; }
    void SetRacerDistance(float v) { racerDistance_ = v; }
    double RacerLap() const { return racerLap_; }
    void SetRacerLap(double v) { racerLap_ = v; }
    float RacerLastTime() const { return racerLastTime_; }
    void SetRacerLastTime(float v) { racerLastTime_ = v; }
    float RacerBestTime() const { return racerBestTime_; }
    void SetRacerBestTime(float v) { racerBestTime_ = v; }
    float RacerTotalTime() const { return racerTotalTime_; }
    void SetRacerTotalTime(float v) { racerTotalTime_ = v; }
    const std::vector<float>& RacerLapTimes() const { return racerLapTimes_; }
    std::vector<float>& RacerLapTimes() { return racerLapTimes_; }
    void SetRacerLapTimes(std::vector<float> v) { racerLapTimes_ = std::move(v); }
    bool RacerFinished() const { return racerFinished_; }
    void SetRacerFinished(bool v) { racerFinished_ = v; }
    bool RacerDestroyed() const { return racerDestroyed_; }
    void SetRacerDestroyed(bool v) { racerDestroyed_ = v; }
    bool RacerWrongWay() const { return racerWrongWay_; }
    void SetRacerWrongWay(bool v) { racerWrongWay_ = v; }
    bool RacerOutOfBound() const { return racerOutOfBound_; }
    void SetRacerOutOfBound(bool v) { racerOutOfBound_ = v; }
    bool IsPlayer() const { return isPlayer_; }
    void SetIsPlayer(bool v) { isPlayer_ = v; }
    const engine::Vector3& RacerPostionOnMap() const { return racerPostionOnMap_; }
    void SetRacerPostionOnMap(const engine::Vector3& v) { racerPostionOnMap_ = v; }
    const engine::Quaternion& RacerRotationOnMap() const { return racerRotationOnMap_; }
    void SetRacerRotationOnMap(const engine::Quaternion& v) { racerRotationOnMap_ = v; }
    // Absent until the first checkpoint pass creates it.
    const std::optional<std::vector<SectorSpeedAndTime>>& RacerSectorSpeedAndTime() const { return sectors_; }
    void SetRacerSectorSpeedAndTime(std::optional<std::vector<SectorSpeedAndTime>> v) { sectors_ = std::move(v); }
    // Appends an entry, creating the list on first use.
    void AddSectorSpeedAndTime(const SectorSpeedAndTime& entry);

    float RacerHighestSpeed() const;
    float RacerSumOfSpeeds() const;

    // Negative, zero or positive, with the platform's float order (NaN below every number).
    int CompareTo(const Racer_Detail& other) const;
    int CompareToHighSpeed(const Racer_Detail& other) const;
    int CompareToSpeedSum(const Racer_Detail& other) const;

    // Called by the register at each completed lap, after RacerLastTime is written.
    void UpdateBestLap();

    engine::Ref<engine::Transform> me;
    std::shared_ptr<engine::Texture> avatar;
    // The HUD image showing the avatar; an opaque handle owned by the HUD.
    engine::Ref<engine::Object> avatarholder;

private:
    std::string id_;
    std::string racerName_;
    float racerStanding_ = 0.0f;
    float racerDistance_ = 0.0f;
    double racerLap_ = 0.0;
    float racerLastTime_ = 0.0f;
    float racerBestTime_ = 0.0f;
    float racerTotalTime_ = 0.0f;
    std::vector<float> racerLapTimes_;
    bool racerFinished_ = false;
    bool racerDestroyed_ = false;
    bool racerWrongWay_ = false;
    bool racerOutOfBound_ = false;
    bool isPlayer_ = false;
    engine::Vector3 racerPostionOnMap_ = engine::Vector3::zero();
    engine::Quaternion racerRotationOnMap_{};
    std::optional<std::vector<SectorSpeedAndTime>> sectors_;
};

using RacerList = std::vector<std::shared_ptr<Racer_Detail>>;

// Float comparison in the platform's total order: NaN sorts below every number, NaN equals NaN.
int CompareFloat(float a, float b);

struct RacerComparer {
    int Compare(const Racer_Detail& a, const Racer_Detail& b) const;
};
struct RacerComparerByHighSpeed {
    int Compare(const Racer_Detail& a, const Racer_Detail& b) const;
};
struct RacerComparerByTotalHighSpeed {
    int Compare(const Racer_Detail& a, const Racer_Detail& b) const;
};

}  // namespace Velomark
