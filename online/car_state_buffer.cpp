/*
 * Keeps a short history of car states and works out a pose for a requested moment. Add turns away
 * whatever would break the time order or spread NaN through the blends. Sample relies on that and
 * holds, blends or runs ahead, depending on where the moment falls.
 */
#include "online/car_state_buffer.h"

#include <algorithm>
#include <cmath>

namespace Velomark {

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(const CarState& s) {
    const engine::Quaternion& q = s.rotation;
    return std::isfinite(s.time) && Finite(s.position) && Finite(s.velocity) && Finite(s.angularVelocity) &&
           std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

bool CarStateBuffer::Add(const CarState& state) {
    if (!Finite(state)) return false;
    // The stream is unordered: a late state is older than what the copy already shows.
    if (!states_.empty() && state.time <= states_.back().time) return false;
    states_.push_back(state);
    while (states_.size() > kCapacity) states_.pop_front();
    return true;
}

std::optional<CarState> CarStateBuffer::Sample(double time) const {
    if (states_.empty()) return std::nullopt;
    // Besides holding the oldest pose, this ensures that the search below never ends at begin(),
    // so after - 1 exists.
    if (time <= states_.front().time) return states_.front();
    const CarState& newest = states_.back();
    if (time >= newest.time) {
        CarState ahead = newest;
        // Newest at 10.0 and a moment of 10.4 give 0.25, not 0.4: at 20 units a second the car
        // runs on 5 units and stays there.
        const float dt = static_cast<float>(std::min(time - newest.time, kMaxExtrapolation));
        ahead.position = newest.position + newest.velocity * dt;
        const float speed = newest.angularVelocity.magnitude();
        if (speed > 1e-5f) {
            const float degrees = speed * dt * (180.0f / 3.14159265f);
            ahead.rotation = engine::Quaternion::AngleAxis(degrees, newest.angularVelocity / speed) * newest.rotation;
        }
        ahead.time = time;
        return ahead;
    }
    // The first state after the moment, and the one before it.
    auto after = std::upper_bound(states_.begin(), states_.end(), time,
                                  [](double t, const CarState& s) { return t < s.time; });
    const CarState& b = *after;
    const CarState& a = *(after - 1);
    // States at 10.0 and 10.1 and a moment of 10.025 give 0.25. The divisor is above zero because
    // Add refuses equal times.
    const float t = static_cast<float>((time - a.time) / (b.time - a.time));
    CarState mid;
    mid.time = time;
    mid.position = engine::Vector3::Lerp(a.position, b.position, t);
    mid.rotation = engine::Quaternion::Slerp(a.rotation, b.rotation, t);
    mid.velocity = engine::Vector3::Lerp(a.velocity, b.velocity, t);
    mid.angularVelocity = engine::Vector3::Lerp(a.angularVelocity, b.angularVelocity, t);
    return mid;
}

}  // namespace Velomark
