#pragma once
// Controls: buttons, toggles, sliders and input fields.
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace engine {

// The common part of controls: whether they take input, and a tint on their target graphic that
// shows their state (hovered, pressed, disabled).
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    struct Colors {
        Color normal = Color::white();
        Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    bool tintTargetGraphic = true;
    Colors colors;
    // The graphic tinted by state; the object's own graphic when left empty.
    Ref<Graphic> targetGraphic;

    // interactable, and every CanvasGroup above allows it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    Color StateTint() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    // The button a submit press (Enter, a controller's A) stands in for a tap on, while nothing
    // covers it; of several such buttons the one painted topmost is pressed.
    bool isDefault = false;
    // Clicks as a pointer click would: nothing while not interactable or not active and enabled.
    void Press();
    void OnPointerClick(const PointerEventData& data) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    // The check mark, enabled exactly while the toggle is on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    // Both refresh the check mark: fields set after the component woke are shown by the first frame.
    void OnEnable() override;
    void Start() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;
    Direction direction = Direction::LeftToRight;
    // Stretched to the value along the direction; a filled Image of a matching method is filled
    // instead.
    Ref<RectTransform> fillRect;
    // Pinned at the value; its parent is the track a pointer drags along.
    Ref<RectTransform> handleRect;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to the range and, with whole numbers, rounded half to even. Notifies on change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum (0 when they are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void Start() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    // Puts the fill and handle where the value is; runs on every change, enable and start.
    void UpdateVisuals();

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const Vector2& screenPoint);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, EmailAddress, Password };

    UiEvent<std::string> onValueChanged;
    // When editing ends: submitted, focus moved elsewhere, or deactivated.
    UiEvent<std::string> onEndEdit;
    // Shows the text (masked for passwords); the placeholder shows while the text is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    std::string asteriskChar = "*";

    const std::string& text() const { return text_; }
    // Trimmed to the character limit; characters the content type refuses are dropped.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // Characters (not bytes); 0 means no limit. A negative limit is refused with a warning.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    // The text as shown: one asterisk per character for passwords.
    std::string displayText() const;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typing while focused; '\n' or '\r' submits.
    void AppendText(std::string_view typed);
    void Backspace();
    void Submit();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    std::string Validate(std::string_view value) const;
    void Apply(std::string value, bool notify);
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool focused_ = false;
};

}  // namespace engine
