#pragma once
// Player input as the game reads it: keys, mouse, touches, tilt and virtual axes.
//
// Whatever feeds input (the window's event adapter, a test, a replayed script) hands changes to
// the current runtime's InputState; a change made during frame N, or between frame N and N+1,
// becomes visible in frame N+1 and nowhere earlier. Every read within one frame — from a
// fixed step, a frame callback or the GUI — therefore sees the same picture, and a run fed the
// same changes at the same frames replays exactly.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/key_code.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = -1;
    Vector2 position;       // screen pixels, origin at the bottom-left
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

class InputState : public EngineSystem {
public:
    InputState();

    // The state of the current runtime (created on first use).
    static InputState& Current();

    // ---- feeding: each change is seen from the next frame on ----
    void SetKey(KeyCode key, bool down);
    void PressKey(KeyCode key) { SetKey(key, true); }
    void ReleaseKey(KeyCode key) { SetKey(key, false); }
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vector2 position);
    // Returns the finger id the new touch will carry: the lowest id not held by a live touch.
    int BeginTouch(Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId, Vector2 position);
    void CancelTouch(int fingerId);
    void SetAcceleration(Vector3 acceleration);
    // An analog contribution to a virtual axis (a controller stick), in -1..1.
    void SetAxisInput(const std::string& axis, float value);
    // Lets go of every key and button and cancels every touch (the window lost focus).
    void ReleaseAll();

    // ---- reading: the picture of the current frame ----
    bool GetKey(KeyCode key);
    bool GetKeyDown(KeyCode key);
    bool GetKeyUp(KeyCode key);
    bool anyKey();
    bool anyKeyDown();
    Vector3 mousePosition();
    int touchCount();
    // An index outside 0..touchCount()-1 logs a warning and gives a default (canceled) touch.
    Touch GetTouch(int index);
    std::vector<Touch> touches();
    Vector3 acceleration();
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

    // ---- virtual axes and buttons ----
    struct AxisConfig {
        std::vector<KeyCode> negative;
        std::vector<KeyCode> positive;
        float sensitivity = 3.0f;  // units per second towards a held direction
        float gravity = 3.0f;      // units per second back to 0 once released
        bool snap = true;          // reversing jumps through 0 at once
    };
    // Replaces the axis of that name. "Horizontal" and "Vertical" exist from the start.
    void DefineAxis(const std::string& name, AxisConfig config);
    // Replaces the button of that name. "Jump", "Fire1", "Submit" and "Cancel" exist from the start.
    void DefineButton(const std::string& name, std::vector<KeyCode> keys);
    // Smoothed by the axis's sensitivity and gravity; an unknown name logs once and reads 0.
    float GetAxis(const std::string& name);
    // -1, 0 or 1 from the keys, else the analog input.
    float GetAxisRaw(const std::string& name);
    bool GetButton(const std::string& name);
    bool GetButtonDown(const std::string& name);
    bool GetButtonUp(const std::string& name);

    // The frame whose picture reads show (0 before the first frame).
    long frame();

    // True the first time a problem of that name is met, so a bad call made every frame logs once.
    bool FirstTime(const std::string& problem);

    void EndFrame() override;

private:
    enum class Change { Key, MouseMove, TouchBegin, TouchMove, TouchEnd, TouchCancel, Tilt, AxisInput, ReleaseAll };
    struct Pending {
        long frame;
        std::uint64_t order = 0;  // arrival order, so deferred changes of several fingers keep it
        Change change;
        KeyCode key = KeyCode::None;
        bool down = false;
        int finger = -1;
        Vector3 value;
        std::string axis;
    };
    struct KeyInfo {
        bool held = false;
        long downFrame = -1;
        long upFrame = -1;
    };
    struct Axis {
        AxisConfig config;
        float value = 0.0f;   // smoothed keys
        float analog = 0.0f;  // stick
    };

    long NowFrame() const;
    void Queue(Pending p);
    void Settle();
    void BeginFrameView(long frame, float dt);
    // Applies one change; false when it must wait for the next frame.
    bool Apply(const Pending& p, long frame);
    float KeysOf(const Axis& a) const;
    Axis* FindAxis(const std::string& name);
    const std::vector<KeyCode>* FindButton(const std::string& name);
    Touch* FindTouch(int fingerId);

    // Changes not yet seen, in arrival order (and so in frame order). A touch change that must wait
    // for a later frame moves to its finger's queue with the later changes of that finger, so a
    // frame looks only at what it applies and at the head of each waiting finger, however many
    // changes are queued behind them.
    std::deque<Pending> pending_;
    std::map<int, std::deque<Pending>> waitingFingers_;
    std::uint64_t arrivals_ = 0;
    long settled_ = 0;
    KeyInfo keys_[kKeyCount];
    Vector3 mouse_;
    Vector3 acceleration_;
    std::vector<Touch> touches_;
    std::unordered_set<int> touchBeganThisFrame_;
    std::unordered_set<int> liveFingers_;  // ids handed out and not yet ended, at feeding time
    std::unordered_map<std::string, Axis> axes_;
    std::unordered_map<std::string, std::vector<KeyCode>> buttons_;
    std::unordered_set<std::string> warnedNames_;
    long warnedTouchFrame_ = -1;
    bool multiTouch_ = true;
};

// The static facade game code reads. Without a current runtime every read is a default.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("space", "left", "a"...); an unknown name logs once and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // 0 left, 1 right, 2 middle; other numbers log and read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // The device's tilt: x to the right, y up the screen, z out of it, in units of gravity.
    static Vector3 acceleration();

    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
};

}  // namespace engine
