/*
 * Builds compact JSON by appending to one string while a stack of frames tracks which objects and
 * arrays are open. A scalar runs BeforeValue, appends its text, then runs AfterValue; a container
 * splits that pair, with BeforeValue in its Begin call and AfterValue in its End call. Key writes
 * the comma between object members, so BeforeValue adds commas only inside arrays. Misuse throws
 * before the output is touched, while broken UTF-8 and non-finite numbers are replaced, logged and
 * written.
 */
#include "platform/json/writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/json/number_text.h"

namespace engine::json {
namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF count as malformed).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 followed by less than A0 would spell a code point below U+0800, which fits in two
        // bytes.
        if (lead == 0xE0) low = 0xA0;
        // ED followed by A0 or more would land in the surrogates, U+D800 to U+DFFF.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same overlong rule for four bytes: below 90 the code point would be under U+10000.
        if (lead == 0xF0) low = 0x90;
        // F4 90 would already be U+110000, one past the last code point.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Catches a sequence cut off by the end of the text, and must come before the reads of the
    // following bytes.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// Appends the text as a JSON string literal. Returns false when some bytes were not UTF-8 and were
// replaced: the reader rejects such text outright, which would lose the whole record.
bool AppendQuoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    bool valid = true;
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(s, i);
            if (length == 0) {
                // Replaces one byte and retries at the next, so good text after a bad byte
                // survives: E2 41 becomes U+FFFD followed by 'A'.
                out += "\xEF\xBF\xBD";
                valid = false;
                ++i;
            } else {
                out.append(s.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return valid;
}

}  // namespace

// Checks that a value may go here and writes the array comma if one is due. It must run before a
// Begin method pushes its frame, because the rules that apply are those of the enclosing
// container.
void Writer::BeforeValue(const char* what) {
    if (stack_.empty()) {
        if (done_) throw std::logic_error(std::string("json::Writer: ") + what + " after the top-level value is complete");
        return;
    }
    Frame& top = stack_.back();
    if (top.kind == Container::Object) {
        if (!top.keyPending) throw std::logic_error(std::string("json::Writer: ") + what + " inside an object needs a Key first");
        return;  // the Key already wrote the separator
    }
    if (!top.empty) out_ += ',';
}

// Records a finished value in the enclosing container, or marks the document done when there is
// none. Clearing keyPending is what allows the next Key or EndObject.
void Writer::AfterValue() {
    if (stack_.empty()) {
        done_ = true;
        return;
    }
    Frame& top = stack_.back();
    top.empty = false;
    top.keyPending = false;
}

Writer& Writer::BeginObject() {
    BeforeValue("BeginObject");
    out_ += '{';
    stack_.push_back({Container::Object});
    return *this;
}

Writer& Writer::EndObject() {
    if (stack_.empty() || stack_.back().kind != Container::Object)
        throw std::logic_error("json::Writer: EndObject without a matching BeginObject");
    if (stack_.back().keyPending) throw std::logic_error("json::Writer: EndObject right after a Key with no value");
    // The pop comes before AfterValue so that the closed object counts as a value of its parent,
    // not of itself.
    stack_.pop_back();
    out_ += '}';
    AfterValue();
    return *this;
}

Writer& Writer::BeginArray() {
    BeforeValue("BeginArray");
    out_ += '[';
    stack_.push_back({Container::Array});
    return *this;
}

Writer& Writer::EndArray() {
    if (stack_.empty() || stack_.back().kind != Container::Array)
        throw std::logic_error("json::Writer: EndArray without a matching BeginArray");
    stack_.pop_back();
    out_ += ']';
    AfterValue();
    return *this;
}

Writer& Writer::Key(std::string_view name) {
    if (stack_.empty() || stack_.back().kind != Container::Object)
        throw std::logic_error("json::Writer: Key outside an object");
    Frame& top = stack_.back();
    if (top.keyPending) throw std::logic_error("json::Writer: Key right after another Key");
    // The frame stays empty until its first value is finished, so the first member gets no comma.
    if (!top.empty) out_ += ',';
    if (!AppendQuoted(out_, name)) Log::Warning("json: a member name was not valid UTF-8; wrote it with U+FFFD");
    out_ += ':';
    top.keyPending = true;
    // Warnings use this name only when the value sits directly in an object. There a Key has
    // always just run, so a name left over from a nested object is never reported.
    lastKey_.assign(name);
    return *this;
}

Writer& Writer::Int(std::int64_t value) {
    BeforeValue("Int");
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It adds no terminator, hence the append up to result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
    AfterValue();
    return *this;
}

// Runs between BeforeValue and AfterValue, so the replacement counts as the value and the document
// stays well formed.
void Writer::WriteNonFinite() {
    const bool inObject = !stack_.empty() && stack_.back().kind == Container::Object;
    Log::Warning(inObject ? "json: member '" + lastKey_ + "' is not a finite number; wrote 0.0"
                          : std::string("json: a value is not a finite number; wrote 0.0"));
    out_ += "0.0";
}

Writer& Writer::Float(float value) {
    BeforeValue("Float");
    if (std::isfinite(value)) out_ += FormatFloat(value);
    else WriteNonFinite();
    AfterValue();
    return *this;
}

Writer& Writer::Double(double value) {
    BeforeValue("Double");
    if (std::isfinite(value)) out_ += FormatDouble(value);
    else WriteNonFinite();
    AfterValue();
    return *this;
}

Writer& Writer::Bool(bool value) {
    BeforeValue("Bool");
    out_ += value ? "true" : "false";
    AfterValue();
    return *this;
}

Writer& Writer::String(std::string_view value) {
    BeforeValue("String");
    if (!AppendQuoted(out_, value)) {
        // An array element is reported without a name, since lastKey_ would belong to some member
        // outside the array.
        const bool inObject = !stack_.empty() && stack_.back().kind == Container::Object;
        Log::Warning(inObject ? "json: member '" + lastKey_ + "' was not valid UTF-8; wrote it with U+FFFD"
                              : std::string("json: a string was not valid UTF-8; wrote it with U+FFFD"));
    }
    AfterValue();
    return *this;
}

Writer& Writer::Null() {
    BeforeValue("Null");
    out_ += "null";
    AfterValue();
    return *this;
}

std::string Writer::Take() {
    // An incomplete writer with an empty stack has written nothing yet; otherwise a container is
    // still open.
    if (!Complete()) {
        throw std::logic_error(stack_.empty() ? "json::Writer: Take before anything was written"
                                              : "json::Writer: Take with an object or array still open");
    }
    std::string text = std::move(out_);
    // A moved-from string has unspecified contents, so it is cleared explicitly. The stack needs
    // no reset because Complete requires it to be empty.
    out_.clear();
    lastKey_.clear();
    // Without this, BeforeValue would refuse the next document's first value.
    done_ = false;
    return text;
}

}  // namespace engine::json
