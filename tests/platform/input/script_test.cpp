/*
 * Checks input scripts from text to frames: parsing lines into timed events, building the same
 * events in code, and playing them into Input. A parse gives either a script or an error that
 * names the line. The player is shared through Current() and is fed by stepping a World, so every
 * playing test makes its World before calling Play. An event is seen in the first frame after the
 * boundary its time falls on, while clicks go to the player's onClick callback. Replay turns a run
 * into short lines of text, so that whole timelines can be compared.
 */
#include <gtest/gtest.h>

#include "platform/core/testing/world.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"

using namespace engine;
using Type = InputEvent::Type;

namespace {

TEST(InputScript, ReadsEveryKindOfLine) {
    const char* text =
        "# a lap of the menu\n"
        "\n"
        "0.50 key down Space\n"
        "1.20 key up left shift   # names may have spaces\n"
        "2.00 touch down 640 360\n"
        "2.05 touch move 700 -10.5 1\n"
        "2.10 touch up 700 360\n"
        "3.00 tilt 0.3 0 -0.95\n"
        "3.10 mouse move 5 6\n"
        "3.20 mouse down 2\n"
        "3.30 MOUSE UP 0\n"
        "4 click Canvas/Pause Panel/ResumeButton\n"
        "4.5 type Canvas/Login/Email ann@example.org  \n";
    // Starts out filled to show that a successful parse clears it.
    std::string error = "stale";
    const auto script = ParseInputScript(text, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(error, "");
    const auto& e = script->events;
    // Thirteen lines of text, but the comment and the blank line make no events.
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[0].type, Type::KeyDown);
    EXPECT_EQ(e[0].key, KeyCode::Space);
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    // Line numbers count every line of the text from 1, including those that make no event.
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].type, Type::KeyUp);
    EXPECT_EQ(e[1].key, KeyCode::LeftShift);
    EXPECT_EQ(e[2].type, Type::TouchDown);
    EXPECT_EQ(e[2].value, Vector3(640, 360, 0));
    // No finger was written on this line, so it is finger 0; the move below names finger 1 with
    // its last number.
    EXPECT_EQ(e[2].index, 0);
    EXPECT_EQ(e[3].type, Type::TouchMove);
    EXPECT_EQ(e[3].value, Vector3(700, -10.5f, 0));
    EXPECT_EQ(e[3].index, 1);
    EXPECT_EQ(e[4].type, Type::TouchUp);
    EXPECT_EQ(e[5].type, Type::Tilt);
    EXPECT_EQ(e[5].value, Vector3(0.3f, 0, -0.95f));
    EXPECT_EQ(e[6].type, Type::MouseMove);
    EXPECT_EQ(e[7].type, Type::MouseDown);
    // For mouse buttons the index holds the button number, not a finger.
    EXPECT_EQ(e[7].index, 2);
    EXPECT_EQ(e[8].type, Type::MouseUp);
    EXPECT_EQ(e[9].type, Type::Click);
    // A click takes the rest of the line as its path, so object names may contain spaces.
    EXPECT_EQ(e[9].path, "Canvas/Pause Panel/ResumeButton");
    EXPECT_DOUBLE_EQ(e[9].time, 4.0);
    EXPECT_EQ(e[10].type, Type::Type);
    EXPECT_EQ(e[10].path, "Canvas/Login/Email");
    // The spaces at the end of the line are not part of the text.
    EXPECT_EQ(e[10].text, "ann@example.org");
}

TEST(InputScript, ABadLineIsAnErrorNamingItsLine) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    // Each bad line is paired with a piece of the message it must give, so the rest of the wording
    // can change freely.
    const Case cases[] = {
        {"x key down Space", "time 'x'"},
        {"-1 key down Space", "time '-1'"},
        {"inf key down Space", "time 'inf'"},
        {"1.0", "missing"},
        {"1.0 jump", "unknown event 'jump'"},
        {"1.0 key press Space", "'down' or 'up'"},
        {"1.0 key down", "needs a key name"},
        {"1.0 key down Spacebar", "unknown key 'Spacebar'"},
        {"1.0 touch down 640", "needs x and y"},
        {"1.0 touch down 640 abc", "not two numbers"},
        {"1.0 touch down 1 2 -1", "finger '-1'"},
        {"1.0 touch down 1 2 3 4", "needs x and y"},
        {"1.0 touch tap 1 2", "'down', 'move' or 'up'"},
        {"1.0 tilt 0.3 0", "three numbers"},
        {"1.0 tilt 0.3 0 nan", "three numbers"},
        {"1.0 mouse down 3", "button number"},
        {"1.0 mouse move 1", "needs x and y"},
        {"1.0 mouse click 1", "'mouse click' needs x and y"},
        {"1.0 mouse tap 1 2", "'move', 'down', 'up' or 'click'"},
        {"1.0 click", "needs the path"},
        {"1.0 type", "needs the path of a field"},
        {"1.0 click   # only a comment", "needs the path"},
    };
    for (const Case& c : cases) {
        // The bad line comes after a comment, a blank line and a good line: it is line 4.
        const std::string text = std::string("# header\n\n0.5 key down A\n") + c.line + "\n9 key up A\n";
        std::string error;
        EXPECT_FALSE(ParseInputScript(text, error)) << c.line;
        // Searching backwards from position 0 can match only at the very start, so this asks for a
        // prefix.
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.line << " -> " << error;
    }
    std::string error;
    // The Windows line ends must not spoil the key names: the error has to be about the time
    // order, not about an unknown key.
    EXPECT_FALSE(ParseInputScript("2 key down A\r\n1 key up A\r\n", error));
    EXPECT_EQ(error, "line 2: the time 1 is earlier than the line before");
}

TEST(InputScript, BuiltInCodeEventsKeepTimeOrder) {
    InputScript s;
    // The tap makes two events, B down at 0.5 and B up 0.5 s later at 1.0. Calls need not come in
    // time order, since the tap lands before the key added first.
    s.KeyDown(1.0, KeyCode::A).Tap(0.5, KeyCode::B, 0.5).Click(1.0, "X");
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].key, KeyCode::B);
    EXPECT_EQ(s.events[1].key, KeyCode::A);
    EXPECT_EQ(s.events[2].key, KeyCode::B);
    EXPECT_EQ(s.events[2].type, Type::KeyUp);
    EXPECT_EQ(s.events[3].type, Type::Click) << "equal times keep the order they were added in";
    EXPECT_DOUBLE_EQ(s.duration(), 1.0);
}

// What the frames saw of a played script: a line each time the picture changes, and the clicks.
std::vector<std::string> Replay(const std::string& text, int frames, float timeScale = 1.0f) {
    engine::testing::World world;  // 1/60 s frames
    Time::SetTimeScale(timeScale);
    std::string error;
    auto script = ParseInputScript(text, error);
    EXPECT_TRUE(script) << error;
    std::vector<std::string> seen;
    InputScriptPlayer& player = InputScriptPlayer::Current();
    player.onClick = [&](const std::string& path) {
        // Written as it happens and not made part of the picture, so a click never causes a second
        // line for the change back.
        seen.push_back(std::to_string(Time::frameCount()) + " click " + path);
    };
    player.Play(*script);
    std::string previous;
    for (int i = 0; i < frames; ++i) {
        world.Step();
        std::string now;
        if (Input::GetKeyDown(KeyCode::Space)) now += " space down";
        if (Input::GetKeyUp(KeyCode::Space)) now += " space up";
        for (const Touch& t : Input::touches())
            now += " touch" + std::to_string(t.fingerId) + " " + TouchPhaseName(t.phase) + " " +
                   std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y));
        // Tilt stays at its last value, so it gives one line when it changes. Four characters of
        // the printed number are kept, as in "0.30".
        if (Input::acceleration().x != 0.0f) now += " tilt " + std::to_string(Input::acceleration().x).substr(0, 4);
        // Only changes are written: a touch that rests for five frames gives a single Stationary
        // line.
        if (now != previous) seen.push_back(std::to_string(Time::frameCount()) + now);
        previous = now;
    }
    EXPECT_FALSE(player.playing());
    return seen;
}

// The last event falls on the boundary after frame 60, so 61 frames are enough to play it all.
const char* kLap =
    "0.00 key down Space\n"
    "0.50 key up Space\n"
    "0.60 touch down 640 360\n"
    "0.70 touch move 650 360\n"
    "0.80 touch up 650 360\n"
    "0.90 tilt 0.3 0 0\n"
    "1.00 click Canvas/Go\n";

TEST(InputScript, PlaysEachEventInTheFrameAfterTheBoundaryAtItsTime) {
    // 1/60 s frames: frame 30 ends at 0.50, so an event at 0.50 is seen in frame 31.
    const std::vector<std::string> expected = {
        "1 space down",  // due at once: the first frame sees it
        "2",
        "31 space up",
        "32",
        "37 touch0 Began 640,360",
        "38 touch0 Stationary 640,360",
        "43 touch0 Moved 650,360",
        "44 touch0 Stationary 650,360",
        "49 touch0 Ended 650,360",
        "50",
        "55 tilt 0.30",
        "60 click Canvas/Go",  // dispatched at the boundary after frame 60
    };
    // The touch follows the same rule: 0.60 s is the end of frame 36, so Began shows in frame 37
    // and the finger is Stationary from 38.
    EXPECT_EQ(Replay(kLap, 61), expected);
}

TEST(InputScript, KeepsPlayingWhileTheGameIsPaused) {
    // A time scale of 0 stops the game's clock, yet the timeline is the same frame for frame, so
    // scripts do not run on game time.
    EXPECT_EQ(Replay(kLap, 61, 0.0f), Replay(kLap, 61, 1.0f));
}

TEST(InputScript, TimesCountFromPlayAndMistakesAtPlayTimeAreLogged) {
    engine::testing::World world;
    // These ten frames take longer than 0.1 s, so if times counted from the start of the world the
    // events below would be due at once.
    world.Step(10);
    LogCapture log;
    InputScript s;
    // Holds three mistakes: finger 3 is lifted without being down, finger 0 is pressed twice, and
    // the click goes to a path that leads nowhere. Each is logged, and the good events around them
    // still play.
    s.KeyDown(0.1, KeyCode::A).TouchUp(0.1, 1, 1, 3).TouchDown(0.1, 1, 1).TouchDown(0.1, 2, 2).Click(0.1, "Nowhere");
    InputScriptPlayer::Current().Play(s);
    // Six frames of 1/60 s reach 0.1 s exactly, so the key shows only in the seventh.
    world.Step(6);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    // The second press of finger 0 was refused and did not become another touch.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "finger 3 is not down"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "finger 0 is already down"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "click on 'Nowhere'"));
}

// As in the window: the left button presses a finger where the mouse is and drags it along; the
// other buttons are no finger. A click is a tap there, seen to begin and then to end.
TEST(InputScript, TheLeftMouseButtonPressesLikeAFingerWhereTheMouseIs) {
    // Moving the mouse with no button down gives no line, and neither does button 1 between frames
    // 26 and 43. The click at 0.70 is one event but is spread over frames 43 and 44, so that its
    // beginning and end can both be seen.
    const auto seen = Replay(
        "0.10 mouse move 100 50\n"
        "0.20 mouse down 0\n"
        "0.30 mouse move 120 50\n"
        "0.40 mouse up 0\n"
        "0.50 mouse down 1\n"
        "0.60 mouse up 1\n"
        "0.70 mouse click 640 160\n",
        60);
    EXPECT_EQ(seen, (std::vector<std::string>{"13 touch0 Began 100,50", "14 touch0 Stationary 100,50",
                                               "19 touch0 Moved 120,50", "20 touch0 Stationary 120,50",
                                               "25 touch0 Ended 120,50", "26", "43 touch0 Began 640,160",
                                               "44 touch0 Ended 640,160", "45"}));
}

TEST(InputScript, AClickMayStartAnotherScript) {
    engine::testing::World world;
    InputScriptPlayer& player = InputScriptPlayer::Current();
    std::vector<std::string> clicks;
    player.onClick = [&](const std::string& path) {
        clicks.push_back(path);
        // Playing from inside the callback replaces the running script: "dropped" was due at the
        // same moment and is never sent. The new times count from this call, so "third" comes
        // three frames later.
        if (path == "first") player.Play(InputScript().Click(0.0, "second").Click(0.05, "third"));
    };
    player.Play(InputScript().Click(0.0, "first").Click(0.0, "dropped"));
    world.Step(5);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "third"}));
}

// Taps queued all at once are seen one after another, two frames each, in order; a finger held
// down before them is not kept waiting behind them, and its touch ends when its script says.
TEST(InputScript, ManyTapsQueuedAtOnceAreSeenInTurnWithoutHoldingUpAnotherFinger) {
    engine::testing::World world(0.02f);
    InputScript s;
    // Finger 1 is held at y = 10 while the taps use finger 0 at y = 50, and the loop below tells
    // them apart by that height alone.
    s.TouchDown(0.0, 10, 10, 1);
    constexpr int kTaps = 200;
    // Each tap has its own x, from 100 to 299, so a lost, doubled or swapped tap would show in the
    // list.
    for (int i = 0; i < kTaps; ++i) s.TouchDown(0.0, float(100 + i), 50).TouchUp(0.0, float(100 + i), 50);
    s.TouchUp(0.5, 10, 10, 1);
    InputScriptPlayer::Current().Play(std::move(s));
    std::vector<float> tapsBegun;
    // Stays at -1 if the held finger is never seen to end.
    long heldEnded = -1;
    // 200 taps at two frames each need 400 frames, with ten to spare.
    for (long frame = 1; frame <= 2 * kTaps + 10; ++frame) {
        world.Step();
        for (const Touch& t : Input::touches()) {
            if (t.position.y == 50 && t.phase == TouchPhase::Began) tapsBegun.push_back(t.position.x);
            if (t.position.y == 10 && t.phase == TouchPhase::Ended) heldEnded = frame;
        }
    }
    ASSERT_EQ(tapsBegun.size(), size_t(kTaps));
    for (int i = 0; i < kTaps; ++i) EXPECT_EQ(tapsBegun[size_t(i)], float(100 + i));
    // Let go at 0.5 s: seen in the frame after the 25th boundary.
    EXPECT_EQ(heldEnded, 26);
}

}  // namespace
