#pragma once
// Keys and buttons the input state tracks. Mouse and controller buttons are keys too, so one
// edge-tracking path serves every kind of button.
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, KeypadEnter,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    Mouse0, Mouse1, Mouse2,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
    JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
inline constexpr int kMouseButtonCount = 3;
inline constexpr int kJoystickButtonCount = 20;

// Names are matched without regard to case, spaces or underscores, so "Space", "left shift",
// "LeftShift" and "UpArrow" all read as keys. Unknown names give KeyCode::None.
KeyCode KeyFromName(std::string_view name);
// The canonical name ("space", "left shift", "up", "mouse 0"...); "none" for None.
std::string_view KeyName(KeyCode key);

inline constexpr KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
inline constexpr KeyCode JoystickKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
}

}  // namespace engine
