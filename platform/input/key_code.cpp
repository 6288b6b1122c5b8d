/*
 * Translates between key names and KeyCode values through one pair of tables, built on first use
 * and constant afterwards. Add records a key's canonical name for both directions, while Alias
 * adds a further spelling for lookup only. Names pass through Normalize both when stored and when
 * looked up, so the two sides must keep using the same rule.
 */
#include "platform/input/key_code.h"

#include <array>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// "Left_Shift" and "left shift" both become "leftshift". Other characters stay, including '-',
// which is itself the name of a key. Only ASCII letters are lowered, so the result does not depend
// on the locale.
std::string Normalize(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '\t') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return out;
}

struct Tables {
    std::array<std::string, kKeyCount> names;
    std::unordered_map<std::string, KeyCode> byName;

    // The lookup entry is made first because the move below empties name. emplace keeps an
    // existing entry, so if two keys normalize to the same text the one added first wins.
    void Add(KeyCode k, std::string name) {
        byName.emplace(Normalize(name), k);
        names[size_t(k)] = std::move(name);
    }
    void Alias(KeyCode k, std::string_view alias) { byName.emplace(Normalize(alias), k); }

    Tables() {
        Add(KeyCode::None, "none");
        Add(KeyCode::Backspace, "backspace");
        Add(KeyCode::Tab, "tab");
        Add(KeyCode::Return, "return");
        Add(KeyCode::Escape, "escape");
        Add(KeyCode::Space, "space");
        Add(KeyCode::Delete, "delete");
        Add(KeyCode::Insert, "insert");
        Add(KeyCode::Home, "home");
        Add(KeyCode::End, "end");
        Add(KeyCode::PageUp, "page up");
        Add(KeyCode::PageDown, "page down");
        Add(KeyCode::UpArrow, "up");
        Add(KeyCode::DownArrow, "down");
        Add(KeyCode::LeftArrow, "left");
        Add(KeyCode::RightArrow, "right");
        // The loops over digits, letters and F keys rely on the enum listing each group without
        // gaps: Alpha0 + 7 must be Alpha7, found as "7" or "alpha7".
        for (int i = 0; i < 10; ++i) {
            const auto k = KeyCode(int(KeyCode::Alpha0) + i);
            Add(k, std::string(1, char('0' + i)));
            Alias(k, "alpha" + std::to_string(i));
        }
        for (int i = 0; i < 26; ++i) Add(KeyCode(int(KeyCode::A) + i), std::string(1, char('a' + i)));
        // Names count from 1 while i counts from 0, so F1 + 11 is "f12".
        for (int i = 0; i < 12; ++i) Add(KeyCode(int(KeyCode::F1) + i), "f" + std::to_string(i + 1));
        Add(KeyCode::LeftShift, "left shift");
        Add(KeyCode::RightShift, "right shift");
        Add(KeyCode::LeftControl, "left ctrl");
        Add(KeyCode::RightControl, "right ctrl");
        Add(KeyCode::LeftAlt, "left alt");
        Add(KeyCode::RightAlt, "right alt");
        Add(KeyCode::KeypadEnter, "keypad enter");
        const std::pair<KeyCode, const char*> punctuation[] = {
            {KeyCode::Minus, "-"},        {KeyCode::Equals, "="},       {KeyCode::Comma, ","},
            {KeyCode::Period, "."},       {KeyCode::Slash, "/"},        {KeyCode::Semicolon, ";"},
            {KeyCode::Quote, "'"},        {KeyCode::LeftBracket, "["},  {KeyCode::RightBracket, "]"},
            {KeyCode::Backslash, "\\"},   {KeyCode::BackQuote, "`"},
        };
        for (const auto& [k, n] : punctuation) Add(k, n);
        for (int i = 0; i < kMouseButtonCount; ++i) Add(MouseKey(i), "mouse " + std::to_string(i));
        for (int i = 0; i < kJoystickButtonCount; ++i) Add(JoystickKey(i), "joystick button " + std::to_string(i));

        // Enum-style spellings, so names written either way in scripts and settings agree.
        Alias(KeyCode::UpArrow, "uparrow");
        Alias(KeyCode::DownArrow, "downarrow");
        Alias(KeyCode::LeftArrow, "leftarrow");
        Alias(KeyCode::RightArrow, "rightarrow");
        // Needed because the canonical "left ctrl" normalizes to "leftctrl". "LeftShift" needs no
        // alias, since "left shift" already normalizes to the same text.
        Alias(KeyCode::LeftControl, "leftcontrol");
        Alias(KeyCode::RightControl, "rightcontrol");
        Alias(KeyCode::Return, "enter");
        Alias(KeyCode::Escape, "esc");
        Alias(KeyCode::Minus, "minus");
        Alias(KeyCode::Equals, "equals");
        Alias(KeyCode::Comma, "comma");
        Alias(KeyCode::Period, "period");
        Alias(KeyCode::Slash, "slash");
        Alias(KeyCode::Semicolon, "semicolon");
        Alias(KeyCode::Quote, "quote");
        Alias(KeyCode::LeftBracket, "leftbracket");
        Alias(KeyCode::RightBracket, "rightbracket");
        Alias(KeyCode::Backslash, "backslash");
        Alias(KeyCode::BackQuote, "backquote");
    }
};

// The static is built on the first call, and C++ guarantees that happens once even when threads
// race to it.
const Tables& GetTables() {
    static const Tables t;
    return t;
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    const auto& t = GetTables();
    const auto it = t.byName.find(Normalize(name));
    // "none" is in the table too, so a caller cannot tell that word from an unknown name.
    if (it == t.byName.end() || it->second == KeyCode::None) return KeyCode::None;
    return it->second;
}

// The view points into the static table, so it stays valid until the program's statics are
// destroyed. Values outside the table, KeyCode::Count among them, read as "none".
std::string_view KeyName(KeyCode key) {
    const int i = int(key);
    if (i < 0 || i >= kKeyCount) return "none";
    return GetTables().names[size_t(i)];
}

}  // namespace engine
