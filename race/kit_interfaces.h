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

namespace Velomark {

// A reference to an interface implemented by a component: reads as null once the component is
// destroyed, like engine::Ref does for the component itself.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // The first component of the object implementing I, or an empty reference.
    static InterfaceRef On(const engine::GameObject& object) {
        InterfaceRef r;
        for (const auto& c : object.components()) {
            if (I* i = dynamic_cast<I*>(c.get())) {
                r.owner_ = engine::Ref<engine::Component>(c.get());
                r.iface_ = i;
                break;
            }
        }
        return r;
    }

    I* Get() const { return owner_.Get() ? iface_ : nullptr; }
    I* operator->() const {
        I* i = Get();
        if (!i) throw engine::MissingObjectError("missing object: a " + engine::TypeName<I>() + " is empty or destroyed");
        return i;
    }
    explicit operator bool() const { return Get() != nullptr; }
    engine::Component* component() const { return owner_.Get(); }

private:
    engine::Ref<engine::Component> owner_;
    I* iface_ = nullptr;
};

}  // namespace Velomark
