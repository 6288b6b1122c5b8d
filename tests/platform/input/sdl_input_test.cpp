/*
 * Drives SdlInput with hand-built SDL events and checks the input state that the game side reads.
 * Fixture helpers fill a zeroed SDL_Event and pass it to Handle at once, with no event queue
 * between them. Key, mouse, touch and tilt results are read through the static Input calls after
 * world.Step(), so events handled before one Step are seen together in that frame. Screen size,
 * the full-screen request and the quit flag are read straight after Handle, without a Step.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

using namespace engine;

namespace {

// Synthetic events straight into the adapter: no window, no device.
class SdlInputTest : public ::testing::Test {
protected:
    // Screen's size is static state that outlives a test, and the resize test changes it. The
    // expected touch positions depend on this size: a y of 20 becomes 720 - 20 = 700.
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::SetSize(1280, 720); }

    // Only the layout symbol is filled in; the scancode stays zero, so these tests exercise
    // mapping by symbol alone.
    void Key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        sdl.Handle(e);
    }
    // The coordinates are SDL's window pixels, counted from the top left. Passing
    // SDL_TOUCH_MOUSEID as which marks the event as one SDL made from a finger.
    void MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        sdl.Handle(e);
    }
    void MouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        sdl.Handle(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left. The default
    // device only has to differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.Handle(e);
    }
    // Stick values run from -32768 to 32767. The default pad id must match the one the removal
    // test sends, or that test would remove a controller that holds nothing.
    void PadAxis(Uint8 axis, Sint16 value, SDL_JoystickID pad = 3) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = axis;
        e.caxis.value = value;
        sdl.Handle(e);
    }
    void PadButton(Uint8 button, bool down, SDL_JoystickID pad = 3) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        sdl.Handle(e);
    }
    // For a size change, a and b are the new width and height; for focus loss they stay zero.
    void Window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        sdl.Handle(e);
    }

    // Declared before sdl, so it is built first and destroyed last.
    engine::testing::World world;
    SdlInput sdl;
};

TEST_F(SdlInputTest, KeysPressAndReleaseAndRepeatsAreNotPresses) {
    Key(SDLK_SPACE, true);
    Key(SDLK_a, true);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey("a"));
    // The release and the late repeat land in the same frame. Were the repeat taken as a press,
    // Space would read as held again after the Step.
    Key(SDLK_SPACE, false);
    Key(SDLK_SPACE, true, /*repeat=*/true);  // a held key's auto-repeat, arriving late
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(SdlInputTest, KeyCodesMapByLayoutSymbol) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Both SDLK_RETURN and SDLK_RETURN2 belong to the main keyboard, so the latter yields plain
    // Return, while the keypad's Enter keeps a code of its own. A symbol without a mapping gives
    // None.
    for (const Case& c : {Case{SDLK_z, KeyCode::Z}, Case{SDLK_7, KeyCode::Alpha7}, Case{SDLK_F12, KeyCode::F12},
                          Case{SDLK_LEFT, KeyCode::LeftArrow}, Case{SDLK_RETURN2, KeyCode::Return},
                          Case{SDLK_KP_ENTER, KeyCode::KeypadEnter}, Case{SDLK_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(KeyFromSdl(c.sym), c.key) << SDL_GetKeyName(c.sym);
}

TEST_F(SdlInputTest, F11AsksForFullScreenOnceAndQuitIsRemembered) {
    Key(SDLK_F11, true);
    Key(SDLK_F11, true, true);
    // Taking the request also clears it, so the second call returns false. That second call also
    // shows that the auto-repeat queued no further toggle.
    EXPECT_TRUE(sdl.TakeFullscreenToggle());
    EXPECT_FALSE(sdl.TakeFullscreenToggle());
    Key(SDLK_F11, false);
    EXPECT_FALSE(sdl.TakeFullscreenToggle());
    EXPECT_FALSE(sdl.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.Handle(quit);
    EXPECT_TRUE(sdl.quitRequested());
}

TEST_F(SdlInputTest, TheLeftMouseButtonIsAlsoATouchAtTheSamePointFromTheBottomLeft) {
    // From the top left, y is 20; from the bottom left it is 720 - 20 = 700. The mouse position
    // and the touch must agree on this.
    MouseButton(true, 100, 20);
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 700, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 700));
    // The new point is (150, 720 - 120) = (150, 600), so the delta from (100, 700) is (50, -100):
    // moving down the window lowers y.
    MouseMove(150, 120);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(50, -100));
    MouseButton(false, 150, 120);
    MouseButton(true, 10, 10, SDL_BUTTON_RIGHT);  // only the left button touches
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for the one frame that reports Ended and is gone after the
    // next Step.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    MouseMove(1, 1);  // moving without the button is no touch
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersBecomeTouchesAndSdlsEchoesAreNotCountedTwice) {
    // With a 1280 by 720 screen this finger lands at (0.5 * 1280, (1 - 0.25) * 720) = (640, 540),
    // and the next one, at the bottom left, at (0, 0).
    Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 1002, 0.0f, 1.0f);
    // SDL's mouse made from a finger, and its finger made from the mouse.
    MouseButton(true, 640, 180, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches report small ids in order of arrival, not SDL's own 1001 and 1002.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 540));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(0, 0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // 0.1 * 1280 = 128. The other finger is lifted in the same frame, and each touch keeps its own
    // phase.
    Finger(SDL_FINGERMOTION, 1002, 0.1f, 1.0f);
    Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 5555, 0.5f, 0.25f);  // a finger we never saw go down
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(128, 0));
}

TEST_F(SdlInputTest, TheLeftStickTiltsAndTheTriggersAndButtonsPressKeys) {
    // About half of full deflection. Gravity is tilted rather than added to: with x at 0.5, z
    // becomes -sqrt(1 - 0.25), about -0.866.
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    world.Step();
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-3f);
    EXPECT_NEAR(Input::acceleration().z, -0.866f, 1e-3f) << "gravity keeps its length";
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.5f, 1e-3f);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
    world.Step();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);

    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    // One pad button can press several keys: A holds both Return and JoystickButton0.
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));
    // The trigger presses and releases at different levels, so a value wavering around one
    // threshold does not make the key flicker.
    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000);  // still past the release line
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow));
    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    PadButton(SDL_CONTROLLER_BUTTON_A, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::UpArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(SdlInputTest, AKeyHeldByTwoSourcesStaysDownUntilBothLetGo) {
    Key(SDLK_LEFT, true);
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.5f) << "the arrows tilt when no stick does";
    // The D-pad still holds LeftArrow, so the keyboard's release must produce neither a key-up nor
    // a change of state.
    Key(SDLK_LEFT, false);
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftArrow));
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(SdlInputTest, ARemovedControllerLetsGoOfWhatItHeld) {
    PadButton(SDL_CONTROLLER_BUTTON_START, true);
    // The most negative axis value must give exactly -1, although the positive side ends at 32767.
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FLOAT_EQ(Input::acceleration().x, -1.0f);
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // In a removal event this field is the instance id, the same id the axis and button events
    // carry.
    gone.cdevice.which = 3;
    sdl.Handle(gone);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(SdlInputTest, WindowResizeSetsTheScreenAndLosingFocusLetsGoOfEverything) {
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);

    Key(SDLK_d, true);
    MouseButton(true, 10, 10);
    world.Step();
    // Losing focus releases keys and buttons as ordinary key-ups, but the touch ends as Canceled,
    // so a game can tell it from a real lift.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The releases that happened while away arrive later and change nothing.
    Key(SDLK_d, false);
    MouseButton(false, 10, 10);
    world.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::D));
    EXPECT_EQ(Input::touchCount(), 0);
    // And a new press after focus returns works as ever.
    Key(SDLK_d, true);
    MouseButton(true, 20, 20);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_EQ(Input::touchCount(), 1);
}

}  // namespace
