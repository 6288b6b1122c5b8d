/*
 * Keeps keyframes sorted by time and evaluates the curve between them as cubic Hermite segments.
 * Evaluate maps the time into the key range with WrapTime, finds the surrounding pair by binary
 * search and blends it in Hermite. The search depends on the order that SetKeys establishes and
 * AddKey preserves by inserting in place. Linear, EaseInOut and Constant build their keys through
 * TwoKeys.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math/index_error.h"
#include "platform/math/mathf.h"

namespace engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    // A non-finite tangent on either side turns the segment into a step that holds the first value
    // until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // Must be positive. It also scales the tangents below from value per unit of time to the 0..1
    // segment: keys (0, 0) and (2, 10) with flat tangents give 5 at time 1.
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// With keys from 1 to 3, time 3.5 becomes 1.5 under Loop and 2.5 under PingPong. Clamp returns the
// time unchanged and leaves the end checks in Evaluate to pick the value.
float WrapInto(CurveWrapMode mode, float time, float start, float span) {
    switch (mode) {
        case CurveWrapMode::Loop: return start + Mathf::Repeat(time - start, span);
        case CurveWrapMode::PingPong: return start + Mathf::PingPong(time - start, span);
        case CurveWrapMode::Clamp: break;
    }
    return time;
}

// One key, or two with a slope between them; equal times collapse to the first point.
AnimationCurve TwoKeys(float t0, float v0, float t1, float v1, float slope) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
    return AnimationCurve{Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)};
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys sharing a time keep the order given. Between the outer keys this makes a
    // jump, and the last of them supplies the value at that exact time.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    keys_ = std::move(keys);
}

// Needs at least one key; Evaluate handles empty and single-key curves before calling it.
float AnimationCurve::WrapTime(float time) const {
    const float start = keys_.front().time, end = keys_.back().time;
    if (time < start) return WrapInto(preWrapMode, time, start, end - start);
    if (time > end) return WrapInto(postWrapMode, time, start, end - start);
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    time = WrapTime(time);
    // Written so that NaN lands on the first key instead of an out-of-range segment.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (!(time < keys_.back().time)) return keys_.back().value;
    // First key strictly after time: the segment before it has a positive length even when
    // several keys share a time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierThan);
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    // A second key at the same time is refused with -1 and the curve stays unchanged, whereas
    // SetKeys accepts such duplicates.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() afterwards
    return static_cast<int>(inserted - keys_.begin());
}

// Gives the new key a slope taken from its neighbours, whose own tangents stay as they were.
// Adding (1, 3) between (0, 0) and (2, 4) gives slope 2; at either end the line to the single
// neighbour is used.
int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    const size_t i = static_cast<size_t>(index);
    const Keyframe* prev = i > 0 ? &keys_[i - 1] : nullptr;
    const Keyframe* next = i + 1 < keys_.size() ? &keys_[i + 1] : nullptr;
    float slope = 0.0f;
    if (prev && next) {
        // The divisor is not zero, because the key just inserted lies strictly between the two
        // times.
        slope = (next->value - prev->value) / (next->time - prev->time);
    } else if (prev) {
        slope = (value - prev->value) / (time - prev->time);
    } else if (next) {
        slope = (next->value - value) / (next->time - time);
    }
    keys_[i].inTangent = keys_[i].outTangent = slope;
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) detail::ThrowIndexOutOfRange("AnimationCurve key", index);
    keys_.erase(keys_.begin() + index);
}

// The reference points into the key storage, so adding, removing or replacing keys can invalidate
// it.
const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) detail::ThrowIndexOutOfRange("AnimationCurve key", index);
    return keys_[static_cast<size_t>(index)];
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero; TwoKeys then keeps just the first point. Reversed times
    // work too, as the slope is the same and the keys get sorted.
    const float slope = timeStart == timeEnd ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, slope);
}

// Flat tangents at both ends give a slow start and finish: a quarter of the way through, the value
// has covered only about 16% of its change.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, 0.0f);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return TwoKeys(timeStart, value, timeEnd, value, 0.0f);
}

}  // namespace engine
