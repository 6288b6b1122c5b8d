#include "template/touch/touch_wheel.h"

#include <cmath>

#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/ui/gui.h"
#include "template/touch/glidepad_manager.h"

namespace Velomark {

using engine::Mathf;
using engine::Vector2;

void TouchWheel::Awake() {
    if (!glidepadManager) glidepadManager = FindManager();
}

void TouchWheel::Update() {
    sW = static_cast<float>(engine::Screen::width());
    sH = static_cast<float>(engine::Screen::height());
    const engine::Vector3 p = transform().position();
    AlignLeft = Mathf::Clamp(p.x, 0.0f, 1.0f) * (sW - 0.5f * WheelSize.x);
    AlignTop = sH - WheelSize.y - Mathf::Clamp(p.y, -1.0f, 1.0f) * (sH - 0.5f * WheelSize.y);
    GlidepadManager* manager = glidepadManager.Get();
    if (!manager) return;

    if (CenterSpeed <= 1.0f) CenterSpeed = 1.0f;
    if (AlphaValue < 0.0f) AlphaValue = 0.0f;
    if (TurnRotation.empty()) {
        _CurrentAngle = Mathf::Lerp(_CurrentAngle, 0.0f, CenterSpeed * engine::Time::deltaTime());
        if (std::fabs(_CurrentAngle) < 0.05f) _CurrentAngle = 0.0f;
    }
    rectPivot = engine::Rect(AlignLeft, rectWheel.y, WheelSize.x, WheelSize.y);
    WheelPivot = Vector2(rectPivot.width * 0.5f, rectPivot.height * 0.5f);

    const auto& bank = manager->TouchBank;
    for (int i = 0; i < static_cast<int>(bank.size()); ++i) {
        const Vector2 at = bank[static_cast<std::size_t>(i)].Position;
        if (at.x > 0.0f && at.x < WheelSize.x + AlignLeft && at.y > 0.0f && at.y < WheelSize.y + (sH - AlignTop)) {
            TouchData = i;
            break;
        }
    }
    _IsPressed = false;
    if (TouchData >= 0 && TouchData < static_cast<int>(bank.size())) {
        const Vector2 at = bank[static_cast<std::size_t>(TouchData)].Position;
        Vector2 local(at.x - AlignLeft, sH - at.y - AlignTop);
        if (local.x >= 0.0f && local.x <= WheelSize.x && local.y >= 0.0f && local.y <= WheelSize.y) {
            local.y = WheelSize.y - local.y;
            const Vector2 fromPivot(local.x - WheelPivot.x, local.y - WheelPivot.y);
            float angle = Vector2::Angle(Vector2(0.0f, 1.0f), fromPivot);
            if (local.x <= WheelPivot.x) angle = -angle;
            _CurrentAngle = angle;
            _IsPressed = true;
        }
    }
    TextureColorWithAlpha = engine::Color(TextureColor.r, TextureColor.g, TextureColor.b, PressAlpha());

    _CurrentAngle = Mathf::Clamp(_CurrentAngle, -MaxAngle, MaxAngle);
    const float maxAngle = MaxAngle != 0.0f ? MaxAngle : 1.0f;
    if (UseSensitivityCurve) {
        const float sign = _CurrentAngle < 0.0f ? -1.0f : 1.0f;
        _CurrentFloat = sign * SensitivityCurve.Evaluate(std::fabs(_CurrentAngle) / maxAngle);
    } else {
        _CurrentFloat = Mathf::Clamp(_CurrentAngle / maxAngle, -1.0f, 1.0f);
    }
    _CurrentInt = _CurrentFloat > 0.0f ? 1 : (_CurrentFloat < 0.0f ? -1 : 0);
}

void TouchWheel::OnGUI() {
    TurnRotation.clear();
    rectWheel = engine::Rect(AlignLeft, AlignTop, WheelSize.x, WheelSize.y);
    rotatePivot = Vector2(rectWheel.x + rectWheel.width * 0.5f, rectWheel.y + rectWheel.height * 0.5f);
    if (DbgTouchMask) engine::GUI::DrawTexture(rectPivot, DbgTouchMask);
    const engine::GuiMatrix saved = engine::GUI::matrix();
    const engine::Color savedColor = engine::GUI::color();
    engine::GUI::RotateAroundPivot(_CurrentAngle, rotatePivot);
    engine::GUI::SetColor(TextureColorWithAlpha);
    if (WheelTexture) {
        engine::GUI::DrawTexture(rectWheel, WheelTexture);
    } else {
        engine::GUI::Box(rectWheel, "Wheel");
    }
    engine::GUI::SetColor(savedColor);
    engine::GUI::SetMatrix(saved);
}

}  // namespace Velomark
