/*
 * Turns pointer events and typed text into the state of buttons, toggles, sliders and input
 * fields. Pointer handlers that change a value or click first check that the control is active and
 * interactable, while value setters called from code do not. A new value is stored and shown
 * before listeners are told, so a handler that reads the control sees the finished state. Sliders
 * show their value by moving the anchors of other elements, which ties them to the canvas layout,
 * and input fields keep their focus in step with the EventSystem's selection.
 */
#include "platform/ui/controls.h"

#include <cmath>

#include "platform/ui/ui_layout.h"

namespace engine {

// ---- Selectable ----

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

// The order is the priority: disabled hides pressed, and pressed hides hovered. It is worked out
// on each call, so a change in a CanvasGroup above shows without any notice to the control.
Color Selectable::StateTint() const {
    if (!IsInteractable()) return colors.disabled;
    if (pressed_) return colors.pressed;
    if (hovered_) return colors.highlighted;
    return colors.normal;
}

void Selectable::Awake() {
    // A graphic assigned before this runs is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Clears both flags so that the control does not come back still looking pressed or hovered.
void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // Only the press depends on being interactable. Release, enter and exit are recorded
    // regardless, so the flags stay true to the pointer if the control is enabled under it.
    if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { hovered_ = false; }

// ---- Button ----

void Button::Press() {
    // Checked here rather than in the pointer handler, so calls from code obey the same rule.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

// ---- Toggle ----

void Toggle::SetIsOn(bool value) {
    // Setting the present value is silent, which also stops a handler that sets the same value
    // again from looping.
    if (value == isOn_) return;
    isOn_ = value;
    UpdateGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    // No comparison here: the check mark is refreshed even when the value is the same.
    isOn_ = value;
    UpdateGraphic();
}

void Toggle::OnEnable() { UpdateGraphic(); }
void Toggle::Start() { UpdateGraphic(); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

// ---- Slider ----

namespace {
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
// The result indexes a Vector2: 0 is x, 1 is y.
int AxisOf(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1; }
}  // namespace

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) {
        Log::Warning("Slider on '" + name() + "': minimum " + std::to_string(v) + " ignored");
        return;
    }
    min_ = v;
    // Pulls the present value into the new range, and notifies if that changes it.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) {
        Log::Warning("Slider on '" + name() + "': maximum " + std::to_string(v) + " ignored");
        return;
    }
    max_ = v;
    Set(value_, true);
    // Needed even when Set returned early: a value of 5 does not change when the maximum goes from
    // 10 to 20, but its place on the track goes from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Constrain(float v) const {
    // The bounds are put in order, so a minimum above the maximum still gives a valid range to
    // clamp to.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    if (wholeNumbers_) v = std::nearbyint(v);
    // Rounding first keeps whole-number values inside bounds that are not whole.
    return Mathf::Clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Log::Warning("Slider on '" + name() + "': value " + std::to_string(v) + " ignored");
        return;
    }
    const float next = Constrain(v);
    // Compared after constraining, so dragging on past the end of the track does not notify again:
    // with a maximum of 1 and a value of 1, setting 5 changes nothing.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so the slider shows as being at its start.
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) {
        Log::Warning("Slider on '" + name() + "': normalized value " + std::to_string(t) + " ignored");
        return;
    }
    // The range may run backwards: from 10 to 0, a fraction of 0.25 gives 7.5. Whole-number
    // rounding still follows in Set.
    SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t)));
}

void Slider::OnEnable() { UpdateVisuals(); }
void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = AxisOf(direction);
    const bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(t);
        } else {
            // Starts from the present anchors so that the cross axis is left as it was laid out.
            Vector2 min = fill->anchorMin();
            Vector2 max = fill->anchorMax();
            // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, so it grows from the end
            // where the minimum lies.
            min[axis] = reversed ? 1.0f - t : 0.0f;
            max[axis] = reversed ? 1.0f : t;
            fill->SetAnchors(min, max);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = handle->anchorMin();
        Vector2 max = handle->anchorMax();
        // Equal anchors pin the handle to a point, so its size along the track does not change
        // with the value.
        min[axis] = max[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The track is the handle's parent, else the fill's parent, else the slider itself. The parent
    // is used because the handle and fill move with the value and would give a shifting measure.
    GameObject* track = &gameObject();
    if (RectTransform* h = handleRect.Get(); h && h->transform().parent()) {
        track = &h->transform().parent()->gameObject();
    } else if (RectTransform* f = fillRect.Get(); f && f->transform().parent()) {
        track = &f->transform().parent()->gameObject();
    }
    Rect r;
    // This also updates the layout, so the rect is current; a track under no canvas leaves the
    // value alone.
    if (!ScreenRectOf(*track, r)) return;
    const int axis = AxisOf(direction);
    const float length = axis == 0 ? r.width : r.height;
    if (!(length > 0.0f)) return;
    // For a track starting at 100 and 200 pixels long, a pointer at 150 gives 0.25, or 0.75 when
    // reversed.
    float t = ((axis == 0 ? screenPoint.x - r.x : screenPoint.y - r.y)) / length;
    if (Reversed(direction)) t = 1.0f - t;
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    // The base class records the press; overriding without this call would lose the pressed tint.
    Selectable::OnPointerDown(data);
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }

// ---- InputField ----

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Splits UTF-8 text into code points, so limits and masks count characters, not bytes.
std::vector<std::string_view> CodePoints(std::string_view s) {
    // The pieces are views into s, so they are valid only while its text lives unchanged. Together
    // they cover every byte, and a stray continuation byte starts a piece of its own.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = i + 1;
        while (j < s.size() && IsContinuation(s[j])) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Accepts single-byte characters only. The at sign is absent from the list because Validate
// handles it, allowing one.
bool EmailCharacter(std::string_view cp) {
    if (cp.size() != 1) return false;
    const char c = cp[0];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
}

}  // namespace

std::string InputField::Validate(std::string_view value) const {
    std::string out;
    int count = 0;
    bool at = false;
    for (std::string_view cp : CodePoints(value)) {
        // Only kept characters count towards the limit. For an email field with a limit of 3, "a
        // b@@c" becomes "ab@": the space is dropped without using up a place.
        if (characterLimit_ > 0 && count >= characterLimit_) break;
        if (cp == "\n" || cp == "\r") continue;  // one line only
        if (contentType_ == ContentType::EmailAddress) {
            if (cp == "@") {
                if (at) continue;
                at = true;
            } else if (!EmailCharacter(cp)) {
                continue;
            }
        }
        out.append(cp);
        ++count;
    }
    return out;
}

void InputField::Apply(std::string value, bool notify) {
    std::string next = Validate(value);
    if (next == text_) {
        // The label can be out of date although the text is not, as when the content type switches
        // to or from Password.
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) { Apply(std::string(value), true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Apply(std::string(value), false); }

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) {
        Log::Warning("InputField on '" + name() + "': character limit " + std::to_string(limit) + " ignored");
        return;
    }
    characterLimit_ = limit;
    // Runs the present text through the new limit, which may cut it and notify. Raising the limit
    // later does not bring back what was cut.
    Apply(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Apply(text_, true);
}

std::string InputField::displayText() const {
    if (contentType_ != ContentType::Password) return text_;
    std::string masked;
    // Repeated per character, so a two-byte letter shows as one mask, and the mask itself may be
    // longer than one byte.
    for (size_t i = 0, n = CodePoints(text_).size(); i < n; ++i) masked += asteriskChar;
    return masked;
}

void InputField::ActivateInputField() {
    if (focused_) return;
    if (!isActiveAndEnabled() || !IsInteractable()) {
        Log::Warning("InputField on '" + name() + "' is not interactable; it cannot take focus");
        return;
    }
    // Set before the selection changes, so a call that comes back here from it returns at once.
    focused_ = true;
    EventSystem::Current().SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a nested call during the selection change returns at once and the end of
    // the edit is reported once.
    focused_ = false;
    EventSystem& es = EventSystem::Current();
    // If the selection has already moved to another object it must be left there.
    if (es.selected() == &gameObject()) es.SetSelected(nullptr);
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_) {
        Log::Warning("InputField on '" + name() + "' is not focused; typed text ignored");
        return;
    }
    // Characters are applied one at a time, so each accepted one notifies separately. A line break
    // ends the edit and drops the rest: "ab\ncd" leaves "ab" added.
    for (std::string_view cp : CodePoints(typed)) {
        if (cp == "\n" || cp == "\r") {
            Submit();
            return;
        }
        Apply(text_ + std::string(cp), true);
        if (!focused_) return;  // a value-changed handler may end the edit
    }
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    const std::vector<std::string_view> cps = CodePoints(text_);
    // Removes the last character whole, however many bytes it has. The shortened copy is made
    // before Apply replaces text_, which the views point into.
    Apply(text_.substr(0, text_.size() - cps.back().size()), true);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnEnable() { UpdateLabel(); }
void InputField::Start() { UpdateLabel(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field ends the edit, so onEndEdit fires with the text so far.
    DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData&) {
    // Tested here as well so that clicking a disabled field is silent, where ActivateInputField
    // would log a warning.
    if (isActiveAndEnabled() && IsInteractable()) ActivateInputField();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) t->text = displayText();
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
