/*
 * Turns an aim point in the car's axes into steer and throttle. Both drivers start from the aim's
 * forward share, take off a steering penalty, then let OverLimit decide whether a brake factor
 * applies.
 */
#include "cars/kit/kit_route.h"

#include <cmath>

namespace Velomark::AI {
namespace {

// An aim of (3, 0, 4) has length 5 and gives 0.8; a point behind the car gives a negative share.
// Zero length gives 0 instead of dividing by zero.
float AheadShare(const engine::Vector3& aim) {
    const float len = aim.magnitude();
    return len > 0 ? aim.z / len : 0;
}

// Which speed limit the car is over: 0 none, 1 the soft one, 2 the hard one.
int OverLimit(const ThrottleInput& in) {
    // A soft limit of zero or less turns off the hard limit as well.
    if (in.softBrakeSpeed <= 0) return 0;
    if (in.speedKm > in.hardBrakeSpeed) return 2;
    if (in.speedKm > in.softBrakeSpeed) return 1;
    return 0;
}

}  // namespace

float SteerToward(const engine::Vector3& aim) {
    const float len = aim.magnitude();
    return len > 0 ? aim.x / len : 0;
}

ThrottleResult ProThrottle(const ThrottleInput& in, float speedFactor, float softBrakeFactor, float hardBrakeFactor) {
    if (std::fabs(in.steer) >= 1.5f) return {0, false};
    ThrottleResult r;
    r.throttle = in.reversing ? -1 : AheadShare(in.aim) - 0.5f * std::fabs(in.steer) * speedFactor;
    const int over = OverLimit(in);
    if (over == 1) r.throttle *= softBrakeFactor;
    if (over == 2) r.throttle *= hardBrakeFactor;
    r.braking = over != 0;
    return r;
}

ThrottleResult BasicThrottle(const ThrottleInput& in, float bonus, float softBrakeFactor, float hardBrakeFactor) {
    if (std::fabs(in.steer) >= 1.5f) return {0, false};
    ThrottleResult r;
    r.throttle = in.reversing ? -1 : (AheadShare(in.aim) - 0.5f * std::fabs(in.steer)) * bonus;
    const int over = OverLimit(in);
    // Over a limit the factor replaces even the -1 of reversing.
    if (over == 1) r.throttle = softBrakeFactor;
    if (over == 2) r.throttle = hardBrakeFactor;
    r.braking = over != 0;
    return r;
}

}  // namespace Velomark::AI
