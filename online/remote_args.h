#pragma once
// Reading the arguments of a remote call from a peer: each value is taken only when it is there
// and of the type the call expects, so a short, long or mistyped call is refused, not guessed at.
#include <any>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cars/car_seams.h"
#include "platform/core/log.h"

namespace Velomark {

using cars::RemoteArgs;

template <class T>
std::optional<T> RemoteArg(const RemoteArgs& args, size_t index) {
    if (index >= args.size()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&args[index])) return *value;
    return std::nullopt;
}

// A float argument that is a finite number (ints are taken as well: the wire has both).
inline std::optional<float> RemoteFiniteFloat(const RemoteArgs& args, size_t index) {
    std::optional<float> value = RemoteArg<float>(args, index);
    if (!value) {
        if (auto d = RemoteArg<double>(args, index)) value = static_cast<float>(*d);
        else if (auto i = RemoteArg<int>(args, index)) value = static_cast<float>(*i);
    }
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Racer names from peers are shown on screens: longer ones are cut to this many bytes.
inline constexpr size_t kMaxRemoteNameBytes = 64;

inline std::string BoundedName(std::string name) {
    if (name.size() > kMaxRemoteNameBytes) {
        name.resize(kMaxRemoteNameBytes);
        // Never end in the middle of a character.
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
        if (!name.empty() && (static_cast<unsigned char>(name.back()) & 0x80)) name.pop_back();
    }
    return name;
}

}  // namespace Velomark
