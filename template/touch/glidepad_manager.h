#pragma once
// The kit's touch manager: a fixed bank of tracked fingers, the thirteen touch items, the control
// layouts that show and place them, and the driving flags the kit's touch car controllers read.
#include <array>
#include <vector>

#include "template/touch/touch_items.h"

namespace Velomark {

class GlidepadManagerBase : public engine::Behaviour, public Interfaces::iQTXTDM {
public:
    enum class TouchItemName {
        Wheel = 0, Throttle = 1, Brake = 2, SteerLeft = 3, SteerRight = 4, ShiftUp = 5, ShiftDown = 6,
        CameraButton = 7, MirrorButton = 8, ResetButton = 9, PauseMenu = 10, Misc1Button = 11, Misc2Button = 13,
    };

    const Interfaces::TouchItemList& TouchItems() const override { return _TouchItems; }
    void SetTouchItems(Interfaces::TouchItemList value) override { _TouchItems = std::move(value); }
    bool EnableDrivingOptions() const override { return _EnableDrivingOptions; }
    bool EnableAutoThrottle() const override { return _EnableAutoThrottle; }
    bool EnableAutoBrake() const override { return _EnableAutoBrake; }
    bool EnableAutoGear() const override { return _EnableAutoGear; }
    bool EnableTiltSteer() const override { return _EnableTiltSteer; }
    bool EnableButtonSteer() const override { return _EnableButtonSteer; }
    bool EnableTouchWheelSteer() const override { return _EnableTouchWheelSteer; }
    bool UseXAxis() const override { return _UseXAxis; }
    void SetUseXAxis(bool value) override { _UseXAxis = value; }
    bool InvertAxis() const override { return _InvertAxis; }
    void SetInvertAxis(bool value) override { _InvertAxis = value; }
    float SteeringSensitivity() const override { return _SteerSensitivity; }
    void SetSteeringSensitivity(float value) override { _SteerSensitivity = value; }

    // Entry n for 0..11, entry 12 for Misc2Button, the first entry for anything else; empty
    // when the list is shorter.
    engine::InterfaceRef<Interfaces::iQTXTouchItem> GetTouchItem(TouchItemName name) const;

protected:
    Interfaces::TouchItemList _TouchItems;
    bool _EnableDrivingOptions = true;
    bool _EnableAutoThrottle = false;
    bool _EnableAutoBrake = false;
    bool _EnableAutoGear = true;
    bool _EnableTiltSteer = false;
    bool _EnableTouchWheelSteer = false;
    bool _EnableButtonSteer = false;
    bool _UseXAxis = false;
    bool _InvertAxis = false;
    float _SteerSensitivity = 5.0f;
};

// x and y are fractions of the screen (y from the bottom), width and height pixels.
struct LayoutPosition {
    float x = 0, y = 0, width = 0, height = 0;
};

class GlidepadManager : public GlidepadManagerBase {
public:
    enum class eControlTemplate {
        ThrottleTilt_Steer = 0, ThrottleButton_Steer = 1, ThrottleWheel_Steer = 2,
        BrakeTilt_Steer = 10, BrakeButton_Steer = 11, BrakeWheel_Steer = 12,
        ThrottleBrake1Tilt_Steer = 20, ThrottleBrake2Tilt_Steer = 21, ThrottleBrakeButton_Steer = 22,
        ThrottleBrakeWheel_Steer = 23, ShifterOnly = 30, HideAll = 100,
    };
    enum Position { A, B1, B2, C, D, E, F, G, H, I, J, kPositionCount };

    bool EnableTouch = true;
    std::vector<TouchItemData> TouchBank;
    int BankSize = 5;
    bool EnableMouseEmulation = false;
    eControlTemplate ControlTemplate = eControlTemplate::ThrottleBrake1Tilt_Steer;
    eControlTemplate oldTemplate = eControlTemplate::ThrottleBrake1Tilt_Steer;
    bool FlipPositions = false;
    bool oldFlipPosition = false;
    float MoveSpeed = 0.3f;
    engine::Ref<TouchItemBase> Throttle, Brake, SteerLeft, SteerRight, ShiftUp, ShiftDown, Wheel, CameraButton,
        ResetButton, PauseButton, MirrorButton, Misc1Button, Misc2Button;
    bool EnableEditControlPositions = false;
    std::array<bool, kPositionCount> showPosition{true, true, true, true, true, true, true, true, true, true, true};
    std::array<LayoutPosition, kPositionCount> positions{{
        {0.84f, 0.08f, 100, 200}, {0.616f, 0.08f, 150, 100}, {0.15f, 0.08f, 150, 100}, {0.75f, 0.05f, 100, 200},
        {0.07f, 0.08f, 100, 200}, {0.163f, 0.08f, 100, 200}, {0.078f, 0.08f, 200, 200}, {0.09f, 0.68f, 200, 100},
        {0.09f, 0.517f, 200, 100}, {0.09f, 0.517f, 200, 100}, {0.09f, 0.517f, 200, 100},
    }};
    float sH = 0, sW = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Anything outside the table is only stored.
    void SwitchTemplate(eControlTemplate layout);
    void ControlFeatures(bool autoThrottle, bool autoBrake, bool tiltSteer, bool autoGear, bool touchWheel,
                         bool buttonSteer);
    void MoveButtonsToPositions();
    LayoutPosition FlipPosition(const LayoutPosition& p) const;
    // The bank step of one frame, from the screen's current touches.
    void UpdateTouchBank();

private:
    void TakeScreenSize();
    void EnableDisableButtons(bool throttle, bool brake, bool steerButtons, bool wheel, bool shifters);
    // Where the last layout put throttle and brake.
    Position throttleAt_ = A;
    Position brakeAt_ = B1;
};

}  // namespace Velomark
