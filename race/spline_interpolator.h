#pragma once
// A Catmull-Rom spline over timed nodes. The race manager builds its distance points from one
// laid through the waypoints; while started, the interpolator also carries its own object along
// the curve.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace Velomark::Helpers {

struct MathUtils {
    // Eased parameter with ease-in k1 and ease-out k2; (0, 1) is the identity.
    static float Ease(float t, float k1, float k2);
    static engine::Quaternion GetQuatSquad(float t, const engine::Quaternion& q0, const engine::Quaternion& q1,
                                           const engine::Quaternion& a0, const engine::Quaternion& a1);
    static engine::Quaternion GetSquadIntermediate(const engine::Quaternion& q0, const engine::Quaternion& q1,
                                                   const engine::Quaternion& q2);
    static engine::Quaternion QuatLog(const engine::Quaternion& q);
    static engine::Quaternion QuatExp(const engine::Quaternion& q);
};

enum class eEndPointsMode { AUTO = 0, AUTOCLOSED = 1, EXPLICIT = 2 };
enum class eWrapMode { ONCE = 0, LOOP = 1 };

struct SplineNode {
    engine::Vector3 Point;
    engine::Quaternion Rot;
    float Time = 0.0f;
    engine::Vector2 EaseIO;
};

class SplineInterpolator : public engine::Behaviour {
public:
    using OnEndCallback = std::function<void()>;

    eEndPointsMode mEndPointsMode = eEndPointsMode::AUTO;
    std::vector<SplineNode> mNodes;
    std::string mState = "Reset";
    bool mRotations = false;
    OnEndCallback mOnEndCallback;
    float mCurrentTime = 0.0f;
    int mCurrentIdx = 1;

    void Awake() override { Reset(); }
    void Update() override;

    void Reset();
    // Misuse (adding or changing mode after the start, too few points) throws std::logic_error.
    void AddPoint(const engine::Vector3& pos, const engine::Quaternion& quat, float timeInSeconds,
                  const engine::Vector2& easeInOut);
    void SetExplicitMode();
    void SetAutoCloseMode(float joiningPointTime);
    void StartInterpolation(OnEndCallback endCallback, bool bRotations, eWrapMode mode);

    // The curve's point at a time on the prepared nodes; times outside the curve give its ends.
    engine::Vector3 GetHermiteAtTime(float timeParam) const;

private:
    engine::Vector3 GetHermiteInternal(int idxFirstPoint, float t) const;
    engine::Quaternion GetSquad(int idxFirstPoint, float t) const;
    float SegmentParameter(int i, float time) const;
};

}  // namespace Velomark::Helpers
