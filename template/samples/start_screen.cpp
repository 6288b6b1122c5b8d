/*
 * OnGUI draws the logo and a row of five picture buttons, and a click passes that button's scene
 * name to Load. Load raises isLoading and starts loading in the background, and from then on the
 * loading picture covers the screen. The layout uses the screen size that Update takes anew each
 * frame.
 */
#include "template/samples/start_screen.h"

#include "platform/core/screen.h"
#include "platform/ui/gui.h"

namespace Velomark {

using engine::GUI;
using engine::Rect;

void StartScreen::Start() { Update(); }

void StartScreen::Update() {
    iScreenWidth = static_cast<float>(engine::Screen::width());
    iScreenHeigt = static_cast<float>(engine::Screen::height());
}

void StartScreen::Load(const char* scene) {
    isLoading = true;
    auto op = engine::SceneManager::LoadSceneAsync(scene);
    if (op) op->completed = [](engine::AsyncOperation&) { engine::Log::Info("Loading complete"); };
}

void StartScreen::OnGUI() {
    const float w = iScreenWidth;
    if (QTXLogo) GUI::DrawTexture(Rect(w * 0.5f - 150.0f, 50.0f, 300.0f, 196.0f), QTXLogo);
    // On a 1000 wide screen the row starts at 100. Buttons 150 wide at steps of 160 end at 790,
    // inside the group's 800.
    GUI::BeginGroup(Rect(w / 5.0f - 100.0f, 300.0f, 800.0f, 160.0f));
    struct Entry {
        const std::shared_ptr<const engine::Texture>* picture;
        const char* scene;
    };
    const Entry entries[] = {{&SprintRace, "Demo-Sprint"},     {&CircuitRace, "Demo-Circuit"},
                             {&TimeTrialRace, "Demo-TimeAttack"}, {&KnockOutRace, "Demo-KNockout"},
                             {&SpeedTrapRace, "Demo-SpeedTrap"}};
    for (int i = 0; i < 5; ++i) {
        const Entry& e = entries[i];
        if (GUI::Button(Rect(160.0f * static_cast<float>(i), 0.0f, 150.0f, 150.0f), *e.picture)) Load(e.scene);
    }
    GUI::EndGroup();
    // Drawn last so that it lies over the logo and the buttons.
    if (isLoading && LoadingScreen) GUI::DrawTexture(Rect(0.0f, 0.0f, iScreenWidth, iScreenHeigt), LoadingScreen);
}

}  // namespace Velomark
