#pragma once
// What the kit's touch car controllers and sample pause menu read: one touch item, and the
// manager's item list and driving flags.
#include <vector>

#include "platform/core/interface_ref.h"

namespace Velomark::Interfaces {

class iQTXTouchItem {
public:
    virtual ~iQTXTouchItem() = default;
    virtual bool IsPressed() const = 0;
    virtual void SetIsPressed(bool value) = 0;
    virtual bool IsToggled() const = 0;
    virtual void SetIsToggled(bool value) = 0;
    virtual float CurrentAngle() const = 0;
    virtual void SetCurrentAngle(float value) = 0;
    virtual float CurrentFloat() const = 0;
    virtual void SetCurrentFloat(float value) = 0;
    virtual int CurrentInt() const = 0;
    virtual void SetCurrentInt(int value) = 0;
};

using TouchItemList = std::vector<engine::InterfaceRef<iQTXTouchItem>>;

class iQTXTDM {
public:
    virtual ~iQTXTDM() = default;
    virtual const TouchItemList& TouchItems() const = 0;
    virtual void SetTouchItems(TouchItemList value) = 0;
    virtual bool EnableDrivingOptions() const = 0;
    virtual bool EnableAutoThrottle() const = 0;
    virtual bool EnableAutoBrake() const = 0;
    virtual bool EnableAutoGear() const = 0;
    virtual bool EnableTiltSteer() const = 0;
    virtual bool EnableButtonSteer() const = 0;
    virtual bool EnableTouchWheelSteer() const = 0;
    virtual bool UseXAxis() const = 0;
    virtual void SetUseXAxis(bool value) = 0;
    virtual bool InvertAxis() const = 0;
    virtual void SetInvertAxis(bool value) = 0;
    virtual float SteeringSensitivity() const = 0;
    virtual void SetSteeringSensitivity(float value) = 0;
};

}  // namespace Velomark::Interfaces
