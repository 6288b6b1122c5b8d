/*
 * Translates SDL events into calls on an InputState. Several sources can press the same engine
 * key, so keyboard, mouse and pad presses all go through Hold and Unhold, which count holders and
 * report only the first press and the last release. Sets of held keys and buttons filter out
 * events that change nothing, so those counts stay balanced. UpdateTilt derives acceleration and
 * axes from the stored pad and key state, so it has to run after that state has changed. Losing
 * focus or a controller releases whatever was held.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace engine {

KeyCode KeyFromSdl(int32_t k) {
    // The three range mappings need the engine's letters, digits and function keys to be
    // consecutive and in SDL's order: SDLK_c is two past SDLK_a, so it becomes KeyCode::A plus 2.
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_RETURN2: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        default: return KeyCode::None;
    }
}

namespace {

// The keyboard key a controller button stands for, so menus and pause work from the pad.
KeyCode KeyForPadButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::LeftControl;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::Space;
        // B and Start share Escape. With both down the key has two holders, so letting go of one
        // leaves it pressed.
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::Escape;
        default: return KeyCode::None;
    }
}

// The int16 range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back to
// exactly -1.
float AxisTravel(int16_t v) { return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f); }

// Flips y from SDL's top-left origin: in a window 600 high, y = 150 becomes 450.
Vector2 FromTop(float x, float y) { return Vector2(x, float(Screen::height()) - y); }

}  // namespace

void SdlInput::ControllerCloser::operator()(_SDL_GameController* c) const {
    if (c) SDL_GameControllerClose(c);
}

SdlInput::SdlInput() = default;
// Destroying open_ closes the controllers still in it, so this object has to go before SDL's
// controller subsystem is shut down.
SdlInput::~SdlInput() = default;

// Reading clears the flag, so several F11 presses between two calls count as one toggle.
bool SdlInput::TakeFullscreenToggle() { return std::exchange(fullscreenToggle_, false); }

// Counts one more holder. With the d-pad's up and the right trigger both down, UpArrow stands at
// 2; releasing either leaves 1 and the key stays pressed.
void SdlInput::Hold(InputState& input, KeyCode key) {
    if (key == KeyCode::None) return;
    if (holders_[int(key)]++ == 0) input.SetKey(key, true);
}

void SdlInput::Unhold(InputState& input, KeyCode key) {
    // A release can arrive after LetGoOfEverything has zeroed the counts, for example from a mouse
    // button, which has no held set of its own. Without the zero check the count would go negative
    // and the next press would not register.
    if (key == KeyCode::None || holders_[int(key)] == 0) return;
    if (--holders_[int(key)] == 0) input.SetKey(key, false);
}

void SdlInput::PadButton(InputState& input, int32_t pad, int button, bool down) {
    Pad& p = pads_[pad];
    // A repeated press or an unmatched release stops here; otherwise it would upset the holder
    // counts.
    if (down == (p.buttons.count(button) != 0)) return;
    if (down) {
        p.buttons.insert(button);
    } else {
        p.buttons.erase(button);
    }
    // One button drives two keys, its joystick key and its keyboard equivalent. Either may be
    // None, which Hold and Unhold ignore.
    const KeyCode keys[2] = {button >= 0 && button < kJoystickButtonCount ? JoystickKey(button) : KeyCode::None,
                             KeyForPadButton(button)};
    for (KeyCode k : keys) down ? Hold(input, k) : Unhold(input, k);
    // The d-pad's left and right hold arrow keys, which the tilt is computed from.
    UpdateTilt(input);
}

void SdlInput::PadTrigger(InputState& input, bool& held, float travel, KeyCode key) {
    // Letting go at a lower travel than pressing keeps a trigger resting near the line from chattering.
    const bool now = held ? travel > triggerThreshold * 0.8f : travel > triggerThreshold;
    if (now == held) return;
    held = now;
    now ? Hold(input, key) : Unhold(input, key);
}

void SdlInput::UpdateTilt(InputState& input) {
    float x = 0.0f, y = 0.0f;
    bool stick = false;
    for (const auto& [id, p] : pads_) {
        // The dead zone has already turned small travel into exact zeros, so comparing with 0 is
        // enough. The first pushed stick in instance id order wins and the others are ignored.
        if (p.stickX == 0.0f && p.stickY == 0.0f) continue;
        x = p.stickX;
        y = -p.stickY;  // SDL's stick y grows downwards
        stick = true;
        break;
    }
    if (!stick) {
        auto held = [&](KeyCode a, KeyCode b) { return holders_[int(a)] > 0 || holders_[int(b)] > 0; };
        // Opposite directions cancel out. Right alone gives x = 0.5 by default, and z is then
        // -sqrt(0.75), about -0.87.
        x = keyboardTilt * ((held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) -
                            (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f));
    }
    // A device held face up feels gravity along -z; tilting trades that for x and y.
    const float z = -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    // A stick in a corner can give x and y near 1, making 1 - x² - y² negative; the floor of zero
    // keeps the square root from returning NaN.
    input.SetAcceleration(Vector3(x, y, z));
    // The axes carry the stick only: tilt from keys changes the acceleration but leaves both axes
    // at 0.
    input.SetAxisInput("Horizontal", stick ? x : 0.0f);
    input.SetAxisInput("Vertical", stick ? y : 0.0f);
}

void SdlInput::DropPad(InputState& input, int32_t pad) {
    const auto it = pads_.find(pad);
    if (it != pads_.end()) {
        // Loops over a copy because PadButton erases from the pad's own set. Going through
        // PadButton gives up just this pad's holds, so a key also held elsewhere stays down.
        for (int b : std::set<int>(it->second.buttons)) PadButton(input, pad, b, false);
        if (it->second.leftTrigger) Unhold(input, KeyCode::DownArrow);
        if (it->second.rightTrigger) Unhold(input, KeyCode::UpArrow);
        pads_.erase(it);
    }
    // Closes the controller through its deleter. This sits outside the branch because a pad that
    // never sent a button or axis event has no entry in pads_.
    open_.erase(pad);
    UpdateTilt(input);
}

// The counts and held sets are cleared together with the InputState, so late releases find nothing
// to undo. The tilt comes last because it reads the cleared state.
void SdlInput::LetGoOfEverything(InputState& input) {
    input.ReleaseAll();
    std::fill(std::begin(holders_), std::end(holders_), 0);
    keysDown_.clear();
    // The controllers stay open. A stick still pushed counts as centred until its next motion
    // event.
    for (auto& [id, p] : pads_) p = Pad{};
    fingers_.clear();
    mouseFinger_ = -1;
    UpdateTilt(input);
}

void SdlInput::Handle(const SDL_Event& e) { Handle(e, InputState::Current()); }

void SdlInput::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;

        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                Screen::SetSize(e.window.data1, e.window.data2);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key releases that happen while another window has focus never reach us.
                LetGoOfEverything(input);
            }
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const int32_t sym = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            // After a focus loss has emptied keysDown_, the release of a key held since before
            // ends here.
            if (down == (keysDown_.count(sym) != 0)) break;
            if (down) {
                keysDown_.insert(sym);
                if (sym == SDLK_F11) fullscreenToggle_ = true;
            } else {
                keysDown_.erase(sym);
            }
            const KeyCode key = KeyFromSdl(sym);
            down ? Hold(input, key) : Unhold(input, key);
            // These are the only keyboard keys the tilt reads, and Hold or Unhold must already
            // have updated their counts.
            if (key == KeyCode::LeftArrow || key == KeyCode::RightArrow || key == KeyCode::A || key == KeyCode::D)
                UpdateTilt(input);
            break;
        }

        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's echo of a finger we already track
            input.SetMousePosition(FromTop(float(e.motion.x), float(e.motion.y)));
            if (mouseFinger_ >= 0) input.MoveTouch(mouseFinger_, FromTop(float(e.motion.x), float(e.motion.y)));
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL numbers the middle button before the right one, so the buttons are mapped by
            // name; extra buttons are dropped.
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            const Vector2 at = FromTop(float(e.button.x), float(e.button.y));
            input.SetMousePosition(at);
            down ? Hold(input, MouseKey(button)) : Unhold(input, MouseKey(button));
            // mouseFinger_ is -1 while the mouse has no touch, so a second press cannot start
            // another and a release without one ends nothing.
            if (button == 0 && down && mouseFinger_ < 0) {
                mouseFinger_ = input.BeginTouch(at);
            } else if (button == 0 && !down && mouseFinger_ >= 0) {
                input.EndTouch(mouseFinger_, at);
                mouseFinger_ = -1;
            }
            break;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's echo of the mouse
            // A finger id is only meaningful within its touch device, so the key needs both.
            const auto key = std::make_pair(int64_t(e.tfinger.touchId), int64_t(e.tfinger.fingerId));
            // Finger positions run from 0 to 1 from the top left: (0.25, 0.25) on an 800 by 600
            // screen becomes (200, 450).
            const Vector2 at(e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height()));
            const auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN) {
                if (it == fingers_.end()) fingers_[key] = input.BeginTouch(at);
            } else if (it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    input.MoveTouch(it->second, at);
                } else {
                    input.EndTouch(it->second, at);
                    fingers_.erase(it);
                }
            }
            break;
        }

        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning(std::string("Input: could not open a game controller: ") + SDL_GetError());
                break;
            }
            // In the added event, which is a device index; the removed, axis and button events
            // carry the instance id, so the maps are keyed by that.
            const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            open_[id].reset(c);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: DropPad(input, e.cdevice.which); break;

        case SDL_CONTROLLERAXISMOTION: {
            Pad& p = pads_[e.caxis.which];
            const float travel = AxisTravel(e.caxis.value);
            // Travel outside the dead zone is not rescaled: by default 0.14 reads as 0 and 0.2
            // stays 0.2. The triggers use the raw travel.
            const float stick = std::fabs(travel) < stickDeadZone ? 0.0f : travel;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    p.stickX = stick;
                    UpdateTilt(input);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    p.stickY = stick;
                    UpdateTilt(input);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: PadTrigger(input, p.leftTrigger, travel, KeyCode::DownArrow); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: PadTrigger(input, p.rightTrigger, travel, KeyCode::UpArrow); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(input, e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;

        default: break;
    }
}

}  // namespace engine
