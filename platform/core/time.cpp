/*
 * Answers time queries from the clock of the current Runtime, looked up afresh on each call.
 * Without a runtime the reads fall back to neutral values, such as 0 for times, 0.02 for the fixed
 * step and 1 for the scale. Real time ignores the runtime and counts from a steady clock.
 */
#include "platform/core/time.h"

#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {
namespace {
const Runtime::Clock* ClockOrNull() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->clock : nullptr;
}
// Set during static initialization, so real time counts from program load and not from the first
// runtime.
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

float Time::deltaTime() {
    const auto* c = ClockOrNull();
    if (!c) return 0.0f;
    return c->inFixedStep ? c->fixedDeltaTime : c->deltaTime;
}
float Time::time() {
    const auto* c = ClockOrNull();
    if (!c) return 0.0f;
    return float(c->inFixedStep ? c->fixedTime : c->time);
}
float Time::unscaledDeltaTime() {
    const auto* c = ClockOrNull();
    return c ? c->unscaledDeltaTime : 0.0f;
}
float Time::unscaledTime() {
    const auto* c = ClockOrNull();
    return c ? float(c->unscaledTime) : 0.0f;
}
float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_start).count();
}
float Time::fixedDeltaTime() {
    const auto* c = ClockOrNull();
    return c ? c->fixedDeltaTime : 0.02f;
}
float Time::fixedTime() {
    const auto* c = ClockOrNull();
    return c ? float(c->fixedTime) : 0.0f;
}
// Subtracts in the clock's own type and narrows to float last.
float Time::timeSinceLevelLoad() {
    const auto* c = ClockOrNull();
    return c ? float(c->time - c->levelLoadTime) : 0.0f;
}
float Time::timeScale() {
    const auto* c = ClockOrNull();
    return c ? c->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    // NaN and infinity fail the finite test; 0 is accepted. A rejected value leaves the old scale
    // in force.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time scale must be a finite number of at least 0; kept " + std::to_string(rt->clock.timeScale));
        return;
    }
    rt->clock.timeScale = scale;
}
long Time::frameCount() {
    const auto* c = ClockOrNull();
    return c ? c->frame : 0;
}
bool Time::inFixedTimeStep() {
    const auto* c = ClockOrNull();
    return c && c->inFixedStep;
}

}  // namespace engine
