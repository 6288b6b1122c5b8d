/*
 * Reads fields out of a parsed JSON tree and checks presence, type and range on the way, so that
 * an error can name the file and the field. The CheckedReader methods throw through Fail at the
 * first problem, so the lines after a check can rely on it. ReadTextFile and ParseForChecking
 * instead return an empty optional and fill in a FieldError. Field names are dotted paths built by
 * Join.
 */
#include "platform/json/checked_reader.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/core/bounded_file.h"

namespace engine::json {

namespace {

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string gives
// "0.500000". It rounds to six significant digits.
std::string Num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

// An empty field marks a problem with the file as a whole. Otherwise the message continues the
// sentence after the field name, as in "a.json: field 'window.width' is missing".
std::string FieldError::ToString() const {
    if (field.empty()) return file + ": " + message;
    return file + ": field '" + field + "' " + message;
}

// Does not return, so callers need no return or else after it.
void CheckedReader::Fail(const std::string& field, const std::string& message) const {
    throw detail::CheckedReadFailure{FieldError{file_, field, message}};
}

// At the top level the prefix is empty and "width" stays "width"; under "window" it becomes
// "window.width".
std::string CheckedReader::Join(const std::string& prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : prefix + "." + std::string(key);
}

// Looks at this object's own keys only; a nested object needs its own call with its own prefix.
void CheckedReader::OnlyKnown(const Tree& object, const std::string& prefix,
                              std::initializer_list<std::string_view> known) const {
    for (const std::string& key : object.Keys()) {
        bool found = false;
        for (std::string_view k : known) found = found || key == k;
        if (!found) Fail(Join(prefix, key), "is not a known field");
    }
}

Tree CheckedReader::Object(const Tree& parent, const std::string& prefix, std::string_view key) const {
    const std::string field = Join(prefix, key);
    if (!parent.Has(key)) Fail(field, "is missing");
    Tree node = parent[key];
    if (!node.IsObject()) Fail(field, "must be an object");
    return node;
}

float CheckedReader::Float(const Tree& parent, const std::string& prefix, std::string_view key, Range r) const {
    const std::string field = Join(prefix, key);
    if (!parent.Has(key)) Fail(field, "is missing");
    return static_cast<float>(Number(parent[key], field, r));
}

// Takes the node and the full field name, so testing for a missing key is left to the caller.
double CheckedReader::Number(const Tree& node, const std::string& field, Range r) const {
    if (!node.IsNumber()) Fail(field, "must be a number");
    // If AsDouble falls back to its argument, the NaN fails the finite check below.
    const double v = node.AsDouble(std::nan(""));
    if (!std::isfinite(v)) Fail(field, "must be a finite number");
    // loOpen excludes the lower bound itself: for 0 to 1, a value of 0 fails when it is set and
    // passes when it is not. The upper bound is always allowed.
    const bool belowLo = r.loOpen ? !(v > r.lo) : !(v >= r.lo);
    if (belowLo || v > r.hi) {
        const std::string lo = r.loOpen ? "above " + Num(r.lo) : "at least " + Num(r.lo);
        Fail(field, "must be " + lo + " and at most " + Num(r.hi) + " (got " + Num(v) + ")");
    }
    return v;
}

bool CheckedReader::Bool(const Tree& parent, const std::string& prefix, std::string_view key) const {
    const std::string field = Join(prefix, key);
    if (!parent.Has(key)) Fail(field, "is missing");
    const Tree node = parent[key];
    if (!node.IsBool()) Fail(field, "must be true or false");
    return node.AsBool();
}

std::int64_t CheckedReader::Integer(const Tree& parent, const std::string& prefix, std::string_view key, std::int64_t lo,
                                    std::int64_t hi) const {
    const std::string field = Join(prefix, key);
    if (!parent.Has(key)) Fail(field, "is missing");
    const Tree node = parent[key];
    if (!node.IsInteger()) Fail(field, "must be a whole number");
    // The fallback lies just below the range, so a number AsInt64 cannot give is refused by the
    // next test. This needs lo to be above the smallest int64.
    const std::int64_t v = node.AsInt64(lo - 1);
    if (v < lo || v > hi) {
        // Dump shows the value from the JSON, since v may be only the fallback.
        Fail(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi) + " (got " + node.Dump() + ")");
    }
    return v;
}

Tree CheckedReader::Array(const Tree& parent, const std::string& prefix, std::string_view key) const {
    const std::string field = Join(prefix, key);
    if (!parent.Has(key)) Fail(field, "is missing");
    Tree node = parent[key];
    if (!node.IsArray()) Fail(field, "must be an array");
    return node;
}

std::string CheckedReader::String(const Tree& parent, const std::string& prefix, std::string_view key) const {
    const std::string field = Join(prefix, key);
    if (!parent.Has(key)) Fail(field, "is missing");
    const Tree node = parent[key];
    if (!node.IsString()) Fail(field, "must be a string");
    std::string s = node.AsString();
    if (s.empty()) Fail(field, "must not be empty");
    return s;
}

namespace detail {

// The root must be an object, because the reader looks fields up by key. error may be null.
std::optional<Tree> ParseForChecking(std::string_view text, const std::string& file, FieldError* error) {
    std::string parseError;
    std::optional<Tree> root = Tree::Parse(text, &parseError);
    if (!root) {
        if (error) *error = FieldError{file, "", "is not valid JSON: " + parseError};
        return std::nullopt;
    }
    if (!root->IsObject()) {
        if (error) *error = FieldError{file, "", "must hold a JSON object"};
        return std::nullopt;
    }
    return root;
}

}  // namespace detail

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, FieldError* error, std::size_t maxBytes) {
    FileText read = ReadBoundedFile(path, maxBytes);
    if (!read.text && error) *error = FieldError{path.string(), "", read.error};
    // text is a member of read, so without std::move the return would copy the whole file text.
    return std::move(read.text);
}

}  // namespace engine::json
