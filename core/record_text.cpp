/*
 * Scans JSON text once by recursive descent and builds a bounded tree of the members asked for.
 * ReadRecordText enters at the top-level object; Object and Array call Value for their entries,
 * and Value hands over to one of them, to String or to Bare. A null output pointer means scan
 * only: the position still moves and the structure is still checked, but nothing is built. A
 * syntax error travels up as false, while the top-level members already finished stay in the tree.
 */
#include "core/record_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace core {
namespace json = engine::json;

namespace {

// A record is five levels deep and its arrays hold at most six entries; these bounds leave room for
// anything a future record may add while keeping what a hostile text can make us build small.
constexpr int kMaxBuildDepth = 8;
// Caps one list, or one object read without a wanted list. Entries past the 64th are still scanned
// but left out of the tree.
constexpr std::size_t kMaxBuiltElements = 64;
constexpr std::size_t kMaxBuiltString = 256;
// Deeper text is refused outright: the scan recurses once per level.
constexpr int kMaxScanDepth = 256;

// Moves a read position over text it does not own, so the text must outlive the scanner.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::string error;

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool AtEnd() const { return at_ >= text_.size(); }
    // The end reads as '\0', which matches none of the characters the callers test for. Value then
    // falls through to Bare, which reports the missing value.
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    std::size_t Position() const { return at_; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    bool Fail(const std::string& what) {
        // Only the first reason is kept. Returning false lets a caller report and leave in one
        // statement.
        if (error.empty()) error = what + " at byte " + std::to_string(at_);
        return false;
    }

    // A value: into *out when out is given (bounded), otherwise only scanned.
    bool Value(json::Tree* out, int depth) {
        if (depth > kMaxScanDepth) return Fail("nested deeper than " + std::to_string(kMaxScanDepth) + " levels");
        SkipBlanks();
        // Only building stops here, with a note standing in for the value; the scan goes on so
        // that the members after it can still be read. The top-level object is depth 0, so depth 9
        // is the first to be replaced.
        if (out != nullptr && depth > kMaxBuildDepth) {
            *out = json::Tree("<nested too deep>");
            out = nullptr;
        }
        switch (Peek()) {
            case '{': return Object(out, depth, {});
            case '[': return Array(out, depth);
            case '"': {
                std::string s;
                if (!String(out != nullptr ? &s : nullptr)) return false;
                if (out != nullptr) *out = json::Tree(std::move(s));
                return true;
            }
            default: return Bare(out);
        }
    }

    // An object; at the top level only `wanted` members are built (all of them when empty).
    bool Object(json::Tree* out, int depth, std::span<const std::string_view> wanted) {
        ++at_;  // '{'
        if (out != nullptr) *out = json::Tree::Object();
        SkipBlanks();
        if (Take('}')) return true;
        for (;;) {
            SkipBlanks();
            if (Peek() != '"') return Fail("expected a member name");
            std::string key;
            if (!String(&key)) return false;
            SkipBlanks();
            if (!Take(':')) return Fail("expected ':' after \"" + key + "\"");
            // A member that is not built still goes through Value below, so a syntax error inside
            // it ends the scan too.
            const bool build = out != nullptr &&
                               (wanted.empty() ? out->Size() < kMaxBuiltElements
                                               : std::find(wanted.begin(), wanted.end(), key) != wanted.end());
            json::Tree value;
            if (!Value(build ? &value : nullptr, depth + 1)) return false;
            SkipBlanks();
            const bool more = Take(',');
            // A value that ran into the end of the text may have been cut short; only one that is
            // followed by ',' or '}' is known to be whole.
            if (!more && Peek() != '}') return Fail("expected ',' or '}' after \"" + key + "\"");
            // For {"a":1,"b":2 with no closing brace, a is kept and b is dropped, since the 2
            // could be the start of 25.
            if (build) out->Set(key, std::move(value));
            if (!more) {
                ++at_;
                return true;
            }
        }
    }

    bool Array(json::Tree* out, int depth) {
        ++at_;  // '['
        if (out != nullptr) *out = json::Tree::Array();
        SkipBlanks();
        // An empty list may close here, but after a comma the loop needs another value, so [1,]
        // fails in Bare with "expected a value".
        if (Take(']')) return true;
        for (;;) {
            const bool build = out != nullptr && out->Size() < kMaxBuiltElements;
            json::Tree value;
            if (!Value(build ? &value : nullptr, depth + 1)) return false;
            SkipBlanks();
            const bool more = Take(',');
            if (!more && Peek() != ']') return Fail("expected ',' or ']' in a list");
            if (build) out->Push(std::move(value));
            if (!more) {
                ++at_;
                return true;
            }
        }
    }

    // A quoted string with its escapes decoded; *out (when given) keeps at most kMaxBuiltString
    // bytes, a longer one is replaced by a note of its length.
    bool String(std::string* out) {
        const std::size_t start = at_;
        ++at_;  // '"'
        std::size_t length = 0;
        for (;;) {
            if (AtEnd()) {
                // Goes back to the opening quote so that the error gives the byte where the text
                // began, not the end of the input.
                at_ = start;
                return Fail("unterminated text");
            }
            char c = text_[at_++];
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in text");
            if (c == '\\') {
                if (AtEnd()) continue;  // reported as unterminated on the next turn
                const char e = text_[at_++];
                switch (e) {
                    case '"': case '\\': case '/': c = e; break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'n': c = '\n'; break;
                    case 'r': c = '\r'; break;
                    case 't': c = '\t'; break;
                    case 'u': {
                        unsigned code = 0;
                        // at_ never passes the size, so this subtraction cannot wrap.
                        if (text_.size() - at_ < 4) return Fail("short \\u escape");
                        const auto [end, ec] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
                        // from_chars stops at the first character that is not a hex digit, so 12G4
                        // parses as 12 without an error; the end check is what demands all four
                        // digits.
                        if (ec != std::errc() || end != text_.data() + at_ + 4) return Fail("bad \\u escape");
                        at_ += 4;
                        length += Utf8(code, out, length);
                        // Utf8 has already appended the bytes and returned their count, so the
                        // single-character step below must be skipped.
                        continue;
                    }
                    default: return Fail("bad escape in text");
                }
            }
            if (out != nullptr && length < kMaxBuiltString) out->push_back(c);
            // Counts decoded bytes even when they are not kept: a string of 300 bytes ends as the
            // note <text of 300 bytes>, while one of exactly 256 is kept whole.
            ++length;
        }
        if (out != nullptr && length > kMaxBuiltString) *out = "<text of " + std::to_string(length) + " bytes>";
        return true;
    }

    // A number or literal; anything else up to the next delimiter is kept as a string of its text.
    bool Bare(json::Tree* out) {
        const std::size_t start = at_;
        while (!AtEnd()) {
            const char c = text_[at_];
            if (c == ',' || c == ':' || c == '}' || c == ']' || c == '{' || c == '[' || c == '"' || c == ' ' ||
                c == '\t' || c == '\n' || c == '\r')
                break;
            ++at_;
        }
        const std::string_view token = text_.substr(start, at_ - start);
        if (token.empty()) return Fail("expected a value");
        // A scan-only token is accepted unread, so a bad number in a member that is not wanted
        // does not stop the scan.
        if (out == nullptr) return true;
        if (token == "true" || token == "false") {
            *out = json::Tree(token == "true");
        } else if (token == "null") {
            *out = json::Tree();
        } else if (!Number(token, *out)) {
            *out = json::Tree(std::string(token.substr(0, kMaxBuiltString)));
        }
        return true;
    }

private:
    // Returns false for text outside the grammar or out of range, and Bare then keeps the token as
    // a string. A fraction or exponent makes a double, anything else an int64, so 12 and 12.0 are
    // built from different types.
    static bool Number(std::string_view t, json::Tree& out) {
        // JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
        std::size_t i = 0;
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
            return i - from;
        };
        if (i < t.size() && t[i] == '-') ++i;
        const std::size_t intStart = i;
        const std::size_t intDigits = digits();
        // intStart lies after the minus sign, so 0, -0 and 0.5 get past this check while 007 and a
        // lone minus do not.
        if (intDigits == 0 || (intDigits > 1 && t[intStart] == '0')) return false;
        bool integral = true;
        if (i < t.size() && t[i] == '.') {
            ++i;
            if (digits() == 0) return false;
            integral = false;
        }
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            ++i;
            if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
            if (digits() == 0) return false;
            integral = false;
        }
        if (i != t.size()) return false;
        if (integral) {
            std::int64_t v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // 9223372036854775808 is one past the int64 maximum; it fails here rather than being
            // rounded to a double.
            if (ec != std::errc() || end != t.data() + t.size()) return false;
            out = json::Tree(v);
            return true;
        }
        double v = 0.0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
        out = json::Tree(v);
        return true;
    }

    // Appends a code unit as UTF-8 (a lone surrogate as itself: it only has to compare unequal).
    static std::size_t Utf8(unsigned code, std::string* out, std::size_t length) {
        // Four hex digits give at most 0xFFFF, so three bytes are enough. 0x20AC becomes E2 82 AC.
        char bytes[3];
        std::size_t n = 0;
        if (code < 0x80) {
            bytes[n++] = static_cast<char>(code);
        } else if (code < 0x800) {
            bytes[n++] = static_cast<char>(0xC0 | (code >> 6));
            bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes[n++] = static_cast<char>(0xE0 | (code >> 12));
            bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
        }
        // Appended whole or not at all. When it does not fit, the returned size takes the length
        // over the limit and String puts its note in place of the text.
        if (out != nullptr && length + n <= kMaxBuiltString) out->append(bytes, n);
        return n;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

RecordText ReadRecordText(std::string_view text, std::span<const std::string_view> members) {
    RecordText result;
    Scanner s(text);
    s.SkipBlanks();
    if (s.Peek() != '{') {
        result.error = s.AtEnd() ? "no text" : "not a JSON object";
        return result;
    }
    json::Tree object;
    // Object is called directly rather than through Value, which would pass an empty wanted list
    // and build every member up to the cap.
    const bool whole = s.Object(&object, 0, members);
    // Moved before the error check so that members finished ahead of a syntax error still reach
    // the caller.
    result.object = std::move(object);
    if (!whole) {
        result.error = s.error;
        return result;
    }
    s.SkipBlanks();
    // Blanks are skipped first, so a final newline alone gives 0; blanks in between later bytes do
    // count.
    result.trailingBytes = text.size() - s.Position();
    return result;
}

}  // namespace core
