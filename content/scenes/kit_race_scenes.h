#pragma once
// The racing kit's own scenes: a kit race with kit cars driven by the kit AI, with the kit's
// gauge, progress bar and racing line; and the gauge test screen.
#include "platform/core/engine.h"

namespace content {

inline constexpr const char* kKitRaceScene = "KitRace";
inline constexpr const char* kKitGaugeScene = "KitGaugeTest";

// Registers the kit cars' templates and the two scenes.
void RegisterKitRaceScenes(engine::Runtime& runtime);

}  // namespace content
