#pragma once
// Turns the window's SDL events into the current runtime's input state. Positions become
// screen pixels from the bottom-left; the left mouse button also acts as a touch, so touch
// controls work with a mouse; a game controller's left stick tilts the device and its
// buttons and triggers press keys.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "platform/input/key_code.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputState;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Feeds one event into InputState::Current().
    void Handle(const SDL_Event& event);
    void Handle(const SDL_Event& event, InputState& input);

    // True once after F11 was pressed: the window layer switches full screen.
    bool TakeFullscreenToggle();
    // The window was asked to close.
    bool quitRequested() const { return quit_; }

    // Tilt the arrow keys (and A/D) give when no stick is pushed, in units of gravity.
    float keyboardTilt = 0.5f;
    // Stick travel below this reads as centred.
    float stickDeadZone = 0.15f;
    // Trigger travel past this presses its key.
    float triggerThreshold = 0.5f;

private:
    struct ControllerCloser {
        void operator()(_SDL_GameController* c) const;
    };
    struct Pad {
        float stickX = 0.0f, stickY = 0.0f;
        std::set<int> buttons;
        bool leftTrigger = false, rightTrigger = false;
    };

    void Hold(InputState& input, KeyCode key);
    void Unhold(InputState& input, KeyCode key);
    void PadButton(InputState& input, int32_t pad, int button, bool down);
    void PadTrigger(InputState& input, bool& held, float travel, KeyCode key);
    void UpdateTilt(InputState& input);
    void DropPad(InputState& input, int32_t pad);
    void LetGoOfEverything(InputState& input);

    int holders_[kKeyCount] = {};
    std::set<int32_t> keysDown_;                 // SDL key codes held on the keyboard
    std::map<int32_t, Pad> pads_;                // by joystick instance id
    std::map<int32_t, std::unique_ptr<_SDL_GameController, ControllerCloser>> open_;
    std::map<std::pair<int64_t, int64_t>, int> fingers_;  // (touch device, finger) -> finger id
    int mouseFinger_ = -1;
    bool fullscreenToggle_ = false;
    bool quit_ = false;
};

// The engine key for an SDL key code; KeyCode::None for keys the engine does not track.
KeyCode KeyFromSdl(int32_t sdlKey);

}  // namespace engine
