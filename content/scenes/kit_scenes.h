#pragma once
// The racing kit's sample scenes, each opened with --scene NAME: the touch controls
// with the sample pause menu ("KitTouchControls"), the info overlay ("KitDebugInfo") and the demo
// start screen ("KitStartScreen").
namespace engine {
class Runtime;
}

namespace content {

void RegisterKitScenes(engine::Runtime& runtime);

}  // namespace content
