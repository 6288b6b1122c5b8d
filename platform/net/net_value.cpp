/*
 * Converts between the std::any arguments that game components use and the NetValue variants that
 * travel, and prints NetValues as JSON-like text. ToNetArray and ToNetArgs are the two directions,
 * and matching is by exact type in both. Describe walks nested arrays and maps recursively through
 * DescribeInto, appending to one string.
 */
#include "platform/net/net_value.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::optional<int32_t> IntOf(const NetMap& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    // Only a stored int32_t counts: a bool true or a float 2.0 under the key gives nullopt, as a
    // missing key does.
    if (const int32_t* i = it->second.get<int32_t>()) return *i;
    return std::nullopt;
}

bool ToNetArray(const NetArgs& args, NetArray& out, std::string& why) {
    out.clear();
    out.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::any& a = args[i];
        // any_cast matches the exact type and never converts, so a size_t or an unsigned fails the
        // whole call. On failure, out keeps the elements converted before the bad one.
        if (const int* v = std::any_cast<int>(&a)) out.emplace_back(static_cast<int32_t>(*v));
        else if (const float* f = std::any_cast<float>(&a)) out.emplace_back(*f);
        else if (const bool* b = std::any_cast<bool>(&a)) out.emplace_back(*b);
        else if (const double* d = std::any_cast<double>(&a)) out.emplace_back(*d);
        else if (const std::string* s = std::any_cast<std::string>(&a)) out.emplace_back(*s);
        else if (const char* const* c = std::any_cast<const char*>(&a)) out.emplace_back(std::string(*c ? *c : ""));
        else if (const NetValue* n = std::any_cast<NetValue>(&a)) out.push_back(*n);
        else {
            why = "element " + std::to_string(i) + " is neither an int, float, bool, double nor a string";
            return false;
        }
    }
    return true;
}

NetArgs ToNetArgs(const NetArray& values) {
    NetArgs out;
    out.reserve(values.size());
    for (const NetValue& v : values) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // Null, arrays and maps fall to the last branch and are wrapped as the whole
                // NetValue, which ToNetArray accepts again unchanged.
                if constexpr (std::is_same_v<T, int32_t>) out.emplace_back(static_cast<int>(x));
                else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                                   std::is_same_v<T, std::string>)
                    out.emplace_back(x);
                else
                    out.emplace_back(v);
            },
            v.value);
    }
    return out;
}

namespace {
void Quote(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // The cast keeps UTF-8 bytes of 0x80 and above intact; as a signed char they would be
        // negative and turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20) out += '?';
        else out += c;
    }
    out += '"';
}

void DescribeInto(std::string& out, const NetValue& value) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) out += "null";
            else if constexpr (std::is_same_v<T, bool>) out += x ? "true" : "false";
            else if constexpr (std::is_same_v<T, int32_t>) out += std::to_string(x);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                char buf[32];
                // %g keeps six significant digits, so 1234567.0 prints as 1.23457e+06, and a float
                // 2.0 prints as 2, just like the int.
                std::snprintf(buf, sizeof buf, "%g", static_cast<double>(x));
                out += buf;
            } else if constexpr (std::is_same_v<T, std::string>) Quote(out, x);
            else if constexpr (std::is_same_v<T, NetArray>) {
                out += '[';
                for (size_t i = 0; i < x.size(); ++i) {
                    if (i) out += ", ";
                    DescribeInto(out, x[i]);
                }
                out += ']';
            } else {
                out += '{';
                bool first = true;
                for (const auto& [k, v] : x) {
                    if (!first) out += ", ";
                    first = false;
                    Quote(out, k);
                    out += ": ";
                    DescribeInto(out, v);
                }
                out += '}';
            }
        },
        value.value);
}
}  // namespace

std::string Describe(const NetValue& value) {
    std::string out;
    DescribeInto(out, value);
    return out;
}

std::string Describe(const NetMap& map) { return Describe(NetValue(map)); }

}  // namespace engine
