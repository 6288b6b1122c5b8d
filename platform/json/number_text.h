#pragma once
// Numbers as text in the invariant form: '.' as the decimal point whatever the locale, no digit
// grouping. Save records, assets and stored prefs strings all go through these, so a file written on
// one machine reads the same on any other.
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Whole text, surrounding ASCII whitespace ignored: optional '+' or '-', then decimal digits.
// Empty text, trailing garbage and values outside int's range give nullopt.
std::optional<int> ParseIntText(std::string_view text);

// Whole text, surrounding ASCII whitespace ignored: optional sign, digits with an optional '.'
// (".5" and "5." are accepted), optional exponent ("1e-3", "2E+8"). Hex, "inf" and "nan" are
// rejected, as are empty text, trailing garbage and values too large for a float; values too small
// for a float become zero of the same sign.
std::optional<float> ParseFloatText(std::string_view text);

// Shortest text that reads back as the same value, always with a decimal point or an exponent so it
// reads as a floating-point number: 0.0f -> "0.0", 1200.5f -> "1200.5", 1e20f -> "1e+20".
// Non-finite values give "nan", "inf" or "-inf" (callers writing JSON must not pass them).
std::string FormatFloat(float value);
std::string FormatDouble(double value);

}  // namespace engine::json
