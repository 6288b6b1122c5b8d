#pragma once
// A JSON document or any node inside one, as a value: copies are independent (copy-on-write, so a
// copy or a child lookup is cheap and never duplicates the document until someone changes it).
// Reading never throws: a missing member, an index out of range or a value of the wrong kind reads
// as a null node or as the default the caller gave, so data can never crash the reader.
//
//   std::string error;
//   auto doc = engine::json::Tree::Parse(text, &error);
//   if (!doc) { engine::Log::Warning("track: " + error); return; }
//   float width = (*doc)["road"]["width"].AsFloat(8.0f);
//   for (std::size_t i = 0; i < (*doc)["points"].Size(); ++i) { auto p = (*doc)["points"].At(i); ... }
//
// Members keep document order through Parse, Set and Dump; Set on an existing key replaces the value
// in place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

// A stored text larger than this is refused before parsing, so a corrupt or hostile record cannot
// make the parser allocate without bound.
inline constexpr std::size_t kDefaultMaxParseBytes = std::size_t{1} << 20;
// Deeper nesting is refused: dumping and copying recurse, and no asset of ours is nested like that.
inline constexpr int kMaxParseDepth = 256;

class Tree {
public:
    // A null node.
    Tree();
    // Leaf values. Implicit, so builders read naturally: obj.Set("name", "ann").
    Tree(const char* value);
    Tree(std::string_view value);
    Tree(std::string value);
    Tree(bool value);
    Tree(double value);
    // Stored as the shortest decimal that reads back as this float, so 0.1f dumps as 0.1.
    Tree(float value);
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    Tree(T value) : Tree(Integer{std::is_signed_v<T>, static_cast<std::uint64_t>(value)}) {}

    Tree(const Tree& other);
    Tree(Tree&& other) noexcept;
    Tree& operator=(const Tree& other);
    Tree& operator=(Tree&& other) noexcept;
    ~Tree();

    static Tree Object();
    static Tree Array();

    // nullopt for malformed text, text over maxBytes or nesting deeper than kMaxParseDepth, with a
    // readable reason in *error when given. Never throws and never logs: the caller knows what the
    // text was and says so in its own log line.
    static std::optional<Tree> Parse(std::string_view text, std::string* error = nullptr,
                                     std::size_t maxBytes = kDefaultMaxParseBytes);

    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;   // integer or floating-point
    bool IsInteger() const;  // a number written without fraction or exponent
    bool IsBool() const;
    bool IsNull() const;

    // Members of an object / elements of an array; 0 for anything else.
    std::size_t Size() const;
    bool Has(std::string_view key) const;
    // Member names in document order; empty unless this is an object.
    std::vector<std::string> Keys() const;
    // A null node when this is not an object or has no such member. The result is a value like any
    // other Tree (shared until either side changes): changing it leaves this tree as it was, so
    // write a changed member back with Set.
    Tree operator[](std::string_view key) const;
    // A null node when this is not an array or the index is out of range.
    Tree At(std::size_t index) const;

    // The default when the node is not of that kind: AsString reads only strings (never numbers),
    // AsInt only integers that fit, AsFloat any number that fits a float, AsBool only booleans.
    std::string AsString(std::string_view fallback = {}) const;
    int AsInt(int fallback = 0) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    float AsFloat(float fallback = 0.0f) const;
    double AsDouble(double fallback = 0.0) const;
    bool AsBool(bool fallback = false) const;

    // Compact text of this node; a string node dumps with its quotes ("\"300\"").
    std::string Dump() const;

    // Builders. Set turns a null node into an object and Push turns a null node into an array;
    // on any other kind they throw std::logic_error (a bug in the caller, not in the data).
    Tree& Set(std::string_view key, Tree value);
    Tree& Push(Tree value);
    // Removes a member if present; returns whether it was there.
    bool Erase(std::string_view key);

    // Deep comparison; object members compare in order.
    friend bool operator==(const Tree& a, const Tree& b);

    struct Impl;  // opaque: defined next to the parser in tree.cpp

private:
    // Any integer type, widened without loss: bits plus whether they are two's complement signed.
    struct Integer {
        bool isSigned;
        std::uint64_t bits;
    };
    explicit Tree(Integer value);
    explicit Tree(std::unique_ptr<Impl> impl);

    // Null for a null node, so missing lookups allocate nothing.
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::json
