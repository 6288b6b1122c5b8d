#pragma once
// Input to replay: timed events, written in code or read from a text file, fed into the input
// state at frame boundaries so that a run given the same events replays exactly.
//
// The text form has one event per line, a time in seconds from the start of playback first:
//   0.50 key down Space          1.20 key up Left
//   2.00 touch down 640 360      2.05 touch move 700 360      2.10 touch up 700 360
//   2.00 touch down 100 80 1     (an optional last number names a second finger)
//   3.00 tilt 0.3 0 -0.95        3.50 mouse move 200 100      3.60 mouse down 0
//   3.80 mouse click 640 160     (moves there, presses and lets go of the left button)
//   4.00 click Canvas/PausePanel/ResumeButton
// Points are screen pixels from the bottom-left. As in the window, the left mouse button also
// presses like a finger where the mouse is. '#' starts a comment; blank lines are skipped.
// Times never go backwards from one line to the next.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/key_code.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace engine {

struct InputEvent {
    enum class Type { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, MouseClick, TouchDown, TouchMove, TouchUp, Tilt, Click, Type };
    double time = 0.0;
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int index = 0;       // mouse button, or the script's finger number
    Vector3 value;       // the point (x, y) or the tilt
    std::string path;    // what a click hits, or the field typed into
    std::string text;    // what is typed
    int line = 0;        // where it was read, for messages; 0 when built in code
};

class InputScript {
public:
    std::vector<InputEvent> events;  // in time order

    InputScript& KeyDown(double t, KeyCode key);
    InputScript& KeyUp(double t, KeyCode key);
    // Down at t, up at t + hold.
    InputScript& Tap(double t, KeyCode key, double hold);
    InputScript& TouchDown(double t, float x, float y, int finger = 0);
    InputScript& TouchMove(double t, float x, float y, int finger = 0);
    InputScript& TouchUp(double t, float x, float y, int finger = 0);
    InputScript& MouseMove(double t, float x, float y);
    InputScript& MouseDown(double t, int button);
    InputScript& MouseUp(double t, int button);
    // Moves the mouse to the point and clicks the left button there.
    InputScript& MouseClick(double t, float x, float y);
    InputScript& Tilt(double t, Vector3 tilt);
    InputScript& Click(double t, std::string path);
    // Keeps events in time order; equal times keep the order they were added in.
    InputScript& Add(InputEvent e);
    double duration() const { return events.empty() ? 0.0 : events.back().time; }
};

// Reads the text form; on a bad line returns nothing and sets error to "line N: what is wrong".
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error);

// Plays a script into the current runtime's input state on the unscaled clock, so scripted
// input keeps arriving while the game is paused. An event at time t is delivered at the first
// frame boundary at or after t and seen from the frame that follows it.
class InputScriptPlayer : public EngineSystem {
public:
    // The player of the current runtime (created on first use).
    static InputScriptPlayer& Current();

    // Starts at the current time, replacing what was playing; events at time 0 are seen in the next frame.
    void Play(InputScript script);
    void Stop();
    bool playing() const { return next_ < script_.events.size(); }
    size_t delivered() const { return next_; }

    // Clicks by path go to the UI; without a handler a click is logged and dropped.
    std::function<void(const std::string& path)> onClick;
    // Types into the input field at a path.
    std::function<void(const std::string& path, const std::string& text)> onType;

    void EndFrame() override;

private:
    void Deliver();
    void Feed(const InputEvent& e);
    void MouseButton(int button, bool down);


    InputScript script_;
    size_t next_ = 0;
    double startedAt_ = 0.0;
    std::unordered_map<int, int> fingers_;  // script finger -> finger id
    Vector2 mouse_;
    int mouseFinger_ = -1;  // the touch the left mouse button holds, -1 when up
};

}  // namespace engine
