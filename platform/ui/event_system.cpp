/*
 * Turns pointer positions and presses into calls on handler components of canvas objects. A hit
 * test collects the graphics under a point, and the topmost one's object decides who is hovered,
 * pressed, clicked or dragged. pointers_ keeps the state per id: PointerDown opens a press,
 * PointerMove may turn it into a drag, and PointerUp or PointerCancel sends the release and then
 * closes it. Typed text goes to the focused field on the selected object, and a submit without one
 * is played as a press and release at a button's centre.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_layout.h"

namespace engine {
namespace {

bool Takes(const Component& c) {
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->isActiveAndEnabled();
}

template <class I>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<I*>(c.get()) && Takes(*c)) return true;
    }
    return false;
}

// The object itself or its nearest ancestor that handles I.
template <class I>
GameObject* HandlerUpwards(GameObject* go) {
    // A disabled handler does not stop the climb: the event passes on to the next ancestor with a
    // live one.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<I>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Calls every live handler of I on the object. Handlers may switch objects off or destroy them,
// so each is looked up again through a Ref before it is called.
template <class I, class F>
void Send(GameObject* go, const char* method, F&& call) {
    if (!go) return;
    // Gathered before the first call, because a handler that adds or removes components would
    // upset a loop over components().
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components()) {
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& r : targets) {
        Component* c = r.Get();
        // Asked just before the call, so a handler switched off by an earlier one in this loop is
        // skipped.
        if (!c || !Takes(*c)) continue;
        I* handler = dynamic_cast<I*>(c);
        Runtime::Guarded(*c, method, [&] { call(*handler); });
    }
}

bool PassesFilters(GameObject& go, const Vector2& point) {
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
            if (!filter || !Takes(*c)) continue;
            bool valid = false;  // a filter that fails to answer refuses the hit
            Runtime::Guarded(*c, "IsRaycastLocationValid", [&] { valid = filter->IsRaycastLocationValid(point); });
            if (!valid) return false;
        }
    }
    return true;
}

// Ordered from the object up to its root; null gives an empty chain, with which UpdateHover leaves
// everything.
std::vector<Ref<GameObject>> ChainFrom(GameObject* go) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) chain.emplace_back(&t->gameObject());
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const Ref<GameObject>& o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
}

}  // namespace

EventSystem& EventSystem::Current() { return Runtime::Current().GetOrAddSystem<EventSystem>(); }

void EventSystem::Register(Canvas& canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end()) {
        canvases_.emplace_back(canvas);
    }
}

std::vector<Canvas*> EventSystem::RootCanvasesInOrder() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.Get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they registered.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    std::vector<RaycastResult> hits;
    WalkCanvases([&](const UiObjectVisit& v) {
        if (!v.group.blocksRaycasts || !v.screen.Contains(screenPoint)) return;
        for (const auto& c : v.object->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || !g->raycastTarget) continue;
            // The answer holds for the whole object, so a refusal ends its visit instead of trying
            // its next graphic.
            if (!PassesFilters(*v.object, screenPoint)) return;
            hits.push_back({Ref<GameObject>(v.object), Ref<Graphic>(g), v.sortingOrder});
        }
    });
    std::reverse(hits.begin(), hits.end());  // painted last is on top
    return hits;
}

GameObject* EventSystem::TopmostAt(const Vector2& position) {
    const std::vector<RaycastResult> hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// Compares the old and new chains so that only the difference is told. Going from button, panel,
// root to label, panel, root sends an exit to button and an enter to label, while panel and root
// hear nothing.
void EventSystem::UpdateHover(Pointer& p, GameObject* over) {
    std::vector<Ref<GameObject>> chain = ChainFrom(over);
    const std::vector<Ref<GameObject>> old = std::move(p.hovered);
    // Stored before any handler runs: exits already see the new pointerEnter, and a nested hover
    // update compares against the new chain.
    p.hovered = chain;
    p.data.pointerEnter = over;
    for (const Ref<GameObject>& o : old) {
        if (!Contains(chain, o)) {
            Send<IPointerExitHandler>(o.Get(), "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
        }
    }
    for (const Ref<GameObject>& o : chain) {
        if (!Contains(old, o)) {
            Send<IPointerEnterHandler>(o.Get(), "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
        }
    }
}

void EventSystem::PointerDown(const Vector2& position, int pointerId) {
    Pointer& p = pointers_[pointerId];
    if (p.down) {
        Log::Warning("EventSystem: pointer " + std::to_string(pointerId) +
                     " pressed again before its release; the earlier press is released");
        Send<IPointerUpHandler>(p.data.pointerPress.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    }
    p.data.pointerId = pointerId;
    p.data.delta = Vector2::zero();
    p.data.position = position;
    GameObject* over = TopmostAt(position);
    UpdateHover(p, over);

    // Pressing anywhere but the focused field ends its edit, before the new press is handled.
    if (GameObject* sel = selected_.Get(); sel && !(over && over->transform().IsChildOf(sel->transform()))) {
        SetSelected(nullptr);
    }

    GameObject* downTarget = HandlerUpwards<IPointerDownHandler>(over);
    GameObject* clickTarget = HandlerUpwards<IPointerClickHandler>(over);
    // The press is recorded in full before OnPointerDown goes out, so a handler that asks
    // IsPointerDown or cancels the pointer finds it complete.
    p.down = true;
    p.data.pressPosition = position;
    p.data.eligibleForClick = true;
    p.data.dragging = false;
    // The down handler takes precedence, and PointerUp clicks only if the click handler it finds
    // is this same object. If a child handles the down and its parent the click, the child holds
    // the press and the parent gets no click.
    p.data.pointerPress = downTarget ? downTarget : clickTarget;
    // Searched on its own, so a button inside a draggable panel can take the press while the panel
    // takes the drag.
    p.drag = HandlerUpwards<IDragHandler>(over);
    Send<IPointerDownHandler>(downTarget, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

// Leaves the hover chain alone, as UpdateHover still needs it afterwards to send the exits.
void EventSystem::EndPress(Pointer& p) {
    p.down = false;
    p.data.pointerPress = nullptr;
    p.data.eligibleForClick = false;
    p.data.dragging = false;
    p.drag = nullptr;
}

void EventSystem::PointerUp(const Vector2& position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) {
        Log::Debug("EventSystem: release of pointer " + std::to_string(pointerId) + " that is not pressed");
        return;
    }
    Pointer& p = it->second;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    GameObject* over = TopmostAt(position);
    const Ref<GameObject> press = p.data.pointerPress;
    Send<IPointerUpHandler>(press.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* clickTarget = HandlerUpwards<IPointerClickHandler>(over);
    // A drag has cleared eligibleForClick by now, and a release over another object fails the
    // comparison. A destroyed press object gives null, which cannot equal the non-null
    // clickTarget.
    if (p.data.eligibleForClick && clickTarget && press.Get() == clickTarget) {
        Send<IPointerClickHandler>(clickTarget, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    // Closed after the click, so that its handlers still see pointerPress.
    EndPress(p);
    // A lifted finger is over nothing; the mouse stays where it is.
    UpdateHover(p, pointerId >= 0 ? nullptr : TopmostAt(position));
}

void EventSystem::PointerCancel(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return;
    Pointer& p = it->second;
    // Cleared first, so the release handlers can already see that no click follows.
    p.data.eligibleForClick = false;
    Send<IPointerUpHandler>(p.data.pointerPress.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    EndPress(p);
    UpdateHover(p, pointerId >= 0 ? nullptr : TopmostAt(p.data.position));
}

void EventSystem::PointerMove(const Vector2& position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (pointerId >= 0 && (it == pointers_.end() || !it->second.down)) return;  // touches move only while down
    Pointer& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    UpdateHover(p, TopmostAt(position));
    if (!p.down || !p.drag) return;
    // Measured from where the press began, so slow movement adds up. With a threshold of 10, a
    // press at (100, 100) moved to (106, 108) has gone exactly 10: the drag starts and this same
    // move sends the first OnDrag. A press without a drag handler does not get here and stays
    // eligible for a click.
    if (!p.data.dragging && Vector2::Distance(position, p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        p.data.eligibleForClick = false;
    }
    if (p.data.dragging) Send<IDragHandler>(p.drag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(p.data); });
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerEnter;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    // Replaced before the old field is deactivated, so code run by that sees the new selection.
    selected_ = object;
    if (!old) return;
    for (InputField* f : old->GetComponents<InputField>()) {
        if (f->isFocused()) f->DeactivateInputField();
    }
}

namespace {
// Being selected is not enough: without a focused field the result is null, and typed text or a
// backspace is dropped.
InputField* FocusedField(GameObject* selected) {
    if (!selected) return nullptr;
    for (InputField* f : selected->GetComponents<InputField>()) {
        if (f->isFocused()) return f;
    }
    return nullptr;
}
}  // namespace

void EventSystem::TypeText(std::string_view text) {
    if (InputField* f = FocusedField(selected_.Get())) f->AppendText(text);
}

void EventSystem::Backspace() {
    if (InputField* f = FocusedField(selected_.Get())) f->Backspace();
}

void EventSystem::Submit() {
    // One submit does one thing: if it ends an edit, the default button is not pressed as well.
    if (InputField* f = FocusedField(selected_.Get())) {
        f->Submit();
        return;
    }
    PressDefaultButton();
}

bool EventSystem::PressDefaultButton() {
    // Gathered first and pressed after the walk: a click may rebuild the very screens walked.
    struct Candidate {
        Ref<Button> button;
        Vector2 centre;
    };
    std::vector<Candidate> candidates;
    WalkCanvases([&](const UiObjectVisit& v) {
        if (!v.group.interactable) return;
        for (Button* b : v.object->GetComponents<Button>()) {
            if (b->isDefault && b->isActiveAndEnabled() && b->IsInteractable()) {
                candidates.push_back({Ref<Button>(b), v.screen.center()});
            }
        }
    });
    // Painted last is on top.
    for (auto c = candidates.rbegin(); c != candidates.rend(); ++c) {
        Button* button = c->button.Get();
        if (!button) continue;
        GameObject* top = TopmostAt(c->centre);
        // A hit on the button's own label counts, since it lies below the button in the hierarchy.
        // A button covered by something else is passed over and the next one down gets its turn.
        if (!top || !top->transform().IsChildOf(button->transform())) continue;
        // Its own non-negative id keeps this press apart from the mouse's and lets PointerUp drop
        // the hover as for a lifted finger.
        PointerDown(c->centre, kSubmitPointer);
        PointerUp(c->centre, kSubmitPointer);
        return true;
    }
    return false;
}

}  // namespace engine
