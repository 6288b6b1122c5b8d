/*
 * Flattens the active canvases into a paint list by walking them once and passing twice over the
 * recorded visits: the first pass gathers the tint each control gives its graphic, the second
 * emits the items. The tints must be complete first, since a control may be visited after the
 * graphic it tints.
 */
#include "platform/ui/ui_draw.h"

#include <unordered_map>

#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_layout.h"

namespace engine {

std::vector<UiDrawItem> CollectUiDrawItems() {
    std::vector<UiObjectVisit> visits;
    WalkCanvases([&](const UiObjectVisit& v) { visits.push_back(v); });

    // A control's state tints its target graphic, which may sit on another object.
    std::unordered_map<const Graphic*, Color> tints;
    for (const UiObjectVisit& v : visits) {
        for (const Selectable* s : v.object->GetComponents<Selectable>()) {
            // Unset means the control's own graphic, even when it was added after the control.
            const Graphic* g = s->targetGraphic ? s->targetGraphic.Get() : s->GetComponent<Graphic>();
            // When several controls target one graphic, the last one visited wins.
            if (g && s->enabled() && s->tintTargetGraphic) tints[g] = s->StateTint();
        }
    }

    std::vector<UiDrawItem> items;
    const float screenHeight = static_cast<float>(Screen::height());
    for (const UiObjectVisit& v : visits) {
        if (v.group.alpha <= 0.0f) continue;
        const Rect& r = v.unturned;
        // Flips y-up to y-down: on a 1080-pixel-high screen, a rect with yMax 150 gets its top at
        // 930.
        Graphic::Placement at{Rect(r.x, screenHeight - r.yMax(), r.width, r.height), v.rotation,
                              Vector2(v.pivot.x, screenHeight - v.pivot.y), v.scale, Color::white()};
        for (const auto& c : v.object->components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            auto it = tints.find(g);
            at.tint = it != tints.end() ? it->second : Color::white();
            at.tint.a *= v.group.alpha;
            g->AppendDrawItems(items, at);
        }
    }
    return items;
}

}  // namespace engine
