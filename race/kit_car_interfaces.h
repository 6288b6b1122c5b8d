#pragma once
// The kit's car-side interfaces. A kit car offers IQTXCarController to whichever driver (human
// or AI) steers it and IQTXEngineReadout to the instruments that show it; every kit racer, driven
// or not, offers IQTXRacer so the AI radars can see it. The game's buggies offer none of these.
#include <string>

#include "platform/core/engine.h"

namespace Velomark::Interfaces {

// Which side of the road a kit driver keeps to.
enum class eAIRoadPosition { UnKnown = 0, Right = 1, Left = 2 };

class IQTXCarController {
public:
    virtual ~IQTXCarController() = default;
    // Throttle and brake in 0..1; the hand brake locks the rear wheels.
    virtual void ApplyDrive(float throttle, float brake, bool handBrake) = 0;
    // -1 full left ... +1 full right; larger values are taken as full lock.
    virtual void ApplySteer(float steer) = 0;
    virtual bool IsReversing() const = 0;
    virtual void SetIsReversing(bool value) = 0;
    virtual bool IsBraking() const = 0;
    virtual void SetIsBraking(bool value) = 0;
    // -1 reverse, 0 neutral, 1.. forward gears.
    virtual int Gear() const = 0;
    virtual void SetGear(int gear) = 0;
    // Picks the gear that suits the engine's revs (and reverse while reversing).
    virtual void ShiftGears() = 0;
};

// What a gauge reads of a kit car's engine.
class IQTXEngineReadout {
public:
    virtual ~IQTXEngineReadout() = default;
    virtual float SpeedAsKM() const = 0;
    virtual float RPM() const = 0;
    virtual int CurrentGear() const = 0;
    virtual float MaxSpeedKM() const = 0;
    virtual float MaxRPM() const = 0;
    virtual int GearCount() const = 0;
    // 0..1; a car without a turbo reads 0.
    virtual float TurboFill() const = 0;
};

class IQTXRacer {
public:
    virtual ~IQTXRacer() = default;
    // km/h.
    virtual float Speed() const = 0;
    virtual void SetSpeed(float kmh) = 0;
    virtual engine::Vector3 Position() const = 0;
    virtual engine::Ref<engine::Transform> CachedTransform() const = 0;
    virtual engine::Ref<engine::GameObject> CachedGameObject() const = 0;
    virtual eAIRoadPosition CurrentRoadPosition() const = 0;
    // Forward axis times Speed.
    virtual engine::Vector3 Velocity() const = 0;
};

// The gauge's text for a gear: reverse "R", neutral "N", otherwise the number.
inline std::string GearText(int gear) {
    if (gear < 0) return "R";
    if (gear == 0) return "N";
    return std::to_string(gear);
}

}  // namespace Velomark::Interfaces
