#pragma once
// Building object trees in code: scene builders and HUDs make their objects this way.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace engine {

// A new object under parent, at the parent's origin.
inline GameObject& CreateChild(GameObject& parent, std::string name) {
    GameObject& o = GameObject::Create(std::move(name));
    o.transform().SetParent(&parent.transform(), false);
    return o;
}

// A UI element under parent, placed by its centre in canvas units (anchored at the parent's
// centre) with the given size.
inline GameObject& CreateUiElement(GameObject& parent, std::string name, Vector2 centre, Vector2 size) {
    GameObject& o = CreateChild(parent, std::move(name));
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return o;
}

}  // namespace engine
