#pragma once
// The other players' cars move by the states their owners send 10-20 times a second: each
// state is stamped with the shared clock, and a copy is drawn a little in the past, between the
// two states around that moment, so it glides rather than jumps. Past the newest state it keeps
// going on the last velocity for a short while, then holds.
#include <deque>
#include <optional>

#include "platform/math/math.h"

namespace Velomark {

struct CarState {
    double time = 0.0;  // shared clock, seconds
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;
};

class CarStateBuffer {
public:
    static constexpr size_t kCapacity = 32;
    // How far a copy runs on past the newest state before it holds.
    static constexpr double kMaxExtrapolation = 0.25;

    // False (and nothing kept) for a state that is not finite or not newer than the newest.
    bool Add(const CarState& state);
    // The pose at a moment of the shared clock; nothing before the first state arrives.
    std::optional<CarState> Sample(double time) const;
    size_t size() const { return states_.size(); }
    void Clear() { states_.clear(); }

private:
    std::deque<CarState> states_;
};

}  // namespace Velomark
