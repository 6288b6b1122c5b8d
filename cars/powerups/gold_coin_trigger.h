#pragma once
// A gold coin on the track. The local player's car takes it for one coin at once (and one more in
// the race's count, which the finish pays again); an AI car only takes it away.
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {
class DesertUIManager;
class HUD_Script;
}  // namespace Velomark

class GoldCoinTrigger : public engine::Behaviour {
public:
    // The coin's visible parts.
    std::vector<engine::Ref<engine::GameObject>> objs;
    engine::Ref<Velomark::DesertUIManager> desertUIManager;
    engine::Ref<Velomark::HUD_Script> uD_Script;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Shows the coin again and lets cars take it; nothing in the game calls it, so a coin taken
    // stays gone.
    void Respawn();
    bool isShown() const { return shown_; }

    static void Methods(engine::MethodTable<GoldCoinTrigger>& m) { m.Add("Respawn", &GoldCoinTrigger::Respawn); }

private:
    void Show(bool show);
    void Credit(engine::GameObject& car);
    bool shown_ = true;
    engine::LogOnce log_{"GoldCoinTrigger"};
};
