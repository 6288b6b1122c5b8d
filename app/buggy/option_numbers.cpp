/*
 * Strict parsers for numeric options: the whole text must be one number in range, or the caller
 * gets nullopt and a message that names the option, the range and the refused text.
 */
#include "app/buggy/option_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

std::string EchoValue(std::string_view text) {
    constexpr size_t kMost = 24;
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < kMost; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    if (text.size() > kMost) out += "...";
    return out + "'";
}

std::optional<std::uint64_t> ParseWholeOption(std::string_view option, std::string_view text, std::uint64_t lo,
                                              std::uint64_t hi, std::string* error, std::string_view hiText) {
    // hiText changes only how the upper limit reads in the message; the check below still uses hi.
    const std::string range =
        "a whole number from " + std::to_string(lo) + " to " + (hiText.empty() ? std::to_string(hi) : std::string(hiText));
    std::uint64_t value = 0;
    bool digits = !text.empty();
    for (const char c : text) digits = digits && c >= '0' && c <= '9';
    // Signs, spaces and empty text never reach from_chars. Twenty nines pass the digit test but
    // overflow 64 bits, and the error code refuses them.
    const auto read = digits ? std::from_chars(text.data(), text.data() + text.size(), value) : std::from_chars_result{};
    if (!digits || read.ec != std::errc() || read.ptr != text.data() + text.size() || value < lo || value > hi) {
        if (error) *error = std::string(option) + " must be " + range + ", not " + EchoValue(text);
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseNumberOption(std::string_view option, std::string_view text, double lo, bool loOpen,
                                        double hi, std::string_view unit, std::string* error) {
    double value = 0.0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the isfinite test. "1e2" reads as 100, while "5s"
    // stops before the end and is refused.
    const bool number = !text.empty() && read.ec == std::errc() && read.ptr == text.data() + text.size() &&
                        std::isfinite(value);
    // With lo 0, "0" passes only when loOpen is false; hi itself is allowed.
    const bool inRange = number && (loOpen ? value > lo : value >= lo) && value <= hi;
    if (!inRange) {
        if (error) {
            *error = std::string(option) + " must be a number of " + std::string(unit) + (loOpen ? " above " : " from ") +
                     Number(lo) + (loOpen ? " and at most " : " to ") + Number(hi) + ", not " + EchoValue(text);
        }
        return std::nullopt;
    }
    return value;
}

}  // namespace app
