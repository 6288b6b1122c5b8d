/*
 * These tests feed raw input into InputState and check what the Input queries report frame by
 * frame. Changes made between or during frames are held back and become one fixed picture when the
 * next frame begins, so a test follows the order feed, step, read. Down and up edges last for one
 * frame, and touches pass through phases in the same way. Other cases cover axes, named buttons,
 * key names, reads with bad arguments and the replaceable device information.
 * InputState::Current() is fetched after a World has been created, since input belongs to the
 * running world.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/testing/world.h"
#include "platform/input/input.h"
#include "platform/input/system_info.h"

using namespace engine;

namespace {

// Runs a function in every frame callback, to see input from inside the frame.
class Probe : public Behaviour {
public:
    std::function<void()> onFixed, onUpdate, onLate;
    void FixedUpdate() override {
        // An empty std::function throws when called, and tests set only the callbacks they need.
        if (onFixed) onFixed();
    }
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLate) onLate();
    }
};

struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};
// Reads hold, press edge and release edge together, in the field order of Edges, so one comparison
// covers the whole state of the key.
Edges SpaceNow() { return {Input::GetKey(KeyCode::Space), Input::GetKeyDown(KeyCode::Space), Input::GetKeyUp(KeyCode::Space)}; }

TEST(Input, KeyEdgesShowOnlyInTheFrameAfterTheChange) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    world.Step(2);
    in.PressKey(KeyCode::Space);
    EXPECT_EQ(SpaceNow(), (Edges{false, false, false})) << "a change is not seen before the next frame";
    world.Step();
    EXPECT_EQ(SpaceNow(), (Edges{true, true, false}));
    world.Step();
    EXPECT_EQ(SpaceNow(), (Edges{true, false, false}));
    in.PressKey(KeyCode::Space);  // pressing a held key is no new edge
    world.Step();
    EXPECT_EQ(SpaceNow(), (Edges{true, false, false}));
    in.ReleaseKey(KeyCode::Space);
    world.Step();
    EXPECT_EQ(SpaceNow(), (Edges{false, false, true}));
    world.Step();
    EXPECT_EQ(SpaceNow(), (Edges{false, false, false}));

    // Pressed and let go between two frames: the next frame sees both edges and no hold.
    in.PressKey(KeyCode::Space);
    in.ReleaseKey(KeyCode::Space);
    world.Step();
    EXPECT_EQ(SpaceNow(), (Edges{false, true, true}));
}

TEST(Input, EveryCallbackOfAFrameSeesTheSamePictureEvenWhenInputArrivesMidFrame) {
    engine::testing::World world(0.05f);  // 2.5 fixed steps per frame
    std::vector<std::string> seen;
    Probe& p = GameObject::Create("probe").AddComponent<Probe>();
    auto note = [&](const char* where) {
        // Builds marks such as "3u+": the frame number, a letter for the callback, and whether the
        // press edge is visible there.
        seen.push_back(std::to_string(Time::frameCount()) + where + (Input::GetKeyDown(KeyCode::Return) ? "+" : "-"));
    };
    bool fed = false;
    p.onFixed = [&] {
        // Fed in frame 2 before anything has read input in that frame.
        if (Time::frameCount() == 2 && !fed) {
            InputState::Current().PressKey(KeyCode::Return);
            fed = true;
        }
        note("f");
    };
    p.onUpdate = [&] { note("u"); };
    p.onLate = [&] { note("l"); };
    world.Step(3);
    // At 2.5 fixed steps per frame the carried half makes frames run 2, 3 and 2 steps. The key
    // pressed in the first fixed step of frame 2 stays hidden for the rest of that frame and shows
    // in every callback of frame 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"1f-", "1f-", "1u-", "1l-", "2f-", "2f-", "2f-", "2u-", "2l-", "3f+",
                                              "3f+", "3u+", "3l+"}));
}

TEST(Input, KeyNames) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    const Case cases[] = {
        {"Space", KeyCode::Space},          {"space", KeyCode::Space},
        {"Left", KeyCode::LeftArrow},       {"LeftArrow", KeyCode::LeftArrow},
        {"left shift", KeyCode::LeftShift}, {"LeftShift", KeyCode::LeftShift},
        {"left_ctrl", KeyCode::LeftControl}, {"LeftControl", KeyCode::LeftControl},
        {"1", KeyCode::Alpha1},             {"Alpha1", KeyCode::Alpha1},
        {"F11", KeyCode::F11},              {"Enter", KeyCode::Return},
        {"Escape", KeyCode::Escape},        {"Mouse0", KeyCode::Mouse0},
        {"joystick button 19", KeyCode::JoystickButton19},
        {"", KeyCode::None},                {"none", KeyCode::None},
        {"F13", KeyCode::None},             {"jump", KeyCode::None},
        {"joystick button 20", KeyCode::None},
    };
    // Aliases and differences in case, spaces or underscores lead to the same key, while unknown
    // names give None. Names that do resolve must also survive a round trip through KeyName; None
    // is left out of that check.
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
        if (c.key != KeyCode::None) {
            EXPECT_EQ(KeyFromName(KeyName(c.key)), c.key) << c.name;
        }
    }
}

TEST(Input, BadNamesAndButtonsReadFalseAndLogOnce) {
    engine::testing::World world;
    LogCapture log;
    // A real key is held throughout, to show that the bad reads do not disturb good ones.
    InputState::Current().PressKey(KeyCode::A);
    for (int i = 0; i < 3; ++i) {
        world.Step();
        EXPECT_FALSE(Input::GetKey("not a key"));
        EXPECT_FALSE(Input::GetMouseButton(7));
        EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
        EXPECT_FALSE(Input::GetButton("Boost"));
    }
    EXPECT_TRUE(Input::GetKey("A"));
    // Four different bad reads are made in three frames, twelve in all, and each is reported once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST(Input, NoRuntimeReadsDefaults) {
    // No World may be alive here. The reads below must return defaults without a runtime to ask.
    ASSERT_EQ(Runtime::CurrentOrNull(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::acceleration(), Vector3::zero());
}

TEST(Input, MouseButtonsAndPosition) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    in.SetMousePosition({10, 20});
    in.SetMouseButton(1, true);
    world.Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Mouse buttons are also keys: button 1 reads as Mouse1 through the key queries.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    in.SetMouseButton(1, false);
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

// Turns the visible touches into strings such as "0Began", so that ids, phases and their order are
// compared at once.
std::vector<std::string> Phases() {
    std::vector<std::string> out;
    for (const Touch& t : Input::touches()) out.push_back(std::to_string(t.fingerId) + TouchPhaseName(t.phase));
    return out;
}
using Strings = std::vector<std::string>;

TEST(Input, TouchesGoThroughTheirPhases) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    const int a = in.BeginTouch({100, 100});
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Began"}));
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Stationary"}));
    const int b = in.BeginTouch({500, 300});
    in.MoveTouch(a, {110, 95});
    // The second move replaces the first as the position, but the delta is measured from the last
    // frame: from (100, 100) to (120, 90) gives (20, -10).
    in.MoveTouch(a, {120, 90});
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Moved", "1Began"}));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 90));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10)) << "moves within a frame add up";
    in.MoveTouch(a, {120, 90});  // not moving is no move
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Stationary", "1Stationary"}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
    // Ending at a new place still updates the position, which is read in the frame that reports
    // Ended.
    in.EndTouch(a, {130, 90});
    in.CancelTouch(b);
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Ended", "1Canceled"}));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 90));
    world.Step();
    // An ended or cancelled touch is shown for one frame and then removed.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, AQuickTapIsStillSeenToBegin) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    const int f = in.BeginTouch({50, 60});
    in.MoveTouch(f, {55, 60});
    // The whole tap happens before one frame. Its end is put off by a frame so that Began is seen,
    // already with the latest position, and Ended follows.
    in.EndTouch(f, {55, 60});
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Began"}));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(55, 60));
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Ended"}));
    world.Step();
    EXPECT_EQ(Phases(), Strings{});
}

TEST(Input, AFingerIdEndingAndBeginningBetweenTwoFramesShowsOneTouchPerFrame) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    const int first = in.BeginTouch({10, 10});
    world.Step();
    in.EndTouch(first, {10, 10});
    // The id is free for reuse as soon as the end is fed, although no frame has shown that end
    // yet. The new touch has to wait: the first step reports the old one ending, the second the
    // new one beginning.
    const int second = in.BeginTouch({900, 500});
    EXPECT_EQ(second, first) << "the lowest free id is taken again";
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Ended"}));
    world.Step();
    EXPECT_EQ(Phases(), (Strings{"0Began"}));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(900, 500));
}

TEST(Input, OutOfRangeTouchIndexGivesADefaultTouchAndAWarning) {
    engine::testing::World world;
    LogCapture log;
    InputState::Current().BeginTouch({1, 2});
    world.Step();
    // With one touch down, index 0 is the only valid one. The cases are below the range, just past
    // it and far past it.
    for (int index : {-1, 1, 1000}) {
        const Touch t = Input::GetTouch(index);
        EXPECT_EQ(t.fingerId, -1) << index;
        EXPECT_EQ(t.phase, TouchPhase::Canceled) << index;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "once per frame, not once per call";
    world.Step();
    Input::GetTouch(5);
    // A new frame allows the warning again, which brings the total from 1 to 2.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    LogCapture more;
    InputState::Current().MoveTouch(42, {0, 0});  // never began
    InputState::Current().EndTouch(42, {0, 0});
    world.Step();
    // Moving and ending an unknown finger each warn, and neither creates a touch: the count is
    // still the one from before.
    EXPECT_EQ(more.Count(LogLevel::Warning), 2);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(Input, SingleTouchModeShowsOnlyTheFirstTouch) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    in.BeginTouch({1, 1});
    in.BeginTouch({2, 2});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 2);
    // Applies to the picture already taken, with no further step. The second touch is hidden from
    // the count, the list and access by index alike.
    Input::SetMultiTouchEnabled(false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::GetTouch(1).fingerId, -1);
}

TEST(Input, ReleaseAllLetsGoOfKeysAndCancelsTouches) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    in.PressKey(KeyCode::W);
    in.BeginTouch({5, 5});
    in.SetAxisInput("Horizontal", 0.7f);
    // The second frame lets the press edge pass, so the key is plainly held when everything is
    // released.
    world.Step(2);
    in.ReleaseAll();
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Phases(), (Strings{"0Canceled"}));
    // The axis value fed from outside is cleared as well, not just keys and touches.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // The cancelled finger has given its id back, so the next touch starts again at 0.
    EXPECT_EQ(in.BeginTouch({6, 6}), 0);
}

TEST(Input, AxesFollowKeysWithSensitivityGravityAndSnap) {
    engine::testing::World world(0.1f);
    InputState& in = InputState::Current();
    in.PressKey(KeyCode::RightArrow);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The axis moves 3 units per second towards its target, so one 0.1 s frame gives 0.3. Five
    // more frames would add 1.5, but the value stops at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    world.Step(5);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    in.PressKey(KeyCode::A);  // both directions held cancel out
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // With a raw value of 0 the axis falls back at the same rate, from 1.0 to 0.7 in one frame.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);
    in.ReleaseKey(KeyCode::RightArrow);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // From 0.7 the value jumps to 0 and then moves one step of 0.3 to the other side. Without the
    // snap it would be 0.4.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "reversing snaps through 0";

    in.PressKey(KeyCode::W);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);

    in.ReleaseKey(KeyCode::A);
    in.ReleaseKey(KeyCode::W);
    in.SetAxisInput("Horizontal", 0.4f);
    // The first key list drives the axis down and the second drives it up. At a rate of 10, one
    // 0.1 s frame is enough to reach 1.
    in.DefineAxis("Steering", {{KeyCode::Q}, {KeyCode::E}, 10.0f, 10.0f, false});
    in.PressKey(KeyCode::E);
    // The A key was held for another frame above, taking the axis to about -0.6. At 0.3 per frame
    // it needs both of these steps to return to 0, and only then does the stick value show.
    world.Step(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f) << "a stick reads through once the keys are back at 0";
    EXPECT_FLOAT_EQ(Input::GetAxis("Steering"), 1.0f);
}

TEST(Input, ButtonsByName) {
    engine::testing::World world;
    InputState& in = InputState::Current();
    in.PressKey(KeyCode::Space);
    in.SetMouseButton(0, true);
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButton("Cancel"));
    // Gives an existing button name a key chosen by the test. It works from the next frame, like
    // other changes.
    in.DefineButton("Cancel", {KeyCode::Backspace});
    in.PressKey(KeyCode::Backspace);
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
}

TEST(Input, TiltIsKeptUntilChanged) {
    engine::testing::World world;
    InputState::Current().SetAcceleration({0.7f, 0.0f, -0.7f});
    LogCapture log;
    // A reading that is not a number is refused with a warning, and the earlier tilt stays in
    // force.
    InputState::Current().SetAcceleration({NAN, 0.0f, 0.0f});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    world.Step(3);
    EXPECT_EQ(Input::acceleration(), Vector3(0.7f, 0.0f, -0.7f));
}

TEST(InputSystemInfo, ReadsTheHostAndCanBeOverridden) {
    // Read before the override, so that the reset at the end can be compared with real values of
    // this machine.
    const DeviceInfo host = ReadHostDeviceInfo();
    EXPECT_GE(host.processorCount, 1);
    EXPECT_GT(host.systemMemorySize, 0);
    EXPECT_FALSE(host.deviceModel.empty());
    DeviceInfo phone;
    phone.processorFrequency = 1399;
    phone.graphicsMemorySize = 2048;
    phone.deviceModel = "Test Phone";
    SystemInfo::Set(phone);
    EXPECT_EQ(SystemInfo::processorFrequency(), 1399);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::deviceModel(), "Test Phone");
    // The override is shared state outside a World, so it must be undone here or later tests would
    // see the made-up phone.
    SystemInfo::ResetForTests();
    EXPECT_EQ(SystemInfo::systemMemorySize(), host.systemMemorySize);
}

}  // namespace
