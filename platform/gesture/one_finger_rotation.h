#pragma once
// One finger turning about a point on the screen, as a knob is turned: each frame the finger
// moves, the angle it swept about the pivot is reported as a rotation step. Degrees clockwise on
// screen are positive, as the UI turns elements. A second finger ends the gesture until every
// finger has lifted; a finger too near the pivot (where the angle means nothing) is not counted
// until it is out again.
#include <functional>
#include <optional>

#include "platform/gesture/gestures.h"
#include "platform/math/vector2.h"

namespace engine {

class OneFingerRotation : public GestureRecognizer {
public:
    struct Step {
        float deltaDegrees = 0.0f;  // since the previous step
        float totalDegrees = 0.0f;  // since the finger went down
        Vector2 position;           // the finger, screen pixels from the bottom-left
    };
    std::function<void(const Step&)> onRotation;

    // The point the finger turns about, in screen pixels; unset, the screen's centre.
    std::optional<Vector2> pivot;
    // What the finger must sweep before the first step, so a tap's wobble turns nothing; that
    // first step carries the whole sweep.
    float startDegrees = 3.0f;
    // Nearer the pivot than this share of the screen's smaller side, the finger is not counted.
    float deadRadiusShare = 0.04f;

    bool recognized() const { return recognized_; }

    void OnTouches(const std::vector<Touch>& touches) override;

private:
    Vector2 Pivot() const;
    // The finger's angle about the pivot (degrees clockwise), or nothing inside the dead radius.
    std::optional<float> AngleOf(const Vector2& position) const;
    void Reset();

    int finger_ = -1;  // the finger followed; -1 when none
    bool blocked_ = false;  // a second finger came: wait until none is down
    bool recognized_ = false;
    std::optional<float> lastAngle_;
    float total_ = 0.0f;
};

}  // namespace engine
