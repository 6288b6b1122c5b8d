#pragma once
// The kit AI drivers' route arithmetic: throttle from where the aim point lies and how hard the
// car steers, braking by the waypoint's speed limits, and the sideways escape offset.
#include "platform/math/math.h"
#include "race/kit_car_interfaces.h"

namespace Velomark::AI {

using Interfaces::eAIRoadPosition;

struct ThrottleInput {
    engine::Vector3 aim;  // the aim point in the car's axes
    float steer = 0;
    bool reversing = false;
    float speedKm = 0;
    float softBrakeSpeed = 0;
    float hardBrakeSpeed = 0;
};

struct ThrottleResult {
    float throttle = 0;
    bool braking = false;
};

// The Pro driver: the speed factor scales the steering penalty and a brake factor multiplies
// the throttle when the car is over a limit.
ThrottleResult ProThrottle(const ThrottleInput& in, float speedFactor, float softBrakeFactor, float hardBrakeFactor);

// The Basic driver: a bonus multiplies the throttle and a brake factor replaces it.
ThrottleResult BasicThrottle(const ThrottleInput& in, float bonus, float softBrakeFactor, float hardBrakeFactor);

// The unsmoothed steer toward an aim point in the car's axes: its sideways share.
float SteerToward(const engine::Vector3& aim);

struct EscapeState {
    eAIRoadPosition current = eAIRoadPosition::UnKnown;
    eAIRoadPosition old = eAIRoadPosition::UnKnown;
};

// The sideways offset of the aim point at a waypoint, within the road's width on the side the
// car is on. `random(lo, hi)` draws uniformly.
template <class Random>
float ThinkNewEscapePoint(float wideLeft, float wideRight, int waypointIndex, float calculated, float escapeFactor,
                          EscapeState& state, Random&& random);

}  // namespace Velomark::AI

#include "cars/kit/kit_route_escape.inl"
