#include "app/buggy/save_failure_notice.h"

#include <climits>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/gui.h"

namespace app {

using engine::GuiDrawCommand;
using engine::GuiSystem;

SaveFailureNotice& SaveFailureNotice::Install(engine::Runtime& runtime) {
    runtime.GetOrAddSystem<GuiSystem>();
    return runtime.GetOrAddSystem<SaveFailureNotice>();
}

engine::Rect SaveFailureNotice::Area(int screenWidth, int screenHeight) {
    // The GUI font is 14 px and its text hangs from the top edge: 20 px centres it.
    const float width = 300.0f, height = 20.0f;
    return {(static_cast<float>(screenWidth) - width) * 0.5f, static_cast<float>(screenHeight) * 0.16f, width, height};
}

void SaveFailureNotice::BeginGUI() {
    const int failures = engine::Prefs::Current().FailedSaves();
    if (!told_ && failures > failuresSeen_) {
        told_ = true;
        remaining_ = kSeconds;
        engine::Log::Info("Told the player that their progress could not be saved");
    }
    failuresSeen_ = failures;
    if (!showing()) return;
    // Real seconds, not game seconds: the finish that saves also stops game time.
    remaining_ -= engine::Time::unscaledDeltaTime();

    GuiSystem* gui = engine::Runtime::Current().GetSystem<GuiSystem>();
    if (!gui) return;
    const engine::Color color = gui->color;
    const int depth = gui->depth;
    // The lowest depth is painted last, over every other GUI command of the frame.
    gui->color = engine::Color::white();
    gui->depth = INT_MIN;
    GuiDrawCommand box;
    box.kind = GuiDrawCommand::Kind::Box;
    box.rect = Area(engine::Screen::width(), engine::Screen::height());
    box.text = kText;
    gui->Add(std::move(box));
    gui->color = color;
    gui->depth = depth;
}

}  // namespace app
