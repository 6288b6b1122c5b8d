#pragma once
// What makes a buggy computer-driven: the AI components an AI buggy template carries beside its
// vehicleHandling, and the buggy templates registered with them.
#include "platform/core/engine.h"

class vehicleHandling;

// On the root of an AI buggy (cars::BuildBuggy's AI role): the route, the driver wired to the
// car, its body and route, the rays raised to the middle of the body, and the push the car gives
// the player's car when it runs into it.
void InstallAiDriver(engine::GameObject& root, vehicleHandling& car);

// cars::RegisterBuggyTemplates with InstallAiDriver as the AI templates' driver.
void RegisterBuggyTemplatesWithAi(engine::Runtime& runtime);
