#pragma once
// An on-screen steering wheel: a finger on it turns it to the finger's angle from straight up,
// and it springs back to the centre when nothing turns it.
#include <memory>
#include <string>

#include "platform/math/curve.h"
#include "template/touch/touch_items.h"

namespace Velomark {

class TouchWheel : public TouchItemBase {
public:
    engine::Ref<GlidepadManager> glidepadManager;
    float MaxAngle = 105.0f;
    bool UseSensitivityCurve = false;
    engine::AnimationCurve SensitivityCurve;
    float CenterSpeed = 5.0f;
    std::shared_ptr<const engine::Texture> WheelTexture;
    engine::Vector2 WheelSize{200.0f, 200.0f};
    engine::Color TextureColor = engine::Color::white();
    std::shared_ptr<const engine::Texture> DbgTouchMask;
    engine::Color TextureColorWithAlpha = engine::Color::white();
    // Emptied by every drawing pass; while empty the wheel centres.
    std::string TurnRotation;
    engine::Vector2 rotatePivot;
    engine::Vector2 posWheel;
    engine::Rect rectWheel;
    engine::Rect rectPivot;
    engine::Vector2 WheelPivot{200.0f, 200.0f};
    float AlignLeft = 0.0f;
    float AlignTop = 0.0f;
    float sH = 0.0f;
    float sW = 0.0f;
    int TouchData = -1;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
};

}  // namespace Velomark
