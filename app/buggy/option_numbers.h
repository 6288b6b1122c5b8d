#pragma once
// Numbers on the command line, read strictly: a whole number is digits only, a number of
// seconds is finite, and each has a range. A value outside it is refused with one short line
// that names the option and its range, and echoes no more than a short, printable part of the
// value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Digits only, from lo to hi; hiText, when given, is how the message writes hi ("2^64-1").
std::optional<std::uint64_t> ParseWholeOption(std::string_view option, std::string_view text, std::uint64_t lo,
                                              std::uint64_t hi, std::string* error, std::string_view hiText = {});

// A finite decimal number from lo to hi (above lo when loOpen), in the unit named.
std::optional<double> ParseNumberOption(std::string_view option, std::string_view text, double lo, bool loOpen,
                                        double hi, std::string_view unit, std::string* error);

// At most 24 printable characters of a value, quoted, for a message line.
std::string EchoValue(std::string_view text);

}  // namespace app
