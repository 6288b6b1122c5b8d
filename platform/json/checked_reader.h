#pragma once
// Reading a data file (tuning, layouts) with every field checked: unknown fields are refused, a
// missing field or a value out of its range is an error that names the file and the field
// ("wheels.spring.damper"), and a bad file can never escape as an exception or a crash.
//
//   json::FieldError error;
//   std::optional<Car> car = json::ReadChecked<Car>(text, "car.json", &error, [](const json::CheckedReader& r,
//                                                                               const json::Tree& root) { ... });
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/tree.h"

namespace engine::json {

struct FieldError {
    std::string file;
    std::string field;  // empty when the file as a whole is at fault
    std::string message;

    // "<file>: field '<field>' <message>", or "<file>: <message>" when no field is at fault.
    std::string ToString() const;
};

// Inclusive bounds, or above lo when loOpen, so each message can say exactly what is allowed.
struct Range {
    double lo;
    double hi;
    bool loOpen = false;
};

class CheckedReader {
public:
    explicit CheckedReader(std::string file) : file_(std::move(file)) {}

    // Ends the read with this error.
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const;

    // Typos in field names would otherwise fall back to nothing unnoticed.
    void OnlyKnown(const Tree& object, const std::string& prefix, std::initializer_list<std::string_view> known) const;
    // Required members of each kind; `prefix` is the path of `parent` ("" at the root).
    Tree Object(const Tree& parent, const std::string& prefix, std::string_view key) const;
    float Float(const Tree& parent, const std::string& prefix, std::string_view key, Range range) const;
    // A number already in hand (an array element), checked as `field`.
    double Number(const Tree& node, const std::string& field, Range range) const;
    bool Bool(const Tree& parent, const std::string& prefix, std::string_view key) const;
    // A whole number from lo to hi.
    std::int64_t Integer(const Tree& parent, const std::string& prefix, std::string_view key, std::int64_t lo,
                         std::int64_t hi) const;
    Tree Array(const Tree& parent, const std::string& prefix, std::string_view key) const;
    // Not empty.
    std::string String(const Tree& parent, const std::string& prefix, std::string_view key) const;

    static std::string Join(const std::string& prefix, std::string_view key);

private:
    std::string file_;
};

namespace detail {
struct CheckedReadFailure {
    FieldError error;
};
std::optional<Tree> ParseForChecking(std::string_view text, const std::string& file, FieldError* error);
}  // namespace detail

// Parses `text` and hands its root object to `read`; nothing (and *error filled) when the text is
// not a JSON object or `read` fails a check.
template <class T, class F>
std::optional<T> ReadChecked(std::string_view text, const std::string& file, FieldError* error, F&& read) {
    const std::optional<Tree> root = detail::ParseForChecking(text, file, error);
    if (!root) return std::nullopt;
    try {
        return read(CheckedReader(file), *root);
    } catch (const detail::CheckedReadFailure& failure) {
        if (error) *error = failure.error;
        return std::nullopt;
    }
}

// The whole file as text, read with the engine's bounded reader; nothing (and *error filled) when
// it cannot be opened or read, is not a regular file or is over maxBytes (the parser's own limit,
// so a file it would refuse is never read in full).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, FieldError* error,
                                        std::size_t maxBytes = kDefaultMaxParseBytes);

}  // namespace engine::json
