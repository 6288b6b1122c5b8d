#pragma once
// The kit's touch items: the bank slot a finger occupies, and the buttons that follow one.
#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/texture.h"
#include "template/touch/screen_texture.h"
#include "template/touch/touch_interfaces.h"

namespace Velomark {

class GlidepadManager;

// Phases as the screen reports them: 0 began, 1 moved, 2 stationary, 3 ended, 4 canceled.
struct TouchItemData {
    int ID = -1;
    int Phase = 4;
    engine::Vector2 Position;
    engine::Vector2 PositionDelta;
    bool Checked = false;
};

class TouchItemBase : public engine::Behaviour, public Interfaces::iQTXTouchItem {
public:
    enum class ButtonTouchState { Pressed = 1, Released = 2, Disabled = 3 };

    bool IsPressed() const override { return _IsPressed; }
    void SetIsPressed(bool value) override { _IsPressed = value; }
    bool IsToggled() const override { return _IsToggled; }
    void SetIsToggled(bool value) override { _IsToggled = value; }
    float CurrentAngle() const override { return _CurrentAngle; }
    void SetCurrentAngle(float value) override { _CurrentAngle = value; }
    float CurrentFloat() const override { return _CurrentFloat; }
    void SetCurrentFloat(float value) override { _CurrentFloat = value; }
    int CurrentInt() const override { return _CurrentInt; }
    void SetCurrentInt(int value) override { _CurrentInt = value; }

    bool EnableAlphaOnPress = true;
    float AlphaValue = 0.25f;

protected:
    // The manager on the parent object (null without one).
    GlidepadManager* FindManager() const;
    float PressAlpha() const { return (_IsPressed || !EnableAlphaOnPress) ? 1.0f : AlphaValue; }

    bool _IsPressed = false;
    bool _IsToggled = false;
    float _CurrentAngle = 0.0f;
    float _CurrentFloat = 0.0f;
    int _CurrentInt = 0;
};

class TouchButton : public TouchItemBase {
public:
    engine::Ref<GlidepadManager> glidepadManager;
    engine::Ref<ScreenTexture> ButtonTexture;
    bool OneShot = false;
    bool canTouchAgain = true;
    ButtonTouchState ButtonState = ButtonTouchState::Released;
    // Index of the bank slot followed, -1 for none.
    int TouchData = -1;

    void Awake() override;
    void Update() override;

protected:
    // Called on a press; the toggle flips here.
    virtual void OnPress() {}
    // Whether a held touch that is not pressing lets the button go at once.
    virtual bool ReleasesWithoutEnd() const { return false; }
};

class TouchToggleButton : public TouchButton {
public:
    TouchToggleButton() { OneShot = true; }
    std::shared_ptr<const engine::Texture> ReleasedTexture;
    std::shared_ptr<const engine::Texture> ToggledTexture;

protected:
    void OnPress() override;
    bool ReleasesWithoutEnd() const override { return true; }
};

}  // namespace Velomark
