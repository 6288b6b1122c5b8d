#pragma once
// The kit's presentation interfaces as the race manager calls them. The race interface and the
// race camera implement them on their components; the manager finds them by interface, so it
// never depends on a particular HUD or camera.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {
class CheckPointItem;
}

namespace Velomark::Interfaces {

using TransformList = std::vector<engine::Ref<engine::Transform>>;

class IQTXUI {
public:
    virtual ~IQTXUI() = default;
    virtual bool ShowCountdownWindow() const = 0;
    virtual void SetShowCountdownWindow(bool value) = 0;
    virtual bool ShowWrongWayWindow() const = 0;
    virtual void SetShowWrongWayWindow(bool value) = 0;
    virtual float CurrentCount() const = 0;
    virtual void SetCurrentCount(float value) = 0;
    virtual void ShowResultsWindow() = 0;
    virtual void RaceFinished(const std::string& raceType) = 0;
    virtual void PlayerCheckPointPassed(CheckPointItem& item) = 0;
};

class IQTXCamera {
public:
    virtual ~IQTXCamera() = default;
    virtual void SetTargetVehicle(engine::Ref<engine::Transform> target) = 0;
    // Null while the camera has no list.
    virtual TransformList* TargetObjects() = 0;
    virtual void SetTargetObjects(TransformList list) = 0;
    virtual void SetIsStartupAnimationEnabled(bool value) = 0;
    virtual void SetIsShakeCameraOnHitObstacle(bool value) = 0;
    virtual void SetIsShakeCameraOnNitro(bool value) = 0;
    virtual void SetCurrentCount(int value) = 0;
};

}  // namespace Velomark::Interfaces
