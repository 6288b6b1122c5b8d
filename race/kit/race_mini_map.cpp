/*
 * Draws the track map and the racers' icons in immediate mode. Start looks up the race manager and
 * the two offset points, and OnGUI draws only when all three were found.
 */
#include "race/kit/race_mini_map.h"

#include "race/race_manager.h"
#include "race/racer_detail.h"
#include "race/racer_register.h"

namespace Velomark::UI {

void Race_MiniMap::Start() {
    race_ = GetComponent<Race_Manager>();
    engine::GameObject* helper = engine::GameObject::Find("_MiniMapHelper");
    if (!helper) {
        engine::Log::Warning(
            "MZP KIT WARNING : Minimap Helper Object not dropped into hierarchy or its disabled! Please consult documentation! ");
        // Leaving here keeps both offset points unset, so OnGUI returns early and no map appears.
        return;
    }
    offset1_ = helper->transform().Find("_miniMap_OffsetPoint1");
    offset2_ = helper->transform().Find("_miniMap_OffsetPoint2");
}

void Race_MiniMap::OnGUI() {
    if (!ShowMapWindow || !race_ || !offset1_ || !offset2_) return;
    const float size = Mapping.MapSize;
    const engine::Vector2 at = WindowCorner;
    if (MapBase) engine::GUI::DrawTexture(engine::Rect(at.x, at.y, size, size), MapBase);
    for (Racer_Register* reg : engine::FindObjectsOfType<Racer_Register>()) {
        const auto& icon = reg->IsPlayer ? PlayerIcon : RivalIcon;
        if (!icon) continue;
        // The mapped point is relative to the map's corner, so the corner is added below. Half the
        // icon's size is taken off to centre the icon on the racer; whole-number halving makes
        // that 7 for a width of 15.
        const engine::Vector2 p = Mapping.ToMap(reg->transform().position());
        engine::GUI::DrawTexture(engine::Rect(at.x + p.x - static_cast<float>(icon->width / 2),
                                              at.y + p.y - static_cast<float>(icon->height / 2),
                                              static_cast<float>(icon->width), static_cast<float>(icon->height)),
                                 icon);
    }
}

}  // namespace Velomark::UI
