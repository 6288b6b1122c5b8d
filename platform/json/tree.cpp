#include "platform/json/tree.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/json/number_text.h"

namespace engine::json {

using Json = nlohmann::ordered_json;

// The node is a shared_ptr that may alias a child inside a larger shared document. Whoever holds
// the only reference may change the node in place; anyone else copies it first (see Mutable), so
// pointers into a shared document never see it change.
struct Tree::Impl {
    std::shared_ptr<Json> node;
};

namespace {

const Json& NullJson() {
    static const Json null;
    return null;
}

std::unique_ptr<Tree::Impl> MakeImpl(Json value) {
    return std::make_unique<Tree::Impl>(Tree::Impl{std::make_shared<Json>(std::move(value))});
}

const Json& Get(const std::unique_ptr<Tree::Impl>& impl) { return impl ? *impl->node : NullJson(); }

// Strips the "[json.exception.parse_error.101] " tag: the rest is what a person needs.
std::string ReadableError(const std::exception& e) {
    std::string text = e.what();
    if (text.rfind("[json.exception.", 0) == 0) {
        const auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

// What the parser itself lets through: it reads a NUL byte as the end of the text (so garbage after
// one would pass unseen), and it accepts any depth, where the recursive dump and copy of a very deep
// tree would run out of stack. Returns the reason to refuse the text, or an empty string.
std::string PreScan(std::string_view text, int depthLimit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') return "text holds a NUL byte at offset " + std::to_string(i);
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > depthLimit) return "nesting is deeper than " + std::to_string(depthLimit) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

}  // namespace

Tree::Tree() = default;
Tree::~Tree() = default;
Tree::Tree(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Tree::Tree(const char* value) {
    if (value != nullptr) impl_ = MakeImpl(std::string(value));
}
Tree::Tree(std::string_view value) : impl_(MakeImpl(std::string(value))) {}
Tree::Tree(std::string value) : impl_(MakeImpl(std::move(value))) {}
Tree::Tree(bool value) : impl_(MakeImpl(value)) {}

Tree::Tree(double value) {
    if (!std::isfinite(value)) {
        Log::Warning("json: a tree value is not a finite number; stored 0.0");
        value = 0.0;
    }
    impl_ = MakeImpl(value);
}

Tree::Tree(float value) {
    double stored = 0.0;
    if (std::isfinite(value)) {
        const std::string text = FormatFloat(value);
        std::from_chars(text.data(), text.data() + text.size(), stored);
    } else {
        Log::Warning("json: a tree value is not a finite number; stored 0.0");
    }
    impl_ = MakeImpl(stored);
}

Tree::Tree(Integer value)
    : impl_(value.isSigned ? MakeImpl(static_cast<std::int64_t>(value.bits)) : MakeImpl(value.bits)) {}

Tree::Tree(const Tree& other) : impl_(other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr) {}
Tree::Tree(Tree&& other) noexcept = default;
Tree& Tree::operator=(const Tree& other) {
    if (this != &other) impl_ = other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr;
    return *this;
}
Tree& Tree::operator=(Tree&& other) noexcept = default;

Tree Tree::Object() { return Tree(MakeImpl(Json::object())); }
Tree Tree::Array() { return Tree(MakeImpl(Json::array())); }

std::optional<Tree> Tree::Parse(std::string_view text, std::string* error, std::size_t maxBytes) {
    const auto fail = [&](std::string reason) -> std::optional<Tree> {
        if (error != nullptr) *error = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > maxBytes) {
        return fail("text is " + std::to_string(text.size()) + " bytes, over the limit of " +
                    std::to_string(maxBytes) + " bytes");
    }
    if (std::string reason = PreScan(text, kMaxParseDepth); !reason.empty()) return fail(std::move(reason));
    try {
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                  /*ignore_comments=*/false);
        return Tree(MakeImpl(std::move(parsed)));
    } catch (const std::exception& e) {
        return fail(ReadableError(e));
    }
}

bool Tree::IsObject() const { return Get(impl_).is_object(); }
bool Tree::IsArray() const { return Get(impl_).is_array(); }
bool Tree::IsString() const { return Get(impl_).is_string(); }
bool Tree::IsNumber() const { return Get(impl_).is_number(); }
bool Tree::IsInteger() const { return Get(impl_).is_number_integer(); }
bool Tree::IsBool() const { return Get(impl_).is_boolean(); }
bool Tree::IsNull() const { return Get(impl_).is_null(); }

std::size_t Tree::Size() const {
    const Json& j = Get(impl_);
    return j.is_object() || j.is_array() ? j.size() : 0;
}

bool Tree::Has(std::string_view key) const {
    const Json& j = Get(impl_);
    return j.is_object() && j.find(key) != j.end();
}

std::vector<std::string> Tree::Keys() const {
    std::vector<std::string> keys;
    const Json& j = Get(impl_);
    if (!j.is_object()) return keys;
    keys.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

Tree Tree::operator[](std::string_view key) const {
    if (!impl_ || !impl_->node->is_object()) return Tree();
    Json& parent = *impl_->node;
    const auto it = parent.find(key);
    if (it == parent.end()) return Tree();
    return Tree(std::make_unique<Impl>(Impl{std::shared_ptr<Json>(impl_->node, &*it)}));
}

Tree Tree::At(std::size_t index) const {
    if (!impl_ || !impl_->node->is_array() || index >= impl_->node->size()) return Tree();
    Json& element = (*impl_->node)[index];  // bounds checked above
    return Tree(std::make_unique<Impl>(Impl{std::shared_ptr<Json>(impl_->node, &element)}));
}

std::string Tree::AsString(std::string_view fallback) const {
    const Json& j = Get(impl_);
    if (!j.is_string()) return std::string(fallback);
    return j.get_ref<const std::string&>();
}

std::int64_t Tree::AsInt64(std::int64_t fallback) const {
    const Json& j = Get(impl_);
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? static_cast<std::int64_t>(value)
                   : fallback;
    }
    if (j.is_number_integer()) return j.get<std::int64_t>();
    return fallback;
}

int Tree::AsInt(int fallback) const {
    const Json& j = Get(impl_);
    if (!j.is_number_integer()) return fallback;
    // Widen the fallback so a fallback at the edge of int's range is not mistaken for "absent".
    constexpr std::int64_t kSentinel = std::numeric_limits<std::int64_t>::min();
    const std::int64_t value = AsInt64(kSentinel);
    if (value == kSentinel || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(value);
}

double Tree::AsDouble(double fallback) const {
    const Json& j = Get(impl_);
    return j.is_number() ? j.get<double>() : fallback;
}

float Tree::AsFloat(float fallback) const {
    const Json& j = Get(impl_);
    if (!j.is_number()) return fallback;
    // From FLT_MAX plus half a step upwards, a double rounds to infinity: that does not fit.
    static const double kRoundsToInfinity =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 127 - 24);
    const double value = j.get<double>();
    if (!(std::fabs(value) < kRoundsToInfinity)) return fallback;
    return static_cast<float>(value);
}

bool Tree::AsBool(bool fallback) const {
    const Json& j = Get(impl_);
    return j.is_boolean() ? j.get<bool>() : fallback;
}

std::string Tree::Dump() const {
    // Strings built by callers may hold bytes that are not UTF-8; replace them rather than throw.
    return Get(impl_).dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// The node this tree may change in place, copying it first when anyone else can see it.
Json& Mutable(std::unique_ptr<Tree::Impl>& impl) {
    if (!impl) impl = MakeImpl(Json());
    else if (impl->node.use_count() != 1) impl->node = std::make_shared<Json>(*impl->node);
    return *impl->node;
}

// A value handed to a builder: moved out when nobody else holds it, copied otherwise.
Json TakeValue(Tree::Impl* impl) {
    if (impl == nullptr) return Json();
    if (impl->node.use_count() == 1) return std::move(*impl->node);
    return *impl->node;
}

}  // namespace

Tree& Tree::Set(std::string_view key, Tree value) {
    const Json& current = Get(impl_);
    if (!current.is_object() && !current.is_null())
        throw std::logic_error("json::Tree: Set on a node that is not an object");
    Json v = TakeValue(value.impl_.get());
    Json& self = Mutable(impl_);
    if (self.is_null()) self = Json::object();
    self[std::string(key)] = std::move(v);
    return *this;
}

Tree& Tree::Push(Tree value) {
    const Json& current = Get(impl_);
    if (!current.is_array() && !current.is_null())
        throw std::logic_error("json::Tree: Push on a node that is not an array");
    Json v = TakeValue(value.impl_.get());
    Json& self = Mutable(impl_);
    if (self.is_null()) self = Json::array();
    self.push_back(std::move(v));
    return *this;
}

bool Tree::Erase(std::string_view key) {
    if (!Has(key)) return false;
    Mutable(impl_).erase(std::string(key));
    return true;
}

bool operator==(const Tree& a, const Tree& b) { return Get(a.impl_) == Get(b.impl_); }

}  // namespace engine::json
