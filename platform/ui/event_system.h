#pragma once
// Pointer input for canvases: hit tests against graphics and delivery of pointer events to the
// components that handle them. PointerInput (platform/ui/pointer_input.h) feeds it each frame's
// touches, mouse and submit presses; tests and input scripts also press objects by path through
// UI (platform/ui/ui.h).
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;

struct PointerEventData {
    // -1 for the mouse, 0 and up for touches.
    int pointerId = -1;
    // Screen pixels, origin bottom-left, y up.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // The object the pointer is over (the topmost graphic's), and the one that took the press.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    bool eligibleForClick = false;
    bool dragging = false;
};

// A component receives an event by implementing one of these beside Behaviour. The event goes to
// the object hit or, when it has no handler, to the nearest ancestor that has one.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
// A press and a release over the same handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
// Enter and exit go to every object from the one hit up to the root.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
// Moves of a pressed pointer once it has left the drag threshold; such a press no longer clicks.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
// Lets a component on a graphic's object or above it veto hits at some points.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint) = 0;
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
};

// Per runtime (Runtime::GetOrAddSystem); EventSystem::Current() is the current runtime's.
class EventSystem : public EngineSystem {
public:
    static EventSystem& Current();

    // The pointer a submit press (Enter, a controller's A) presses the default button with.
    static constexpr int kSubmitPointer = 98;

    // Distance in pixels a pressed pointer travels before it drags.
    float dragThreshold = 10.0f;

    // Graphics under the point, topmost first: higher canvases first, then later in hierarchy
    // order. Only raycast targets that are active, enabled, on an enabled canvas, not under a
    // group that lets rays through, and accepted by every raycast filter above them.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);

    void PointerDown(const Vector2& position, int pointerId = -1);
    void PointerUp(const Vector2& position, int pointerId = -1);
    void PointerMove(const Vector2& position, int pointerId = -1);
    // The press ends without a click (a touch the system took away, a window that lost focus).
    void PointerCancel(int pointerId);
    bool IsPointerDown(int pointerId) const;
    // True when the pointer is over a raycast target of a canvas (so game code can ignore it).
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Keyboard input goes to the focused input field.
    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    void TypeText(std::string_view text);
    void Backspace();
    // Ends the focused field's edit; with no field focused, presses the default button.
    void Submit();
    // Presses, as a pointer would at its centre, the topmost default button (Button::isDefault)
    // that is active, interactable and not covered there. False when there is none.
    bool PressDefaultButton();

    // Canvases register themselves when they wake; destroyed ones drop out.
    void Register(Canvas& canvas);
    std::vector<Canvas*> RootCanvasesInOrder();

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // from the object hit up to the root
        Ref<GameObject> drag;
        bool down = false;
    };
    GameObject* TopmostAt(const Vector2& position);
    void EndPress(Pointer& p);
    void UpdateHover(Pointer& p, GameObject* over);

    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
};

// Lets a scene bind methods by name to the pointer events of any object (a steering button
// held down, a tile enlarged while touched): one UiEvent per kind.
class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    UiEvent<> onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;

    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
    void OnPointerEnter(const PointerEventData&) override { onPointerEnter.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { onPointerExit.Invoke(); }
};

}  // namespace engine
