#pragma once
#include <cmath>

namespace Velomark::AI {

template <class Random>
float ThinkNewEscapePoint(float wideLeft, float wideRight, int waypointIndex, float d, float escapeFactor,
                          EscapeState& state, Random&& random) {
    float width = 0;
    if (d > 0) {
        state.current = eAIRoadPosition::Left;
        width = wideLeft;
    } else if (d < 0) {
        state.current = eAIRoadPosition::Right;
        width = wideRight;
    }
    float escape = width <= std::fabs(escapeFactor) ? random(0.2f, width) : random(0.5f, escapeFactor);
    if (waypointIndex == 0) {
        escape = std::fabs(d) > width ? random(0.2f, width) : d;
        state.old = state.current;
    } else if (state.old == eAIRoadPosition::Right && state.current == eAIRoadPosition::Left) {
        state.current = eAIRoadPosition::Right;
    } else if (state.old == eAIRoadPosition::Left && state.current == eAIRoadPosition::Right) {
        state.current = eAIRoadPosition::Left;
    } else if (state.old == eAIRoadPosition::UnKnown) {
        state.old = state.current;
    }
    if (state.current == eAIRoadPosition::Left) escape = std::fabs(escape);
    if (state.current == eAIRoadPosition::Right) escape = -std::fabs(escape);
    return escape;
}

}  // namespace Velomark::AI
