/*
 * Moves its object along a smooth curve through timed nodes, with optional rotation. Reset comes
 * first, then the points, then an end mode if wanted, and StartInterpolation last; after that
 * Update advances the clock and places the object on the current segment. The curve needs a
 * neighbour on both sides of a segment, so the prepared list carries one extra node at each end
 * and segments run from index 1 to size - 3. The text in mState guards this order, and adding
 * points after the start throws.
 */
#include "race/spline_interpolator.h"

#include <cmath>
#include <stdexcept>

namespace Velomark::Helpers {

using engine::Quaternion;
using engine::Vector3;

// Maps t to an eased value that speeds up until k1, runs evenly to k2 and slows down after it.
// Dividing by f, the raw value at t = 1, makes the result end at 1. For 0.25 and 0.75 f is about
// 0.818, and t = 0.5 gives 0.409 / 0.818 = 0.5. The pair 0 and 1 returns t unchanged.
float MathUtils::Ease(float t, float k1, float k2) {
    constexpr float kPi = engine::Mathf::PI;
    const float f = k1 * 2.0f / kPi + k2 - k1 + (1.0f - k2) * 2.0f / kPi;
    float s;
    // An ease-in or ease-out of no length is linear there: the curved formulas would divide by
    // zero (at t = 1 with the identity pair every caller passes).
    if (t < k1 && k1 > 0.0f) {
        s = k1 * (2.0f / kPi) * (std::sin((t / k1) * kPi / 2.0f - kPi / 2.0f) + 1.0f);
    } else if (t < k2 || k2 >= 1.0f) {
        s = 2.0f * k1 / kPi + t - k1;
    } else {
        s = 2.0f * k1 / kPi + k2 - k1 + ((1.0f - k2) * (2.0f / kPi)) * std::sin(((t - k2) / (1.0f - k2)) * kPi / 2.0f);
    }
    return s / f;
}

Quaternion MathUtils::QuatLog(const Quaternion& q) {
    // Rounding can push w slightly past 1, where acos would return NaN. The input is expected to
    // be a unit quaternion.
    const float a = std::acos(engine::Mathf::Clamp(q.w, -1.0f, 1.0f));
    const float sina = std::sin(a);
    Quaternion ret(0, 0, 0, 0);
    if (sina > 0.0f) {
        ret.x = a * q.x / sina;
        ret.y = a * q.y / sina;
        ret.z = a * q.z / sina;
    }
    return ret;
}

Quaternion MathUtils::QuatExp(const Quaternion& q) {
    const float a = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    const float sina = std::sin(a);
    // Undoes QuatLog. A zero vector part skips the division and leaves the identity, and the
    // input's w is not read.
    Quaternion ret(0, 0, 0, std::cos(a));
    if (a > 0.0f) {
        ret.x = sina * q.x / a;
        ret.y = sina * q.y / a;
        ret.z = sina * q.z / a;
    }
    return ret;
}

// Gives the control rotation at q1 by averaging the turns towards both neighbours in log space.
// When they are equal and opposite they cancel and the result is q1 itself, so evenly spaced
// rotations get no extra bend.
Quaternion MathUtils::GetSquadIntermediate(const Quaternion& q0, const Quaternion& q1, const Quaternion& q2) {
    const Quaternion q1Inv = Quaternion::Inverse(q1.AsRotation());
    const Quaternion p0 = QuatLog(q1Inv * q0);
    const Quaternion p2 = QuatLog(q1Inv * q2);
    const Quaternion sum(-0.25f * (p0.x + p2.x), -0.25f * (p0.y + p2.y), -0.25f * (p0.z + p2.z),
                         -0.25f * (p0.w + p2.w));
    return q1 * QuatExp(sum);
}

Quaternion MathUtils::GetQuatSquad(float t, const Quaternion& q0, const Quaternion& q1, const Quaternion& a0,
                                   const Quaternion& a1) {
    // This weight is 0 at t = 0 and t = 1 and peaks at 0.5 halfway, so the control rotations bend
    // the path without moving its ends off q0 and q1.
    const float slerpT = 2.0f * t * (1.0f - t);
    const Quaternion p = Quaternion::Slerp(q0, q1, t);
    const Quaternion q = Quaternion::Slerp(a0, a1, t);
    return Quaternion::Slerp(p, q, slerpT);
}

void SplineInterpolator::Reset() {
    mNodes.clear();
    mState = "Reset";
    mCurrentTime = 0.0f;
    // Index 0 will be the extra leading node, so the first segment to play starts at 1.
    mCurrentIdx = 1;
    mRotations = false;
    mEndPointsMode = eEndPointsMode::AUTO;
}

void SplineInterpolator::AddPoint(const Vector3& pos, const Quaternion& quat, float timeInSeconds,
                                  const engine::Vector2& easeInOut) {
    if (mState != "Reset") throw std::logic_error("Cannot add points after start");
    // Nodes must be added in ascending time, because Update and GetHermiteAtTime find the segment
    // by comparing times in list order.
    mNodes.push_back(SplineNode{pos, quat, timeInSeconds, easeInOut});
}

void SplineInterpolator::SetExplicitMode() { mEndPointsMode = eEndPointsMode::EXPLICIT; }

void SplineInterpolator::SetAutoCloseMode(float joiningPointTime) {
    if (mState != "Reset") throw std::logic_error("Cannot change mode after start");
    // The curve needs a first segment to measure the extra end nodes by.
    if (mNodes.size() < 2) throw std::logic_error("Invalid number of points");
    mEndPointsMode = eEndPointsMode::AUTOCLOSED;

    // The loop is closed by repeating the first node at the joining time, so A, B, C becomes A, B,
    // C, A before the extra ends are added.
    SplineNode closing = mNodes.front();
    closing.Time = joiningPointTime;
    mNodes.push_back(closing);

    const size_t last = mNodes.size() - 1;
    const Vector3 first = mNodes[0].Point;
    const float firstLength = (mNodes[1].Point - mNodes[0].Point).magnitude();
    const float lastLength = (mNodes[last].Point - mNodes[last - 1].Point).magnitude();

    SplineNode before = mNodes[0];
    // The extra ends are placed so that the curve leaves and reaches the joint in the same
    // direction. With A (0,0), B (2,0) and C (0,4), they are (0,2) and (4,0), giving tangents
    // (1,-1) and (2,-2) and so no corner.
    before.Point = first + (mNodes[last - 1].Point - mNodes[last].Point).normalized() * firstLength;
    SplineNode after = mNodes[last];
    after.Point = first + (mNodes[1].Point - mNodes[0].Point).normalized() * lastLength;

    mNodes.insert(mNodes.begin(), before);
    mNodes.push_back(after);
}

void SplineInterpolator::StartInterpolation(OnEndCallback endCallback, bool bRotations, eWrapMode mode) {
    if (mState != "Reset") throw std::logic_error("First reset, add points and then call here");
    mState = mode == eWrapMode::ONCE ? "Once" : "Loop";
    mRotations = bRotations;
    mOnEndCallback = std::move(endCallback);

    if (mNodes.size() < 2) throw std::logic_error("Invalid number of points");
    if (mRotations) {
        for (size_t i = 1; i < mNodes.size(); ++i) {
            Quaternion& q = mNodes[i].Rot;
            // A quaternion and its negation are the same rotation, so the sign is chosen to keep
            // neighbours close and avoid turning the long way round. This runs before the AUTO
            // copies are made, so they inherit the sign.
            if (Quaternion::Dot(q, mNodes[i - 1].Rot) < 0.0f) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
        }
    }
    if (mEndPointsMode == eEndPointsMode::AUTO) {
        // The end nodes are doubled to serve as their own neighbours. In explicit mode the
        // caller's first and last nodes take that role, hence the minimum of 4. A closed curve
        // already has its extra ends.
        mNodes.insert(mNodes.begin(), mNodes.front());
        mNodes.push_back(mNodes.back());
    } else if (mEndPointsMode == eEndPointsMode::EXPLICIT && mNodes.size() < 4) {
        throw std::logic_error("Invalid number of points");
    }
}

float SplineInterpolator::SegmentParameter(int i, float time) const {
    const SplineNode& a = mNodes[static_cast<size_t>(i)];
    const SplineNode& b = mNodes[static_cast<size_t>(i) + 1];
    const float span = b.Time - a.Time;
    // Two nodes at the same time are one point; a zero span would divide to NaN.
    const float u = span != 0.0f ? (time - a.Time) / span : 0.0f;
    // Easing comes from the node where the segment starts. Between nodes at times 2 and 4, time 3
    // gives 0.5 before easing.
    return MathUtils::Ease(u, a.EaseIO.x, a.EaseIO.y);
}

// Requires an index from 1 to size - 3, since it reads one node before it and two after.
Vector3 SplineInterpolator::GetHermiteInternal(int idxFirstPoint, float t) const {
    const size_t i = static_cast<size_t>(idxFirstPoint);
    const float t2 = t * t;
    const float t3 = t2 * t;
    const Vector3 P0 = mNodes[i - 1].Point;
    const Vector3 P1 = mNodes[i].Point;
    const Vector3 P2 = mNodes[i + 1].Point;
    const Vector3 P3 = mNodes[i + 2].Point;
    constexpr float tension = 0.5f;
    // Each tangent is half the line between a point's two neighbours. Adjoining segments therefore
    // share the tangent at their common point, and the path has no kink there.
    const Vector3 T1 = (P2 - P0) * tension;
    const Vector3 T2 = (P3 - P1) * tension;
    const float Blend1 = 2 * t3 - 3 * t2 + 1;
    const float Blend2 = -2 * t3 + 3 * t2;
    const float Blend3 = t3 - 2 * t2 + t;
    const float Blend4 = t3 - t2;
    return P1 * Blend1 + P2 * Blend2 + T1 * Blend3 + T2 * Blend4;
}

Quaternion SplineInterpolator::GetSquad(int idxFirstPoint, float t) const {
    const size_t i = static_cast<size_t>(idxFirstPoint);
    const Quaternion Q0 = mNodes[i - 1].Rot;
    const Quaternion Q1 = mNodes[i].Rot;
    const Quaternion Q2 = mNodes[i + 1].Rot;
    const Quaternion Q3 = mNodes[i + 2].Rot;
    // Each control rotation depends only on a node and its neighbours, so the segments on both
    // sides of a node use the same one and join smoothly.
    const Quaternion T1 = MathUtils::GetSquadIntermediate(Q0, Q1, Q2);
    const Quaternion T2 = MathUtils::GetSquadIntermediate(Q1, Q2, Q3);
    return MathUtils::GetQuatSquad(t, Q1, Q2, T1, T2);
}

Vector3 SplineInterpolator::GetHermiteAtTime(float timeParam) const {
    const int c = static_cast<int>(mNodes.size());
    // A prepared curve has a node before and after every real one; anything less has no segment.
    if (c < 4) return c > 0 ? mNodes[static_cast<size_t>(c > 1 ? c - 2 : 0)].Point : Vector3::zero();
    if (timeParam >= mNodes[static_cast<size_t>(c - 2)].Time) return mNodes[static_cast<size_t>(c - 2)].Point;
    // Before the first real node the segment search would step off the front of the list.
    if (timeParam <= mNodes[1].Time) return mNodes[1].Point;

    int k = 1;
    // Finds the first node later than the time; the segment starts one before it. With node times
    // 0, 0, 1, 2, 3, 3 and time 1.5, k stops at 3 and segment 2 is used. The checks above keep the
    // index from 1 to size - 3.
    for (; k < c - 2; ++k) {
        if (mNodes[static_cast<size_t>(k)].Time > timeParam) break;
    }
    const int i = k - 1;
    return GetHermiteInternal(i, SegmentParameter(i, timeParam));
}

void SplineInterpolator::Update() {
    const int c = static_cast<int>(mNodes.size());
    if (mState == "Reset" || mState == "Stopped" || c < 4) return;

    mCurrentTime += engine::Time::deltaTime();
    // At most one segment is passed per call, so a long frame catches up over the following ones.
    if (mCurrentTime >= mNodes[static_cast<size_t>(mCurrentIdx) + 1].Time) {
        if (mCurrentIdx < c - 3) {
            ++mCurrentIdx;
        } else if (mState != "Loop") {
            mState = "Stopped";
            // The object is set exactly on the last real node, since the frame may have overshot
            // it. The callback runs after this, when the object is in its final pose.
            transform().SetPosition(mNodes[static_cast<size_t>(c - 2)].Point);
            if (mRotations) transform().SetRotation(mNodes[static_cast<size_t>(c - 2)].Rot);
            if (mOnEndCallback) mOnEndCallback();
        } else {
            mCurrentIdx = 1;
            // Time beyond the end is dropped: a loop ending at 3 that is reached at 3.02 restarts
            // from 0, not 0.02.
            mCurrentTime = 0.0f;
        }
    }
    if (mState != "Stopped") {
        const float param = SegmentParameter(mCurrentIdx, mCurrentTime);
        transform().SetPosition(GetHermiteInternal(mCurrentIdx, param));
        if (mRotations) transform().SetRotation(GetSquad(mCurrentIdx, param));
    }
}

}  // namespace Velomark::Helpers
