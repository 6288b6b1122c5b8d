/*
 * Keeps the list of on-screen controls, follows fingers in a bank of fixed size, and arranges the
 * controls by layout. Awake sizes the bank and fills the list; Start reads the screen size before
 * SwitchTemplate, because mirrored positions need the width. Update then carries the engine's
 * touches into the bank. SwitchTemplate finds the layout's row in a table and shows, places and
 * configures the controls from it, while OnGUI only draws the boxes for editing positions.
 */
#include "template/touch/glidepad_manager.h"

#include <string>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/json/number_text.h"
#include "platform/ui/gui.h"

namespace Velomark {

using engine::Vector2;

namespace {
// Shortest text that reads back the same, without a ".0" on whole numbers.
std::string PlainNumber(float v) {
    std::string s = engine::json::FormatFloat(v);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}
}  // namespace

// Values 0 to 11 serve directly as list positions, Misc2Button goes to 12, and other values fall
// back to 0. Until Awake has filled the list, the size test returns an empty reference.
engine::InterfaceRef<Interfaces::iQTXTouchItem> GlidepadManagerBase::GetTouchItem(TouchItemName name) const {
    const int n = static_cast<int>(name);
    std::size_t index = 0;
    if (n >= 0 && n <= 11) index = static_cast<std::size_t>(n);
    if (name == TouchItemName::Misc2Button) index = 12;
    if (index >= _TouchItems.size()) return {};
    return _TouchItems[index];
}

void GlidepadManager::Awake() {
    // A negative BankSize becomes 0, as the cast would otherwise turn it into a huge count. With
    // no slots, no touch is followed.
    TouchBank.assign(static_cast<std::size_t>(BankSize > 0 ? BankSize : 0), TouchItemData{});
    engine::Input::SetMultiTouchEnabled(true);
    _TouchItems.clear();
    // The order is a contract: GetTouchItem and the pause menu read this list by position, with
    // PauseButton at 10 and Misc2Button at 12. A control inserted in the middle would shift those
    // after it.
    for (const auto* item : {&Wheel, &Throttle, &Brake, &SteerLeft, &SteerRight, &ShiftUp, &ShiftDown, &CameraButton,
                             &MirrorButton, &ResetButton, &PauseButton, &Misc1Button, &Misc2Button}) {
        TouchItemBase* b = item->Get();
        // A control that is not set still adds an empty entry, which keeps the later ones at their
        // positions.
        _TouchItems.push_back(b ? b->gameObject().GetInterface<Interfaces::iQTXTouchItem>()
                                : engine::InterfaceRef<Interfaces::iQTXTouchItem>());
    }
}

void GlidepadManager::Start() {
    TakeScreenSize();
    SwitchTemplate(ControlTemplate);
}

void GlidepadManager::TakeScreenSize() {
    sW = static_cast<float>(engine::Screen::width());
    sH = static_cast<float>(engine::Screen::height());
}

void GlidepadManager::Update() {
    if (!EnableTouch) return;
    TakeScreenSize();
    UpdateTouchBank();
}

// A slot with ID -1 is free. Touches first refresh the slot that holds their finger or claim a
// free one, setting Checked; the last loop then frees the slots left unmarked. This way a finger
// keeps its slot from frame to frame.
void GlidepadManager::UpdateTouchBank() {
    for (const engine::Touch& t : engine::Input::touches()) {
        TouchItemData* slot = nullptr;
        for (auto& s : TouchBank) {
            if (s.ID == t.fingerId) { slot = &s; break; }
        }
        if (slot) {
            slot->Checked = true;
            // Worked out before Position is overwritten: a finger going from x 100 to 130 gives
            // 30.
            slot->PositionDelta = Vector2(t.position.x - slot->Position.x, t.position.y - slot->Position.y);
            slot->Position = t.position;
            slot->Phase = static_cast<int>(t.phase);
            continue;
        }
        // With no free slot the finger is not followed in this frame and tries again in the next.
        // A new finger has no earlier position in the bank, so the engine's own delta is stored.
        for (auto& s : TouchBank) {
            if (s.ID == -1) {
                s = TouchItemData{t.fingerId, static_cast<int>(t.phase), t.position, t.deltaPosition, true};
                break;
            }
        }
    }
    // While the button is held, the mouse writes into the last slot and leaves its ID as it is.
    // Checked protects the slot from the clearing below, which resets it once the button is
    // released.
    if (EnableMouseEmulation && engine::Input::GetMouseButton(0) && !TouchBank.empty()) {
        TouchItemData& last = TouchBank.back();
        const engine::Vector3 m = engine::Input::mousePosition();
        last.PositionDelta = Vector2(m.x - last.Position.x, m.y - last.Position.y);
        last.Position = Vector2(m.x, m.y);
        last.Phase = 2;
        last.Checked = true;
    }
    for (auto& s : TouchBank) {
        // A finger's slot is cleared on the first frame in which the engine no longer lists it, so
        // the last phase reported can be read until then.
        if (!s.Checked) {
            s.ID = -1;
            s.Position = Vector2();
            s.PositionDelta = Vector2();
            s.Phase = 3;
        }
        // The mark holds for one frame only; if it stayed set, a lifted finger would never give up
        // its slot.
        s.Checked = false;
    }
}

void GlidepadManager::EnableDisableButtons(bool throttle, bool brake, bool steerButtons, bool wheel, bool shifters) {
    auto show = [](const engine::Ref<TouchItemBase>& item, bool on) {
        if (TouchItemBase* b = item.Get()) b->gameObject().SetActive(on);
    };
    show(Throttle, throttle);
    show(Brake, brake);
    show(SteerLeft, steerButtons);
    show(SteerRight, steerButtons);
    show(Wheel, wheel);
    show(ShiftUp, shifters);
    show(ShiftDown, shifters);
}

void GlidepadManager::ControlFeatures(bool autoThrottle, bool autoBrake, bool tiltSteer, bool autoGear, bool touchWheel,
                                      bool buttonSteer) {
    _EnableAutoThrottle = autoThrottle;
    _EnableAutoBrake = autoBrake;
    _EnableTiltSteer = tiltSteer;
    _EnableAutoGear = autoGear;
    _EnableTouchWheelSteer = touchWheel;
    _EnableButtonSteer = buttonSteer;
}

namespace {
struct LayoutRow {
    GlidepadManager::eControlTemplate layout;
    bool throttle, brake, steerButtons, wheel, shifters;
    GlidepadManager::Position throttleAt, brakeAt;
    // auto throttle, auto brake, auto gear, tilt steer, wheel steer, button steer
    bool flags[6];
};
using T = GlidepadManager::eControlTemplate;
using P = GlidepadManager::Position;
// Both pedal positions are filled in even where a pedal is hidden, because MoveButtonsToPositions
// places the two regardless.
constexpr LayoutRow kLayouts[] = {
    {T::ThrottleTilt_Steer, true, false, false, false, false, P::C, P::B1, {false, true, true, true, false, false}},
    {T::ThrottleButton_Steer, true, false, true, false, false, P::C, P::B1, {false, true, true, false, false, true}},
    {T::ThrottleWheel_Steer, true, false, false, true, false, P::C, P::B1, {false, true, true, false, true, false}},
    {T::BrakeTilt_Steer, false, true, false, false, false, P::C, P::C, {true, false, true, true, false, false}},
    {T::BrakeButton_Steer, false, true, true, false, false, P::C, P::C, {true, false, true, false, false, true}},
    {T::BrakeWheel_Steer, false, true, false, true, false, P::C, P::C, {true, false, true, false, true, false}},
    {T::ThrottleBrake1Tilt_Steer, true, true, false, false, false, P::A, P::B1, {false, false, true, true, false, false}},
    {T::ThrottleBrake2Tilt_Steer, true, true, false, false, false, P::C, P::B2, {false, false, true, true, false, false}},
    {T::ThrottleBrakeButton_Steer, true, true, true, false, false, P::A, P::B1, {false, false, true, false, false, true}},
    {T::ThrottleBrakeWheel_Steer, true, true, false, true, false, P::A, P::B1, {false, false, true, false, true, false}},
    {T::ShifterOnly, false, false, false, false, true, P::A, P::B1, {true, false, false, false, false, false}},
};
}  // namespace

void GlidepadManager::SwitchTemplate(eControlTemplate layout) {
    // The choice is stored even when nothing else changes: HideAll only hides the controls and
    // keeps the earlier positions and feature flags, and a layout without a row leaves the screen
    // as it was.
    ControlTemplate = layout;
    if (layout == eControlTemplate::HideAll) {
        EnableDisableButtons(false, false, false, false, false);
        return;
    }
    for (const LayoutRow& row : kLayouts) {
        if (row.layout != layout) continue;
        EnableDisableButtons(row.throttle, row.brake, row.steerButtons, row.wheel, row.shifters);
        throttleAt_ = row.throttleAt;
        brakeAt_ = row.brakeAt;
        // Has to follow the two assignments above, which it reads.
        MoveButtonsToPositions();
        const bool* f = row.flags;
        // The table holds auto gear before tilt steer, but ControlFeatures takes tilt first, hence
        // f[3] ahead of f[2]. BrakeTilt_Steer thus turns on auto throttle, tilt steer and auto
        // gear.
        ControlFeatures(f[0], f[1], f[3], f[2], f[4], f[5]);
        return;
    }
}

LayoutPosition GlidepadManager::FlipPosition(const LayoutPosition& p) const {
    // x is a fraction of the screen while width is in pixels, so the width is divided by sW. On a
    // 1000 wide screen, x 0.1 with width 200 becomes 1 - 0.1 - 0.2 = 0.7, leaving the same 0.1
    // margin on the other side. An unknown screen width returns the position unflipped instead of
    // dividing by 0.
    if (!FlipPositions || sW <= 0.0f) return p;
    LayoutPosition out = p;
    out.x = 1.0f - p.x - p.width / sW;
    return out;
}

void GlidepadManager::MoveButtonsToPositions() {
    auto place = [this](const engine::Ref<TouchItemBase>& item, Position at) {
        TouchItemBase* b = item.Get();
        if (!b) return;
        const LayoutPosition p = FlipPosition(positions[static_cast<std::size_t>(at)]);
        // The third component carries the control's width in pixels, not a depth.
        b->transform().SetPosition(engine::Vector3(p.x, p.y, p.width));
    };
    place(Throttle, throttleAt_);
    place(Brake, brakeAt_);
    // Mirroring reverses the left-to-right order of a pair, so the two steering buttons trade
    // spots to keep their order. The shift buttons below do the same with G and H.
    place(SteerLeft, FlipPositions ? E : D);
    place(SteerRight, FlipPositions ? D : E);
    place(Wheel, F);
    place(ShiftUp, FlipPositions ? H : G);
    place(ShiftDown, FlipPositions ? G : H);
    place(Misc1Button, I);
    place(Misc2Button, J);
}

void GlidepadManager::OnGUI() {
    if (!EnableEditControlPositions) return;
    TakeScreenSize();
    static constexpr const char* kLabels[kPositionCount] = {
        "Position A\r\nThrottle",          "Position B1\r\nBrake",           "Position B2\r\nBrake",
        "Position C\r\nThrottle or Brake", "Position D\r\nSteer Left",      "Position E\r\nSteer Right",
        "Position F\r\n(Wheel)",           "Position G\r\n(Shift Up)",      "Position H\r\n(Shift Down)",
        "Position I\r\n(Misc Button 1)",   "Position J\r\n(Misc Button 2)",
    };
    // kLabels, showPosition and positions share one index, in the order A, B1, B2, C to J; a new
    // position has to be added to all of them.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!showPosition[i]) continue;
        const LayoutPosition& p = positions[i];
        // Clamped for the drawing and its text only; the stored position is not changed.
        const float x = engine::Mathf::Clamp(p.x, -1.0f, 1.0f);
        const float y = engine::Mathf::Clamp(p.y, -1.0f, 1.0f);
        // Layout y counts up from the bottom and GUI y down from the top. On a 600 high screen, y
        // 0.1 with height 100 gives 600 - 100 - 60 = 440, so the box ends 60 above the bottom
        // edge.
        engine::GUI::Box(engine::Rect(x * sW, sH - p.height - y * sH, p.width, p.height),
                         std::string(kLabels[i]) + "\r\n" + PlainNumber(x) + "-" + PlainNumber(y));
    }
}

}  // namespace Velomark
