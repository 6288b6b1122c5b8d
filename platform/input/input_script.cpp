/*
 * Builds, parses and plays back timed input. Builder calls go through Add, which sorts each event
 * in, while ParseInputScript appends lines that must already be in order; either way the events
 * vector runs in time order, and playback relies on that because it walks the vector with one
 * index. Play takes over a script, and Deliver, run from Play and from EndFrame, hands the due
 * events to Feed. Feed changes the InputState or calls the onClick and onType handlers. Ids
 * returned by BeginTouch are kept between events so that later moves and releases reach the right
 * touch.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace engine {

// ---- building ----

InputScript& InputScript::Add(InputEvent e) {
    // upper_bound finds the first event later than e.time, so the new one lands behind those of
    // equal time. With events at 1.0, 2.0 and 2.0, adding 2.0 puts it last; lower_bound would put
    // it before both and could swap a press and a release that share a time.
    const auto at = std::upper_bound(events.begin(), events.end(), e.time,
                                     [](double t, const InputEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
    return *this;
}

namespace {
InputEvent Make(double t, InputEvent::Type type) {
    InputEvent e;
    e.time = t;
    e.type = type;
    return e;
}
// Stores a point and a number together. Mouse button events pass 0, 0 as the point, because Feed
// presses at the last mouse position instead.
InputEvent MakeAt(double t, InputEvent::Type type, float x, float y, int index) {
    InputEvent e = Make(t, type);
    e.value = Vector3(x, y, 0.0f);
    e.index = index;
    return e;
}
}  // namespace

InputScript& InputScript::KeyDown(double t, KeyCode key) {
    InputEvent e = Make(t, InputEvent::Type::KeyDown);
    e.key = key;
    return Add(std::move(e));
}
InputScript& InputScript::KeyUp(double t, KeyCode key) {
    InputEvent e = Make(t, InputEvent::Type::KeyUp);
    e.key = key;
    return Add(std::move(e));
}
// With a hold of 0 both events share one time, and the press still comes first because it is added
// first.
InputScript& InputScript::Tap(double t, KeyCode key, double hold) { return KeyDown(t, key).KeyUp(t + hold, key); }
InputScript& InputScript::TouchDown(double t, float x, float y, int finger) {
    return Add(MakeAt(t, InputEvent::Type::TouchDown, x, y, finger));
}
InputScript& InputScript::TouchMove(double t, float x, float y, int finger) {
    return Add(MakeAt(t, InputEvent::Type::TouchMove, x, y, finger));
}
InputScript& InputScript::TouchUp(double t, float x, float y, int finger) {
    return Add(MakeAt(t, InputEvent::Type::TouchUp, x, y, finger));
}
InputScript& InputScript::MouseMove(double t, float x, float y) {
    return Add(MakeAt(t, InputEvent::Type::MouseMove, x, y, 0));
}
InputScript& InputScript::MouseDown(double t, int button) {
    return Add(MakeAt(t, InputEvent::Type::MouseDown, 0, 0, button));
}
InputScript& InputScript::MouseUp(double t, int button) {
    return Add(MakeAt(t, InputEvent::Type::MouseUp, 0, 0, button));
}
InputScript& InputScript::MouseClick(double t, float x, float y) {
    return Add(MakeAt(t, InputEvent::Type::MouseClick, x, y, 0));
}
InputScript& InputScript::Tilt(double t, Vector3 tilt) {
    InputEvent e = Make(t, InputEvent::Type::Tilt);
    e.value = tilt;
    return Add(std::move(e));
}
InputScript& InputScript::Click(double t, std::string path) {
    InputEvent e = Make(t, InputEvent::Type::Click);
    e.path = std::move(path);
    return Add(std::move(e));
}

// ---- reading the text form ----

namespace {

// The text points into the line that was split, so a token is usable only while that text lives.
// The offset lets ParseLine take the rest of the line from a token on, with the spaces inside it
// kept.
struct Token {
    std::string_view text;
    size_t offset;
};

std::vector<Token> Split(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t b = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave b equal to i, so they add no empty token.
        if (i > b) out.push_back({line.substr(b, i - b), b});
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Succeeds only when the whole of s is a number: "12px" stops from_chars at the "p" and fails. A
// leading plus is removed first because from_chars does not accept one.
template <class T>
bool Number(std::string_view s, T& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    // from_chars reads "inf" and "nan" as values too. A NaN time would make the order comparisons
    // meaningless, so both are refused here.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads one line into e; returns the problem, or empty when the line is good.
std::string ParseLine(std::string_view line, const std::vector<Token>& t, InputEvent& e) {
    using Type = InputEvent::Type;
    // Needs at least one token, which ParseInputScript ensures by skipping blank lines. After a
    // failure here or below e may be half filled, and the caller drops it.
    if (!Number(t[0].text, e.time) || e.time < 0.0)
        return "the time '" + std::string(t[0].text) + "' is not a number of seconds from 0 up";
    if (t.size() < 2) return "an event is missing after the time";
    const std::string verb = Lower(t[1].text);
    const std::string action = t.size() > 2 ? Lower(t[2].text) : "";

    if (verb == "key") {
        if (action != "down" && action != "up") return "'key' is followed by 'down' or 'up'";
        if (t.size() < 4) return "'key " + action + "' needs a key name";
        // The name runs to the end of the line instead of being one token, so "0.5 key down left
        // shift" looks up "left shift".
        const std::string_view name = TrimView(line.substr(t[3].offset));
        e.key = KeyFromName(name);
        if (e.key == KeyCode::None) return "unknown key '" + std::string(name) + "'";
        e.type = action == "down" ? Type::KeyDown : Type::KeyUp;
        return {};
    }
    if (verb == "touch") {
        if (action != "down" && action != "move" && action != "up") return "'touch' is followed by 'down', 'move' or 'up'";
        // The count includes the time, the verb and the action: five tokens without a finger, six
        // with one. Without it e.index keeps its default of 0.
        if (t.size() != 5 && t.size() != 6) return "'touch " + action + "' needs x and y, and optionally a finger number";
        if (!Number(t[3].text, e.value.x) || !Number(t[4].text, e.value.y)) return "the touch point is not two numbers";
        if (t.size() == 6 && (!Number(t[5].text, e.index) || e.index < 0))
            return "the finger '" + std::string(t[5].text) + "' is not a whole number from 0 up";
        e.type = action == "down" ? Type::TouchDown : action == "move" ? Type::TouchMove : Type::TouchUp;
        return {};
    }
    if (verb == "tilt") {
        if (t.size() != 5 || !Number(t[2].text, e.value.x) || !Number(t[3].text, e.value.y) ||
            !Number(t[4].text, e.value.z))
            return "'tilt' needs three numbers";
        e.type = Type::Tilt;
        return {};
    }
    if (verb == "mouse") {
        if (action == "move") {
            if (t.size() != 5 || !Number(t[3].text, e.value.x) || !Number(t[4].text, e.value.y))
                return "'mouse move' needs x and y";
            e.type = Type::MouseMove;
            return {};
        }
        if (action == "click") {
            if (t.size() != 5 || !Number(t[3].text, e.value.x) || !Number(t[4].text, e.value.y))
                return "'mouse click' needs x and y";
            e.type = Type::MouseClick;
            return {};
        }
        if (action != "down" && action != "up") return "'mouse' is followed by 'move', 'down', 'up' or 'click'";
        // kMouseButtonCount is 3, so 0, 1 and 2 pass and 3 is refused.
        if (t.size() != 4 || !Number(t[3].text, e.index) || e.index < 0 || e.index >= kMouseButtonCount)
            return "'mouse " + action + "' needs a button number from 0 to " + std::to_string(kMouseButtonCount - 1);
        e.type = action == "down" ? Type::MouseDown : Type::MouseUp;
        return {};
    }
    if (verb == "type") {
        if (t.size() < 3) return "'type' needs the path of a field and the text";
        // The path is a single token and cannot hold spaces, while the text is the rest of the
        // line: "3 type Menu/Name Ann Lee" gives "Menu/Name" and "Ann Lee". A line without text is
        // still good and carries an empty string.
        e.path = std::string(t[2].text);
        e.text = t.size() > 3 ? std::string(TrimView(line.substr(t[3].offset))) : std::string();
        e.type = Type::Type;
        return {};
    }
    if (verb == "click") {
        if (t.size() < 3) return "'click' needs the path of what it clicks";
        // Nothing follows the path, so it may contain spaces. It is cut from the line, not taken
        // from the lowered action, which preserves its case.
        e.path = std::string(TrimView(line.substr(t[2].offset)));
        e.type = Type::Click;
        return {};
    }
    return "unknown event '" + std::string(t[1].text) + "'";
}

}  // namespace

// Stops at the first bad line and discards the events read so far. On success error is emptied, so
// a message from an earlier call does not linger.
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error) {
    InputScript script;
    int lineNo = 0;
    double previous = 0.0;
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        // Without a newline nl is npos and substr takes all that is left, so the last line needs
        // no line end.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // The cut comes before splitting, so a '#' ends the line even inside a path or typed text:
        // "2 type Name a#b" types "a".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto tokens = Split(line);
        if (tokens.empty()) continue;

        InputEvent e;
        e.line = lineNo;
        if (std::string problem = ParseLine(line, tokens, e); !problem.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + problem;
            return std::nullopt;
        }
        // Equal times pass. Because earlier ones are refused, push_back is enough to keep the
        // events sorted without Add.
        if (e.time < previous) {
            error = "line " + std::to_string(lineNo) + ": the time " + std::string(tokens[0].text) +
                    " is earlier than the line before";
            return std::nullopt;
        }
        previous = e.time;
        script.events.push_back(std::move(e));
    }
    error.clear();
    return script;
}

// ---- playing ----

InputScriptPlayer& InputScriptPlayer::Current() { return Runtime::Current().GetOrAddSystem<InputScriptPlayer>(); }

void InputScriptPlayer::Play(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    fingers_.clear();
    mouseFinger_ = -1;
    startedAt_ = Runtime::Current().clock.unscaledTime;
    InputState::Current();
    // startedAt_ was just set to the current time, so this sends the events at time 0 now instead
    // of at the next EndFrame.
    Deliver();
}

// Moves past the last event, so playing() turns false, and a Deliver loop that is running ends if
// a handler calls this.
void InputScriptPlayer::Stop() { next_ = script_.events.size(); }

void InputScriptPlayer::EndFrame() { Deliver(); }

void InputScriptPlayer::Deliver() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    // Frame times are sums of float steps; the slack keeps an event at 0.50 from slipping a frame.
    const double now = rt->clock.unscaledTime - startedAt_ + 1e-6;
    // Sends all that is due, in order: if a long frame takes now from 0.50 to 0.62, events at 0.55
    // and 0.60 both go out here and one at 0.70 waits.
    while (next_ < script_.events.size() && script_.events[next_].time <= now) {
        // The copy keeps e valid while Feed runs, even if a handler calls Play and script_ is
        // overwritten.
        const InputEvent e = script_.events[next_++];  // a click handler may replace the script
        Feed(e);
    }
}

void InputScriptPlayer::MouseButton(int button, bool down) {
    InputState& input = InputState::Current();
    input.SetMouseButton(button, down);
    if (button != 0) return;
    // The window's left button is a finger too (SdlInput); scripted input behaves the same.
    if (down && mouseFinger_ < 0) {
        // The test on mouseFinger_ means a second press without a release starts no second touch,
        // and a release without a press ends none.
        mouseFinger_ = input.BeginTouch(mouse_);
    } else if (!down && mouseFinger_ >= 0) {
        input.EndTouch(mouseFinger_, mouse_);
        mouseFinger_ = -1;
    }
}

void InputScriptPlayer::Feed(const InputEvent& e) {
    using Type = InputEvent::Type;
    InputState& input = InputState::Current();
    const std::string where = e.line > 0 ? "input script line " + std::to_string(e.line) : "input script";
    const Vector2 point(e.value.x, e.value.y);
    switch (e.type) {
        case Type::KeyDown: input.SetKey(e.key, true); break;
        case Type::KeyUp: input.SetKey(e.key, false); break;
        case Type::MouseMove:
            // Remembered because button events carry no position of their own; MouseButton starts
            // and ends its touch here.
            mouse_ = point;
            input.SetMousePosition(point);
            if (mouseFinger_ >= 0) input.MoveTouch(mouseFinger_, point);
            break;
        case Type::MouseDown: MouseButton(e.index, true); break;
        case Type::MouseUp: MouseButton(e.index, false); break;
        case Type::MouseClick:
            // A click while the button is held neither moves the mouse nor presses again. Only the
            // release below runs, ending the touch at the old position.
            if (mouseFinger_ >= 0) {
                Log::Warning(where + ": the left mouse button is already down; the click only lets go of it");
            } else {
                mouse_ = point;
                input.SetMousePosition(point);
                MouseButton(0, true);
            }
            MouseButton(0, false);
            break;
        case Type::TouchDown:
            if (fingers_.count(e.index)) {
                Log::Warning(where + ": finger " + std::to_string(e.index) + " is already down");
                break;
            }
            // The script's finger number is only a key; the id from BeginTouch is what MoveTouch
            // and EndTouch are given.
            fingers_[e.index] = input.BeginTouch(point);
            break;
        case Type::TouchMove:
        case Type::TouchUp: {
            const auto it = fingers_.find(e.index);
            if (it == fingers_.end()) {
                Log::Warning(where + ": finger " + std::to_string(e.index) + " is not down");
                break;
            }
            if (e.type == Type::TouchMove) {
                input.MoveTouch(it->second, point);
            } else {
                input.EndTouch(it->second, point);
                // Forgetting the finger lets a later touch down use the same number again.
                fingers_.erase(it);
            }
            break;
        }
        case Type::Tilt: input.SetAcceleration(e.value); break;
        case Type::Click:
            // Calling an empty std::function throws, so a missing handler is tested for and
            // becomes a warning.
            if (onClick) {
                onClick(e.path);
            } else {
                Log::Warning(where + ": nothing takes the click on '" + e.path + "'");
            }
            break;
        case Type::Type:
            if (onType) {
                onType(e.path, e.text);
            } else {
                Log::Warning(where + ": nothing takes the typing into '" + e.path + "'");
            }
            break;
    }
}

}  // namespace engine
