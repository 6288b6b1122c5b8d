/*
 * Turns one finger's path into signed angle steps about a pivot. OnTouches picks the finger that
 * begins, takes its angle from AngleOf, and adds the wrapped difference from lastAngle_ to total_.
 * Nothing is reported until total_ passes startDegrees, and losing the finger clears the whole
 * gesture through Reset.
 */
#include "platform/gesture/one_finger_rotation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"

namespace engine {

namespace {

bool Down(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// The same turn, brought into (-180, 180].
float Wrapped(float degrees) {
    // Gives the shorter way round: from 179 to -179 the raw difference is -358, which becomes 2.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

Vector2 OneFingerRotation::Pivot() const {
    if (pivot) return *pivot;
    return Vector2(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f);
}

std::optional<float> OneFingerRotation::AngleOf(const Vector2& position) const {
    const Vector2 p = Pivot();
    const float dx = position.x - p.x, dy = position.y - p.y;
    // On a 1000 by 600 screen the default share gives about 24 pixels. The check below compares
    // squares, so it needs no root.
    const float dead = deadRadiusShare * float(std::min(Screen::width(), Screen::height()));
    if (!std::isfinite(dx) || !std::isfinite(dy) || dx * dx + dy * dy < dead * dead) return std::nullopt;
    // Screen y is up, so the mathematical angle turns anticlockwise; clockwise is its negative.
    return -std::atan2(dy, dx) * 180.0f / 3.14159265358979f;
}

// Leaves blocked_ alone, since the wait for all fingers to lift must outlast the gesture.
void OneFingerRotation::Reset() {
    finger_ = -1;
    recognized_ = false;
    lastAngle_.reset();
    total_ = 0.0f;
}

void OneFingerRotation::OnTouches(const std::vector<Touch>& touches) {
    const long down = std::count_if(touches.begin(), touches.end(), Down);
    if (blocked_) {
        if (down == 0) blocked_ = false;
        return;
    }
    if (down > 1) {
        Reset();
        blocked_ = true;
        return;
    }
    const Touch* followed = nullptr;
    for (const Touch& t : touches) {
        if (finger_ < 0 && t.phase == TouchPhase::Began) finger_ = t.fingerId;
        if (t.fingerId == finger_) followed = &t;
    }
    if (!followed) {
        Reset();
        return;
    }
    if (!Down(*followed)) {
        Reset();
        return;
    }
    const std::optional<float> angle = AngleOf(followed->position);
    if (!angle) {
        lastAngle_.reset();  // through the middle: start counting afresh on the way out
        return;
    }
    if (!lastAngle_) {
        lastAngle_ = angle;
        return;
    }
    const float delta = Wrapped(*angle - *lastAngle_);
    lastAngle_ = angle;
    if (delta == 0.0f) return;
    total_ += delta;
    // With sweeps of 1.5 and then 2 degrees, the first is held back and the second reports 3.5 as
    // both delta and total; 1 more reports 1 and 4.5.
    if (!recognized_) {
        if (std::fabs(total_) < startDegrees) return;
        recognized_ = true;
        if (onRotation) onRotation(Step{total_, total_, followed->position});
        return;
    }
    if (onRotation) onRotation(Step{delta, total_, followed->position});
}

}  // namespace engine
