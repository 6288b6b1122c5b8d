#include "platform/ui/pointer_input.h"

#include "platform/input/input.h"
#include "platform/ui/event_system.h"

namespace engine {

PointerInput& PointerInput::Current() { return Runtime::Current().GetOrAddSystem<PointerInput>(); }

void PointerInput::BeginGUI() {
    InputState& input = InputState::Current();
    EventSystem& events = EventSystem::Current();

    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case TouchPhase::Began: events.PointerDown(t.position, t.fingerId); break;
            case TouchPhase::Moved: events.PointerMove(t.position, t.fingerId); break;
            case TouchPhase::Ended: events.PointerUp(t.position, t.fingerId); break;
            case TouchPhase::Canceled: events.PointerCancel(t.fingerId); break;
            case TouchPhase::Stationary: break;
        }
    }

    // The mouse hovers as its own pointer; its left button presses as a finger (see above).
    const Vector3 m = input.mousePosition();
    const Vector2 at(m.x, m.y);
    if (mouse_ && (mouse_->x != at.x || mouse_->y != at.y)) events.PointerMove(at, -1);
    mouse_ = at;

    // Alt+Enter switches full screen; it is no press of the screen's button.
    const bool alt = input.GetKey(KeyCode::LeftAlt) || input.GetKey(KeyCode::RightAlt);
    if (input.GetButtonDown("Submit") && !alt) events.Submit();
}

}  // namespace engine
