#pragma once
// Layout internals shared by the canvas, drawing and hit-test code of platform/ui.
#include <functional>

#include "platform/ui/canvas.h"

namespace engine {

class Graphic;

struct UiNodeLayout {
    Rect local;              // the node's rect in its own space, canvas units
    bool underCanvas = false;
};

struct UiLayout {
    // Lays out one node whose parent is already laid out (null for a root), and returns its rect.
    static UiNodeLayout SyncNode(Transform& t, const UiNodeLayout* parent);
    // Lays out the node and every ancestor, root first.
    static UiNodeLayout SyncChain(Transform& t);
    // Bounding box in screen pixels (y up) of a local rect.
    static Rect ToScreen(const Transform& t, const Rect& local);
};

// One object of an active canvas, reached in painting order.
struct UiObjectVisit {
    GameObject* object;
    Rect screen;  // pixels, y up; the bounding box when turned
    float scale;  // pixels per local unit
    GroupState group;
    int sortingOrder;
    // Turned elements: the rect before turning (pixels, y up), and the turn about the pivot in
    // degrees clockwise on screen (0 for most).
    Rect unturned;
    Vector2 pivot;
    float rotation;
};

// Visits the objects of the current runtime's drawable canvases, bottom-most first, laying them
// out on the way. Inactive objects and the subtrees of disabled nested canvases are skipped.
void WalkCanvases(const std::function<void(const UiObjectVisit&)>& visit);

// Applies the enabled CanvasGroups of one object to the state inherited from above.
GroupState ApplyGroups(const GameObject& object, GroupState inherited);

}  // namespace engine
