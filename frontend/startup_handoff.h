#pragma once
// The start-up hand-off of the menu's first arrival in a run: the account flow decides between
// the main menu and the login choice screen. The flow registers itself as the decider; with none,
// the signed-out branch is taken at once. A decider that has not decided within the time-out
// gives the login choice screen, so the first arrival always reaches a screen.
#include <optional>

#include "platform/core/engine.h"

namespace Velomark {

class IStartupDecision {
public:
    enum class Screen { MainMenu, LoginChoice };
    virtual ~IStartupDecision() = default;
    // Nothing until the account flow has decided.
    virtual std::optional<Screen> StartupScreen() const = 0;

    static void Register(IStartupDecision* decider) { current_ = decider; }
    static void Unregister(IStartupDecision* decider) {
        if (current_ == decider) current_ = nullptr;
    }
    static IStartupDecision* Current() { return current_; }

private:
    static inline IStartupDecision* current_ = nullptr;
};

class StartupHandOff : public engine::Behaviour {
public:
    // Unscaled seconds the hub waits for the account flow before it opens the login choice.
    float timeOut = 6.0f;

    void Update() override;

private:
    float waited_ = 0.0f;
};

}  // namespace Velomark
