#pragma once
// Canvases and the layout of the elements under them.
//
// A root Canvas covers the screen. Its elements are laid out by RectTransform in canvas units,
// which a CanvasScaler maps to pixels so that a layout made for a reference resolution looks the
// same on any window. The layout writes each element's pivot into its Transform (a root canvas
// sits at the screen centre, scaled by the scale factor), so world positions of UI objects are
// screen pixels, y up, and tweens that move transforms move the UI.
#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace engine {

class RectTransform : public Behaviour {
public:
    // Fractions of the parent's rect; equal min and max pin the element to a point, different
    // ones stretch it with the parent.
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    // The point of the element, as fractions of its own rect, that sits at the anchored position.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    // Pivot position relative to the anchors, in canvas units. Moving the Transform changes it.
    Vector2 anchoredPosition();
    void SetAnchoredPosition(const Vector2& v);
    // Size beyond the anchors' span: the size itself for point anchors, margins for stretched ones.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);

    // The element's rect in its own space, relative to the pivot, in canvas units.
    Rect rect();
    // Where the element is on screen: pixels, origin bottom-left, y up (as pointer positions).
    // Rotated elements give their bounding box.
    Rect ScreenRect();

    void OnEnable() override;

private:
    friend struct UiLayout;
    bool ValidVector(const Vector2& v, const char* what) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    // What the layout last wrote or saw in the Transform, to tell its own writes from moves made
    // by others (tweens, game code), and to notice when the parent's rect changed.
    bool synced_ = false;
    Vector2 writtenLocal_{0.0f, 0.0f};
    Vector2 lastReference_{0.0f, 0.0f};
    const Transform* lastParent_ = nullptr;  // identity only, never dereferenced
};

class Canvas : public Behaviour {
public:
    // Canvases paint in ascending order; higher ones are on top and take pointers first.
    // A canvas under another canvas is laid out and painted as part of it.
    int sortingOrder = 0;

    // True when no ancestor carries a canvas.
    bool isRootCanvas() const;
    // Pixels per canvas unit, from the CanvasScaler of the root canvas (1 without one).
    float scaleFactor() const;
    // The root canvas's size in canvas units.
    Vector2 size() const;

    void Awake() override;
};

class CanvasScaler : public Behaviour {
public:
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
    Mode mode = Mode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.0f, 720.0f};
    // 0 scales with the width, 1 with the height, between them a geometric blend.
    float matchWidthOrHeight = 0.0f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    // For the current Screen size; 1 (with a warning) for settings that make no sense.
    float ComputeScale() const;

private:
    mutable LogOnce log_;  // layout runs every frame; one warning per scaler is enough
};

// Settings shared by a whole subtree: alpha multiplies down the hierarchy; interactable and
// blocksRaycasts are and-ed, unless a group ignores its parents.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined effect of the enabled CanvasGroups over an object.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

// Screen rect (pixels, y up) of any object under a canvas, with or without a RectTransform: a
// plain object covers its parent's rect. False when the object is under no canvas.
bool ScreenRectOf(GameObject& object, Rect& out);

}  // namespace engine
