// Buttons reached by their position on screen through the frame's input: touches (the window's
// left mouse button is one), mouse hovering and the submit press that stands in for a controller.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Simulated touches, mouse moves and key presses go into the current InputState, and a world step
// then lets the interface react to them. The outcome is read from the calls a Receiver recorded,
// or from the state of the button or field itself. Input has to be set before the step that should
// see it, and a press and its release get separate frames. Canvas positions are offsets from the
// screen point (640, 360), so a button at (0, -200) is tapped at (640, 160).
class PointerInputTest : public UiTest {
protected:
    InputState& input = InputState::Current();

    // Down in one frame, up at `to` in a later one.
    void Tap(Vector2 at, Vector2 to) {
        // The returned id ties the later move and lift to this same touch.
        const int finger = input.BeginTouch(at);
        world.Step();
        // A tap that stays in place skips the moving frame and takes two steps; a slide takes
        // three.
        if (to.x != at.x || to.y != at.y) {
            input.MoveTouch(finger, to);
            world.Step();
        }
        input.EndTouch(finger, to);
        world.Step();
    }
    void Tap(Vector2 at) { Tap(at, at); }
    // The release gets its own frame so that the next Submit counts as a new press.
    void Submit() {
        input.PressKey(KeyCode::Return);
        world.Step();
        input.ReleaseKey(KeyCode::Return);
        world.Step();
    }
};

TEST_F(PointerInputTest, ATapOnAButtonClicksItAlsoWhileTimeIsFrozen) {
    Receiver& screen = AddReceiver();
    GameObject& canvas = AddCanvas();
    AddButton(canvas, "Resume", {.position = {0, -200}}).onClick.AddBinding(screen, "ResumeGame");
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // Each pass expects exactly one entry, so the calls of the previous time scale have to go
        // first.
        screen.calls.clear();
        Time::SetTimeScale(scale);
        Tap(Vector2(640, 160));
        EXPECT_EQ(screen.calls, std::vector<std::string>{"ResumeGame"});
        Tap(Vector2(640, 400));
        // Pressed on the button but lifted 240 units away from it; the list must still hold only
        // the first tap.
        Tap(Vector2(640, 160), Vector2(640, 400));
        EXPECT_EQ(screen.calls, std::vector<std::string>{"ResumeGame"}) << "a miss, and a finger slid off before lifting";
    }
}

TEST_F(PointerInputTest, AHeldButtonHearsTheFingerGoDownAndUpAndACanceledTouchLetsGo) {
    Receiver& controls = AddReceiver();
    GameObject& canvas = AddCanvas();
    Image& brake = AddImage(canvas, "Brake", {.position = {500, -250}});
    auto& trigger = brake.gameObject().AddComponent<EventTrigger>();
    // The bound argument shows up in the recorded text, which is how the checks tell down
    // ("OnBrake true") from up ("OnBrake false").
    trigger.onPointerDown.AddBinding(controls, "OnBrake", std::any(true));
    trigger.onPointerUp.AddBinding(controls, "OnBrake", std::any(false));
    int clicks = 0;
    trigger.onPointerClick.AddListener([&] { ++clicks; });

    // The brake's offset from the centre: 640 + 500 = 1140 and 360 - 250 = 110.
    const Vector2 at(1140, 110);
    const int finger = input.BeginTouch(at);
    // Held for three frames but expected once: the down event fires on the press, not on every
    // frame of it.
    world.Step(3);
    EXPECT_EQ(controls.calls, std::vector<std::string>{"OnBrake true"});
    input.EndTouch(finger, at);
    world.Step();
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"OnBrake true", "OnBrake false"}));
    EXPECT_EQ(clicks, 1);

    input.BeginTouch(at);
    world.Step();
    input.ReleaseAll();  // the window lost focus
    world.Step();
    // The canceled touch still delivers the up event; without it the brake would stay on after the
    // window lost focus.
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"OnBrake true", "OnBrake false", "OnBrake true", "OnBrake false"}));
    EXPECT_EQ(clicks, 1) << "a canceled touch is no click";
}

TEST_F(PointerInputTest, ACoveredButtonIsOutOfReach) {
    Receiver& screen = AddReceiver();
    GameObject& canvas = AddCanvas();
    AddButton(canvas, "Pause", {.position = {0, 0}}).onClick.AddBinding(screen, "ResumeGame");
    // Anchors from 0 to 1 with size 0 stretch the image over its whole canvas. It has no handler
    // of its own, yet it must still stop the tap from reaching the button below.
    GameObject& shading = AddImage(AddCanvas("Hint", 5), "Shading", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}).gameObject();
    Tap(Vector2(640, 360));
    EXPECT_TRUE(screen.calls.empty());
    // The same tap now gets through, which shows that the shading was what blocked it.
    shading.SetActive(false);
    Tap(Vector2(640, 360));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"ResumeGame"});
}

TEST_F(PointerInputTest, TheMouseHoversAsItMoves) {
    GameObject& canvas = AddCanvas();
    Button& button = AddButton(canvas, "Button");
    // Starts off the button, so that the hover comes from the pointer moving onto it.
    input.SetMousePosition(Vector2(10, 10));
    world.Step();
    input.SetMousePosition(Vector2(640, 360));
    world.Step();
    EXPECT_TRUE(button.isHovered());
    input.SetMousePosition(Vector2(10, 10));
    world.Step();
    EXPECT_FALSE(button.isHovered());
}

// The submit press (Enter, a controller's A) takes the default button of whatever screen is on
// top, never a covered one and never a button that is not a default.
TEST_F(PointerInputTest, TheSubmitPressTakesTheTopmostDefaultButtonThatIsNotCovered) {
    Receiver& screen = AddReceiver();
    GameObject& hud = AddCanvas("Hud", 0);
    Button& next = AddButton(hud, "Next", {.position = {0, -200}});
    next.onClick.AddBinding(screen, "ResumeGame");
    // Never made a default; if the submit press took it, "Fail" would turn up in the calls.
    AddButton(hud, "Other", {.position = {300, 0}}).onClick.AddBinding(screen, "Fail");
    GameObject& pauseCanvas = AddCanvas("Screens", 20);
    GameObject& pause = AddImage(pauseCanvas, "Pause", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}).gameObject();
    // A child of the pause image, so switching that image off removes both the cover over the HUD
    // and this default button.
    Button& resume = AddButton(pause, "Resume", {.position = {0, 100}});
    resume.onClick.AddBinding(screen, "SoundToggle");

    Submit();
    EXPECT_EQ(screen.calls, std::vector<std::string>{}) << "no default button yet";
    next.isDefault = true;
    resume.isDefault = true;
    Submit();
    EXPECT_EQ(screen.calls, std::vector<std::string>{"SoundToggle"}) << "the pause screen is on top";
    pause.SetActive(false);
    Submit();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"SoundToggle", "ResumeGame"}));
    // With Resume inactive and Next not interactable no default button is left, and the press must
    // not fall back to Other.
    next.interactable = false;
    Submit();
    EXPECT_EQ(screen.calls.size(), 2u) << "a button that takes no input is not pressed";
}

TEST_F(PointerInputTest, AFocusedFieldTakesTheSubmitPressInsteadOfTheDefaultButton) {
    Receiver& screen = AddReceiver();
    GameObject& canvas = AddCanvas();
    Button& ok = AddButton(canvas, "Ok", {.position = {0, -200}});
    ok.isDefault = true;
    ok.onClick.AddBinding(screen, "ResumeGame");
    GameObject& fieldObject = AddImage(canvas, "Code", {.position = {0, 100}}).gameObject();
    InputField& field = fieldObject.AddComponent<InputField>();
    world.Step();
    field.ActivateInputField();
    Submit();
    // The first press ends the field's focus and goes no further, so Ok hears nothing.
    EXPECT_FALSE(field.isFocused());
    EXPECT_TRUE(screen.calls.empty());
    // With the focus gone, the same key now reaches the default button.
    Submit();
    EXPECT_EQ(screen.calls, std::vector<std::string>{"ResumeGame"});
}

}  // namespace
