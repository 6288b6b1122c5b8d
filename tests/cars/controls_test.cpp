// The player's driving controls: the tilt and button steering ramps, the brake, the layout per
// control type, and the HUD's touch helpers.
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

// The world is a member, so each test has its own, while Controls keeps its values in statics that
// only the base fixture's reset clears.
class ControlsTest : public CarsTest {
protected:
    // The control type has to be set after GameData is initialised and before the scene loads,
    // because Controls chooses its layout from it. The single step lets the components start
    // before a test touches them.
    void Load(int controlsType) {
        GameData::EnsureInitialized();
        GameData::controlsType = controlsType;
        world.AddScene("Hud", [this](Scene&) {
            GameObject& hud = GameObject::Create("HUD");
            auto& c = hud.AddComponent<Controls>();
            for (int i = 0; i < 3; ++i) {
                GameObject& layout = GameObject::Create("Layout" + std::to_string(i));
                layout.transform().SetParent(&hud.transform(), false);
                c.controls.emplace_back(layout);
            }
            controls = c;
        });
        world.Load("Hud");
        world.Step();
    }
    // Reads each layout's own active flag, in list order, so the result can be compared directly
    // with the expected row.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& l : controls->controls) shown.push_back(l->activeSelf());
        return shown;
    }
    engine::testing::World world{kStep};
    Ref<Controls> controls;
};

// Types 0, 1 and 2 pick the layout at that index. Values outside the range, here 7 and -1, fall
// back to the third layout and log a warning.
TEST_F(ControlsTest, EachControlTypeShowsItsOwnLayoutAndABadOneTheDefault) {
    struct Case {
        int type;
        std::vector<bool> shown;
        bool warned;
    };
    const Case cases[] = {{0, {true, false, false}, false},
                          {2, {false, false, true}, false},
                          {1, {false, true, false}, false},
                          {7, {false, false, true}, true},
                          {-1, {false, false, true}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cases share one test, so the statics left by the previous case have to be cleared
        // before the next load. The log capture is also new for each case, so an earlier warning
        // cannot count for a later one.
        ResetCarStatics();
        LogCapture log;
        Load(c.type);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(log.HasContaining(LogLevel::Warning, "has no layout"), c.warned);
        EXPECT_FLOAT_EQ(Controls::acceleration, 1.0f) << "the throttle is on from the start";
        EXPECT_FLOAT_EQ(Controls::steerVal, 0.0f);
    }
}

TEST_F(ControlsTest, ButtonsRampTheSteeringATenthPerFrameAndSnapBackOnRelease) {
    Load(2);
    controls->OnLeftArrow(true);
    // Four frames at a tenth each, negative for left, give -0.4.
    world.Step(4);
    EXPECT_NEAR(Controls::steerVal, -0.4f, 1e-5f);
    controls->OnLeftArrow(false);
    // Release needs only one frame to bring the steering to 0; it does not ramp back.
    world.Step();
    EXPECT_FLOAT_EQ(Controls::steerVal, 0.0f);

    controls->OnRightArrow(true);
    // Fourteen frames would add up to 1.4, which shows the limit at 1.
    world.Step(14);
    EXPECT_FLOAT_EQ(Controls::steerVal, 1.0f) << "full lock after ten frames, and no further";
    // Pressing the other way restarts from 0, and left wins while both are held.
    controls->OnLeftArrow(true);
    // No frame has run since the press, so the press itself clears the old full right lock. The
    // three frames after it then ramp left from 0 to -0.3 with the right button still held.
    EXPECT_FLOAT_EQ(Controls::steerVal, 0.0f);
    world.Step(3);
    EXPECT_NEAR(Controls::steerVal, -0.3f, 1e-5f);
}

TEST_F(ControlsTest, TiltSteersByTheAccelerometerTimesTheSensitivity) {
    Load(0);
    struct Case {
        float x, sensitivity, steer;
    };
    for (const Case& c : {Case{0.7f, 2.0f, 1.0f}, Case{0.3f, 2.0f, 0.6f}, Case{-0.2f, 3.0f, -0.6f}, Case{-0.9f, 2.0f, -1.0f}}) {
        GameData::steeringSensitivity = c.sensitivity;
        InputState::Current().SetAcceleration(Vector3(c.x, 0.0f, -1.0f));
        world.Step(2);
        EXPECT_NEAR(Controls::steerVal, c.steer, 1e-5f) << "tilt " << c.x;
    }
    // The buttons mean nothing while tilting.
    controls->OnRightArrow(true);
    world.Step(2);
    // The accelerometer still holds -0.9 from the last case, so the steering stays at full left
    // despite the right button.
    EXPECT_NEAR(Controls::steerVal, -1.0f, 1e-5f);
}

TEST_F(ControlsTest, TheBrakeTurnsTheThrottleToMinusOneWhileHeldAndTheKeyboardStandsIn) {
    Load(2);
    controls->OnBrake(true);
    // Checked without a step: the brake acts in the call itself, unlike the steering, which ramps
    // frame by frame.
    EXPECT_FLOAT_EQ(Controls::acceleration, -1.0f);
    controls->OnBrake(false);
    EXPECT_FLOAT_EQ(Controls::acceleration, 1.0f);

    InputState::Current().PressKey(KeyCode::DownArrow);
    InputState::Current().PressKey(KeyCode::LeftArrow);
    // The first frame only registers the press, so three frames give two ramp steps, which is
    // -0.2.
    world.Step(3);
    EXPECT_FLOAT_EQ(Controls::acceleration, -1.0f);
    EXPECT_NEAR(Controls::steerVal, -0.2f, 1e-5f) << "the press lands after the first frame's steering";
    InputState::Current().ReleaseKey(KeyCode::DownArrow);
    InputState::Current().ReleaseKey(KeyCode::LeftArrow);
    world.Step(2);
    EXPECT_FLOAT_EQ(Controls::acceleration, 1.0f);
    EXPECT_FLOAT_EQ(Controls::steerVal, 0.0f);
}

// WASD stands in as well; with both keys of a pair held, letting go of one keeps the button held.
TEST_F(ControlsTest, ALetterKeyAndItsArrowHoldTheSameButton) {
    Load(2);
    InputState& input = InputState::Current();
    input.PressKey(KeyCode::S);
    input.PressKey(KeyCode::D);
    world.Step(3);
    EXPECT_FLOAT_EQ(Controls::acceleration, -1.0f);
    EXPECT_GT(Controls::steerVal, 0.0f);
    input.PressKey(KeyCode::DownArrow);
    // Down has to be seen as pressed before S is let go, otherwise this would test a release
    // followed by a new press instead of two keys overlapping.
    world.Step();
    input.ReleaseKey(KeyCode::S);
    world.Step(2);
    EXPECT_FLOAT_EQ(Controls::acceleration, -1.0f) << "Down still holds the brake";
    input.ReleaseKey(KeyCode::DownArrow);
    input.ReleaseKey(KeyCode::D);
    world.Step(2);
    EXPECT_FLOAT_EQ(Controls::acceleration, 1.0f);
    EXPECT_FLOAT_EQ(Controls::steerVal, 0.0f);
}

TEST_F(ControlsTest, ReEnablingResetsBothValues) {
    Load(2);
    controls->OnBrake(true);
    controls->OnRightArrow(true);
    // Leaves the throttle at -1 and the steering to the right, so both differ from the values
    // expected after the reset.
    world.Step(3);
    controls->SetEnabled(false);
    controls->SetEnabled(true);
    // No frame runs after re-enabling, so these values come from the enabling itself and not from
    // a later update.
    EXPECT_FLOAT_EQ(Controls::acceleration, 1.0f);
    EXPECT_FLOAT_EQ(Controls::steerVal, 0.0f);
}

TEST_F(ControlsTest, TheBrakeButtonFollowsATouchOnlyInTheLowerPartOfTheScreen) {
    Load(2);
    // On a screen 1000 pixels high, y = 640 is 64 % of the way up and y = 700 is 70 %. The button
    // follows at the first and not at the second, so the limit lies between them.
    Screen::SetSize(1000, 1000);
    GameObject& o = GameObject::Create("BrakeButton");
    // This is the home position the button returns to when the touch is too high or has ended.
    o.transform().SetPosition(Vector3(900.0f, 100.0f, 0.0f));
    o.AddComponent<BrakeButton>();
    world.Step();
    const int finger = InputState::Current().BeginTouch(Vector2(300.0f, 640.0f));
    world.Step(2);
    EXPECT_TRUE(o.transform().position().Equals(Vector3(300.0f, 640.0f, 0.0f)));
    InputState::Current().MoveTouch(finger, Vector2(300.0f, 700.0f));
    world.Step(2);
    EXPECT_TRUE(o.transform().position().Equals(Vector3(900.0f, 100.0f, 0.0f))) << "70 % up: back home";
    InputState::Current().EndTouch(finger, Vector2(300.0f, 700.0f));
    world.Step(2);
    EXPECT_TRUE(o.transform().position().Equals(Vector3(900.0f, 100.0f, 0.0f)));
}

TEST_F(ControlsTest, ATouchButtonShowsShrunkWhileHeldAndHidesAfterUnlessAlwaysVisible) {
    Load(2);
    GameObject& target = GameObject::Create("Thumb");
    // The depth of 5 is deliberate: after release x and y come back, but z is expected to be 0.
    target.transform().SetPosition(Vector3(50.0f, 60.0f, 5.0f));
    auto& touch = GameObject::Create("TouchArea").AddComponent<ShowButtonOnTouch>();
    touch.target = target;
    touch.AlwaysVisible = false;
    world.Step();
    // Hidden by hand after the first frame, so that the touch alone can account for the target
    // being visible again.
    target.SetActive(false);
    touch.OnTouch(true);
    EXPECT_TRUE(target.activeSelf());
    EXPECT_TRUE(target.transform().localScale().Equals(Vector3::one() * 0.9f));
    // Moves the target while it is held, which proves that the release puts it back and does not
    // merely leave it in place.
    target.transform().SetPosition(Vector3(200.0f, 200.0f, 0.0f));
    touch.OnTouch(false);
    EXPECT_FALSE(target.activeSelf());
    EXPECT_TRUE(target.transform().localScale().Equals(Vector3::one()));
    EXPECT_TRUE(target.transform().position().Equals(Vector3(50.0f, 60.0f, 0.0f)));
}

// The HUD's brake buttons write to the input of the car they are given, so the test reads that car
// and not the Controls statics.
TEST_F(ControlsTest, TheHudBrakeButtonsWriteTheCarsThrottleAndAMissingWeaponIsSkipped) {
    Load(2);
    world.AddTemplate("Test/Buggy", [](GameObject& r) { cars::BuildBuggy(r, 0, cars::BuggyRole::Player); });
    GameObject* car = Instantiate(Resources::LoadTemplate("Test/Buggy"));
    auto& hud = GameObject::Create("Hud").AddComponent<HudScript>();
    hud.PlayerCar = car->GetComponent<vehicleHandling>();
    hud.OnBrakePressed();
    EXPECT_FLOAT_EQ(hud.PlayerCar->_AccelerationInput(), -1.0f);
    hud.OnBrakeReleased();
    EXPECT_FLOAT_EQ(hud.PlayerCar->_AccelerationInput(), 1.0f);
    // No weapon is assigned here. These two calls have no expectation after them; the test passes
    // if they return without failing.
    hud.OnFirePressed();
    hud.OnFireReleased();
}

}  // namespace
}  // namespace carstest
