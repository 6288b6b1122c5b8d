/*
 * LateUpdate polls for a pause request and moves between pages, while OnGUI draws the page that
 * currentPage names. Whether the game is paused is not kept in a flag but read from the time scale
 * being 0, so Pause and UnPause have to change the time scale, the audio pause and currentPage
 * together. The scale that Pause saves is the one UnPause puts back.
 */
#include "template/samples/pause_menu.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/audio.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace Velomark {

using engine::GUI;
using engine::Rect;

namespace {
// On a 1000 by 600 screen a 200 by 250 area starts at (400, 175).
Rect Centred(float w, float h) {
    return Rect((static_cast<float>(engine::Screen::width()) - w) * 0.5f,
                (static_cast<float>(engine::Screen::height()) - h) * 0.5f, w, h);
}
}  // namespace

void PauseMenu::Start() {
    if (engine::GameObject* go = glidepadManager.Get()) glidepadManagerComponent = go->GetInterface<Interfaces::iQTXTDM>();
    iScreenWidth = static_cast<float>(engine::Screen::width());
    iScreenHeigt = static_cast<float>(engine::Screen::height());
    // Restart does not put the time scale back, so a scene reloaded from the menu relies on this
    // line to run again.
    engine::Time::SetTimeScale(1.0f);
}

bool PauseMenu::PauseRequested() const {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) return true;
    if (Interfaces::iQTXTDM* tdm = glidepadManagerComponent.Get()) {
        const auto& items = tdm->TouchItems();
        // Position 10 is the pause button in the order GlidepadManager::Awake fills its list,
        // counted from 0. The size test covers a list that is still empty or shorter.
        if (items.size() > 10) {
            if (Interfaces::iQTXTouchItem* pause = items[10].Get()) return pause->IsPressed();
        }
    }
    return false;
}

void PauseMenu::LateUpdate() {
    windowPause = Rect(0.0f, 0.0f, iScreenWidth, iScreenHeigt);
    // Real frames per second: a paused game still draws.
    const float dt = engine::Time::unscaledDeltaTime();
    // A frame time of 0 keeps the last figure instead of dividing by it; 0.02 s gives 50.
    if (showfps && dt > 0.0f) fps = 1.0f / dt;
    if (!PauseRequested()) return;
    // A request means one step back: a sub-page returns to the main page, the main page resumes
    // the game, and with no page open the game pauses.
    switch (currentPage) {
        case Page::Main:
            // Before startTime the request is ignored here. Game time stands still while paused,
            // so a menu opened at 0.05 s with a startTime of 0.1 is left through its buttons.
            if (engine::Time::time() >= startTime) UnPause();
            break;
        case Page::Options:
        case Page::Credits: currentPage = Page::Main; break;
        case Page::None: Pause(); break;
    }
}

void PauseMenu::Pause() {
    // Read before the scale is set to 0, so a game running at 0.5 resumes at 0.5. Call this only
    // while the game runs: a second call would save 0, and UnPause would then resume to a
    // standstill.
    savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::pause = true;
    currentPage = Page::Main;
}

void PauseMenu::UnPause() {
    engine::Time::SetTimeScale(savedTimeScale);
    engine::AudioListener::pause = false;
    currentPage = Page::None;
    if (engine::Time::time() < startTime) {
        if (engine::GameObject* s = start.Get()) s->SetActive(true);
    }
}

void PauseMenu::Restart() {
    engine::AudioListener::pause = false;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void PauseMenu::OnApplicationPause(bool paused) {
    // The argument plays no part: on leaving and on returning alike, an open pause keeps the audio
    // silent, and a running game's audio is left alone.
    if (IsPaused()) engine::AudioListener::pause = true;
    (void)paused;
}

void PauseMenu::OnGUI() {
    if (skin) GUI::SetSkin(skin);
    DrawStats();
    if (!IsPaused()) return;
    // Depth and colour are GUI state shared with other drawing code, so both are saved here and
    // put back at the end. The low depth draws the menu in front.
    const int savedDepth = GUI::depth();
    GUI::SetDepth(-999);
    GUI::Box(windowPause, "", "PauseMenuWindow");
    const engine::Color savedColor = GUI::color();
    GUI::SetColor(statColor);
    switch (currentPage) {
        case Page::Main: DrawMain(); break;
        case Page::Options: DrawOptions(); break;
        case Page::Credits: DrawCredits(); break;
        case Page::None: break;
    }
    // Drawn outside the page's group, so the position is in screen coordinates: on a 600 high
    // screen the button starts at 500.
    if (currentPage != Page::Main &&
        GUI::Button(Rect(20.0f, static_cast<float>(engine::Screen::height()) - 50.0f - 50.0f, 100.0f, 50.0f), "Back")) {
        currentPage = Page::Main;
    }
    GUI::SetColor(savedColor);
    GUI::SetDepth(savedDepth);
}

void PauseMenu::DrawMain() {
    // Positions up to EndGroup are relative to this group; five rows of 50 fill its height of 250.
    GUI::BeginGroup(Centred(200.0f, 250.0f));
    const bool early = engine::Time::time() < startTime;
    if (GUI::Button(Rect(0, 0, 200, 50), early ? "Play" : "Continue", "BigButton")) UnPause();
    if (GUI::Button(Rect(0, 50, 200, 50), "Home", "BigButton")) {
        // Resumes first, so that neither the stopped time nor the paused audio is carried into the
        // scene being loaded.
        UnPause();
        engine::SceneManager::LoadScene(0);
    }
    if (GUI::Button(Rect(0, 100, 200, 50), "Restart", "BigButton")) Restart();
    if (GUI::Button(Rect(0, 150, 200, 50), "Options", "BigButton")) currentPage = Page::Options;
    if (GUI::Button(Rect(0, 200, 200, 50), "Credits", "BigButton")) currentPage = Page::Credits;
    GUI::EndGroup();
}

void PauseMenu::DrawOptions() {
    GUI::BeginGroup(Centred(800.0f, 300.0f));
    // Four tabs of 200 fill the group's width of 800. A click takes effect in the switch below
    // within the same call.
    for (int i = 0; i < 4; ++i) {
        if (GUI::Button(Rect(200.0f * static_cast<float>(i), 0, 200, 50), toolbarstrings[static_cast<std::size_t>(i)],
                        "BigButton")) {
            toolbarInt = i;
        }
    }
    switch (toolbarInt) {
        case 0: {
            GUI::Label(Rect(0, 60, 200, 25), "Volume");
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(engine::AudioListener::volume));
            GUI::Label(Rect(200, 60, 200, 25), buf);
            break;
        }
        case 2:
            if (GUI::Button(Rect(0, 60, 200, 50), showfps ? "FPS: on" : "FPS: off")) showfps = !showfps;
            break;
        default: break;
    }
    GUI::EndGroup();
}

void PauseMenu::DrawCredits() {
    GUI::BeginGroup(Centred(300.0f, 300.0f));
    for (std::size_t i = 0; i < credits.size(); ++i) GUI::Label(Rect(0, 25.0f * static_cast<float>(i), 300, 25), credits[i]);
    GUI::EndGroup();
}

void PauseMenu::DrawStats() {
    if (!showfps) return;
    const float span = static_cast<float>(highFPS - lowFPS);
    // With limits of 20 and 30, 25 fps gives 0.5, an even mix of the two colours. The clamp holds
    // the low colour below 20 and the high one above 30; equal limits have no span to divide by
    // and take the high colour.
    const float t = span != 0.0f ? engine::Mathf::Clamp01((fps - static_cast<float>(lowFPS)) / span) : 1.0f;
    const engine::Color c(lowFPSColor.r + (highFPSColor.r - lowFPSColor.r) * t,
                          lowFPSColor.g + (highFPSColor.g - lowFPSColor.g) * t,
                          lowFPSColor.b + (highFPSColor.b - lowFPSColor.b) * t, 1.0f);
    const engine::Color saved = GUI::color();
    GUI::SetColor(c);
    GUI::Label(Rect(static_cast<float>(engine::Screen::width()) - 100.0f, 10.0f, 100.0f, 25.0f),
               std::to_string(static_cast<long>(std::lround(fps))) + " fps");
    GUI::SetColor(saved);
}

}  // namespace Velomark
