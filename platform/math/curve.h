#pragma once
// Keyframed float curves: tuning tables (torque by rpm, grip by slip), easing and fades.
// Between two keys the value follows a cubic Hermite segment shaped by the first key's out
// tangent and the second key's in tangent (slopes in value per unit of time). An infinite
// tangent on either side makes the segment a step that holds the first key's value.
// Outside the keys the curve holds the end values unless a wrap mode repeats it.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    std::string ToString() const;
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class CurveWrapMode {
    Clamp,     // hold the first/last value
    Loop,      // repeat the key range
    PingPong,  // repeat it forwards then backwards
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; keys sharing a time are kept in the order given (a jump).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    // Index of the new key, or -1 when a key already sits at that time (the curve is unchanged).
    int AddKey(const Keyframe& key);
    // The new key's tangents follow its neighbours (the slope between them, or towards the only
    // one), so inserting a point on a smooth curve keeps it smooth.
    int AddKey(float time, float value);
    // Throws std::out_of_range for a bad index.
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);

    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Throws std::out_of_range for a bad index.
    const Keyframe& operator[](int index) const;

    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    // Straight line between two points (constant slope, continued by Loop/PingPong only).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, S-shaped between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float WrapTime(float time) const;
    std::vector<Keyframe> keys_;
};

}  // namespace engine
