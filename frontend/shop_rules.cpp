/*
 * Turns a price label into a coin count, or into nothing when the text is not a plain number.
 */
#include "frontend/shop_rules.h"

#include <charconv>

namespace Velomark {

std::optional<int> ParsePrice(std::string_view label) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!label.empty() && blank(label.front())) label.remove_prefix(1);
    while (!label.empty() && blank(label.back())) label.remove_suffix(1);
    if (label.empty()) return std::nullopt;
    // Needed because from_chars alone would accept a minus sign, as in "-5".
    for (char c : label) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), value);
    // Digits past int, such as "99999999999", set an error code here.
    if (ec != std::errc() || end != label.data() + label.size()) return std::nullopt;
    return value;
}

}  // namespace Velomark
