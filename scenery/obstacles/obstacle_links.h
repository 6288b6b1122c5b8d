#pragma once
// What the breakable scenery does to the player's race: the race camera's obstacle shake, reached
// through the player hub's race manager, and the car that hit it brought to a stop.
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace Velomark {

// The race camera's obstacle shake on; a missing hub, race manager or camera is skipped with a
// line in `log`.
void ShakeRaceCameraOnObstacle(engine::LogOnce& log);
// The hitting car's speed read-out set to 0; a collision with no car behind it is skipped with
// a line in `log`.
void StopHittingCar(const engine::Collision& collision, engine::LogOnce& log);
// The tag of the collider that hit (a car's child collider carries the car's tag).
std::string HitTag(const engine::Collision& collision);

}  // namespace Velomark
