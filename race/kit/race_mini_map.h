#pragma once
// The kit's track map: the map picture with an icon per racer, placed through the two offset
// points that tie the picture to the world and turned to the racer's heading.
#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/gui.h"
#include "race/kit/racing_line.h"

namespace Velomark {
class Race_Manager;
}

namespace Velomark::UI {

class Race_MiniMap : public engine::Behaviour {
public:
    MiniMapMapping Mapping;
    std::shared_ptr<const engine::Texture> MapBase, PlayerIcon, RivalIcon;
    engine::Vector2 WindowCorner{150, 50};
    bool ShowMapWindow = true;

    void Start() override;
    void OnGUI() override;

private:
    engine::Ref<Race_Manager> race_;
    engine::Ref<engine::Transform> offset1_, offset2_;
};

}  // namespace Velomark::UI
