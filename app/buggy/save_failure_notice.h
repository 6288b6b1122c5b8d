#pragma once
// The window's word to the player that their progress was not stored: the first time in a run the
// store's count of failed saves grows, a short box is drawn over whatever is on screen for a few
// seconds. Only once a run, so a store that keeps failing does not keep covering the game.
#include "platform/core/runtime.h"
#include "platform/math/rect.h"

namespace app {

class SaveFailureNotice : public engine::EngineSystem {
public:
    static constexpr const char* kText = "Your progress could not be saved";
    static constexpr float kSeconds = 4.0f;

    // Joins the runtime's frame behind its GUI system, so the notice is drawn into each frame's
    // GUI commands after they are cleared, and last, over the scene's own.
    static SaveFailureNotice& Install(engine::Runtime& runtime);

    void BeginGUI() override;

    bool showing() const { return remaining_ > 0.0f; }
    // Where the box goes on a screen of that size: centred, a little below the top edge.
    static engine::Rect Area(int screenWidth, int screenHeight);

private:
    int failuresSeen_ = 0;
    bool told_ = false;
    float remaining_ = 0.0f;
};

}  // namespace app
