#pragma once
// A finish-line trigger that logs the end of the game for the player's car while
// CentralVariables.order is 1.
#include "platform/core/engine.h"

namespace engine {
class Collider;
}

namespace Velomark {

inline constexpr const char* kGameFinishedLine = "------Game Finished------";

class GameFinishOrder : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velomark
