#include "template/touch/touch_items.h"

#include "template/touch/glidepad_manager.h"

namespace Velomark {

GlidepadManager* TouchItemBase::FindManager() const {
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<GlidepadManager>() : nullptr;
}

void TouchButton::Awake() {
    if (!glidepadManager) glidepadManager = FindManager();
    if (!ButtonTexture) ButtonTexture = GetComponent<ScreenTexture>();
}

void TouchButton::Update() {
    GlidepadManager* manager = glidepadManager.Get();
    ScreenTexture* element = ButtonTexture.Get();
    if (!manager || !element) return;
    if (AlphaValue < 0.0f) AlphaValue = 0.0f;

    const auto& bank = manager->TouchBank;
    for (int i = 0; i < static_cast<int>(bank.size()); ++i) {
        if (element->HitTest(bank[static_cast<std::size_t>(i)].Position)) {
            TouchData = i;
            break;
        }
    }
    if (OneShot && !canTouchAgain) {
        ButtonState = ButtonTouchState::Released;
        _IsPressed = false;
    }
    const TouchItemData* touch =
        (TouchData >= 0 && TouchData < static_cast<int>(bank.size())) ? &bank[static_cast<std::size_t>(TouchData)] : nullptr;
    auto applyAlpha = [&] { element->color.a = PressAlpha(); };
    if (!touch) {
        canTouchAgain = true;
        return;
    }
    if (touch->Phase == 2 && element->HitTest(touch->Position) && canTouchAgain) {
        ButtonState = ButtonTouchState::Pressed;
        _IsPressed = true;
        if (OneShot) canTouchAgain = false;
        OnPress();
        applyAlpha();
        return;
    }
    if (touch->Phase == 3 || ReleasesWithoutEnd()) {
        ButtonState = ButtonTouchState::Released;
        _IsPressed = false;
        TouchData = -1;
    }
    applyAlpha();
}

void TouchToggleButton::OnPress() {
    _IsToggled = !_IsToggled;
    ScreenTexture* element = ButtonTexture.Get();
    if (!element) return;
    if (_IsToggled && ToggledTexture) element->texture = ToggledTexture;
    if (!_IsToggled && ReleasedTexture) element->texture = ReleasedTexture;
}

}  // namespace Velomark
