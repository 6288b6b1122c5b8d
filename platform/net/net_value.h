#pragma once
// The one value type that crosses the wire: room and player properties, instantiation data and
// remote-call arguments are all made of these.
#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct NetValue;
using NetArray = std::vector<NetValue>;
using NetMap = std::map<std::string, NetValue>;

struct NetValue {
    using Storage = std::variant<std::monostate, bool, int32_t, float, double, std::string, NetArray, NetMap>;
    Storage value;

    NetValue() = default;
    NetValue(bool b) : value(b) {}
    NetValue(int32_t i) : value(i) {}
    NetValue(float f) : value(f) {}
    NetValue(double d) : value(d) {}
    NetValue(std::string s) : value(std::move(s)) {}
    NetValue(const char* s) : value(std::string(s)) {}
    NetValue(NetArray a) : value(std::move(a)) {}
    NetValue(NetMap m) : value(std::move(m)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
    template <class T>
    bool is() const { return std::holds_alternative<T>(value); }
    // The value when it holds exactly a T, else null.
    template <class T>
    const T* get() const { return std::get_if<T>(&value); }

    friend bool operator==(const NetValue& a, const NetValue& b) { return a.value == b.value; }
};

// An int property of a map ("m", "t", "score"), when present and an int.
std::optional<int32_t> IntOf(const NetMap& map, const std::string& key);

// Remote-call arguments and instantiation data as the game's components take them: each element
// an int, float, bool, double or std::string.
using NetArgs = std::vector<std::any>;

// False (and `why` says which element) when an element is of a kind the wire cannot carry.
bool ToNetArray(const NetArgs& args, NetArray& out, std::string& why);
// Scalars become int, float, bool, double or std::string; null, arrays and maps stay NetValues.
NetArgs ToNetArgs(const NetArray& values);

// For logs and test failures: {"m": 0, "t": 2}.
std::string Describe(const NetValue& value);
std::string Describe(const NetMap& map);

}  // namespace engine
