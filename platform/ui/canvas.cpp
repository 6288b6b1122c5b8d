#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/event_system.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/ui_layout.h"

namespace engine {
namespace {

bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Starts at t itself and overwrites the result on the way up, so the outermost canvas wins. Null
// when neither t nor an ancestor has one.
Canvas* RootCanvasAbove(const Transform& t) {
    Canvas* root = nullptr;
    for (const Transform* p = &t; p; p = p->parent()) {
        if (Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

// A disabled scaler counts as none and gives 1.
float ScaleOf(const GameObject& canvasObject) {
    const CanvasScaler* scaler = canvasObject.GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScale() : 1.0f;
}

}  // namespace

// ---- layout ----

UiNodeLayout UiLayout::SyncNode(Transform& t, const UiNodeLayout* parent) {
    GameObject& go = t.gameObject();
    const bool parentUnderCanvas = parent && parent->underCanvas;

    // A canvas under another canvas fails this test and is laid out below like an ordinary
    // element.
    if (!parentUnderCanvas && go.GetComponent<Canvas>()) {
        // A root canvas covers the screen; its Transform maps canvas units to pixels.
        const float s = ScaleOf(go);
        const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
        // Under a parent the world position is set, so the canvas is centred on the screen
        // wherever that parent sits.
        if (t.parent()) {
            t.SetPosition(centre);
        } else {
            t.SetLocalPosition(centre);
        }
        t.SetLocalScale(Vector3(s, s, s));
        // On a 1920 by 1080 screen at scale 1.5 this gives 1280 by 720 units, with the rect
        // starting at (-640, -360) because the origin is the centre.
        const Vector2 size = screen / s;
        return {Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y), true};
    }

    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) {
        // A plain object covers its parent's area wherever it sits.
        const Rect p = parent ? parent->local : Rect();
        // Subtracting the object's own offset keeps the area in place: a parent rect starting at
        // -50 and an object at 20 give a rect starting at -70 in the object's space.
        const Vector3 lp = t.localPosition();
        return {Rect(p.x - lp.x, p.y - lp.y, p.width, p.height), parentUnderCanvas};
    }

    const Rect p = parent ? parent->local : Rect();
    // With a parent rect from -100 to 100, anchors 0.25 and 0.75 give -50 and 50, a span of 100. A
    // size delta of -20 then makes the element 80 wide, and a pivot of 0.5 puts the reference at
    // 0.
    const Vector2 amin = p.min() + p.size() * rt->anchorMin_;
    const Vector2 amax = p.min() + p.size() * rt->anchorMax_;
    const Vector2 span = amax - amin;
    const Vector2 size = span + rt->sizeDelta_;
    const Vector2 reference = amin + span * rt->pivot_;

    const Vector3 lp = t.localPosition();
    Vector2 local(lp.x, lp.y);
    const Transform* parentNow = t.parent();
    auto write = [&](const Vector2& v) {
        local = v;
        t.SetLocalPosition(Vector3(v.x, v.y, lp.z));
    };
    // The first sync moves nothing: the position found in the Transform becomes the anchored
    // position.
    if (!rt->synced_) {
        // The branches below depend on their order. The parent test comes first because a local
        // position that changed along with the parent would otherwise be read as a deliberate
        // move. A move is tested before a changed reference, so when both happened the move wins
        // and is measured from the new reference.
        rt->anchoredPosition_ = local - reference;
    } else if (parentNow != rt->lastParent_) {
        // A new parent keeps the element's anchored layout rather than its old screen position.
        write(reference + rt->anchoredPosition_);
    } else if (!local.Equals(rt->writtenLocal_)) {
        // Someone moved the Transform (a tween, game code): that move is the new layout.
        rt->anchoredPosition_ = local - reference;
    } else if (!reference.Equals(rt->lastReference_)) {
        // The parent or the anchors changed: keep the anchored position.
        write(reference + rt->anchoredPosition_);
    }
    // Recorded on every path, so the next sync compares against the position as it stands now.
    rt->synced_ = true;
    rt->lastParent_ = parentNow;
    rt->lastReference_ = reference;
    rt->writtenLocal_ = local;
    // The rect is relative to the pivot: 80 wide with a pivot of 0.5 runs from -40 to 40.
    return {Rect(-rt->pivot_.x * size.x, -rt->pivot_.y * size.y, size.x, size.y), parentUnderCanvas};
}

// Recurses to the top before laying anything out, because each element's reference comes from its
// parent's finished rect and world positions depend on the ancestors' Transforms.
UiNodeLayout UiLayout::SyncChain(Transform& t) {
    if (Transform* parent = t.parent()) {
        const UiNodeLayout above = SyncChain(*parent);
        return SyncNode(t, &above);
    }
    return SyncNode(t, nullptr);
}

Rect UiLayout::ToScreen(const Transform& t, const Rect& local) {
    // All four corners are needed: under rotation or a negative scale, opposite corners alone do
    // not give the extremes.
    const Vector3 corners[4] = {t.TransformPoint(Vector3(local.xMin(), local.yMin(), 0.0f)),
                                t.TransformPoint(Vector3(local.xMax(), local.yMin(), 0.0f)),
                                t.TransformPoint(Vector3(local.xMin(), local.yMax(), 0.0f)),
                                t.TransformPoint(Vector3(local.xMax(), local.yMax(), 0.0f))};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// An ignoring group discards everything gathered so far, then applies its own values. With an
// inherited alpha of 0.5 and a group alpha of 0.5 the result is 0.25, or 0.5 if the group ignores
// its parents.
GroupState ApplyGroups(const GameObject& object, GroupState inherited) {
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) inherited = GroupState{};
        inherited.alpha *= g->alpha;
        inherited.interactable = inherited.interactable && g->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
    }
    return inherited;
}

// Ancestors are combined first, so that a group which ignores its parents resets only what lies
// above it.
GroupState GroupStateOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    const GroupState above = parent ? GroupStateOf(parent->gameObject()) : GroupState{};
    return ApplyGroups(object, above);
}

// Brings the layout up to date before measuring; out is left untouched when the result is false.
bool ScreenRectOf(GameObject& object, Rect& out) {
    const UiNodeLayout n = UiLayout::SyncChain(object.transform());
    if (!n.underCanvas) return false;
    out = UiLayout::ToScreen(object.transform(), n.local);
    return true;
}

namespace {

// Visits parents before their children. The group state is passed by value, so one sibling's
// groups do not affect the next. Layout must precede the screen rect and the descent, since both
// read the Transform it writes.
void Walk(Transform& t, const UiNodeLayout* parent, GroupState group, int sortingOrder,
          const std::function<void(const UiObjectVisit&)>& visit) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (parent && parent->underCanvas) {
        // A disabled nested canvas hides its whole subtree.
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    }
    const UiNodeLayout node = UiLayout::SyncNode(t, parent);
    group = ApplyGroups(go, group);
    const Rect screen = UiLayout::ToScreen(t, node.local);
    const Vector3 pivot = t.position();
    // A positive turn about z is counter-clockwise on a y-up screen.
    float clockwise = -Mathf::DeltaAngle(0.0f, t.rotation().eulerAngles().z);
    // Rounding noise from the quaternion counts as no turn, which leaves the unturned rect equal
    // to the screen rect.
    if (std::fabs(clockwise) < 1e-3f) clockwise = 0.0f;
    Rect unturned = screen;
    if (clockwise != 0.0f) {
        const Vector3 s = t.lossyScale();
        const Vector2 k(std::fabs(s.x), std::fabs(s.y));
        // The rect the element would have without its rotation, scaled about the pivot; a visitor
        // can turn it by the clockwise angle around that pivot.
        unturned = Rect(pivot.x + node.local.x * k.x, pivot.y + node.local.y * k.y, node.local.width * k.x,
                        node.local.height * k.y);
    }
    visit({&go, screen, std::fabs(t.lossyScale().y), group, sortingOrder, unturned, Vector2(pivot.x, pivot.y), clockwise});
    // By index: the children list is not expected to change here, but a stale iterator would be
    // far worse than a skipped child.
    for (size_t i = 0; i < t.children().size(); ++i) Walk(*t.children()[i], &node, group, sortingOrder, visit);
}

}  // namespace

void WalkCanvases(const std::function<void(const UiObjectVisit&)>& visit) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    for (Canvas* canvas : rt->GetOrAddSystem<EventSystem>().RootCanvasesInOrder()) {
        Transform& t = canvas->transform();
        const Transform* parent = t.parent();
        if (parent) {
            // The walk starts at the canvas, so the layout and groups of the objects above it have
            // to be gathered here.
            const UiNodeLayout above = UiLayout::SyncChain(*t.parent());
            Walk(t, &above, GroupStateOf(parent->gameObject()), canvas->sortingOrder, visit);
        } else {
            Walk(t, nullptr, GroupState{}, canvas->sortingOrder, visit);
        }
    }
}

// ---- RectTransform ----

bool RectTransform::ValidVector(const Vector2& v, const char* what) const {
    if (Finite(v)) return true;
    Log::Warning(std::string("RectTransform on '") + name() + "': " + what + " " + v.ToString() +
                 " is not a finite value; ignored");
    return false;
}

void RectTransform::SetAnchorMin(const Vector2& v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(const Vector2& v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    // Both vectors are checked before either is stored, so a refused call changes nothing.
    if (!ValidVector(min, "anchor") || !ValidVector(max, "anchor")) return;
    UiLayout::SyncChain(transform());  // takes in any move made since the last layout
    anchorMin_ = min;
    anchorMax_ = max;
    // The reference has now changed, so this sync moves the Transform and keeps the anchored
    // position.
    UiLayout::SyncChain(transform());
}

void RectTransform::SetPivot(const Vector2& v) {
    if (!ValidVector(v, "pivot")) return;
    UiLayout::SyncChain(transform());
    // With point anchors the span is zero, so the Transform stays and the rect shifts around it: a
    // width of 100 goes from -50..50 to 0..100 when the pivot goes from 0.5 to 0.
    pivot_ = v;
    UiLayout::SyncChain(transform());
}

Vector2 RectTransform::anchoredPosition() {
    UiLayout::SyncChain(transform());
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    if (!ValidVector(v, "anchored position")) return;
    // Makes lastReference_ current before it is used below.
    UiLayout::SyncChain(transform());
    anchoredPosition_ = v;
    const Vector2 local = lastReference_ + v;
    const Vector3 lp = transform().localPosition();
    transform().SetLocalPosition(Vector3(local.x, local.y, lp.z));
    // Without this the next sync would take the write above for an outside move.
    writtenLocal_ = local;
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    // No sync is needed: the size does not enter the reference point, and the next layout reads
    // it.
    if (ValidVector(v, "size")) sizeDelta_ = v;
}

Rect RectTransform::rect() { return UiLayout::SyncChain(transform()).local; }

Rect RectTransform::ScreenRect() {
    const UiNodeLayout n = UiLayout::SyncChain(transform());
    return UiLayout::ToScreen(transform(), n.local);
}

void RectTransform::OnEnable() { UiLayout::SyncChain(transform()); }

// ---- Canvas ----

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform().parent(); p; p = p->parent()) {
        if (p->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* root = RootCanvasAbove(transform());
    return ScaleOf(root ? root->gameObject() : gameObject());
}

Vector2 Canvas::size() const {
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

void Canvas::Awake() {
    EventSystem::Current().Register(*this);
    // Pointers reach a canvas by position only through this.
    PointerInput::Current();
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScale() const {
    auto refuse = [this](const std::string& why) {
        log_.Warning("bad-scale", "CanvasScaler on '" + name() + "': " + why + "; using scale 1");
        return 1.0f;
    };
    if (mode == Mode::ConstantPixelSize) {
        if (!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor)) return refuse("scale factor must be positive");
        return scaleFactor;
    }
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) || !Finite(referenceResolution)) {
        return refuse("reference resolution " + referenceResolution.ToString() + " must be positive");
    }
    const float match = std::isfinite(matchWidthOrHeight) ? Mathf::Clamp01(matchWidthOrHeight) : 0.0f;
    const float logW = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine
