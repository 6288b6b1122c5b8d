#pragma once
// The racing kit's sample scenes, each opened with --scene NAME: the touch controls
// ("KitTouchControls") and the info overlay ("KitDebugInfo").
namespace engine {
class Runtime;
}

namespace content {

void RegisterKitScenes(engine::Runtime& runtime);

}  // namespace content
