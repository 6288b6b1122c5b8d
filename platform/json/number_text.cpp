#include "platform/json/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine::json {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// std::from_chars takes no leading '+', and would happily read "+-5" if we only dropped the '+', so
// the sign is split off here and callers insist that a digit (or '.') comes next.
struct Signed {
    bool negative = false;
    std::string_view rest;
};
Signed SplitSign(std::string_view text) {
    Signed s{false, text};
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        s.negative = text.front() == '-';
        s.rest = text.substr(1);
    }
    return s;
}

// Checks digits [ '.' digits ] [ ('e'|'E') [sign] digits ] with at least one mantissa digit, and
// estimates the decimal exponent of the leading significant digit. The estimate only has to tell a
// value far above float's range from one far below it, which is all from_chars' out_of_range
// leaves undecided; it saturates so absurd exponents cannot overflow.
bool CheckFloatGrammar(std::string_view s, long long& magnitude) {
    std::size_t i = 0;
    bool sawDigit = false, sawNonZero = false;
    long long intDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        sawDigit = true;
        if (s[i] != '0' || sawNonZero) {
            sawNonZero = true;
            ++intDigits;
        }
        ++i;
    }
    long long fracZeros = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            sawDigit = true;
            if (!sawNonZero) {
                if (s[i] == '0') ++fracZeros;
                else sawNonZero = true;
            }
            ++i;
        }
    }
    if (!sawDigit) return false;
    const long long leading = intDigits > 0 ? intDigits - 1 : -(fracZeros + 1);
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negative = s[i] == '-';
            ++i;
        }
        if (i >= s.size() || !IsDigit(s[i])) return false;
        while (i < s.size() && IsDigit(s[i])) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    magnitude = leading + exponent;
    return true;
}

template <typename T>
std::string FormatShortest(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Without one of these the text would read back as an integer ("nan"/"inf" carry an 'n').
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::optional<int> ParseIntText(std::string_view text) {
    const Signed s = SplitSign(Trim(text));
    if (s.rest.empty() || !IsDigit(s.rest.front())) return std::nullopt;
    // Parse the magnitude wide so INT_MIN, whose magnitude int cannot hold, still reads.
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(s.rest.data(), s.rest.data() + s.rest.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != s.rest.data() + s.rest.size()) return std::nullopt;
    constexpr unsigned long long kMaxPositive = 2147483647ULL;
    if (s.negative) {
        if (magnitude > kMaxPositive + 1) return std::nullopt;
        return static_cast<int>(-static_cast<long long>(magnitude));
    }
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<int>(magnitude);
}

std::optional<float> ParseFloatText(std::string_view text) {
    const Signed s = SplitSign(Trim(text));
    long long magnitude = 0;
    if (!CheckFloatGrammar(s.rest, magnitude)) return std::nullopt;
    float value = 0.0f;
    const auto result = std::from_chars(s.rest.data(), s.rest.data() + s.rest.size(), value,
                                        std::chars_format::general);
    if (result.ptr != s.rest.data() + s.rest.size()) return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude >= 0) return std::nullopt;  // too large for a float
        value = 0.0f;                             // too small: reads as zero
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return s.negative ? -value : value;
}

std::string FormatFloat(float value) { return FormatShortest(value); }
std::string FormatDouble(double value) { return FormatShortest(value); }

}  // namespace engine::json
