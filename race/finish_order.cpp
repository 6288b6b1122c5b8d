/*
 * Only writes a log line and keeps no state, so every matching crossing logs it again.
 */
#include "race/finish_order.h"

#include "core/shared_state.h"
#include "platform/physics/physics.h"

namespace Velomark {

void GameFinishOrder::OnTriggerEnter(engine::Collider& other) {
    if (CentralVariables::order == 1 && other.CompareTag("Player")) engine::Log::Info(kGameFinishedLine);
}

}  // namespace Velomark
