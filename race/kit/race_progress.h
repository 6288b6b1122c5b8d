#pragma once
// The kit's race-progress bar: each racer's icon moves along a bar from start to finish, with a
// separator between laps. Drawn with the immediate-mode interface over the race manager's racers.
#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/gui.h"
#include "race/kit/race_progress_layout.h"

namespace Velomark {
class Race_Manager;
}

namespace Velomark::UI {

class Race_Progress : public engine::Behaviour {
public:
    ProgressBarLayout Layout;
    engine::Vector2 PlayerIconsOffset{0, -6};
    engine::Vector2 StartPointOffset{10, 10};
    engine::Vector2 EndPointOffset{16, 10};
    engine::Ref<Race_Manager> RaceManagerComponent;

    void Start() override;
    void OnGUI() override;

private:
    std::shared_ptr<engine::Texture> background_, fill_, racer_, rival_, destroyed_, separator_, mark_;
};

}  // namespace Velomark::UI
