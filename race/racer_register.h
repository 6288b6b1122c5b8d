#pragma once
// On every racing car: registers the car's record with the race manager, measures every 0.2 s
// how far the car still has to go over the distance points and whether it drives the wrong way,
// and counts laps, the start and checkpoint passes from its trigger contacts.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "race/layout_order.h"
#include "race/racer_detail.h"

namespace engine {
class Collider;
}

namespace Velomark {

class Race_Manager;

class Racer_Register : public engine::Behaviour {
public:
    std::string RacerName;
    int RacerStanding = 0;
    bool IsPlayer = false;
    bool IsRacerStarted = false;
    bool IsRacerFinished = false;
    bool IsRacerDestroyed = false;
    engine::Ref<Race_Manager> RaceManager;
    std::shared_ptr<Racer_Detail> RacerDetail;
    std::string RacerID;
    int RaceManagerRacerIndex = -1;
    int GamerCurrentLap = 1;
    engine::Ref<engine::Transform> GamerDistanceChecker;
    TransformRefs DistanceArray;
    int DistanceArrayLenght = 0;
    int CurrentDistancePointIndex = 0;
    int LastDistancePointIndex = 0;
    bool DistanceCheckingStuffLocked = false;
    bool HitLastDP = false;
    bool From4 = false;
    engine::Ref<engine::Transform> ClosestDP;
    bool IsWrongWay = false;
    engine::Vector3 RelativeDPPosition;
    bool justCrossedFinishLine = false;
    bool isTriggerLocked = false;
    float triggerLockTime = 1.0f;
    float MyTimeFix = 0.0f;
    TransformRefs CheckpointArray;
    bool IsCheckPointSystemEnabled = false;
    int CurrentCheckpointIndexInContainer = 0;
    engine::Ref<engine::GameObject> CheckpointArrow;
    // The racer tag's two texts; written by the by-name call "SetText" with a string, which the
    // 3D text component on each implements.
    engine::Ref<engine::GameObject> RacerTagName;
    engine::Ref<engine::GameObject> RacerTagPlace;
    bool RacerTagNotFound = false;
    std::shared_ptr<engine::Texture> Avatar;
    engine::Ref<engine::Transform> body;
    float totalDistance = 0.0f;

    // Seconds the trigger lock lasts after the start line, spent 0.2 s per progress step.
    static constexpr float kTriggerLockSeconds = 1.0f;
    static constexpr float kProgressPeriod = 0.2f;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    int GetCurrentDistancePointIndex() const { return CurrentDistancePointIndex; }
    int GetLastDistancePointIndex() const { return LastDistancePointIndex; }
    int GetLap() const { return GamerCurrentLap; }
    float TotalDistance() const { return totalDistance; }
    void SynRacer(int currentPoint, int lastPoint, int lap, bool isFinished, bool isDestroyed);
    void SetCurrentIndexOnRespawn();
    void SwitchToAIMode();
    void DisableAI();

    // The progress step ("FixedUpdate2"), repeated every 0.2 s.
    void FixedUpdate2();
    // Contact logic, given the object of the collider the car's trigger entered.
    void TriggerEntered(const engine::GameObject& other);
    float CalculateRemainingDistance();
    engine::Transform* GetClosestDP();

    static void Methods(engine::MethodTable<Racer_Register>& m);

private:
    bool IsTaggedPlayer() const;
    bool IsLocalPlayersOwnCar() const;
    void CrossFinishLine();
    void RecordCheckpoint(const engine::GameObject& other);
    float CarSpeedKmh() const;
    void SetTagText(const engine::Ref<engine::GameObject>& text, const std::string& value) const;
    void UpdateCheckpointArrow();
    // The point's index in DistanceArray, or -1.
    int PointIndex(const engine::Transform* point) const;
    // Where distances are measured from: "_DistancePoint", else the car itself.
    const engine::Transform& Checker() const;

    mutable engine::LogOnce log_;
};

}  // namespace Velomark
